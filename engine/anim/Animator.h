// Animator: the component that plays an animator controller on its object. It owns one
// anim::AnimatorState over a shared, immutable Controller (loaded once per asset name by the engine's
// AnimatorSystem) and delivers every clip event as GameObject::sendMessage(event name), so the
// components of the object hear it in onMessage.
//
// Stepping: by default the frame's Animate hook steps every enabled Animator on an active object with
// the scaled frame time. An attack clip must be stepped at least once per physics step so that no
// swing's hit event is late by a frame; code that steps animators itself (the battle, from its physics
// step) sets manualUpdate and calls update(dt).
// Deactivating the object (or disabling the component) resets the animator to its default state and
// parameter values, so a pooled object comes back fresh.
// Cost: update allocates nothing; parameter access by id is a short scan. Without a controller every
// setter is ignored and every getter reads 0. Not here: layers, blending, root motion, culling.
#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/anim/Controller.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AnimatorSystem;

// The state playing now, as one read of the animator sees it.
struct AnimatorStateInfo {
    int nameHash = 0;         // anim::stringToHash of the state's name
    std::string_view name;    // valid while the animator's controller lives
    float normalizedTime = 0; // integer part: loops done
    float length = 0;         // seconds of one pass at animator speed 1
    [[nodiscard]] bool isName(std::string_view pName) const { return name == pName; }
};

class Animator final : public Cloneable<Animator>, private anim::EventSink {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    Animator() = default;
    explicit Animator(std::shared_ptr<const anim::Controller> pController);
    Animator(const Animator& pOther);
    ~Animator() override;

    // Loads (or takes from the engine's cache) the controller asset pName ("anim/soldier.json").
    // False, logged, and the animator left without a controller when it cannot be read.
    bool setControllerAsset(std::string_view pName);
    // A validated controller; null leaves the animator without one. The state starts afresh.
    void setController(std::shared_ptr<const anim::Controller> pController);
    [[nodiscard]] bool hasController() const { return mState.has_value(); }
    // Asserts hasController(). Clip lengths: controller().clipLength("attack").
    [[nodiscard]] const anim::Controller& controller() const { return mState->controller(); }

    void setBool(int pId, bool pValue) {
        if (mState) mState->setBool(pId, pValue);
    }
    void setBool(std::string_view pName, bool pValue) {
        if (mState) mState->setBool(pName, pValue);
    }
    void setInt(int pId, int pValue) {
        if (mState) mState->setInt(pId, pValue);
    }
    void setInt(std::string_view pName, int pValue) {
        if (mState) mState->setInt(pName, pValue);
    }
    void setFloat(int pId, float pValue) {
        if (mState) mState->setFloat(pId, pValue);
    }
    void setFloat(std::string_view pName, float pValue) {
        if (mState) mState->setFloat(pName, pValue);
    }
    void setTrigger(int pId) {
        if (mState) mState->setTrigger(pId);
    }
    void setTrigger(std::string_view pName) {
        if (mState) mState->setTrigger(pName);
    }
    void resetTrigger(int pId) {
        if (mState) mState->resetTrigger(pId);
    }
    void resetTrigger(std::string_view pName) {
        if (mState) mState->resetTrigger(pName);
    }

    [[nodiscard]] bool getBool(int pId) const { return mState && mState->getBool(pId); }
    [[nodiscard]] bool getBool(std::string_view pName) const { return getBool(anim::stringToHash(pName)); }
    [[nodiscard]] int getInt(int pId) const { return mState ? mState->getInt(pId) : 0; }
    [[nodiscard]] int getInt(std::string_view pName) const { return getInt(anim::stringToHash(pName)); }
    [[nodiscard]] float getFloat(int pId) const { return mState ? mState->getFloat(pId) : 0.0f; }
    [[nodiscard]] float getFloat(std::string_view pName) const { return getFloat(anim::stringToHash(pName)); }
    [[nodiscard]] bool hasParameter(int pId) const { return mState && mState->hasParameter(pId); }

    // Playback speed; negative or NaN counts as 0.
    [[nodiscard]] float speed() const { return mState ? mState->speed() : 1.0f; }
    void setSpeed(float pSpeed) {
        if (mState) mState->setSpeed(pSpeed);
    }

    [[nodiscard]] AnimatorStateInfo currentStateInfo() const;
    // Jumps to a state at a normalized time; false for an unknown state (or no controller).
    bool play(std::string_view pState, float pNormalizedTime = 0.0f) {
        return mState && mState->play(pState, pNormalizedTime);
    }
    // Default state, default parameters, speed 1.
    void reset() {
        if (mState) mState->reset();
    }

    // When true the Animate hook leaves this animator to its owner's update(dt) calls.
    [[nodiscard]] bool manualUpdate() const { return mManualUpdate; }
    void setManualUpdate(bool pManual) { mManualUpdate = pManual; }
    // Advances by pDt seconds of game time (times the speed), firing the clip events crossed.
    // Does nothing on a disabled animator or an inactive object.
    void update(float pDt);

    // Direct access for tools and tests; null without a controller.
    [[nodiscard]] const anim::AnimatorState* state() const { return mState ? &*mState : nullptr; }

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AnimatorSystem;
    void onAnimationEvent(std::string_view pName) override;

    std::optional<anim::AnimatorState> mState;
    bool mManualUpdate = false;
    AnimatorSystem* mSystem = nullptr;
};

} // namespace eng
