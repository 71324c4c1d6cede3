/*
 * Brings the social SDK up with the component and stops game time while the SDK covers the game.
 * Both SDK callbacks go through a reference that is tested first, so an answer that finds no
 * component does nothing.
 */
#include "online/FBManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "sdk/SocialSdk.h"

void FBManager::awake() {
    instance = this;
    initSdk();
}

void FBManager::onDestroy() {
    // An older component destroyed after a newer one came up must not clear the newer one's
    // pointer.
    if (instance == this) instance = nullptr;
}

void FBManager::initSdk() {
    SocialSdk& sdk = SocialSdk::of(gameObject().engine());
    if (sdk.isInitialized()) {
        sdk.activateApp();
        sdk.setAdvertiserTrackingEnabled(true);
        return;
    }
    eng::Ref<FBManager> self = this;
    sdk.init(
        [self] {
            if (FBManager* m = self.get()) m->InitCallback();
        },
        [self](bool pShown) {
            if (FBManager* m = self.get()) m->OnHideGame(pShown);
        });
}

void FBManager::InitCallback() {
    SocialSdk& sdk = SocialSdk::of(gameObject().engine());
    if (sdk.isInitialized())
        sdk.activateApp();
    else
        eng::logError("social: failed to initialize the SDK");
}

void FBManager::OnHideGame(bool isGameShown) {
    eng::Time& time = gameObject().engine().time();
    if (!isGameShown) {
        // Only the first of repeated cover reports stores the scale: at scale 2, a second report
        // would store the 0 set below, and uncovering would leave the game stopped.
        if (!mCovered) mScaleBeforeCover = time.timeScale();
        mCovered = true;
        time.setTimeScale(0);
    } else if (mCovered) {
        mCovered = false;
        time.setTimeScale(mScaleBeforeCover);
    }
}
