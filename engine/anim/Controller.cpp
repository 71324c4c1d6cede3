/*
 * Turns a filled-in controller description into one whose indexes, ranges and hashes have been
 * checked. validate() walks parameters, clips, states and transitions in that order, because the
 * later parts hold indexes into the earlier ones, and it returns at the first problem. On the way
 * it writes the hashes and sorts the events, and it builds the per-state transition lists last.
 * The name lookups scan the vectors directly, so they also work while a controller is still being
 * built, whereas findParameterById() needs the ids that validate() fills in.
 */
#include "engine/anim/Controller.h"

#include "engine/anim/StringHash.h"

#include <algorithm>
#include <cmath>

namespace eng::anim {

namespace {

// Gives labels such as parameters[2] "speed"; with an empty name, as for transitions, the quoted
// part is dropped.
std::string entry(std::string_view pList, size_t pIndex, std::string_view pName) {
    std::string text = std::string(pList) + "[" + std::to_string(pIndex) + "]";
    if (!pName.empty()) text += " \"" + std::string(pName) + "\"";
    return text;
}

// Equality is refused for Float, where it would hinge on exact rounding; an Int takes all four
// numeric comparisons.
bool opFits(ConditionOp pOp, ParamType pType) {
    switch (pOp) {
    case ConditionOp::IsTrue:
    case ConditionOp::IsFalse:
        return pType == ParamType::Bool;
    case ConditionOp::Greater:
    case ConditionOp::Less:
        return pType == ParamType::Int || pType == ParamType::Float;
    case ConditionOp::Equals:
    case ConditionOp::NotEqual:
        return pType == ParamType::Int;
    case ConditionOp::Triggered:
        return pType == ParamType::Trigger;
    }
    // Reached only by a value outside the enumerators; false makes validate() reject the
    // condition.
    return false;
}

} // namespace

std::string_view paramTypeName(ParamType pType) {
    switch (pType) {
    case ParamType::Bool:
        return "bool";
    case ParamType::Int:
        return "int";
    case ParamType::Float:
        return "float";
    case ParamType::Trigger:
        return "trigger";
    }
    return "?";
}

std::string Controller::validate() {
    const std::string at = source.empty() ? std::string("controller") : source;
    auto fail = [&](const std::string& pEntry, const std::string& pWhat) {
        return at + ": " + pEntry + ": " + pWhat;
    };

    for (size_t i = 0; i < parameters.size(); ++i) {
        Parameter& p = parameters[i];
        const std::string e = entry("parameters", i, p.name);
        if (p.name.empty()) return fail(e, "empty name");
        p.id = stringToHash(p.name);
        // Comparing with earlier entries covers each pair once and blames the later one. Names go
        // first because equal names also hash alike and would otherwise be reported as a
        // collision. Two names sharing an id would leave the second out of reach of
        // findParameterById(), which returns the first match.
        for (size_t j = 0; j < i; ++j) {
            if (parameters[j].name == p.name) return fail(e, "duplicate name");
            if (parameters[j].id == p.id) return fail(e, "hash collides with \"" + parameters[j].name + "\"");
        }
        if (!std::isfinite(p.defaultValue)) return fail(e, "default is not a finite number");
        const bool flag = p.type == ParamType::Bool || p.type == ParamType::Trigger;
        if (flag && p.defaultValue != 0.0f && p.defaultValue != 1.0f)
            return fail(e, "default must be 0 or 1");
        if (p.type == ParamType::Int && p.defaultValue != std::trunc(p.defaultValue))
            return fail(e, "default must be a whole number");
    }

    for (size_t i = 0; i < clips.size(); ++i) {
        Clip& c = clips[i];
        const std::string e = entry("clips", i, c.name);
        if (c.name.empty()) return fail(e, "empty name");
        for (size_t j = 0; j < i; ++j)
            if (clips[j].name == c.name) return fail(e, "duplicate name");
        if (!std::isfinite(c.length) || c.length <= 0.0f) return fail(e, "length must be above 0 seconds");
        for (size_t k = 0; k < c.events.size(); ++k) {
            const ClipEvent& ev = c.events[k];
            const std::string ee = e + ".events[" + std::to_string(k) + "]";
            if (ev.name.empty()) return fail(ee, "empty event name");
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // rejected too. The sort below depends on that, since NaN has no consistent order.
            if (!(ev.time >= 0.0f && ev.time <= 1.0f))
                return fail(ee + " \"" + ev.name + "\"", "time must lie in [0, 1]");
        }
        // Sorting comes after the checks, so the messages above use the positions as listed.
        // Events at 0.5, 0.2, 0.5 become 0.2 and then the two at 0.5 in their listed order.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    if (states.empty()) return fail("states", "no state");
    for (size_t i = 0; i < states.size(); ++i) {
        StateDef& s = states[i];
        const std::string e = entry("states", i, s.name);
        if (s.name.empty()) return fail(e, "empty name");
        s.nameHash = stringToHash(s.name);
        for (size_t j = 0; j < i; ++j) {
            if (states[j].name == s.name) return fail(e, "duplicate name");
            if (states[j].nameHash == s.nameHash)
                return fail(e, "hash collides with \"" + states[j].name + "\"");
        }
        if (!std::isfinite(s.speed) || s.speed < 0.0f) return fail(e, "speed must be 0 or more");
        if (s.motions.empty()) return fail(e, "no clip");
        for (const Motion& m : s.motions) {
            if (m.clip < 0 || m.clip >= static_cast<int>(clips.size())) return fail(e, "unknown clip");
            if (!std::isfinite(m.threshold)) return fail(e, "threshold is not a finite number");
        }
        // A single motion with selectParam -1 needs no parameter. A selectParam that is set is
        // checked even for one motion: index 5 with three parameters fails here.
        if (s.motions.size() > 1 || s.selectParam >= 0) {
            if (s.selectParam < 0 || s.selectParam >= static_cast<int>(parameters.size()))
                return fail(e, "several clips need a select parameter");
            if (parameters[s.selectParam].type != ParamType::Float)
                return fail(e, "select parameter \"" + parameters[s.selectParam].name + "\" is not a float");
        }
    }
    if (defaultState < 0 || defaultState >= static_cast<int>(states.size()))
        return fail("defaultState", "unknown state");

    const int stateCount = static_cast<int>(states.size());
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const std::string e = entry("transitions", i, "");
        if (t.from != ANY_STATE && (t.from < 0 || t.from >= stateCount)) return fail(e, "unknown from state");
        if (t.to < 0 || t.to >= stateCount) return fail(e, "unknown to state");
        // The NO_EXIT_TIME marker is -1, so it has to be told apart before the test that refuses
        // negative times.
        if (t.exitTime != NO_EXIT_TIME) {
            if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) return fail(e, "exitTime must be 0 or more");
            if (t.from == ANY_STATE) return fail(e, "a transition from any state cannot have an exit time");
        }
        // With no exit time allowed either, such a transition would have nothing to hold it back
        // in any state.
        if (t.from == ANY_STATE && t.conditions.empty())
            return fail(e, "a transition from any state needs a condition");
        for (size_t k = 0; k < t.conditions.size(); ++k) {
            const Condition& c = t.conditions[k];
            const std::string ce = e + ".conditions[" + std::to_string(k) + "]";
            if (c.param < 0 || c.param >= static_cast<int>(parameters.size()))
                return fail(ce, "unknown parameter");
            // The index was checked just above, so this access stays in range.
            const Parameter& p = parameters[c.param];
            if (!opFits(c.op, p.type))
                return fail(ce, "comparison does not fit " + std::string(paramTypeName(p.type)) +
                                    " parameter \"" + p.name + "\"");
            if (!std::isfinite(c.value)) return fail(ce, "value is not a finite number");
        }
    }

    // assign() drops any earlier lists, which matters for an override: it starts as a copy of a
    // validated base and brings that base's lists along.
    mOutgoing.assign(states.size(), {});
    for (int s = 0; s < stateCount; ++s) {
        // Two passes put the any-state transitions ahead of the state's own while keeping list
        // order within each group. With 0: Idle to Move, 1: any to Die, 2: Idle to Jump, the list
        // for Idle is {1, 0, 2}.
        for (size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from == ANY_STATE) mOutgoing[s].push_back(static_cast<int>(i));
        for (size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from == s) mOutgoing[s].push_back(static_cast<int>(i));
    }
    return {};
}

int Controller::findParameter(std::string_view pName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == pName) return static_cast<int>(i);
    return -1;
}

// Ids stay 0 until validate() has hashed the names, so call this only afterwards.
int Controller::findParameterById(int pId) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == pId) return static_cast<int>(i);
    return -1;
}

int Controller::findClip(std::string_view pName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == pName) return static_cast<int>(i);
    return -1;
}

int Controller::findState(std::string_view pName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == pName) return static_cast<int>(i);
    return -1;
}

// A result of 0 is unambiguous on a validated controller, where each clip's length is above 0.
float Controller::clipLength(std::string_view pName) const {
    const int i = findClip(pName);
    return i < 0 ? 0.0f : clips[i].length;
}

} // namespace eng::anim
