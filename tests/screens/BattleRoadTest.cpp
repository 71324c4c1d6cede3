// The battle road of a new player through widget clicks: the first battle entered without a tap, the
// start, the fight, the result screens and their pay, saved across a reboot, and the way home.
#include "online/KFirebaseManager.h"
#include "sdk/AnalyticsSdk.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace screens_test;
using testkit::GameHarness;

TEST(BattleRoad, ANewPlayerWinsTheFirstBattleAndKeepsTheGoldAfterAReboot) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    h.recordBusEvent<EventHomeAppear>("EventHomeAppear");
    // The controller hears "GoTo GamePlay" before the HUD asks for the bars: the enemy stands by then.
    std::vector<size_t> redAtPrepare;
    std::vector<GAME_STATE> stateAtPrepare;
    EventSubscription prepare =
        Events::instance().AddListener<EventPrepareForBattle>([&](const EventPrepareForBattle&) {
            redAtPrepare.push_back(manager(h).redSoldiers().size());
            stateAtPrepare.push_back(manager(h).gameState());
        });
    standArmy(h);
    EXPECT_EQ(h.text(LOADING_TEXT), "PREPARING FOR BATTLE. PLEASE WAIT...");
    EXPECT_TRUE(h.visible(LOADING));
    EXPECT_FALSE(h.visible(PLAY));
    const int goldBefore = gold();

    // Mission 1 starts 2.5 s after the overlay came up, without a tap.
    h.runFor(2.6);
    EXPECT_FALSE(h.visible(LOADING));
    ASSERT_TRUE(h.visible(PLAY));
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo GamePlay"), 1);
    EXPECT_EQ(h.text(at(PLAY, "normalHub/levelViewer")), "LEVEL 1");
    EXPECT_TRUE(h.visible(at(PLAY, "tTapToStart")));
    EXPECT_FALSE(h.visible(at(PLAY, "btnBackToHome")));
    EXPECT_FALSE(backs(h).isBackEnabled());
    ASSERT_EQ(redAtPrepare.size(), 1u);
    EXPECT_EQ(redAtPrepare[0], 6u); // mission 1: two knifeman troops
    EXPECT_EQ(stateAtPrepare[0], GAME_STATE::IDLE);
    EXPECT_EQ(h.text(at(PLAY, "BattleInfoView/leftQuantity")), "9");
    EXPECT_EQ(h.text(at(PLAY, "BattleInfoView/rightQuantity")), "6");

    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    EXPECT_EQ(manager(h).gameState(), GAME_STATE::RUN);
    EXPECT_FALSE(h.visible(at(PLAY, "tTapToStart")));
    // No pause at mission 1, and Escape does nothing: the back action stays off for the whole fight.
    EXPECT_FALSE(h.visible(at(PLAY, "btnPause")));
    EXPECT_FALSE(h.click(at(PLAY, "btnPause")));
    h.pressEscape();
    EXPECT_FALSE(h.visible(PAUSE));
    EXPECT_FALSE(backs(h).isBackEnabled());

    ASSERT_TRUE(runToResult(h));
    ASSERT_TRUE(h.visible(VICTORY));
    EXPECT_FALSE(h.visible(PLAY));
    EXPECT_EQ(h.text(at(VICTORY, "panel/levelView")), "LEVEL 1 COMPLETED!");
    EXPECT_EQ(h.text(at(VICTORY, "panel/rewardGoldHub/rewardGoldView")), "x616");
    EXPECT_EQ(gold(), goldBefore + 616);
    EXPECT_EQ(data().levelToPlay(), 2);
    EXPECT_TRUE(data().justPlayBattle());
    EXPECT_FALSE(h.visible(at(VICTORY, "panel/btnRetry")));
    EXPECT_FALSE(h.visible(at(VICTORY, "panel/rewardGemHub")));
    EXPECT_FALSE(h.visible(at(VICTORY, "panel/rewardGoldHub/x2Flag")));
    EXPECT_EQ(h.text(at(PLAY, "BattleInfoView/rightQuantity")), "0");

    // The x3 offer: asked for, but no video is ever ready yet, so nothing is granted.
    ASSERT_TRUE(clicked(h, at(VICTORY, "panel/btnClaim")));
    EXPECT_EQ(gold(), goldBefore + 616);
    EXPECT_TRUE(h.visible(VICTORY));

    // The analytics of the battle, in order, in memory and as lines in the data folder.
    const std::vector<AnalyticsEvent> expected = {
        {"win_x3_show", {}},
        {"level_completed", {{"level", "1"}}},
        {"request_rewarded_video", {{"source", "win_x3"}}},
        {"win_x3_request", {}},
    };
    EXPECT_EQ(AnalyticsSdk::of(h.engine()).events(), expected);
    std::ifstream file(h.dataDir() / AnalyticsSdk::FILE_NAME);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[1], R"({"event":"level_completed","params":{"level":"1"}})");
    EXPECT_EQ(lines[3], R"({"event":"win_x3_request","params":{}})");

    // The way home: the overlay's message, then the home-appear notice.
    ASSERT_TRUE(clicked(h, at(VICTORY, "panel/btnQuit")));
    EXPECT_EQ(h.text(LOADING_TEXT), "GOING HOME. PLEASE WAIT...");
    EXPECT_TRUE(h.visible(LOADING));
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
    EXPECT_EQ(countOf(h.busEvents(), "EventHomeAppear"), 0);
    h.runFor(2.6);
    EXPECT_EQ(countOf(h.busEvents(), "EventHomeAppear"), 1);
    EXPECT_FALSE(h.visible(LOADING));
    EXPECT_TRUE(backs(h).isBackEnabled());

    const int paid = gold();
    h.reboot();
    ASSERT_EQ(h.bootError(), "");
    EXPECT_EQ(gold(), paid);
    EXPECT_EQ(data().levelToPlay(), 2);
    // From mission 2 the game waits at home.
    EXPECT_FALSE(h.visible(LOADING));
}

TEST(BattleRoad, ADefeatPaysAQuarterAndEachRetryIsABattleOfItsOwn) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    emptyBoard();
    const int goldBefore = gold();
    h.runFor(2.6);
    ASSERT_TRUE(h.visible(PLAY));
    // An empty board has lost before the start; the result follows 2 s later.
    ASSERT_TRUE(runToResult(h, 5));
    ASSERT_TRUE(h.visible(DEFEAT));
    EXPECT_EQ(h.text(at(DEFEAT, "panel/levelView")), "LEVEL 1 FAILED!");
    EXPECT_EQ(h.text(at(DEFEAT, "panel/goldRewardHub/goldRewardView")), "x154"); // (56 + 560) >> 2
    EXPECT_EQ(gold(), goldBefore + 154);
    EXPECT_EQ(data().levelToPlay(), 1);
    EXPECT_EQ(AnalyticsSdk::of(h.engine()).events().back(),
              (AnalyticsEvent{"level_failed", {{"level", "1"}}}));

    // Retry: the overlay covers the restarted battle, which waits for the tap again.
    ASSERT_TRUE(clicked(h, at(DEFEAT, "panel/btnRetry")));
    EXPECT_FALSE(h.visible(DEFEAT));
    EXPECT_TRUE(h.visible(PLAY));
    EXPECT_TRUE(h.visible(at(PLAY, "tTapToStart")));
    EXPECT_EQ(h.text(LOADING_TEXT), "PREPARING FOR BATTLE. PLEASE WAIT...");
    EXPECT_TRUE(h.visible(LOADING));
    h.runFor(2.6);
    EXPECT_FALSE(h.visible(LOADING));
    ASSERT_TRUE(runToResult(h, 5));
    EXPECT_EQ(gold(), goldBefore + 2 * 154);

    // Home from the defeat.
    ASSERT_TRUE(clicked(h, at(DEFEAT, "panel/btnQuit")));
    EXPECT_EQ(h.text(LOADING_TEXT), "GOING HOME. PLEASE WAIT...");
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
}

TEST(BattleRoad, FromMissionTwoTheHomeButtonLeavesAndThePauseButtonAppearsAfterTheStart) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    data().setLevelToPlay(2);
    h.reboot();
    EXPECT_FALSE(h.visible(LOADING));
    EXPECT_FALSE(h.visible(PLAY));
    standArmy(h);
    Events::instance().Raise(EventStartNormalGame{}); // the home screen's Fight
    EXPECT_EQ(h.text(LOADING_TEXT), "PREPARING FOR BATTLE. PLEASE WAIT...");
    h.runFor(2.6);
    ASSERT_TRUE(h.visible(PLAY));
    EXPECT_EQ(h.text(at(PLAY, "normalHub/levelViewer")), "LEVEL 2");
    EXPECT_TRUE(h.visible(at(PLAY, "btnBackToHome")));
    EXPECT_FALSE(h.visible(at(PLAY, "btnPause")));
    EXPECT_FALSE(backs(h).isBackEnabled()); // until the start
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    EXPECT_TRUE(h.visible(at(PLAY, "btnPause")));
    EXPECT_TRUE(backs(h).isBackEnabled());

    const int homeBefore = countOf(h.uiEvents(), "GoTo MenuHome");
    ASSERT_TRUE(clicked(h, at(PLAY, "btnBackToHome")));
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_QUIT_GAME"), 1);
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo MenuHome"), homeBefore + 1);
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
    // Home again: the fight is cleared and the board stands the roster's army afresh.
    EXPECT_TRUE(manager(h).redSoldiers().empty());
    EXPECT_EQ(manager(h).blueSoldiers().size(), 9u);
    EXPECT_TRUE(backs(h).isBackEnabled());
}
