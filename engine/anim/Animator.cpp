/*
 * Connects an animator state to its game object: awake joins the engine's animator list, update
 * steps the state with the animator itself as event sink, and each clip event comes back as a
 * message to the object. Without a controller mState is empty and there is nothing to step.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Animator::Animator(std::shared_ptr<const anim::Controller> pController) {
    setController(std::move(pController));
}

// mSystem stays null in the copy, which takes over the source's playing state as it is and joins
// the list through its own awake.
Animator::Animator(const Animator& pOther)
    : Cloneable(pOther), anim::EventSink(), mState(pOther.mState), mManualUpdate(pOther.mManualUpdate) {}

Animator::~Animator() {
    // mSystem is null once onDestroy has run or the system is gone, so the animator is not removed
    // twice.
    if (mSystem) mSystem->remove(*this);
}

bool Animator::setControllerAsset(std::string_view pName) {
    const anim::LoadResult& loaded = AnimatorSystem::of(gameObject().engine()).controller(pName);
    setController(loaded.controller);
    return loaded.ok();
}

void Animator::setController(std::shared_ptr<const anim::Controller> pController) {
    if (pController && !pController->validated()) {
        logError("Animator: controller " + pController->source + " was not validated; none set");
        pController = nullptr;
    }
    if (pController)
        mState.emplace(std::move(pController));
    else
        mState.reset();
}

AnimatorStateInfo Animator::currentStateInfo() const {
    if (!mState) return {};
    return {mState->stateNameHash(), mState->stateName(), mState->normalizedTime(), mState->stateLength()};
}

void Animator::update(float pDt) {
    if (!mState || !isActiveAndEnabled()) return;
    mState->update(pDt, *this);
}

void Animator::awake() {
    AnimatorSystem::of(gameObject().engine()).add(*this);
}

void Animator::onDisable() {
    // A reset counts as a jump, so an update that switched the object off fires no further events.
    reset();
}

void Animator::onDestroy() {
    if (mSystem) mSystem->remove(*this);
}

void Animator::onAnimationEvent(std::string_view pName) {
    if (isActiveAndEnabled()) gameObject().sendMessage(pName);
}

} // namespace eng
