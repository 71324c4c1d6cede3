// A whole arena battle headless through the test profile, against a loopback
// game server: Fight, the loading overlay, the battle against the opponent's
// army with both names in plain text, the result view, the posted result and
// the way home; the same seed plays the same battle. Also what Fight refuses.
#include "online/ArenaBattleRoad.h"
#include "tests/online/ArenaFixture.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

using namespace arena_test;
using namespace screens_test;

namespace {

const std::string OPPONENT = opponentReply(77, "<b>Rex</b>", "1,1,13");

struct BattleTrace {
    bool won = false;
    int64_t framesToResult = 0;
    size_t redSoldiers = 0;
    std::vector<std::string> posted;
};

class ArenaBattle : public ArenaFixture {
protected:
    // From Fight to home; pLose clears the player's board first.
    BattleTrace fightOnce(bool pLose) {
        BattleTrace trace;
        PvpBattleGroup& a = profile();
        server.answer("find_opponent", OPPONENT);
        EXPECT_TRUE(season(seasonReply(3, 0, 86400)));
        EXPECT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
        // The replies arrive after a number of frames that real time decides; the battle starts on a fixed
        // frame, so that it depends on the seed and the inputs only.
        const int64_t fightFrame = 600;
        EXPECT_LT(h.engine().time().frameCount(), fightFrame);
        h.runFrames(static_cast<int>(fightFrame - h.engine().time().frameCount()));
        if (pLose)
            emptyBoard();
        else
            standArmy(h);
        EXPECT_EQ(ArenaBattleRoad::fightCaption(a), "FIGHT");
        const int goldBefore = gold();

        EXPECT_EQ(ArenaBattleRoad::fight(a, data()), ArenaBattleRoad::Fight::STARTED);
        EXPECT_EQ(a.getTicketStatus(), "19/20");
        EXPECT_EQ(gold(), goldBefore);
        EXPECT_EQ(data().currentGameMode(), GameData::GAME_MODE::PVP);
        EXPECT_EQ(data().pvpLevel().data.size(), 1u);
        EXPECT_EQ(h.text(LOADING_TEXT), "LOOKING FOR TROUBLE. PLEASE WAIT...");
        EXPECT_TRUE(h.visible(LOADING));
        h.runFor(2.6);
        EXPECT_FALSE(h.visible(LOADING));
        EXPECT_TRUE(h.visible(PLAY));
        EXPECT_EQ(h.text(at(PLAY, "pvpHub/leftName")), "ME");
        // Shown in plain text (the display face is upper case): the markup is not applied.
        EXPECT_EQ(h.text(at(PLAY, "pvpHub/rightName")), "<B>REX</B>");
        EXPECT_FALSE(h.visible(at(PLAY, "normalHub/levelViewer")));
        trace.redSoldiers = manager(h).redSoldiers().size();

        const int64_t start = h.engine().time().frameCount();
        if (!pLose) {
            EXPECT_TRUE(clicked(h, at(PLAY, "btnStart")));
        }
        EXPECT_TRUE(runToResult(h));
        trace.framesToResult = h.engine().time().frameCount() - start;
        trace.won = h.visible(VICTORY);
        const char* view = trace.won ? VICTORY : DEFEAT;
        EXPECT_EQ(h.text(at(view, "panel/levelView")), trace.won ? "YOU GOT" : "YOU LOST");
        EXPECT_EQ(gold(), goldBefore) << "an arena result pays nothing here";
        EXPECT_TRUE(waitFor([&] { return server.count("post_score") == 1; }, "post"));
        trace.posted = server.data("post_score");
        EXPECT_EQ(a.getTodayWinCount(), trace.won ? 1 : 0);
        EXPECT_EQ(a.getCurrentBattleInfo(), nullptr);

        EXPECT_TRUE(clicked(h, at(view, "panel/btnQuit")));
        EXPECT_EQ(h.text(LOADING_TEXT), "GOING HOME. PLEASE WAIT...");
        h.runFor(2.6);
        EXPECT_TRUE(h.visible("Canvas/MenuHome"));
        EXPECT_FALSE(h.visible(LOADING));
        settle();
        EXPECT_EQ(server.count("post_score"), 1u) << "posted once";
        return trace;
    }
};

TEST_F(ArenaBattle, AVictoryFromFightToTheHomeScreen) {
    const BattleTrace trace = fightOnce(false);
    EXPECT_TRUE(trace.won);
    EXPECT_EQ(trace.redSoldiers, 3u) << "one knifeman troop of level 1";
    EXPECT_EQ(trace.posted, std::vector<std::string>{"5-3-77-3-12-4"});
    EXPECT_EQ(arena().getWinCount(), 1);
}

TEST_F(ArenaBattle, ADefeatPostsTheLostPoints) {
    const BattleTrace trace = fightOnce(true);
    EXPECT_FALSE(trace.won);
    EXPECT_EQ(trace.posted, std::vector<std::string>{"5-3-77-1-6-9"});
    EXPECT_EQ(arena().getWinCount(), 0);
}

TEST(ArenaBattleReplay, TheSameSeedPlaysTheSameArenaBattle) {
    auto play = [] {
        struct Run : ArenaBattle {
            void TestBody() override {}
            BattleTrace go() {
                SetUp();
                BattleTrace t = fightOnce(false);
                TearDown();
                return t;
            }
        } run;
        return run.go();
    };
    const BattleTrace first = play();
    const BattleTrace second = play();
    EXPECT_TRUE(first.won);
    EXPECT_EQ(first.framesToResult, second.framesToResult);
    EXPECT_EQ(first.posted, second.posted);
}

TEST_F(ArenaBattle, FightTakesNothingWithoutAnOpponentAndPaysGoldWithoutAUsableTicket) {
    PvpBattleGroup& a = profile({.level = 30}); // the price: a third of 2240
    server.answer("find_opponent", OPPONENT);
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));

    // Without an opponent nothing is taken.
    server.answer("find_opponent", R"({"code":"1"})");
    a.executeFindOpponent(true, false);
    ASSERT_TRUE(waitFor([&] { return !a.isSearchingForOpponent(); }, "search end"));
    ASSERT_EQ(a.getCurrentBattleInfo(), nullptr);
    const int goldBefore = gold();
    EXPECT_EQ(ArenaBattleRoad::fight(a, data()), ArenaBattleRoad::Fight::NO_OPPONENT);
    EXPECT_EQ(a.getTicketStatus(), "20/20");
    EXPECT_EQ(gold(), goldBefore);
    EXPECT_FALSE(h.visible(LOADING));

    // Tickets left but the season over: the ticket cannot be used, so the caption is the price.
    server.answer("find_opponent", OPPONENT);
    server.answer("claim_reward", R"({"code":"1"})");
    a.executeFindOpponent(true, false);
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
    ASSERT_TRUE(season(seasonReply(3, 0, 0)));
    EXPECT_EQ(ArenaBattleRoad::fightCaption(a), "747");
    data().info().setCurrentGold(746);
    EXPECT_EQ(ArenaBattleRoad::fight(a, data()), ArenaBattleRoad::Fight::CANNOT_PAY);
    EXPECT_EQ(gold(), 746);
    EXPECT_EQ(a.getTicketStatus(), "20/20");
    data().info().setCurrentGold(747);
    EXPECT_EQ(ArenaBattleRoad::fight(a, data()), ArenaBattleRoad::Fight::STARTED);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(a.getTicketStatus(), "20/20");
    EXPECT_EQ(h.text(LOADING_TEXT), "LOOKING FOR TROUBLE. PLEASE WAIT...");
}

TEST_F(ArenaBattle, QuittingFromThePauseScreenPostsNothingAndKeepsTheOpponent) {
    PvpBattleGroup& a = profile();
    server.answer("find_opponent", OPPONENT);
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
    standArmy(h);
    ASSERT_EQ(ArenaBattleRoad::fight(a, data()), ArenaBattleRoad::Fight::STARTED);
    h.runFor(2.6);
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    ASSERT_TRUE(clicked(h, at(PLAY, "btnPause")));
    ASSERT_TRUE(h.visible(PAUSE));
    EXPECT_FALSE(h.visible(at(PAUSE, "panel/btnRetry")));
    ASSERT_TRUE(clicked(h, at(PAUSE, "panel/btnQuit")));
    settle();
    EXPECT_EQ(server.count("post_score"), 0u);
    EXPECT_NE(a.getCurrentBattleInfo(), nullptr);
    EXPECT_FALSE(a.isInBattle());
    EXPECT_EQ(a.getTicketStatus(), "19/20");
}

} // namespace
