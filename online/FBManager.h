// FBManager: starts the social and install-attribution SDK stand-in (sdk/SocialSdk.h) when the game
// scene comes up, reports the app's activation to it, and holds game time while the SDK covers the game.
// The cover restores the time scale it found, so a battle paused under the cover stays paused.
#pragma once

#include "engine/core/Component.h"

#include <functional>

class FBManager final : public eng::Component {
public:
    // Null until a component has come up, and again after it is destroyed.
    [[nodiscard]] static FBManager* getInstance() { return instance; }

    void initSdk();
    void InitCallback();
    // pIsGameShown: false while the SDK covers the game.
    void OnHideGame(bool isGameShown);

    bool mPendingLogin = false;
    std::function<void()> mLoginCallback;

protected:
    void awake() override;
    void onDestroy() override;

private:
    static inline FBManager* instance = nullptr;
    float mScaleBeforeCover = 1;
    bool mCovered = false;
};
