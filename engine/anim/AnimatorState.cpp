/*
 * Plays a controller's states on a normalized clock, where 1 is one pass of the clip. Each turn of
 * the update loop first takes a transition if one holds; otherwise it moves time up to the next
 * exit time or the end of the step and fires the events between. Handlers run in the middle of
 * that and may change parameters or jump, so two counters, mWrites and mJumps, tell the loop
 * whether to ask again or stop.
 */
#include "engine/anim/AnimatorState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace eng::anim {

AnimatorState::AnimatorState(std::shared_ptr<const Controller> pController)
    : mController(std::move(pController)) {
    assert(mController && mController->validated() && "controller must be validated");
    mSlots.resize(mController->parameters.size());
    reset();
}

void AnimatorState::reset() {
    const auto& params = mController->parameters;
    for (size_t i = 0; i < params.size(); ++i) {
        mSlots[i].f = params[i].type == ParamType::Float ? params[i].defaultValue : 0.0f;
        mSlots[i].i = params[i].type == ParamType::Float ? 0 : static_cast<int>(params[i].defaultValue);
    }
    mSpeed = 1.0f;
    ++mJumps;
    // enter comes last because it picks the clip from the parameter values set above.
    enter(mController->defaultState, 0.0);
}

bool AnimatorState::play(std::string_view pState, float pNormalizedTime) {
    const int index = mController->findState(pState);
    if (index < 0) return false;
    ++mJumps;
    enter(index, std::isfinite(pNormalizedTime) && pNormalizedTime > 0.0f ? pNormalizedTime : 0.0);
    return true;
}

void AnimatorState::setSpeed(float pSpeed) {
    mSpeed = pSpeed > 0.0f && std::isfinite(pSpeed) ? pSpeed : 0.0f;
}

float AnimatorState::stateLength() const {
    const float length = currentClip().length;
    const float speed = state().speed;
    // A 1.2 s clip at state speed 2 lasts 0.6 s; speed 0 gives the plain clip length instead of a
    // division by zero.
    return speed > 0.0f ? length / speed : length;
}

void AnimatorState::setBoolAt(int pIndex, bool pValue) {
    // An unknown parameter arrives as a negative index. A refused write leaves mWrites alone, so
    // it does not make update look for transitions again.
    if (pIndex >= 0 && mController->parameters[pIndex].type == ParamType::Bool) {
        mSlots[pIndex].i = pValue ? 1 : 0;
        ++mWrites;
    }
}

void AnimatorState::setIntAt(int pIndex, int pValue) {
    if (pIndex >= 0 && mController->parameters[pIndex].type == ParamType::Int) {
        mSlots[pIndex].i = pValue;
        ++mWrites;
    }
}

void AnimatorState::setFloatAt(int pIndex, float pValue) {
    if (pIndex >= 0 && mController->parameters[pIndex].type == ParamType::Float) {
        mSlots[pIndex].f = pValue;
        ++mWrites;
    }
}

void AnimatorState::setTriggerAt(int pIndex, bool pValue) {
    if (pIndex >= 0 && mController->parameters[pIndex].type == ParamType::Trigger) {
        mSlots[pIndex].i = pValue ? 1 : 0;
        ++mWrites;
    }
}

bool AnimatorState::getBool(int pId) const {
    const int i = mController->findParameterById(pId);
    if (i < 0) return false;
    const ParamType type = mController->parameters[i].type;
    return (type == ParamType::Bool || type == ParamType::Trigger) && mSlots[i].i != 0;
}

int AnimatorState::getInt(int pId) const {
    const int i = mController->findParameterById(pId);
    return i >= 0 && mController->parameters[i].type == ParamType::Int ? mSlots[i].i : 0;
}

float AnimatorState::getFloat(int pId) const {
    const int i = mController->findParameterById(pId);
    return i >= 0 && mController->parameters[i].type == ParamType::Float ? mSlots[i].f : 0.0f;
}

void AnimatorState::enter(int pState, double pTime) {
    mState = pState;
    mTime = pTime;
    selectMotion();
}

void AnimatorState::selectMotion() {
    const StateDef& s = state();
    if (s.motions.size() == 1 || s.selectParam < 0) {
        mClip = s.motions.front().clip;
        return;
    }
    const float value = mSlots[s.selectParam].f;
    const Motion* best = &s.motions.front();
    // The nearest threshold wins and a tie keeps the earlier motion: with thresholds 0, 2 and 5, a
    // value of 3 picks 2 and a value of 1 picks 0.
    for (const Motion& m : s.motions)
        if (std::fabs(m.threshold - value) < std::fabs(best->threshold - value)) best = &m;
    mClip = best->clip;
}

bool AnimatorState::conditionsHold(const Transition& pTransition) const {
    for (const Condition& c : pTransition.conditions) {
        const Slot& v = mSlots[c.param];
        // Only the comparisons need the type; the other tests read the integer slot.
        auto number = [&] {
            return mController->parameters[c.param].type == ParamType::Float ? v.f : static_cast<float>(v.i);
        };
        bool holds = false;
        switch (c.op) {
        case ConditionOp::IsTrue:
        case ConditionOp::Triggered:
            holds = v.i != 0;
            break;
        case ConditionOp::IsFalse:
            holds = v.i == 0;
            break;
        case ConditionOp::Greater:
            holds = number() > c.value;
            break;
        case ConditionOp::Less:
            holds = number() < c.value;
            break;
        case ConditionOp::Equals:
            holds = v.i == static_cast<int>(c.value);
            break;
        case ConditionOp::NotEqual:
            holds = v.i != static_cast<int>(c.value);
            break;
        }
        if (!holds) return false;
    }
    return true;
}

bool AnimatorState::takeTransition() {
    // The first transition that passes wins, so the order of this list is the priority.
    for (int index : mController->transitionsFrom(mState)) {
        const Transition& t = mController->transitions[index];
        if (t.from == ANY_STATE && t.to == mState && !t.toSelf) continue;
        // Exit times count loops too: 1.5 is met halfway through the second pass and stays met
        // afterwards.
        if (t.exitTime != NO_EXIT_TIME && mTime < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        // Triggers are used up only by the transition taken; one that failed on another condition
        // leaves them set.
        for (const Condition& c : t.conditions)
            if (c.op == ConditionOp::Triggered) mSlots[c.param].i = 0;
        enter(t.to, 0.0);
        return true;
    }
    return false;
}

double AnimatorState::nextExitTime(double pFrom, double pTo) const {
    double next = std::numeric_limits<double>::infinity();
    for (int index : mController->transitionsFrom(mState)) {
        const Transition& t = mController->transitions[index];
        if (t.exitTime == NO_EXIT_TIME) continue;
        const double at = t.exitTime;
        // A time equal to pFrom is left out, as takeTransition has already tried it there and the
        // loop must not stop on the same spot again.
        if (at > pFrom && at <= pTo && at < next && conditionsHold(t)) next = at;
    }
    return next;
}

bool AnimatorState::fireEvents(const Clip& pClip, double pFrom, double pTo, bool pFromOpen, bool pToClosed,
                               EventSink& pSink) {
    if (pClip.events.empty() || !(pTo > pFrom)) return true;
    const unsigned jumps = mJumps;
    auto crossed = [&](double pAt) {
        return (pAt > pFrom || (!pFromOpen && pAt == pFrom)) && (pAt < pTo || (pToClosed && pAt == pTo));
    };
    auto fire = [&](double pAt, const ClipEvent& pEvent) {
        mTime = pAt; // a callback reading normalizedTime sees the event's own time
        pSink.onAnimationEvent(pEvent.name);
        return jumps == mJumps;
    };
    if (!pClip.loop) {
        // One pass; the end (time 1) is reached once, when the time first gets there.
        for (const ClipEvent& ev : pClip.events) {
            // An event at time 1 fires when the clip first reaches its end, even if pToClosed is
            // false; later moves start at 1 or beyond and skip it.
            const bool hit = ev.time < 1.0f ? crossed(ev.time) : (pFrom < 1.0 && pTo >= 1.0);
            if (hit && !fire(ev.time, ev)) return false;
        }
        return true;
    }
    // Occurrence k + time of every loop k met; starting one loop early catches an
    // event at time 1 of the loop that ended exactly at pFrom (there is no loop -1).
    for (double k = std::max(std::floor(pFrom) - 1.0, 0.0); k <= std::floor(pTo); k += 1.0) {
        for (const ClipEvent& ev : pClip.events) {
            const double at = k + ev.time;
            if (at > pTo) break;
            // Moving from 1.75 to 2.25, an event at time 0 fires once, at 2.0, while one at 0.5
            // falls on 1.5 and 2.5 and stays silent. The break above needs the events sorted by
            // time.
            if (crossed(at) && !fire(at, ev)) return false;
        }
    }
    return true;
}

void AnimatorState::update(float pDt, EventSink& pSink) {
    // A step of zero, or speed 0, still takes transitions below; it only moves no time.
    double remaining = pDt > 0.0f && std::isfinite(pDt) ? static_cast<double>(pDt) * mSpeed : 0.0;
    int taken = 0;
    bool fromOpen = false; // the last pass already fired the events at mTime
    for (;;) {
        // The cap ends a circle of states whose transitions all hold at once, which would
        // otherwise never leave this loop.
        if (taken < MAX_TRANSITIONS_PER_UPDATE && takeTransition()) {
            ++taken;
            fromOpen = false;
            continue;
        }
        if (remaining <= 0.0) break;
        // Picked again before each move, so a changed select parameter swaps the clip while the
        // normalized time carries on.
        selectMotion();
        const Clip& clip = currentClip();
        const double rate = static_cast<double>(state().speed) / clip.length; // clip lengths per second
        if (rate <= 0.0) break;
        const double from = mTime;
        const double target = from + remaining * rate;
        // Stop at an exit time met on the way, so the next state gets the rest of the time.
        const double exit = taken < MAX_TRANSITIONS_PER_UPDATE ? nextExitTime(from, target)
                                                               : std::numeric_limits<double>::infinity();
        const bool stopsAtExit = exit <= target;
        const double to = stopsAtExit ? exit : target;
        const unsigned writes = mWrites;
        // After a jump mTime already belongs to the new position, so the rest of this step is
        // dropped without overwriting it.
        if (!fireEvents(clip, from, to, fromOpen, stopsAtExit, pSink)) return;
        mTime = to;
        // Events at the exit time itself have fired; if a handler's write stopped the transition,
        // the next move must not fire them twice.
        fromOpen = stopsAtExit;
        if (!stopsAtExit && writes == mWrites) {
            // No transition held before the move, no exit time with its conditions met was passed
            // and no handler set a parameter: none can hold now, so asking again is skipped.
            break;
        }
        // With rate 2 and 0.2 s left, a move from 0.8 aims at 1.2; an exit at 0.9 uses 0.05 s and
        // leaves 0.15 s for the next state.
        remaining = stopsAtExit ? remaining - (to - from) / rate : 0.0;
    }
}

} // namespace eng::anim
