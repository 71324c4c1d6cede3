// The battle HUD's parts: BoosterView (one booster button with its count and its cool-down cover),
// BattleInfoView (the two-sided bar of remaining soldiers) and HpInfoView (one side's bar and count).
// The cover's fill shows the cool-down: 1 covered, 0 ready; it runs in game time, so it stops while the
// game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Tween.h"

namespace eng::ui {
class Button;
class Image;
class LayoutElement;
class Text;
} // namespace eng::ui

class BoosterView final : public eng::Cloneable<BoosterView> {
public:
    eng::Ref<eng::ui::Image> iconView;
    eng::Ref<eng::ui::Text> quantityView;
    eng::Ref<eng::ui::Button> button;
    eng::Ref<eng::ui::Image> loadingView;

    // Ready once its cool-down's time has come, whatever else runs in that frame.
    [[nodiscard]] bool isReady() const;
    [[nodiscard]] int booster() const { return mBooster; }
    void setBooster(int pSlot) { mBooster = pSlot; }

    // Covered and not ready, no cool-down running.
    void setUpForStart();
    // Covered, then uncovers over pDuration seconds of game time; ready when uncovered.
    void startLoading(float pDuration);
    // Covered for good.
    void outOfStock();

    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void onDestroy() override { stopTween(); }

private:
    void stopTween();
    void cover();

    eng::ui::TweenHandle mTween;
    double mReadyAt = 0; // game time; while cooling down
    bool mCooling = false;
    bool mIsReady = false;
    int mBooster = 0;
};

class BattleInfoView final : public eng::Cloneable<BattleInfoView> {
public:
    eng::Ref<eng::ui::Text> leftQuantityView;
    eng::Ref<eng::ui::Text> rightQuantityView;
    eng::Ref<eng::ui::LayoutElement> leftProgress;
    eng::Ref<eng::ui::LayoutElement> rightProgress;
    eng::Ref<eng::ui::Image> leftProgressImage;
    eng::Ref<eng::ui::Image> rightProgressImage;

    // Soldier counts of the two sides; the left part covers left / (left + right) of the bar.
    void updateHp(int pLeft, int pRight);
    void remapRefs(const eng::RefRemap& pMap) override;
};

class HpInfoView final : public eng::Cloneable<HpInfoView> {
public:
    eng::Ref<eng::ui::Text> nameView;
    eng::Ref<eng::ui::Image> hpProgress;
    eng::Ref<eng::ui::Text> hpView;

    // An empty bar for a maximum of 0 or less.
    void updateHp(int pCurrent, int pMaxValue);
    void remapRefs(const eng::RefRemap& pMap) override;
};
