// The battle HUD by clicks from mission 2 on: the booster buttons with their counts and cool-downs, the
// bars, and the pause view by its button and by Escape, resumed by back, left by quit or retry.
#include "battle/CamController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "screens/GamePlayView.h"
#include "screens/HudWidgets.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

using namespace screens_test;
using testkit::GameHarness;

namespace {

const std::string SLOT[3] = {at(PLAY, "boosters/Booster"), at(PLAY, "boosters/Booster_2"),
                             at(PLAY, "boosters/Booster_3")};

// A player at mission pLevel with pBoosters in the three slots (-1: never held), in the battle and
// waiting for the tap.
class Hud : public ::testing::Test {
protected:
    void enter(int pLevel, std::array<int, 3> pBoosters) {
        ASSERT_EQ(h.bootError(), "");
        data().setLevelToPlay(pLevel);
        for (int slot = 0; slot < 3; ++slot)
            if (pBoosters[static_cast<size_t>(slot)] >= 0)
                data().boosterGroup().addBooster(slot, pBoosters[static_cast<size_t>(slot)]);
        h.reboot();
        h.recordBusEvent<EventUseBooster>("use");
        h.recordBusEvent<EventResumeGame>("resume");
        h.recordBusEvent<EventPauseGame>("pause");
        standArmy(h);
        startFromHome(h);
        ASSERT_TRUE(h.visible(PLAY));
    }
    float cover(int pSlot) { return h.fill(SLOT[pSlot] + "/loading").value_or(-1); }
    bool ready(int pSlot) { return h.find(SLOT[pSlot])->getComponent<BoosterView>()->isReady(); }
    std::string count(int pSlot) { return h.text(SLOT[pSlot] + "/badge/quantity").value_or("?"); }
    int uses() { return countOf(h.busEvents(), "use"); }

    GameHarness h;
};

} // namespace

TEST_F(Hud, BoostersCoolDownFromTheStartAndAfterEachUseAndEmptyOnesStayCovered) {
    enter(10, {2, 1, 3}); // mission 10 lasts long enough for the cool-downs
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(h.visible(SLOT[slot]));
        EXPECT_EQ(h.sprite(SLOT[slot] + "/icon"), "b" + std::to_string(slot + 2));
        EXPECT_FLOAT_EQ(cover(slot), 1);
        EXPECT_FALSE(ready(slot));
    }
    EXPECT_EQ(count(0), "2");
    EXPECT_EQ(count(1), "1");
    EXPECT_EQ(count(2), "3");
    // Before the start a tap does nothing.
    ASSERT_TRUE(clicked(h, SLOT[0] + "/icon"));
    EXPECT_EQ(uses(), 0);

    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    // Start cool-downs 1, 2 and 3 s.
    h.runFor(0.5);
    EXPECT_NEAR(cover(0), 0.5f, 0.05f);
    EXPECT_NEAR(cover(2), 0.83f, 0.05f);
    h.runFor(0.55);
    EXPECT_TRUE(ready(0));
    EXPECT_FALSE(ready(1));
    h.runFor(1.0);
    EXPECT_TRUE(ready(1));
    EXPECT_FALSE(ready(2));
    h.runFor(1.0);
    EXPECT_TRUE(ready(2));

    // A use: one fewer, covered for the use cool-down (10 s for reinforcements, 25 s for the bomb).
    const size_t blue = manager(h).blueSoldiers().size();
    ASSERT_TRUE(clicked(h, SLOT[0] + "/icon"));
    EXPECT_EQ(uses(), 1);
    EXPECT_EQ(count(0), "1");
    EXPECT_GT(manager(h).blueSoldiers().size(), blue);
    EXPECT_EQ(data().boosterGroup().getBoosterQuantityAtSlot(0), 1);
    ASSERT_TRUE(clicked(h, SLOT[0] + "/icon")); // cooling down: nothing
    EXPECT_EQ(uses(), 1);
    ASSERT_TRUE(clicked(h, SLOT[2] + "/icon"));
    EXPECT_EQ(count(2), "2");

    // The single medkit: 0 after the tap and covered for good; taps do nothing more.
    ASSERT_TRUE(clicked(h, SLOT[1] + "/icon"));
    EXPECT_EQ(uses(), 3);
    EXPECT_EQ(count(1), "0");
    h.runFor(5);
    EXPECT_NEAR(cover(0), 0.5f, 0.03f);
    EXPECT_NEAR(cover(2), 0.8f, 0.03f);
    EXPECT_FLOAT_EQ(cover(1), 1);
    EXPECT_FALSE(ready(1));
    ASSERT_TRUE(clicked(h, SLOT[1] + "/icon"));
    EXPECT_EQ(uses(), 3);
    EXPECT_EQ(data().boosterGroup().getBoosterQuantityAtSlot(1), 0);
    ASSERT_TRUE(h.visible(PLAY)) << "the battle ended before the cool-downs could be read";
}

TEST_F(Hud, SlotsWithoutBoostersGetNoButtonAndAllAreInertAfterTheBattle) {
    enter(2, {-1, 0, 2});
    EXPECT_TRUE(h.visible(SLOT[0]));
    EXPECT_EQ(h.sprite(SLOT[0] + "/icon"), "b4");
    EXPECT_FALSE(h.visible(SLOT[1]));
    EXPECT_FALSE(h.visible(SLOT[2]));
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    h.runFor(3.1);
    ASSERT_TRUE(h.find(SLOT[0])->getComponent<BoosterView>()->isReady());
    Events::instance().Raise(EventGameOver{});
    const testkit::UiResult tap = h.click(SLOT[0] + "/icon");
    EXPECT_FALSE(tap);
    EXPECT_NE(tap.error.find("not interactable"), std::string::npos) << tap.error;
    EXPECT_EQ(uses(), 0);
}

TEST_F(Hud, TheBarsSplitByTheSidesCounts) {
    enter(2, {-1, -1, -1});
    auto* info = h.find(at(PLAY, "BattleInfoView"))->getComponent<BattleInfoView>();
    struct Case {
        int left, right;
        float leftShare; // of the bar's width
        bool leftOn, rightOn;
    } cases[] = {
        {5, 5, 0.5f, true, true},
        {3, 9, 0.25f, true, true},
        {8, 0, 1.0f, true, false},
        {0, 4, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " : " + std::to_string(c.right));
        info->updateHp(c.left, c.right);
        h.runFrames(1);
        const float bar = eng::ui::findRect(*h.find(at(PLAY, "BattleInfoView/bar")))->size().x;
        const float left = eng::ui::findRect(*h.find(at(PLAY, "BattleInfoView/bar/leftProgress")))->size().x;
        EXPECT_NEAR(left / bar, c.leftShare, 0.01f);
        EXPECT_EQ(info->leftProgressImage->enabled(), c.leftOn);
        EXPECT_EQ(info->rightProgressImage->enabled(), c.rightOn);
        EXPECT_EQ(h.text(at(PLAY, "BattleInfoView/leftQuantity")), std::to_string(c.left));
    }
    // A side bar whose maximum is 0 is empty, never a division by zero.
    auto* side = h.find(at(PLAY, "leftHp"))->getComponent<HpInfoView>();
    side->updateHp(0, 0);
    EXPECT_FLOAT_EQ(h.fill(at(PLAY, "leftHp/hpProgress")).value(), 0);
    side->updateHp(3, 4);
    EXPECT_FLOAT_EQ(h.fill(at(PLAY, "leftHp/hpProgress")).value(), 0.75f);
}

TEST_F(Hud, PauseHoldsTheBattleAndBackResumesIt) {
    enter(2, {3, -1, -1});
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    h.runFor(0.5);
    ASSERT_TRUE(clicked(h, at(PLAY, "btnPause")));
    const float coverAtPause = cover(0);
    const int64_t steps = h.engine().time().fixedStepCount();
    ASSERT_TRUE(h.visible(PAUSE));
    EXPECT_FALSE(h.visible(PLAY));
    EXPECT_EQ(h.text(at(PAUSE, "panel/levelView")), "LEVEL 2");
    EXPECT_TRUE(h.visible(at(PAUSE, "panel/btnRetry")));
    EXPECT_EQ(manager(h).gameState(), GAME_STATE::PAUSE);
    EXPECT_EQ(countOf(h.busEvents(), "pause"), 1);
    h.runFor(5);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 0);
    EXPECT_EQ(h.engine().time().fixedStepCount(), steps);
    EXPECT_FLOAT_EQ(cover(0), coverAtPause);

    // Back (Escape) closes the pause view: the battle and its cool-downs go on.
    h.pressEscape();
    EXPECT_FALSE(h.visible(PAUSE));
    EXPECT_TRUE(h.visible(PLAY));
    EXPECT_EQ(countOf(h.busEvents(), "resume"), 1);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1);
    EXPECT_EQ(manager(h).gameState(), GAME_STATE::RUN);
    h.runFor(0.2);
    EXPECT_GT(h.engine().time().fixedStepCount(), steps);
    EXPECT_LT(cover(0), coverAtPause);

    // Escape opens it too, and the resume button closes it the same way.
    h.pressEscape();
    ASSERT_TRUE(h.visible(PAUSE));
    ASSERT_TRUE(clicked(h, at(PAUSE, "panel/btnResume")));
    EXPECT_TRUE(h.visible(PLAY));
    EXPECT_EQ(countOf(h.busEvents(), "resume"), 2);
}

// A horizontal drag over the battle screen moves the camera's rig by the pointer's steps, and the rig
// springs back once the drag ends.
TEST_F(Hud, DragsOverTheScreenMoveTheCameraRig) {
    enter(2, {-1, -1, -1});
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    CamRootController* rig = CamRootController::instance();
    ASSERT_NE(rig, nullptr);
    ASSERT_FLOAT_EQ(rig->transform().localPosition().z, 0);
    ASSERT_TRUE(h.drag(at(PLAY, "dragSurface"), {-60, 0}, 6));
    // The first 10 px start the drag; each later step of -10 px moves the rig 0.1 forward.
    const float moved = rig->transform().localPosition().z;
    EXPECT_GT(moved, 0.35f);
    EXPECT_LE(moved, 0.6f + 1e-4f);
    h.runFor(1);
    EXPECT_NEAR(rig->transform().localPosition().z, 0, 1e-4f) << "back after the drag";
}

TEST_F(Hud, QuitAndRetryFromThePauseViewResumeNothing) {
    enter(2, {-1, -1, -1});
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    ASSERT_TRUE(clicked(h, at(PLAY, "btnPause")));

    // Retry: a fresh battle behind the overlay, waiting for the tap, time running again.
    const int entries = countOf(h.uiEvents(), "GoTo GamePlay");
    ASSERT_TRUE(clicked(h, at(PAUSE, "panel/btnRetry")));
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_RETRY_GAME"), 1);
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo GamePlay"), entries + 1);
    EXPECT_EQ(countOf(h.busEvents(), "resume"), 0);
    EXPECT_FALSE(h.visible(PAUSE));
    EXPECT_TRUE(h.visible(at(PLAY, "tTapToStart")));
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1);
    EXPECT_EQ(h.text(LOADING_TEXT), "PREPARING FOR BATTLE. PLEASE WAIT...");
    h.runFor(2.6);
    EXPECT_FALSE(h.visible(LOADING));

    // Quit: home, no resume.
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    ASSERT_TRUE(clicked(h, at(PLAY, "btnPause")));
    ASSERT_TRUE(clicked(h, at(PAUSE, "panel/btnQuit")));
    EXPECT_EQ(countOf(h.busEvents(), "resume"), 0);
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
    EXPECT_FALSE(h.visible(PAUSE));
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1);
    EXPECT_EQ(manager(h).gameState(), GAME_STATE::IDLE);
    EXPECT_EQ(h.text(LOADING_TEXT), "GOING HOME. PLEASE WAIT...");
}

TEST_F(Hud, ArenaNamesAreShownInPlainTextInsteadOfTheMission) {
    ASSERT_EQ(h.bootError(), "");
    data().setCurrentGameMode(GameData::GAME_MODE::PVP);
    auto* view = h.find(PLAY)->getComponent<GamePlayView>();
    view->arenaPlayers = [] {
        GamePlayView::ArenaPlayers p;
        p.own = {std::string("<color=red>me</color>"), "12"};
        p.opponent = {std::string("a very long opponent name indeed"), "7"};
        return p;
    };
    eng::ui::UiEvents::of(h.engine()).send("GoTo GamePlay");
    EXPECT_FALSE(h.visible(at(PLAY, "normalHub/levelViewer")));
    // Shown as it stands, markup and all, cut to 20 characters in upper case.
    EXPECT_EQ(h.text(at(PLAY, "pvpHub/leftName")), "<COLOR=RED>ME</COLOR");
    EXPECT_FALSE(view->leftName->richText());
    EXPECT_FALSE(view->rightName->richText());
    EXPECT_EQ(h.text(at(PLAY, "pvpHub/rightName")), "A VERY LONG OPPONENT");
    // Without accounts neither player has a name.
    view->arenaPlayers = nullptr;
    eng::ui::UiEvents::of(h.engine()).send("GoTo GamePlay");
    EXPECT_EQ(h.text(at(PLAY, "pvpHub/leftName")), "PLAYER_0");
    EXPECT_EQ(h.text(at(PLAY, "pvpHub/rightName")), "PLAYER_0");
}
