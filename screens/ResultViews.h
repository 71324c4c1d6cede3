// The views that interrupt or end a battle. GamePauseView holds game time at 0 while it is up and offers
// quit and retry; closing it by the back action resumes the battle, quitting or retrying does not.
// GameVictoryView and GameDefeatView show the result of a normal battle and pay its gold (and a win's
// gems and milestone chest, and the mission counter) when they are enabled, once per battle however
// often they are shown; the victory's x3 grant pays three times the gold once. Every grant saves the
// player data at once; the hand-over flags for the home screen stay in memory.
#pragma once

#include "engine/core/Object.h"
#include "framework/Protected.h"
#include "screens/BaseView.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class SkeletonGraphic;
class Text;
} // namespace ui
} // namespace eng

class GamePauseView final : public BaseView {
public:
    eng::Ref<eng::GameObject> btnHubCheat;
    eng::Ref<eng::ui::Text> levelView;
    eng::Ref<eng::GameObject> btnRetry;
    bool disableResumeGame = false;

    void onClickQuit();
    void onClickRetry();
    // The battle resumes when the view closes.
    void onClickResume() {}
    void onClickCheatWin() {}
    void onClickCheatLost() {}

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool mPaused = false;
};

class GameVictoryView final : public BaseView {
public:
    static constexpr int MILESTONE_GEMS = 50;

    eng::Ref<eng::ui::Text> levelView;
    eng::Ref<eng::GameObject> rewardGoldHub, rewardGemHub;
    eng::Ref<eng::ui::Text> rewardGoldView, rewardGemView;
    eng::Ref<eng::GameObject> rewardMilestoneChestHub;
    eng::Ref<eng::ui::Image> rewardMilestoneView;
    eng::Ref<eng::ui::SkeletonGraphic> headerAnimation;
    eng::Ref<eng::GameObject> btnRetry;
    // The gold paid for this win (doubled where it was doubled), masked.
    ProtectedInteger baseGoldValue;
    eng::Ref<eng::GameObject> x2Flag;
    eng::Ref<eng::GameObject> btnClaim;

    void onClickQuit();
    // Offers a rewarded video ("win_x3") whose reward is the x3 grant; with no video ready nothing happens.
    void onClickClaim();
    void onClickRetry();
    // The x3 grant: three times the paid gold more, once per battle, then home.
    void grantX3();

protected:
    void onEnable() override;

private:
    void showNormalGameResult();
    void showArenaResult();
    // The reward of an offer made at pEntry for pGold: the x3 grant while the view still shows that
    // result, else only the gold.
    static void grantX3Offered(const eng::Ref<GameVictoryView>& pView, int pEntry, int pGold);

    int mPaidEntry = -1;
    bool mX3Granted = false;
};

class GameDefeatView final : public BaseView {
public:
    eng::Ref<eng::ui::SkeletonGraphic> headerAnimation;
    eng::Ref<eng::ui::Text> levelView;
    eng::Ref<eng::GameObject> goldRewardHub;
    eng::Ref<eng::ui::Text> goldRewardView;
    eng::Ref<eng::GameObject> btnRetry;

    void onClickQuit();
    void onClickRetry();

protected:
    void onEnable() override;

private:
    void showNormalGameResult();

    int mPaidEntry = -1;
};
