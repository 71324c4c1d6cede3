// The arena's server replies as the game reads them: which codes succeed, what
// an absent key or a text that is not a number becomes, the rank ranges of
// reward rows, the gem bag of a reward, and the request data texts.
#include "data/ArenaReplies.h"
#include "data/GameReward.h"
#include "framework/FetchTask.h"

#include <gtest/gtest.h>

namespace {

// An absent code and an unreadable one differ: {} gives -1, while "ok", null and a number too wide
// for an int all give 0. Numbers are accepted as text or as JSON numbers, with blanks and a plus
// sign allowed in text. A body that is not a JSON object gives no reply at all, and its code
// column is then unused.
TEST(ArenaReplies, OnlyCodeZeroSucceedsAndAnAbsentCodeIsARefusal) {
    struct Case {
        const char* name;
        const char* body;
        bool read;
        int code;
    } cases[] = {
        {"only a code of 0", R"({"code":"0"})", true, 0},
        {"an empty object", "{}", true, -1},
        {"a code that is not a number", R"({"code":"ok"})", true, 0},
        {"a code of 1", R"({"code":"1"})", true, 1},
        {"a code sent as a number", R"({"code":1})", true, 1},
        {"a code of null", R"({"code":null})", true, 0},
        {"a code with blanks and a sign", R"({"code":" +0 "})", true, 0},
        {"a code too wide for an int", R"({"code":"99999999999"})", true, 0},
        {"an empty text", "", false, 0},
        {"garbage", "<html>502</html>", false, 0},
        {"an array", "[1,2]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = Utils::parserJson<GameBattleEvent>(std::string_view(c.body));
        // Ends the test on a mismatch, so the code is looked at only for a reply that was read.
        ASSERT_EQ(reply.has_value(), c.read);
        if (reply) {
            EXPECT_EQ(reply->codeValue, c.code);
        }
    }
    // No body at all, as opposed to an empty one, also gives no reply.
    EXPECT_FALSE(Utils::parserJson<GameBattleEvent>(std::optional<std::string>{}));
}

// The result is present as a record even when the key is missing, so callers can read it without a
// check. Ids, times and rank use -1 for absent; the score starts at 0.
TEST(ArenaReplies, ACodeOnlySeasonReplyIsARecordOfDefaults) {
    const auto reply = Utils::parserJson<GameBattleEvent>(std::string_view(R"({"code":"0"})"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ver_code, -1);
    const GameBattleEventResult& r = reply->result;
    EXPECT_EQ(r.worldBossIdValue, -1);
    EXPECT_EQ(r.arenaSurvivalIdValue, -1);
    EXPECT_EQ(r.pvpIdValue, -1);
    EXPECT_EQ(r.getEventId(), -1);
    EXPECT_EQ(r.start_in, -1);
    EXPECT_EQ(r.end_in, -1);
    EXPECT_EQ(r.currentRankValue, -1);
    EXPECT_EQ(r.currentScoreValue, 0);
    EXPECT_TRUE(r.milestone_rewards.empty());
    EXPECT_TRUE(r.rewards.empty());
}

// The first id is 0 and the second is not a number, so neither is above zero and the third, 7, is
// taken. The score of 5000000000 is beyond the 2147483647 a 32-bit int can hold.
TEST(ArenaReplies, SeasonIdIsTheFirstIdAboveZeroAndTheScoreIsWide) {
    const auto reply = Utils::parserJson<GameBattleEvent>(std::string_view(
        R"({"code":"0","ver_code":3,"result":{"world_boss_id":"0","arena_survival_id":"x","pvp_id":"7",
            "rank":"12","score":"5000000000","start_in":0,"end_in":86400}})"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ver_code, 3);
    EXPECT_EQ(reply->result.getEventId(), 7);
    EXPECT_EQ(reply->result.currentRankValue, 12);
    EXPECT_EQ(reply->result.currentScoreValue, 5000000000LL);
    EXPECT_EQ(reply->result.end_in, 86400);
}

// A row starts one past the milestone before it, but no later than its own. With 1, 3, 10 the
// third row covers 4 to 10. After 5, a second 5 would start at 6, so it is held at 5; after 10, a
// 4 would start at 11 and is held at 4. The first row covers its own milestone alone: 5 gives 5 to
// 5, not 1 to 5.
TEST(ArenaReplies, RewardRowsCoverRankRangesThatNeverStartPastTheirOwnMilestone) {
    struct Case {
        const char* name;
        std::vector<const char*> milestones;
        std::vector<std::pair<int, int>> ranges;
    } cases[] = {
        {"rising tiers", {"1", "3", "10"}, {{1, 1}, {2, 3}, {4, 10}}},
        {"a repeated milestone", {"5", "5", "9"}, {{5, 5}, {5, 5}, {6, 9}}},
        {"a falling milestone", {"10", "4"}, {{10, 10}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json rows = nlohmann::json::array();
        // The JSON library reads a braced list of pairs that begin with a string as an object, so
        // a row becomes {"milestone":"3"}, with the number as text.
        for (const char* m : c.milestones)
            rows.push_back({{"milestone", m}});
        const nlohmann::json body = {{"code", "0"}, {"result", {{"pvp_id", "1"}, {"rewards", rows}}}};
        // The dumped text is a temporary that lives to the end of this statement, long enough for
        // the parser to read through the view.
        const auto reply = Utils::parserJson<GameBattleEvent>(std::string_view(body.dump()));
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->result.rewards.size(), c.ranges.size());
        for (size_t i = 0; i < c.ranges.size(); ++i) {
            const GameBattleEventRewardInfo& row = reply->result.rewards[i];
            // Counted from 1 by position in the list, whatever the milestones are.
            EXPECT_EQ(row.order, static_cast<int>(i) + 1);
            EXPECT_EQ(std::make_pair(row.milestoneValueStart, row.milestoneValueEnd), c.ranges[i])
                << "row " << i;
        }
    }
}

TEST(ArenaReplies, OnlyGemsAboveZeroReachTheRewardBag) {
    struct Case {
        const char* name;
        const char* reward;
        int gems;
    } cases[] = {
        {"30 gems", R"({"gem":"30","gold":"500"})", 30},
        {"a gem text of 0", R"({"gem":"0"})", 0},
        {"no gem key", R"({"gold":"500","honor":"9","card":{"item":"3"}})", 0},
        {"a gem text that is not a number", R"({"gem":"lots"})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's reward object is spliced in as the last key; the two closing braces end the
        // result and the body.
        const std::string body =
            std::string(R"({"code":"0","result":{"claimed":"1","rank":"4","reward":)") + c.reward + "}}";
        const auto reply = Utils::parserJson<GameBattleEventRewardCheck>(std::string_view(body));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result.claimedValue, 1);
        EXPECT_EQ(reply->result.rankValue, 4);
        // Gold, honor and cards in the reply do not go into the bag. A gem count of 0 leaves the
        // bag empty instead of adding an entry of 0, which is why hasReward is false there.
        const auto bag = reply->result.reward.toRewardSet();
        EXPECT_EQ(bag->hasReward(), c.gems > 0);
        EXPECT_EQ(bag->getTotalRewardOfType(GameReward::GEM, -1), c.gems);
    }
    // A claim reply without its result reads an absent claim state: -1, which moves nothing.
    const auto bare = Utils::parserJson<GameBattleEventRewardCheck>(std::string_view(R"({"code":"0"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->result.claimedValue, -1);
}

// Each number is kept as the text that was sent and as a parsed value beside it. In the second row
// the score stays "n/a" while its value is 0. Markup in a user name comes through unchanged, and a
// missing played count reads as the text "0".
TEST(ArenaReplies, LeaderboardRowsKeepTheirScoreTextAndParseItToZeroWhenNotANumber) {
    const auto reply = Utils::parserJson<GameBattleEventLeaderBoard>(std::string_view(
        R"({"code":"0","result":{"leaderboard":[
            {"account_id":"5","rank":1,"user_name":"<b>ME</b>","score":"1200"},
            {"account_id":"9","rank":2,"score":"n/a","damage_dealt":"77"}]}})"));
    ASSERT_TRUE(reply);
    const auto& rows = reply->result.leaderboard;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].accountId, 5);
    EXPECT_EQ(rows[0].scoreValue, 1200);
    EXPECT_EQ(rows[0].user_name, "<b>ME</b>");
    EXPECT_EQ(rows[1].score, "n/a");
    EXPECT_EQ(rows[1].scoreValue, 0);
    EXPECT_EQ(rows[1].dmgDealtValue, 77);
    EXPECT_EQ(rows[1].played, "0");
}

TEST(ArenaReplies, AnOpponentReplyReadsItsPointsAndKnowsWhetherItCarriedAResult) {
    const auto found = Utils::parserJson<GameBattleEventFindOpponentResult>(std::string_view(
        R"({"code":"0","ver_code":"1","result":{"victory_point":{"atk_win":"12","atk_lost":"6","def_win":"9",
            "def_lost":"4"},"opponent":{"id":"77","name":"Rex","rank":"3","score":"x","data":"1,1,1"}}})"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->verCodeValue, 1);
    ASSERT_TRUE(found->result);
    const GameBattleEventVPInfo& vp = found->result->victory_point;
    // The four inputs are all different, so points read into the wrong field would show.
    EXPECT_EQ((std::vector<int>{vp.atkWinValue, vp.atkLostValue, vp.defWinValue, vp.defLostValue}),
              (std::vector<int>{12, 6, 9, 4}));
    EXPECT_EQ(found->result->opponent.idValue, 77);
    EXPECT_EQ(found->result->opponent.rankValue, 3);
    EXPECT_EQ(found->result->opponent.scoreValue, 0);

    const auto bare =
        Utils::parserJson<GameBattleEventFindOpponentResult>(std::string_view(R"({"code":"0"})"));
    ASSERT_TRUE(bare);
    // Unlike the season reply, this one leaves its result empty when the key is absent, so a
    // caller must test for it before reading the opponent.
    EXPECT_FALSE(bare->result);
    EXPECT_EQ(bare->verCodeValue, -1);
}

// Values keep their order, and a dash stands between neighbours only. A negative number brings its
// own sign, hence the double dash in "5--1". An empty list gives an empty text.
TEST(ArenaReplies, DataTextsJoinPlainDecimalsWithDashes) {
    EXPECT_EQ(arena::joinData({5, 3, 77, 3, 12, 4}), "5-3-77-3-12-4");
    EXPECT_EQ(arena::joinData({5, -1}), "5--1");
    EXPECT_EQ(arena::joinData({}), "");
}

} // namespace
