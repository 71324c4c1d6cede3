// Run-time animator: parameter values, the current state and its normalized
// time, stepped by update(dt, sink). One per animated object, sharing an
// immutable Controller. Transitions are immediate switches (no blending).
// Every clip event whose time is crossed fires, in time order, however far one
// update moves (several loops of a sped-up clip fire every occurrence); an
// update that does not move (speed 0) fires nothing.
// Cost: update allocates nothing; parameter access by id is a short linear
// scan over the controller's parameters. Unknown parameter names or ids, and
// setters of the wrong type, are ignored.
// Events reach the caller through EventSink; a sink may set parameters,
// speed, or even play()/reset() (the rest of that update is then dropped).
#pragma once

#include "engine/anim/Controller.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng::anim {

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void onAnimationEvent(std::string_view pName) = 0;
};

// An EventSink that drops every event (previews, tests).
class NullEventSink final : public EventSink {
public:
    void onAnimationEvent(std::string_view) override {}
};

class AnimatorState {
public:
    // Up to this many transitions are taken in one update; the rest waits for the next.
    static constexpr int MAX_TRANSITIONS_PER_UPDATE = 8;

    explicit AnimatorState(std::shared_ptr<const Controller> pController);

    // Parameters by id (stringToHash(name)) or by name.
    void setBool(int pId, bool pValue) { setBoolAt(mController->findParameterById(pId), pValue); }
    void setBool(std::string_view pName, bool pValue) {
        setBoolAt(mController->findParameter(pName), pValue);
    }
    void setInt(int pId, int pValue) { setIntAt(mController->findParameterById(pId), pValue); }
    void setInt(std::string_view pName, int pValue) { setIntAt(mController->findParameter(pName), pValue); }
    void setFloat(int pId, float pValue) { setFloatAt(mController->findParameterById(pId), pValue); }
    void setFloat(std::string_view pName, float pValue) {
        setFloatAt(mController->findParameter(pName), pValue);
    }
    // A trigger stays set until a transition that tests it is taken (or it is reset).
    void setTrigger(int pId) { setTriggerAt(mController->findParameterById(pId), true); }
    void setTrigger(std::string_view pName) { setTriggerAt(mController->findParameter(pName), true); }
    void resetTrigger(int pId) { setTriggerAt(mController->findParameterById(pId), false); }
    void resetTrigger(std::string_view pName) { setTriggerAt(mController->findParameter(pName), false); }

    // Unknown ids or another type read false / 0. getBool also reads triggers.
    [[nodiscard]] bool getBool(int pId) const;
    [[nodiscard]] int getInt(int pId) const;
    [[nodiscard]] float getFloat(int pId) const;
    [[nodiscard]] bool hasParameter(int pId) const { return mController->findParameterById(pId) >= 0; }

    // Playback speed of the whole animator; negative or not a number counts as 0.
    void setSpeed(float pSpeed);
    [[nodiscard]] float speed() const { return mSpeed; }

    // Advances by pDt seconds of game time times the speed: takes transitions,
    // moves the state's time and fires the events crossed.
    void update(float pDt, EventSink& pSink);

    // Jumps to a state at a normalized time; events before that time do not fire.
    // False (and nothing changes) for an unknown state.
    bool play(std::string_view pState, float pNormalizedTime = 0.0f);
    // Default state at time 0, default parameter values, speed 1 (a pooled object's reuse).
    void reset();

    [[nodiscard]] const std::string& stateName() const { return state().name; }
    [[nodiscard]] bool isName(std::string_view pName) const { return state().name == pName; }
    // stringToHash of the state's name.
    [[nodiscard]] int stateNameHash() const { return state().nameHash; }
    [[nodiscard]] int stateIndex() const { return mState; }
    // Time in the state in clip lengths: the integer part counts the loops done;
    // a clip that does not loop holds its last pose from 1 on.
    [[nodiscard]] float normalizedTime() const { return static_cast<float>(mTime); }
    // The clip playing now (the motion picked by the select parameter).
    [[nodiscard]] const Clip& currentClip() const { return mController->clips[mClip]; }
    // Seconds of one pass of the state at animator speed 1: clip length over the state's speed.
    [[nodiscard]] float stateLength() const;

    [[nodiscard]] const Controller& controller() const { return *mController; }

private:
    struct Slot {
        float f = 0.0f;
        int i = 0; // bool, int and trigger values
    };

    [[nodiscard]] const StateDef& state() const { return mController->states[mState]; }
    void setBoolAt(int pIndex, bool pValue);
    void setIntAt(int pIndex, int pValue);
    void setFloatAt(int pIndex, float pValue);
    void setTriggerAt(int pIndex, bool pValue);

    void enter(int pState, double pTime);
    void selectMotion();
    [[nodiscard]] bool conditionsHold(const Transition& pTransition) const;
    bool takeTransition();
    [[nodiscard]] double nextExitTime(double pFrom, double pTo) const;
    // Fires the events in [pFrom, pTo), the ends opened or closed by the flags; false
    // when a callback jumped the animator elsewhere.
    bool fireEvents(const Clip& pClip, double pFrom, double pTo, bool pFromOpen, bool pToClosed,
                    EventSink& pSink);

    std::shared_ptr<const Controller> mController;
    std::vector<Slot> mSlots;
    int mState = 0;
    int mClip = 0;
    double mTime = 0.0; // double: long idle loops keep event crossings exact
    float mSpeed = 1.0f;
    unsigned mJumps = 0;  // counts play()/reset(), so update() notices a jump made by a callback
    unsigned mWrites = 0; // counts parameter writes, so update() notices one made by a callback
};

} // namespace eng::anim
