// SocialSdk: the stand-in of the social and install-attribution SDK. init() reports its completion to
// the init callback at once (initialised unless a test asked it to fail); activateApp() and advertiser
// tracking are recorded. The SDK covering the game (a login dialog, say) is played by a test through
// cover(): the hide callback hears false while covered and true when the game shows again.
// One per Engine (Engine::system). Costs nothing; talks to nobody.
#pragma once

#include "engine/core/Engine.h"

#include <functional>

class SocialSdk final : public eng::EngineSystem {
public:
    using InitCallback = std::function<void()>;
    // pIsGameShown: false while the SDK covers the game.
    using HideCallback = std::function<void(bool pIsGameShown)>;

    explicit SocialSdk(eng::Engine&) {}
    [[nodiscard]] static SocialSdk& of(eng::Engine& pEngine) { return pEngine.system<SocialSdk>(); }

    [[nodiscard]] bool isInitialized() const { return mInitialized; }
    void init(InitCallback pOnInit, HideCallback pOnHide);
    void activateApp() { ++mActivations; }
    void setAdvertiserTrackingEnabled(bool pEnabled) { mAdvertiserTracking = pEnabled; }

    // Test controls.
    void setFailInit(bool pFail) { mFailInit = pFail; }
    void cover(bool pCovered);
    [[nodiscard]] int activations() const { return mActivations; }
    [[nodiscard]] bool advertiserTracking() const { return mAdvertiserTracking; }
    [[nodiscard]] int initCalls() const { return mInitCalls; }

private:
    HideCallback mOnHide;
    int mActivations = 0;
    int mInitCalls = 0;
    bool mInitialized = false;
    bool mFailInit = false;
    bool mAdvertiserTracking = false;
};
