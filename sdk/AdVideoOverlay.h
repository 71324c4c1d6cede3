// The windowed game's way to play a stand-in ad: a full-screen "AdVideo" panel over every other canvas
// with a big "AD", a countdown in unscaled seconds and a close button "AdVideo/Panel/btnClose". A
// rewarded ad earns its reward when the countdown ends; closing before that closes it unrewarded. The
// panel survives scene changes and is destroyed when closed; destroying it otherwise closes the ad too.
// app/main.cpp sets it as the stand-in's presenter for windowed runs only.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "sdk/AdNetworkStandIn.h"

class AdVideoOverlay final : public AdPresenter {
public:
    static constexpr const char* ROOT_NAME = "AdVideo";
    static constexpr int SORTING_ORDER = 30100;
    static constexpr float SECONDS = 5.0f;

    explicit AdVideoOverlay(eng::Engine& pEngine) : mEngine(pEngine) {}
    ~AdVideoOverlay() override;

    void present(const std::string& pAdUnitId, bool pRewarded, Steps pSteps) override;
    // The panel of the ad under way; null when none is shown.
    [[nodiscard]] eng::GameObject* panel() const { return mRoot.get(); }

private:
    eng::Engine& mEngine;
    eng::Ref<eng::GameObject> mRoot;
};
