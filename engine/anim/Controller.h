// Animator controller description: parameters, clips with events, states and
// transitions. Plain, immutable data once built; many AnimatorState runtimes
// share one controller. Built by the loader (ControllerLoader.h) from JSON in
// assets/anim/ or by hand in tests; validate() checks what the runtime relies
// on. Lookups by name are linear scans meant for set-up, not per frame.
// No blending: a state plays one clip at a time, optionally picked by a float
// parameter (the motion nearest to its value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::anim {

enum class ParamType : std::uint8_t { Bool, Int, Float, Trigger };

struct Parameter {
    std::string name;
    int id = 0; // stringToHash(name)
    ParamType type = ParamType::Bool;
    float defaultValue = 0.0f; // bool and trigger: 0 or 1; int: a whole number
};

// An event at a normalized time of its clip, delivered by name.
struct ClipEvent {
    float time = 0.0f; // [0, 1]
    std::string name;
};

struct Clip {
    std::string name;
    float length = 1.0f; // seconds at speed 1, > 0
    bool loop = false;
    std::vector<ClipEvent> events; // sorted by time (stable) at validation
};

// One candidate clip of a state; with several, the one whose threshold is
// nearest to the state's select parameter plays (ties: the first listed).
struct Motion {
    float threshold = 0.0f;
    int clip = -1; // index into Controller::clips
};

struct StateDef {
    std::string name;
    int nameHash = 0;            // stringToHash(name)
    float speed = 1.0f;          // multiplier on the animator speed, >= 0
    int selectParam = -1;        // float parameter index choosing among motions, -1 when one motion
    std::vector<Motion> motions; // at least one
};

enum class ConditionOp : std::uint8_t {
    IsTrue,   // bool
    IsFalse,  // bool
    Greater,  // int, float
    Less,     // int, float
    Equals,   // int
    NotEqual, // int
    Triggered // trigger; consumed when its transition is taken
};

struct Condition {
    int param = -1; // parameter index
    ConditionOp op = ConditionOp::IsTrue;
    float value = 0.0f;
};

inline constexpr int ANY_STATE = -1;
inline constexpr float NO_EXIT_TIME = -1.0f;

// Taken when every condition holds and, with an exit time, once the state's
// normalized time has reached it. Immediate: the target starts at time 0.
struct Transition {
    int from = ANY_STATE; // state index or ANY_STATE
    int to = 0;
    bool toSelf = false;           // for ANY_STATE: may restart the state it is already in
    float exitTime = NO_EXIT_TIME; // normalized time (may exceed 1), or NO_EXIT_TIME
    std::vector<Condition> conditions;
};

class Controller {
public:
    std::string source; // file or label, for messages
    std::vector<Parameter> parameters;
    std::vector<Clip> clips;
    std::vector<StateDef> states;
    std::vector<Transition> transitions; // any-state ones are tried first, then the state's, in list order
    int defaultState = 0;

    // Checks indexes, ranges, names and hashes; sorts clip events; builds the
    // per-state transition lists. Returns "" or a message naming source and entry.
    [[nodiscard]] std::string validate();

    [[nodiscard]] int findParameter(std::string_view pName) const;
    [[nodiscard]] int findParameterById(int pId) const;
    [[nodiscard]] int findClip(std::string_view pName) const;
    [[nodiscard]] int findState(std::string_view pName) const;
    // Length in seconds of the named clip; 0 when there is none.
    [[nodiscard]] float clipLength(std::string_view pName) const;

    // Transition indexes tried from a state: any-state ones first. Valid after validate().
    [[nodiscard]] const std::vector<int>& transitionsFrom(int pState) const { return mOutgoing[pState]; }
    [[nodiscard]] bool validated() const { return !states.empty() && mOutgoing.size() == states.size(); }

private:
    std::vector<std::vector<int>> mOutgoing;
};

[[nodiscard]] std::string_view paramTypeName(ParamType pType);

} // namespace eng::anim
