/*
 * Turns JSON text into validated controllers. loadController() reads a file and looks for a "base"
 * key: without one the text goes to parseController(), with one the base is loaded first and
 * parseOverride() edits a copy of it. Both parsers run a Reader over the document and end in
 * finish(), which calls validate(). Reader's methods return false on a problem and leave the
 * message in the Reader, so a failure travels up through plain returns. Names become indexes as
 * soon as they are read, so parameters and clips must be in place before states, and states before
 * transitions.
 */
#include "engine/anim/ControllerLoader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace eng::anim {

namespace {

using Json = nlohmann::json;

// 4 * 1,048,576 = 4,194,304 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t MAX_FILE_BYTES = 4u << 20;

// Reads one document into a Controller; the first problem stops it.
class Reader {
public:
    explicit Reader(std::string pSource) : mSource(std::move(pSource)) {}

    [[nodiscard]] const std::string& error() const { return mError; }

    // Keeps the first message, so a later failure cannot hide the original cause. It always
    // returns false, which lets callers record and leave in one "return fail(...)".
    bool fail(const std::string& pEntry, const std::string& pWhat) {
        if (mError.empty()) mError = mSource + ": " + pEntry + ": " + pWhat;
        return false;
    }

    // The library reports bad syntax by throwing; catching it here turns it into an ordinary
    // error. A root such as [1] is valid JSON but is refused, because the later steps look up keys
    // in an object.
    bool parse(std::string_view pText, Json& pOut) {
        try {
            pOut = Json::parse(pText.begin(), pText.end());
        } catch (const Json::exception& e) {
            mError = mSource + ": not valid JSON: " + e.what();
            return false;
        }
        if (!pOut.is_object()) return fail("document", "must be an object");
        return true;
    }

    // An absent optional key succeeds and leaves pOut untouched, so the caller's default, or the
    // base's value in an override, stays in force. A key that is present with the wrong type, null
    // included, fails even when optional.
    bool string(const Json& pObj, const char* pKey, const std::string& pAt, std::string& pOut,
                bool pRequired) {
        const auto it = pObj.find(pKey);
        if (it == pObj.end()) return !pRequired || fail(pAt, std::string("missing \"") + pKey + "\"");
        if (!it->is_string()) return fail(pAt + "." + pKey, "must be a string");
        pOut = it->get<std::string>();
        return true;
    }

    // Follows the same absent-key rule as string(). With pAllowBool, true and false are stored as
    // 1 and 0, which lets a bool parameter write "default": true.
    bool number(const Json& pObj, const char* pKey, const std::string& pAt, float& pOut, bool pRequired,
                bool pAllowBool = false) {
        const auto it = pObj.find(pKey);
        if (it == pObj.end()) return !pRequired || fail(pAt, std::string("missing \"") + pKey + "\"");
        if (pAllowBool && it->is_boolean()) {
            pOut = it->get<bool>() ? 1.0f : 0.0f;
            return true;
        }
        if (!it->is_number()) return fail(pAt + "." + pKey, "must be a number");
        pOut = static_cast<float>(it->get<double>());
        return true;
    }

    bool boolean(const Json& pObj, const char* pKey, const std::string& pAt, bool& pOut) {
        const auto it = pObj.find(pKey);
        if (it == pObj.end()) return true;
        if (!it->is_boolean()) return fail(pAt + "." + pKey, "must be true or false");
        pOut = it->get<bool>();
        return true;
    }

    // The array under pKey (absent: empty), each element an object.
    bool objects(const Json& pObj, const char* pKey, const std::string& pAt, const Json*& pOut) {
        // Static, so the pointer handed back for an absent key stays valid after the return, and
        // the caller's loop simply runs zero times.
        static const Json EMPTY = Json::array();
        pOut = &EMPTY;
        const auto it = pObj.find(pKey);
        if (it == pObj.end()) return true;
        // Here pAt must already end in its separator: callers pass "" at the top level or a label
        // with a trailing dot, giving clips[0] "attack".events.
        if (!it->is_array()) return fail(pAt + pKey, "must be an array");
        // Checking each element up front lets callers look up keys in (*list)[i] without testing
        // its type again.
        for (size_t i = 0; i < it->size(); ++i)
            if (!(*it)[i].is_object())
                return fail(pAt + pKey + "[" + std::to_string(i) + "]", "must be an object");
        // The result points into pObj, so the document must outlive its use.
        pOut = &*it;
        return true;
    }

    bool parameter(const Json& pJ, const std::string& pAt, Parameter& pOut) {
        std::string type;
        if (!string(pJ, "name", pAt, pOut.name, true) || !string(pJ, "type", pAt, type, true)) return false;
        if (type == "bool")
            pOut.type = ParamType::Bool;
        else if (type == "int")
            pOut.type = ParamType::Int;
        else if (type == "float")
            pOut.type = ParamType::Float;
        else if (type == "trigger")
            pOut.type = ParamType::Trigger;
        else
            return fail(pAt + " \"" + pOut.name + "\".type", "unknown type \"" + type + "\"");
        // Without "default" the value stays 0. Whether a given number suits the type, such as 0.5
        // for an int, is left to validate().
        return number(pJ, "default", pAt + " \"" + pOut.name + "\"", pOut.defaultValue, false, true);
    }

    bool events(const Json& pJ, const std::string& pAt, Clip& pClip) {
        const Json* list = nullptr;
        if (!objects(pJ, "events", pAt + ".", list)) return false;
        // The list is replaced, not merged: pClip may be a base clip that already has events.
        pClip.events.clear();
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = pAt + ".events[" + std::to_string(i) + "]";
            ClipEvent ev;
            if (!number((*list)[i], "time", at, ev.time, true) ||
                !string((*list)[i], "name", at, ev.name, true))
                return false;
            pClip.events.push_back(std::move(ev));
        }
        return true;
    }

    // Fills the given keys of a clip; pNew requires a length.
    bool clip(const Json& pJ, const std::string& pAt, Clip& pClip, bool pNew) {
        if (!number(pJ, "length", pAt, pClip.length, pNew) || !boolean(pJ, "loop", pAt, pClip.loop))
            return false;
        // Without the key the existing events stay, while "events": [] empties them.
        return !pJ.contains("events") || events(pJ, pAt, pClip);
    }

    // Records the error itself and returns -1, so the caller only has to test the sign and return
    // false. clipIndex() and stateIndex() work the same way.
    int paramIndex(const Controller& pC, const std::string& pName, const std::string& pAt) {
        const int i = pC.findParameter(pName);
        if (i < 0) fail(pAt, "unknown parameter \"" + pName + "\"");
        return i;
    }

    int clipIndex(const Controller& pC, const std::string& pName, const std::string& pAt) {
        const int i = pC.findClip(pName);
        if (i < 0) fail(pAt, "unknown clip \"" + pName + "\"");
        return i;
    }

    int stateIndex(const Controller& pC, const std::string& pName, const std::string& pAt) {
        const int i = pC.findState(pName);
        if (i < 0) fail(pAt, "unknown state \"" + pName + "\"");
        return i;
    }

    // Fills the given keys of a state: "speed", "clip" or "select" with "motions".
    bool state(const Json& pJ, const std::string& pAt, const Controller& pC, StateDef& pState, bool pNew) {
        if (!number(pJ, "speed", pAt, pState.speed, false)) return false;
        const bool hasClip = pJ.contains("clip");
        const bool hasMotions = pJ.contains("motions");
        if (hasClip && hasMotions) return fail(pAt, "give either \"clip\" or \"motions\"");
        // An edited state may leave out both keys and keep its motions; a new one has none to
        // keep.
        if (pNew && !hasClip && !hasMotions) return fail(pAt, "missing \"clip\"");
        if (hasClip) {
            std::string name;
            if (!string(pJ, "clip", pAt, name, true)) return false;
            const int c = clipIndex(pC, name, pAt + ".clip");
            if (c < 0) return false;
            // Replaces whatever motions the state had and switches selection off. The threshold is
            // a filler, as a single motion has no rival.
            pState.motions = {Motion{0.0f, c}};
            pState.selectParam = -1;
        }
        if (hasMotions) {
            std::string select;
            if (!string(pJ, "select", pAt, select, true)) return false;
            // Only the name is resolved here; validate() later requires the parameter to be a
            // float.
            pState.selectParam = paramIndex(pC, select, pAt + ".select");
            if (pState.selectParam < 0) return false;
            const Json* list = nullptr;
            if (!objects(pJ, "motions", pAt + ".", list)) return false;
            if (list->empty()) return fail(pAt + ".motions", "no clip");
            // The state may be a copy from the base, whose motions must not mix with the new ones.
            pState.motions.clear();
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string at = pAt + ".motions[" + std::to_string(i) + "]";
                Motion m;
                std::string name;
                if (!number((*list)[i], "threshold", at, m.threshold, true) ||
                    !string((*list)[i], "clip", at, name, true))
                    return false;
                m.clip = clipIndex(pC, name, at + ".clip");
                if (m.clip < 0) return false;
                pState.motions.push_back(m);
            }
        }
        return true;
    }

    // Resolves the parameter first because its type decides whether "op" may be left out. Whether
    // the op fits that type is not tested here but by opFits() during validate().
    bool condition(const Json& pJ, const std::string& pAt, const Controller& pC, Condition& pOut) {
        std::string name;
        std::string op;
        if (!string(pJ, "param", pAt, name, true) || !string(pJ, "op", pAt, op, false) ||
            !number(pJ, "value", pAt, pOut.value, false))
            return false;
        pOut.param = paramIndex(pC, name, pAt + ".param");
        if (pOut.param < 0) return false;
        const ParamType type = pC.parameters[pOut.param].type;
        // {"param": "jump"} is enough for a trigger; for the other types an empty op falls through
        // to the "missing" message below.
        if (op.empty() && type == ParamType::Trigger) op = "trigger";
        if (op == "true")
            pOut.op = ConditionOp::IsTrue;
        else if (op == "false")
            pOut.op = ConditionOp::IsFalse;
        else if (op == ">")
            pOut.op = ConditionOp::Greater;
        else if (op == "<")
            pOut.op = ConditionOp::Less;
        else if (op == "==")
            pOut.op = ConditionOp::Equals;
        else if (op == "!=")
            pOut.op = ConditionOp::NotEqual;
        else if (op == "trigger")
            pOut.op = ConditionOp::Triggered;
        else
            return fail(pAt + ".op", op.empty() ? "missing \"op\"" : "unknown op \"" + op + "\"");
        const bool needsValue = pOut.op != ConditionOp::IsTrue && pOut.op != ConditionOp::IsFalse &&
                                pOut.op != ConditionOp::Triggered;
        // Tests for the key rather than the number, because a missing value leaves 0, which is
        // also a legitimate operand.
        if (needsValue && !pJ.contains("value")) return fail(pAt, "missing \"value\"");
        return true;
    }

    bool transition(const Json& pJ, const std::string& pAt, const Controller& pC, Transition& pOut) {
        std::string from;
        std::string to;
        if (!string(pJ, "from", pAt, from, true) || !string(pJ, "to", pAt, to, true) ||
            !boolean(pJ, "toSelf", pAt, pOut.toSelf) || !number(pJ, "exitTime", pAt, pOut.exitTime, false))
            return false;
        // ANY_STATE is -1, the same number stateIndex() returns for an unknown name. That is why
        // the check below looks at the text "*" again instead of relying on pOut.from alone.
        pOut.from = from == "*" ? ANY_STATE : stateIndex(pC, from, pAt + ".from");
        // Looked up even if "from" failed; with both names unknown, the message is still the one
        // about "from".
        pOut.to = stateIndex(pC, to, pAt + ".to");
        if (pOut.to < 0 || (from != "*" && pOut.from < 0)) return false;
        const Json* list = nullptr;
        if (!objects(pJ, "conditions", pAt + ".", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            Condition c;
            if (!condition((*list)[i], pAt + ".conditions[" + std::to_string(i) + "]", pC, c)) return false;
            pOut.conditions.push_back(c);
        }
        return true;
    }

    // Fills an empty controller section by section. The order here is fixed by the lookups, not by
    // the order of keys in the file, so a file may list "states" before "clips".
    bool controller(const Json& pDoc, Controller& pC) {
        const Json* list = nullptr;
        if (!objects(pDoc, "parameters", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            Parameter p;
            if (!parameter((*list)[i], "parameters[" + std::to_string(i) + "]", p)) return false;
            pC.parameters.push_back(std::move(p));
        }
        if (!objects(pDoc, "clips", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = "clips[" + std::to_string(i) + "]";
            Clip c;
            // The || runs left to right, so c.name is already filled when the label for clip() is
            // built from it. The states loop below depends on the same order.
            if (!string((*list)[i], "name", at, c.name, true) ||
                !clip((*list)[i], at + " \"" + c.name + "\"", c, true))
                return false;
            pC.clips.push_back(std::move(c));
        }
        if (!objects(pDoc, "states", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = "states[" + std::to_string(i) + "]";
            StateDef s;
            if (!string((*list)[i], "name", at, s.name, true) ||
                !state((*list)[i], at + " \"" + s.name + "\"", pC, s, true))
                return false;
            pC.states.push_back(std::move(s));
        }
        std::string initial;
        if (!string(pDoc, "defaultState", "document", initial, false)) return false;
        // With no name given, defaultState keeps its initial 0, the first state.
        if (!initial.empty()) {
            pC.defaultState = stateIndex(pC, initial, "defaultState");
            if (pC.defaultState < 0) return false;
        }
        if (!objects(pDoc, "transitions", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            Transition t;
            if (!transition((*list)[i], "transitions[" + std::to_string(i) + "]", pC, t)) return false;
            pC.transitions.push_back(std::move(t));
        }
        return true;
    }

    // Edits a copy of the base in place. Entries are changed where they stand or appended, never
    // removed or moved, so the indexes held by the base's states, conditions and transitions keep
    // their meaning.
    bool applyOverride(const Json& pDoc, Controller& pC) {
        // The mere presence of either key is an error, even with an empty value.
        for (const char* key : {"transitions", "defaultState"})
            if (pDoc.contains(key)) return fail(key, "cannot be changed by an override");
        const Json* list = nullptr;
        if (!objects(pDoc, "parameters", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "]";
            Parameter p;
            if (!parameter((*list)[i], at, p)) return false;
            // The search also sees parameters added earlier by this same override, so a name
            // repeated within it is caught here too.
            if (pC.findParameter(p.name) >= 0) return fail(at + " \"" + p.name + "\"", "already in the base");
            pC.parameters.push_back(std::move(p));
        }
        if (!objects(pDoc, "clips", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = "clips[" + std::to_string(i) + "]";
            std::string name;
            if (!string((*list)[i], "name", at, name, true)) return false;
            at += " \"" + name + "\"";
            // A changed clip keeps its index, so each state already playing it picks up the new
            // values. If an override lists a new name twice, the second entry finds the clip the
            // first one added and edits that.
            const int existing = pC.findClip(name);
            if (existing >= 0) {
                if (!clip((*list)[i], at, pC.clips[existing], false)) return false;
                continue;
            }
            Clip c;
            c.name = name;
            if (!clip((*list)[i], at, c, true)) return false;
            pC.clips.push_back(std::move(c));
        }
        if (!objects(pDoc, "states", "", list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = "states[" + std::to_string(i) + "]";
            std::string name;
            if (!string((*list)[i], "name", at, name, true)) return false;
            at += " \"" + name + "\"";
            // Only states of the base can be edited; an unknown name is an error rather than a new
            // state.
            const int existing = stateIndex(pC, name, at);
            if (existing < 0) return false;
            // state() reads the controller while filling its target, so it works on a copy that
            // starts with the base's values and is written back only on success.
            StateDef edited = pC.states[existing];
            if (!state((*list)[i], at, pC, edited, false)) return false;
            pC.states[existing] = std::move(edited);
        }
        return true;
    }

private:
    std::string mSource;
    std::string mError;
};

// The last step for both parsers. validate() modifies the controller, so it has to run before the
// pointer is handed out as const; on failure the controller is dropped and only the message is
// returned.
LoadResult finish(std::shared_ptr<Controller> pController) {
    std::string error = pController->validate();
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::move(pController), {}};
}

bool readText(const std::filesystem::path& pFile, std::string& pText, std::string& pError) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(pFile, ec);
    if (ec) {
        pError = pFile.string() + ": cannot read: " + ec.message();
        return false;
    }
    // Tested before reading, so an oversized file is not pulled into memory.
    if (size > MAX_FILE_BYTES) {
        pError = pFile.string() + ": larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return false;
    }
    std::ifstream in(pFile, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // This catches a file that could not be opened. An empty file sets the fail bit on buffer, not
    // on in, so it passes as empty text and is then refused by Reader::parse().
    if (!in && !in.eof()) {
        pError = pFile.string() + ": cannot read";
        return false;
    }
    pText = buffer.str();
    return true;
}

// Shipped data names its base relative to itself, so the asset folder can move.
bool relativePath(const std::filesystem::path& pPath) {
    // is_absolute() alone is not enough on Windows, where "C:x.json" has a root name and "\x.json"
    // a root directory, yet neither counts as absolute. "../soldier.json" passes.
    return !pPath.empty() && !pPath.is_absolute() && !pPath.has_root_name() && !pPath.has_root_directory();
}

} // namespace

LoadResult parseController(std::string_view pJson, std::string_view pSource) {
    Reader reader{std::string(pSource)};
    Json doc;
    if (!reader.parse(pJson, doc)) return {nullptr, reader.error()};
    // loadController() sends base files through here as well, so this check also stops a base from
    // having a base of its own.
    if (doc.contains("base"))
        return {nullptr, std::string(pSource) + ": base: an override needs its base controller"};
    auto controller = std::make_shared<Controller>();
    controller->source = std::string(pSource);
    if (!reader.controller(doc, *controller)) return {nullptr, reader.error()};
    return finish(std::move(controller));
}

LoadResult parseOverride(std::string_view pJson, std::string_view pSource, const Controller& pBase) {
    Reader reader{std::string(pSource)};
    Json doc;
    if (!reader.parse(pJson, doc)) return {nullptr, reader.error()};
    // Working on a copy leaves pBase unchanged, so it can serve several overrides. Hashes and
    // transition lists come along and are computed again in finish().
    auto controller = std::make_shared<Controller>(pBase);
    // Replaces the label copied from the base, so validate() names the override in its messages.
    controller->source = std::string(pSource);
    if (!reader.applyOverride(doc, *controller)) return {nullptr, reader.error()};
    return finish(std::move(controller));
}

LoadResult loadController(const std::filesystem::path& pFile) {
    std::string text;
    std::string error;
    if (!readText(pFile, text, error)) return {nullptr, error};
    const std::string source = pFile.string();
    Reader reader{source};
    Json doc;
    if (!reader.parse(text, doc)) return {nullptr, reader.error()};
    const auto base = doc.find("base");
    // The document was parsed here only to look for "base"; parseController() parses the text
    // again into its own Reader.
    if (base == doc.end()) return parseController(text, source);

    if (!base->is_string()) return {nullptr, source + ": base: must be a string"};
    const std::filesystem::path relative(base->get<std::string>());
    if (!relativePath(relative))
        return {nullptr, source + ": base: \"" + relative.string() + "\" must be a relative path"};
    // For units/a.json with base "../soldier.json" this gives units/../soldier.json, independent
    // of the working directory's relation to the base.
    const std::filesystem::path baseFile = pFile.parent_path() / relative;
    std::string baseText;
    if (!readText(baseFile, baseText, error)) return {nullptr, source + ": base: " + error};
    // The base is validated in full by itself, so it must be a complete controller before any
    // override is applied.
    LoadResult baseResult = parseController(baseText, baseFile.string());
    // The prefix keeps both files in the message: the override that was asked for, then the base
    // where the problem lies.
    if (!baseResult.ok()) return {nullptr, source + ": base: " + baseResult.error};
    return parseOverride(text, source, *baseResult.controller);
}

} // namespace eng::anim
