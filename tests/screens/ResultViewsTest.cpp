// The result screens' pay: the victory arithmetic by mission, the x3 grant, the defeat's quarter, each
// paid once per battle however often the view shows.
#include "screens/ResultViews.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiEvents.h"
#include "sdk/AnalyticsSdk.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

using namespace screens_test;
using testkit::GameHarness;

namespace {

// A booted game past its first battle's start, at home; each case enters a battle at its mission and
// gets its result as the controller sends it.
class ResultViews : public ::testing::Test {
protected:
    // The first battle's loading message lasts 2.5 s, so 2.6 s brings the game into that battle.
    // Only then does quitting lead home, where each test starts.
    void SetUp() override {
        ASSERT_EQ(h.bootError(), "");
        h.runFor(2.6);
        send("EVENT_QUIT_GAME");
    }
    void send(const char* pName) { eng::ui::UiEvents::of(h.engine()).send(pName); }
    // The mission is set before the event, as the battle is entered with it. Every entry also
    // starts a new battle, which may pay its result once more.
    void enterBattle(int pLevel) {
        data().setLevelToPlay(pLevel);
        send("GoTo GamePlay");
    }
    // The path must exist, as the result is dereferenced unchecked. A hidden view is found too,
    // which the tests need to switch one back on.
    eng::GameObject& view(const char* pPath) { return *h.find(pPath); }

    GameHarness h;
};

} // namespace

// The gold is 56 x mission + 560, doubled where x2 is set: mission 5 gives 840 x 2 = 1,680 and
// mission 10 a plain 1,120. Missions 15 and 35 add 50 gems instead of doubling. Missions 10, 50
// and 100 raise a chest counter, the first for "i_chest_1" and the second for "i_chest_2".
TEST_F(ResultViews, VictoryPaysTheMissionsGoldAndItsMilestoneOnce) {
    struct Case {
        int level;
        int gold;
        int gems;
        bool x2;
        const char* chest; // null: no chest
        int counter;       // milestone counter raised, -1 none
    } cases[] = {
        {5, 1680, 0, true, nullptr, -1},      {10, 1120, 0, false, "i_chest_1", 0},
        {15, 1400, 50, false, nullptr, -1},   {25, 3920, 0, true, nullptr, -1},
        {35, 2520, 50, false, nullptr, -1},   {45, 6160, 0, true, nullptr, -1},
        {50, 3360, 0, false, "i_chest_2", 1}, {100, 6160, 0, false, "i_chest_2", 1},
        {7, 952, 0, false, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.level));
        enterBattle(c.level);
        // The cases share one game, so what an earlier one left is cleared: the 50 gems of mission
        // 15 or a raised chest counter would otherwise show up in the next.
        data().justGetGemReward() = 0;
        data().justPlayBattle() = false;
        data().chest().milestoneChests() = {0, 0};
        // Gold and gems add up over the cases, so only the difference from here is checked.
        const int gold0 = gold(), gems0 = data().info().currentGem();
        // The events are later compared as a whole list, in order, so those logged before the
        // result must go.
        AnalyticsSdk::of(h.engine()).clearEvents();

        send("GoTo GameVictory");
        ASSERT_TRUE(h.visible(VICTORY));
        EXPECT_EQ(h.text(at(VICTORY, "panel/levelView")), "LEVEL " + std::to_string(c.level) + " COMPLETED!");
        EXPECT_EQ(gold() - gold0, c.gold);
        EXPECT_EQ(h.text(at(VICTORY, "panel/rewardGoldHub/rewardGoldView")),
                  "x" + GameUtils::formatDollarNumber(c.gold));
        EXPECT_EQ(data().info().currentGem() - gems0, c.gems);
        EXPECT_EQ(data().justGetGemReward(), c.gems);
        EXPECT_EQ(h.visible(at(VICTORY, "panel/rewardGemHub")), c.gems > 0);
        if (c.gems > 0) {
            EXPECT_EQ(h.text(at(VICTORY, "panel/rewardGemHub/rewardGemView")), "x50");
        }
        EXPECT_EQ(h.visible(at(VICTORY, "panel/rewardGoldHub/x2Flag")), c.x2);
        EXPECT_EQ(h.visible(at(VICTORY, "panel/rewardMilestoneChestHub")), c.chest != nullptr);
        if (c.chest != nullptr) {
            EXPECT_EQ(h.sprite(at(VICTORY, "panel/rewardMilestoneChestHub/rewardMilestoneView")), c.chest);
        }
        // The expected pair has a 1 at the raised counter and 0 elsewhere; with -1 both stay 0.
        const std::array<int, 2> counters = {c.counter == 0 ? 1 : 0, c.counter == 1 ? 1 : 0};
        EXPECT_EQ(data().chest().milestoneChests(), counters);
        EXPECT_TRUE(data().justPlayBattle());
        EXPECT_TRUE(data().justWin());
        // Winning moves the player on, but the next case sets its own mission and does not depend
        // on this.
        EXPECT_EQ(data().levelToPlay(), c.level + 1);
        EXPECT_TRUE(h.visible(at(VICTORY, "panel/btnClaim")));
        auto* header = h.find(at(VICTORY, "panel/headerAnimation"))->getComponent<eng::ui::SkeletonGraphic>();
        EXPECT_EQ(header->currentAnimation(0), "appear");
        // The header plays its entrance once and does not repeat it.
        EXPECT_FALSE(header->isLooping(0));
        EXPECT_EQ(AnalyticsSdk::of(h.engine()).events(),
                  (std::vector<AnalyticsEvent>{{"win_x3_show", {}},
                                               {"level_completed", {{"level", std::to_string(c.level)}}}}));

        // Shown again in the same battle: nothing more is paid.
        view(VICTORY).setActive(false);
        view(VICTORY).setActive(true);
        EXPECT_EQ(gold() - gold0, c.gold);
        EXPECT_EQ(data().levelToPlay(), c.level + 1);
        EXPECT_EQ(data().chest().milestoneChests(), counters);
        // Goes home, so that the next case enters a battle of its own and can be paid.
        send("EVENT_QUIT_GAME");
    }
}

// The x3 comes on top of the gold the win has already paid. Mission 5 pays 1,680, the grant adds 3
// x 1,680 = 5,040, and the stored total is 1,680 + 5,040 = 6,720.
TEST_F(ResultViews, TheX3GrantPaysThreeTimesTheDoubledGoldOnceAndGoesHome) {
    enterBattle(5);
    send("GoTo GameVictory");
    auto* victory = view(VICTORY).getComponent<GameVictoryView>();
    // Read after the win, so the differences below hold only what the grants pay.
    const int afterWin = gold();
    EXPECT_EQ(victory->baseGoldValue.getValue(), 1680);
    AnalyticsSdk::of(h.engine()).clearEvents();
    // Setup has already sent this event once, so the test looks for one more and not for a fixed
    // count.
    const int quits = countOf(h.uiEvents(), "EVENT_QUIT_GAME");

    victory->grantX3();
    EXPECT_EQ(gold() - afterWin, 5040);
    EXPECT_EQ(data().justGetX3Victory(), 6720);
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_QUIT_GAME"), quits + 1);
    EXPECT_EQ(AnalyticsSdk::of(h.engine()).events(), (std::vector<AnalyticsEvent>{{"win_x3_rewarded", {}}}));
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));

    // A second grant of the same battle pays nothing; the next battle's win offers its own.
    victory->grantX3();
    EXPECT_EQ(gold() - afterWin, 5040);
    enterBattle(6);
    victory->grantX3(); // no result shown in this battle yet
    EXPECT_EQ(gold() - afterWin, 5040);
    send("GoTo GameVictory");
    const int afterSecondWin = gold();
    victory->grantX3();
    // The grant now works from mission 6's reward and not from the 1,680 of the battle before.
    EXPECT_EQ(gold() - afterSecondWin, 3 * LogicGeneral::calcLevelReward(6));
}

// The full amount for mission 7 is 952, the same as its victory gold, and a quarter of it is 238.
TEST_F(ResultViews, DefeatPaysAQuarterDroppingTheRemainderOnce) {
    enterBattle(7);
    const int gold0 = gold();
    data().justPlayBattle() = false;
    send("GoTo GameDefeat");
    ASSERT_TRUE(h.visible(DEFEAT));
    EXPECT_EQ(h.text(at(DEFEAT, "panel/levelView")), "LEVEL 7 FAILED!");
    EXPECT_EQ(gold() - gold0, 238); // (56 x 7 + 560) >> 2
    EXPECT_EQ(h.text(at(DEFEAT, "panel/goldRewardHub/goldRewardView")), "x238");
    EXPECT_TRUE(h.visible(at(DEFEAT, "panel/btnRetry")));
    EXPECT_TRUE(data().justPlayBattle());
    // A defeat leaves the mission where it was, so a retry plays mission 7 again.
    EXPECT_EQ(data().levelToPlay(), 7);
    // Only the last event is compared, because the list was not cleared and still holds earlier
    // ones.
    EXPECT_EQ(AnalyticsSdk::of(h.engine()).events().back(),
              (AnalyticsEvent{"level_failed", {{"level", "7"}}}));
    view(DEFEAT).setActive(false);
    // Showing the view again in the same battle must not pay a second time.
    view(DEFEAT).setActive(true);
    EXPECT_EQ(gold() - gold0, 238);
}

// The mode is set before the battle is entered and stays for the second one, which does not set it
// again. Neither result changes the mission, and the claim and retry buttons stay hidden.
TEST_F(ResultViews, ArenaResultsPayNothingHere) {
    data().setCurrentGameMode(GameData::GAME_MODE::PVP);
    enterBattle(9);
    const int gold0 = gold();
    send("GoTo GameVictory");
    EXPECT_EQ(h.text(at(VICTORY, "panel/levelView")), "YOU GOT");
    EXPECT_FALSE(h.visible(at(VICTORY, "panel/btnClaim")));
    EXPECT_FALSE(h.visible(at(VICTORY, "panel/rewardGemHub")));
    EXPECT_EQ(data().levelToPlay(), 9);
    send("EVENT_QUIT_GAME");
    enterBattle(9);
    send("GoTo GameDefeat");
    EXPECT_EQ(h.text(at(DEFEAT, "panel/levelView")), "YOU LOST");
    EXPECT_FALSE(h.visible(at(DEFEAT, "panel/btnRetry")));
    // Compared with the gold from before the victory, so this one check covers both results.
    EXPECT_EQ(gold(), gold0);
}
