// The windowed game's way to settle a stand-in purchase: a full-screen panel
// over every other canvas, "StoreApprove", with the product id and two buttons,
// "StoreApprove/Panel/btnApprove" ("APPROVE") and "StoreApprove/Panel/btnDecline"
// ("DECLINE", a cancel). The panel survives scene changes and is destroyed
// when answered; destroying it unanswered cancels the purchase. app/main.cpp
// sets it as the store's approver for windowed runs only.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "sdk/StoreStandIn.h"

class StoreApproveOverlay final : public StoreApprover {
public:
    static constexpr const char* ROOT_NAME = "StoreApprove";
    static constexpr int SORTING_ORDER = 30000;

    explicit StoreApproveOverlay(eng::Engine& pEngine) : mEngine(pEngine) {}
    ~StoreApproveOverlay() override;

    void ask(const std::string& pProductId, Answer pAnswer) override;
    // The panel of the question under way; null when none is shown.
    [[nodiscard]] eng::GameObject* panel() const { return mRoot.get(); }

private:
    eng::Engine& mEngine;
    eng::Ref<eng::GameObject> mRoot;
};
