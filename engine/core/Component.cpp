/*
 * Drives a component's live state and ties its routines to it. Changes to the enabled flag go
 * through refreshLive, which compares the wanted state with mLive and runs the hooks for the
 * difference. start is not called here but queued on the engine, which runs it later. Routines can
 * begin only while the component is live, and going out of that state stops them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/internal/Guarded.h"

#include <string>
#include <typeinfo>

namespace eng {

// Attachment and the awoken and started flags keep their defaults, so a copy goes through awake
// and start itself.
Component::Component(const Component& pOther) : Object(pOther), mEnabled(pOther.mEnabled) {}

Component::~Component() {
    // Backstop: routines normally stop when the component stops being live.
    if (mGameObject) {
        RoutineScheduler& routines = mGameObject->engine().routines();
        if (routines.count() > 0) routines.stopAll(*this);
    }
}

Transform& Component::transform() const {
    return mGameObject->transform();
}

void Component::setEnabled(bool pEnabled) {
    if (mEnabled == pEnabled) return;
    mEnabled = pEnabled;
    if (mGameObject) refreshLive();
}

void Component::refreshLive() {
    // Evaluated afresh on each call, because awake can change the answer.
    auto wanted = [this] { return mEnabled && !mDestroyed && mGameObject && mGameObject->mLive; };
    if (wanted() == mLive) return;
    if (!mLive) {
        if (!mAwoken) {
            // Set before the call, so a nested refresh from inside awake cannot run it twice.
            mAwoken = true;
            detail::guarded("awake", [this] { awake(); });
            // awake may have disabled it, or a nested refresh may have enabled it already.
            if (!wanted() || mLive) return;
        }
        // Set before onEnable, so that hook can start routines, and disabling from within it takes
        // the branch below.
        mLive = true;
        if (mFrameHooks != NO_FRAME_HOOKS) mGameObject->mEngine->liveSetChanged();
        if (!mStarted && !mStartQueued) {
            // Toggling repeatedly before the start runs still leaves one queue entry.
            mStartQueued = true;
            mGameObject->engine().queueStart(*this);
        }
        detail::guarded("onEnable", [this] { onEnable(); });
    } else {
        // Cleared first, so a routine started from onDisable is dropped instead of outliving the
        // stop below.
        mLive = false;
        if (mFrameHooks != NO_FRAME_HOOKS) mGameObject->mEngine->liveSetChanged();
        stopAllRoutines();
        detail::guarded("onDisable", [this] { onDisable(); });
    }
}

RoutineHandle Component::startRoutine(Routine pRoutine) {
    if (!mLive) {
        logWarning("startRoutine on a component that is disabled or inactive: routine dropped");
        return {};
    }
    return mGameObject->engine().routines().start(*this, std::move(pRoutine));
}

void Component::stopRoutine(RoutineHandle pHandle) {
    if (mGameObject) mGameObject->engine().routines().stop(pHandle);
}

void Component::stopAllRoutines() {
    if (!mGameObject) return;
    RoutineScheduler& routines = mGameObject->engine().routines();
    if (routines.count() > 0) routines.stopAll(*this);
}

std::unique_ptr<Component> Component::clone() const {
    logError(std::string("component cannot be cloned (derive from eng::Cloneable): ") + typeid(*this).name());
    return nullptr;
}

} // namespace eng
