// The arena season group and the PvP group against a loopback game server:
// season announcements, the claim exchange of an ended season, opponents and
// their armies, the posted results, tickets and the price of extra plays.
#include "data/BattleEventData.h"
#include "data/PurchasePackData.h"
#include "data/UserData.h"
#include "framework/TimerTask.h"
#include "tests/online/ArenaFixture.h"

#include <gtest/gtest.h>

using namespace arena_test;

namespace {

// One troop as unit, level and group: unit 1 at level 1 in cell 13. Several troops would be
// separated by a bar.
const char* const ARMY = "1,1,13";
// Opponent 77 reappears in the posted results below, together with the points from this reply: 12
// and 4 for a victory, 6 and 9 otherwise.
const std::string OPPONENT = opponentReply(77, "Rex", ARMY);

TEST_F(ArenaFixture, NoSeasonMeansAWaitAndNoRecord) {
    PvpBattleGroup& a = profile();
    // A pvp_id of 0 means that no season exists, and start_in is then kept as the waiting time
    // instead of starting a countdown on a record.
    ASSERT_TRUE(season(R"({"code":"0","result":{"pvp_id":"0","start_in":3600}})"));
    EXPECT_FALSE(a.hasEvent());
    EXPECT_EQ(a.getBattleEventData().eventWaiting, 3600);
    EXPECT_FALSE(a.canFight());
    EXPECT_EQ(server.count("find_opponent"), 0u);
    // Comparing the whole list also proves that exactly one request was sent. The leading 5 is the
    // player's account id.
    EXPECT_EQ(server.data("get_event"), std::vector<std::string>{"5-0"});
}

TEST_F(ArenaFixture, ASeasonForADayStartsItsCountdownAndFindsAnOpponent) {
    PvpBattleGroup& a = profile();
    // The opponent must be scripted before the season arrives, because a running season starts the
    // search by itself.
    server.answer("find_opponent", OPPONENT);
    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    BattleEventData& d = a.getBattleEventData();
    EXPECT_EQ(d.getEventId(), 7);
    EXPECT_FALSE(d.startInCooldown().isRunning());
    // Game time passes while the reply is awaited, so the countdown is checked with a margin of
    // ten seconds and not for exactly 86400.
    EXPECT_GT(a.getRemainSeconds(), 86390);
    EXPECT_TRUE(a.canFight());
    EXPECT_EQ(a.getUserRank(), 4);
    EXPECT_EQ(a.getUserScore(), 120);
    EXPECT_EQ(d.getTargetValue(), 10) << "the last milestone row";
    EXPECT_EQ(a.getTotalQuests(), static_cast<int>(data().tables().pvpQuestReward.rewards().size()));
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
    // The search names account 5 and season 7, and the one-element list shows that it was sent
    // once.
    EXPECT_EQ(server.data("find_opponent"), std::vector<std::string>{"5-7-0-0"});
    EXPECT_EQ(a.getCurrentBattleInfo()->Id, 77);
    EXPECT_EQ(a.getLastOpponentId(), 77);

    // The same season again keeps the play state and takes the new countdown; the opponent stays.
    d.startPlayBattle();
    // The play started just before gives the record something to lose: a count still at 1
    // afterwards shows that the same id refreshes the countdown without resetting play state.
    ASSERT_TRUE(season(seasonReply(7, 0, 40000)));
    EXPECT_EQ(d.getPlayCount(), 1);
    EXPECT_LE(a.getRemainSeconds(), 40000);
    EXPECT_GT(a.getRemainSeconds(), 39990);
    // An unwanted second search would need time to reach the server, so the count is read after a
    // pause. Without it the check could pass too early.
    settle();
    EXPECT_EQ(server.count("find_opponent"), 1u);

    // A season that has not started yet cannot be fought.
    ASSERT_TRUE(season(seasonReply(8, 600, 90000)));
    // With start_in at 600 the start countdown runs, and that blocks fighting although the season
    // already has a record and an end time.
    EXPECT_TRUE(d.startInCooldown().isRunning());
    EXPECT_EQ(d.getPlayCount(), 0) << "a new season resets the play state";
    EXPECT_FALSE(a.canFight());
}

TEST_F(ArenaFixture, ARefusedOrEmptySeasonReplyLeavesOrDropsTheRecord) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    // The three replies build on one record, so their order matters: the two refusals must leave
    // it in place for the unreadable reply, which drops it, to have something to drop.
    ASSERT_TRUE(season(R"({"code":"3"})"));
    EXPECT_TRUE(a.hasEvent()) << "a refusal changes nothing";
    EXPECT_TRUE(a.canFight());
    ASSERT_TRUE(season("{}"));
    EXPECT_TRUE(a.hasEvent()) << "an empty object is a refusal";
    ASSERT_TRUE(season("not json"));
    EXPECT_FALSE(a.hasEvent());
    EXPECT_EQ(a.getRemainSeconds(), 0);
}

TEST_F(ArenaFixture, AnEndedSeasonIsClaimedUnderItsOwnIdOnceAndConfirmed) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    // The exchange takes two replies: claimed 1 hands over 50 gems, claimed 2 confirms with 0
    // gems. The bag still holding 50 at the end shows that the confirmation does not overwrite the
    // reward.
    server.script("claim_reward", {{claimReply(1, 2, 50)}, {claimReply(2, 2, 0)}});
    server.answer("get_event", seasonReply(7, 0, 0, 2));
    ASSERT_TRUE(season(seasonReply(7, 0, 0, 2)));
    EXPECT_TRUE(a.hasEvent()) << "the ended season's record is kept";
    EXPECT_EQ(a.getRemainSeconds(), 0);
    EXPECT_FALSE(a.canFight());
    ASSERT_TRUE(waitFor([&] { return a.getBattleEventData().getClaimStatus() == 2; }, "confirmed claim"));
    // Status 2 is reached before the follow-up season request is answered, so time is left for
    // that reply to cause another claim if it could.
    settle(2);
    // Acquired: rank and bag stored, the confirmation sent with status 1; confirmed: status 2, id 0 and a
    // forced season request, whose reply of the same ended season claims nothing again.
    EXPECT_EQ(server.data("claim_reward"), (std::vector<std::string>{"5-7-0", "5-7-1"}));
    EXPECT_EQ(a.getLastSeasonRank(), 2);
    EXPECT_EQ(a.getBestSeasonRank(), 2);
    // Rank 2 falls in the second of the two tiers in the season reply, the one covering ranks 2 to
    // 3.
    EXPECT_EQ(a.getLastSeasonRewardTier(), 2);
    EXPECT_EQ(a.getLastSeasonReward().getTotalRewardOfType(GameReward::GEM, -1), 50);
    EXPECT_EQ(a.getLastSeasonId(), 7);
    // The confirmation ends the exchange with the server only. The stored bag still waits for the
    // player to collect it.
    EXPECT_TRUE(a.hasRewardToClaim());
    EXPECT_EQ(a.getBattleEventData().getEventId(), 0);
    // The record's id is back to 0, so the claimed id is what recognises season 7 when the server
    // names it again.
    EXPECT_EQ(a.getBattleEventData().getClaimedEventId(), 7);
    // Two requests come from the season() calls and the third from the confirmed claim.
    EXPECT_EQ(server.count("get_event"), 3u);

    // A restart keeps the exchange over: the ended season is not claimed again.
    h.reboot();
    EXPECT_EQ(GameData::instance()->pvpBattleGroup(), nullptr) << "nothing in play attaches the arena";
    // The group from before the reboot belongs to the old game. mArena must be replaced before
    // season() is used, since that helper sends its request through arena().
    mArena = &reattach();
    EXPECT_EQ(arena().getBattleEventData().getClaimedEventId(), 7);
    ASSERT_TRUE(season(seasonReply(7, 0, 0, 2)));
    settle(2);
    EXPECT_EQ(server.count("claim_reward"), 2u);
    EXPECT_EQ(arena().getLastSeasonReward().getTotalRewardOfType(GameReward::GEM, -1), 50);
}

TEST_F(ArenaFixture, AClaimCutOffAfterTheRewardResumesWithTheConfirmation) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    a.getBattleEventData().startPlayBattle();
    // The reward arrives, the confirmation meets a 500, and the third reply is left for the
    // resumed attempt.
    server.script("claim_reward", {{claimReply(1, 2, 50)}, {"", 500}, {claimReply(2, 2, 0)}});
    ASSERT_TRUE(season(seasonReply(7, 0, 0, 2)));
    // The second claim has to be counted before the season is sent again, otherwise the resumed
    // confirmation could not be told from the failed one.
    ASSERT_TRUE(waitFor([&] { return server.count("claim_reward") == 2 && !a.isFetchingEvent(); }, "claims"));
    settle();
    // Status 1 stands for a reward received but not yet confirmed, which is the point from which
    // the exchange resumes.
    EXPECT_EQ(a.getBattleEventData().getClaimStatus(), 1);
    // The next season reply still names the ended season: the exchange goes on where it stopped.
    ASSERT_TRUE(season(seasonReply(7, 0, 0, 2)));
    ASSERT_TRUE(waitFor([&] { return a.getBattleEventData().getClaimStatus() == 2; }, "confirmed claim"));
    // The resumed request repeats status 1 and does not go back to 0, so the reward is not asked
    // for a second time.
    EXPECT_EQ(server.data("claim_reward"), (std::vector<std::string>{"5-7-0", "5-7-1", "5-7-1"}));
    // The play begun before the season ended would have been reset to 0 if the reply had been
    // treated as a new season.
    EXPECT_EQ(a.getBattleEventData().getPlayCount(), 1) << "not taken for a new season";
    EXPECT_EQ(a.getLastSeasonReward().getTotalRewardOfType(GameReward::GEM, -1), 50);
}

TEST_F(ArenaFixture, AnEndedSeasonNeverSeenRunningIsClaimedUnderItsOwnId) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    server.answer("claim_reward", R"({"code":"1"})");
    // The record still holds season 7 when season 9 arrives already over, so the claim must take
    // its id from the reply and not from the old record.
    ASSERT_TRUE(season(seasonReply(9, 0, 0)));
    // The third season request is the one sent when the refused claim ends the exchange, after the
    // two from season().
    ASSERT_TRUE(waitFor([&] { return server.count("claim_reward") == 1 && server.count("get_event") == 3; },
                        "claim and season request"));
    EXPECT_EQ(server.data("claim_reward"), std::vector<std::string>{"5-9-0"});
    EXPECT_EQ(a.getBattleEventData().getClaimStatus(), 2) << "a refused claim ends the exchange";
    EXPECT_EQ(a.getBattleEventData().getClaimedEventId(), 9);
}

TEST_F(ArenaFixture, AClaimThatIsNotReadyIsAskedAgainLaterAndNotForever) {
    profile();
    // A claimed value of 0 means the reward is not ready, and this answer repeats for every
    // attempt.
    server.answer("claim_reward", claimReply(0, 0, 0));
    ASSERT_TRUE(season(seasonReply(7, 0, 0)));
    ASSERT_TRUE(waitFor([&] { return server.count("claim_reward") == 1; }, "claim"));
    // Each retry waits at least twice as long as the one before (from the reply that asked for it),
    // from 10 s, six times in all; the game time of each send is taken to the second.
    std::vector<double> sentAt{h.engine().time().time()};
    // Six waits that double from 10 s add up to 10 + 20 + 40 + 80 + 160 + 320 = 630 s, so 1000 s
    // leaves room for slow replies and still ends the loop if retries stop early.
    const double limit = sentAt[0] + 1000;
    while (h.engine().time().time() < limit && sentAt.size() < 1 + BattleEventData::CLAIM_RETRY_LIMIT) {
        testkit::pumpFor(h, 1);
        // sentAt already holds the first claim, so a server count above its size means that a new
        // retry came in during this second.
        if (server.count("claim_reward") > sentAt.size()) sentAt.push_back(h.engine().time().time());
    }
    ASSERT_EQ(sentAt.size(), 1u + BattleEventData::CLAIM_RETRY_LIMIT);
    // The expected wait doubles along with the index. One second is taken off in the comparison
    // because the send times are sampled once a second.
    float delay = BattleEventData::CLAIM_RETRY_FIRST_SECONDS;
    for (size_t i = 1; i < sentAt.size(); ++i, delay *= 2)
        EXPECT_GE(sentAt[i] - sentAt[i - 1], delay - 1) << "retry " << i;
    // Then no more for the season, over ten minutes.
    testkit::pumpFor(h, 600);
    settle();
    // One first claim and six retries make seven. All of them carry status 0, as no reward was
    // ever received.
    EXPECT_EQ(server.count("claim_reward"), 1u + BattleEventData::CLAIM_RETRY_LIMIT);
    for (const std::string& text : server.data("claim_reward"))
        EXPECT_EQ(text, "5-7-0");
}

TEST_F(ArenaFixture, ResultsArePostedWithThePointsAtStake) {
    PvpBattleGroup& a = profile();
    server.answer("find_opponent", OPPONENT);
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
    // A battle must be begun here for its result to be posted. Ending it then clears the opponent,
    // so each later battle needs a new search.
    a.startPlayBattle();
    a.endPlayBattle(GameData::GameState::VICTORY);
    EXPECT_EQ(a.getTodayWinCount(), 1);
    EXPECT_EQ(a.getWinCount(), 1);
    EXPECT_EQ(a.getCurrentBattleInfo(), nullptr);
    EXPECT_EQ(a.getLastOpponentId(), 0);

    // A post reads account, season, opponent, outcome, then two points. Outcome 1 is a defeat, 2 a
    // draw and 3 a victory. A victory posts atk_win 12 and def_lost 4, while a defeat and a draw
    // both post atk_lost 6 and def_win 9.
    struct Case {
        GameData::GameState state;
        const char* posted;
    } lost[] = {{GameData::GameState::DEFEAT, "5-3-77-1-6-9"}, {GameData::GameState::DRAW, "5-3-77-2-6-9"}};
    for (const Case& c : lost) {
        a.executeFindOpponent(false, false);
        ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
        a.startPlayBattle();
        a.endPlayBattle(c.state);
    }
    // Posts are sent in the background, so all three are awaited before their order and contents
    // are compared.
    ASSERT_TRUE(waitFor([&] { return server.count("post_score") == 3; }, "posts"));
    EXPECT_EQ(server.data("post_score"),
              (std::vector<std::string>{"5-3-77-3-12-4", "5-3-77-1-6-9", "5-3-77-2-6-9"}));
    EXPECT_EQ(a.getTodayWinCount(), 1) << "only the victory counts";
    EXPECT_EQ(a.getWinCount(), 1);
    EXPECT_EQ(server.data("find_opponent")[1], "5-3-0-0") << "the last opponent is forgotten after a battle";

    // A result view shown again, or one without a battle begun here, posts nothing more.
    a.endPlayBattle(GameData::GameState::VICTORY);
    settle();
    EXPECT_EQ(server.count("post_score"), 3u);
    EXPECT_EQ(a.getTodayWinCount(), 1);
}

TEST_F(ArenaFixture, ANewSeasonDuringABattleNeitherSearchesNorLosesTheOpponentToPost) {
    PvpBattleGroup& a = profile();
    server.answer("find_opponent", OPPONENT);
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
    a.startPlayBattle();
    // Season 4 replaces season 3 in the middle of the battle. Normally a new running season would
    // look for an opponent, but here that would overwrite the one being fought.
    ASSERT_TRUE(season(seasonReply(4, 0, 86400)));
    settle();
    EXPECT_EQ(server.count("find_opponent"), 1u);
    a.endPlayBattle(GameData::GameState::VICTORY);
    ASSERT_TRUE(waitFor([&] { return server.count("post_score") == 1; }, "post"));
    // The post takes the season id current at the end of the battle, 4, together with opponent 77
    // and the points found under season 3.
    EXPECT_EQ(server.data("post_score")[0], "5-4-77-3-12-4");
}

TEST_F(ArenaFixture, QuittingABattleKeepsTheOpponentAndPostsNothing) {
    PvpBattleGroup& a = profile();
    server.answer("find_opponent", OPPONENT);
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    ASSERT_TRUE(waitFor([&] { return a.getCurrentBattleInfo() != nullptr; }, "opponent"));
    a.startPlayBattle();
    // Quitting ends the play without a result, unlike endPlayBattle, which posts and forgets the
    // opponent.
    a.forceQuit();
    settle();
    EXPECT_NE(a.getCurrentBattleInfo(), nullptr);
    EXPECT_EQ(server.count("post_score"), 0u);
}

TEST_F(ArenaFixture, OpponentRepliesThatCannotBeFoughtLeaveNoOpponent) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    // Each row must end in one listener call with null and no stored opponent. The two version
    // rows carry the usable id 77, so it is not a missing id that rules them out.
    struct Case {
        const char* name;
        std::string reply;
    } cases[] = {
        {"a refusal", R"({"code":"2"})"},
        {"no result", R"({"code":"0","ver_code":"1"})"},
        {"a newer app's opponent", R"({"code":"0","ver_code":"2","result":{"opponent":{"id":"77"}}})"},
        {"a negative version", R"({"code":"0","ver_code":"-1","result":{"opponent":{"id":"77"}}})"},
        {"no id", opponentReply(0, "Rex", ARMY)},
        {"garbage", "<html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("find_opponent", c.reply);
        int calls = 0;
        // The address of this object marks a listener that has not run. Starting from null would
        // make a missing call look the same as the expected null result.
        static const BattleInfo NOT_CALLED;
        const BattleInfo* got = &NOT_CALLED;
        a.onFindOpponentResult = [&](const BattleInfo* pInfo) {
            ++calls;
            got = pInfo;
        };
        a.executeFindOpponent(true, false);
        ASSERT_TRUE(waitFor([&] { return calls == 1; }, "listener call"));
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(a.getCurrentBattleInfo(), nullptr);
    }
    // The listener holds references to calls and got, which end with each pass of the loop, so it
    // must be removed before any later reply can reach it.
    a.onFindOpponentResult = nullptr;
}

TEST_F(ArenaFixture, TicketsAreTwentyAndThirtyAfterThePassIsBought) {
    PvpBattleGroup& a = profile();
    EXPECT_EQ(a.getTicketStatus(), "20/20");
    EXPECT_FALSE(a.useTicket()) << "no running season";
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    // Fifteen of twenty tickets are spent. The pass then raises the limit to 30 without refilling,
    // giving 5/30, and the new day fills up to the new limit.
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(a.useTicket());
    // The hook can be empty, so it is checked before it is called.
    ASSERT_TRUE(PurchasePackData::grantHooks().purchaseArenaPass) << "the pass is on sale with an arena";
    PurchasePackData::grantHooks().purchaseArenaPass();
    EXPECT_EQ(a.getTicketStatus(), "5/30");
    data().onNewDay();
    EXPECT_EQ(a.getTicketStatus(), "30/30");
    EXPECT_EQ(a.getTodayWinCount(), 0);
    // One ticket is spent so that the saved value, 29, differs from a full refill and shows that
    // the count was really loaded.
    ASSERT_TRUE(a.useTicket());

    // Tickets, the pass and the track are saved with the player data.
    const std::string firstSlot = a.getEventQuestsGroup().slotText(0);
    h.reboot();
    PvpBattleGroup& again = reattach();
    EXPECT_EQ(again.getTicketStatus(), "29/30");
    EXPECT_TRUE(again.getEventQuestsGroup().isBattlePassPurchased());
    EXPECT_EQ(again.getTotalQuests(), static_cast<int>(data().tables().pvpQuestReward.rewards().size()));
    EXPECT_EQ(again.getEventQuestsGroup().slotText(0), firstSlot);
}

TEST_F(ArenaFixture, ExtraPlaysCostAThirdThenTwoThirdsThenAWholeLevelsGold) {
    // A third of 2240 is 746.67 and two thirds are 1493.33, which give 747 and 1493 when rounded
    // to the nearest whole number.
    PvpBattleGroup& a = profile({.level = 30}); // a level's gold: 56 x 30 + 560 = 2240
    ASSERT_TRUE(season(seasonReply(3, 0, 86400)));
    // Each pass spends a ticket and then begins and quits a battle, since it is the start of a
    // play that moves the extra count, and quitting does not take it back.
    while (a.getTotalTickets() > 0) {
        ASSERT_TRUE(a.useTicket());
        a.startPlayBattle();
        a.forceQuit();
    }
    EXPECT_EQ(a.getExtraPlayCount(), 1) << "the play with the last ticket counts";
    std::vector<int> prices;
    for (int play = 1; play <= 12; ++play) {
        // The price is read before the play that raises the count. Starting from 1, counts 1 to 5
        // cost 747, counts 6 to 10 cost 1493, and 2240 applies from 11.
        prices.push_back(a.getPlayGoldCost());
        EXPECT_FALSE(a.useTicket());
        a.startPlayBattle();
        a.forceQuit();
    }
    EXPECT_EQ(prices, (std::vector<int>{747, 747, 747, 747, 747, 1493, 1493, 1493, 1493, 1493, 2240, 2240}));
    PurchasePackData::grantHooks().purchaseArenaPass();
    EXPECT_EQ(a.getPlayGoldCost(), 747) << "buying the pass resets the count";
}

TEST_F(ArenaFixture, ArmyTextsKeepOnlyTroopsThatReadAndFallBackOtherwise) {
    profile();
    BattleInfo info;
    // Of the four entries only the first reads: the second has a letter for its unit, the third
    // lacks a number and the fourth has a negative unit. A bad entry is skipped without losing the
    // rest.
    ASSERT_TRUE(info.parseUnit(std::string("3,2,5|x,1,6|4,1|-1,2,7")));
    ASSERT_EQ(info.levelData.data.size(), 1u);
    EXPECT_EQ(info.levelData.data[0].unitId, 3);
    EXPECT_EQ(info.levelData.data[0].level, 2);
    EXPECT_EQ(info.levelData.data[0].groupId, 5);
    // Spaces around the numbers and a leading plus sign are accepted.
    EXPECT_TRUE(info.parseUnit(std::string(" 2 , +3 ,12")));
    // A missing text fails and also empties the list, so troops from the earlier parse do not
    // linger.
    EXPECT_FALSE(info.parseUnit(std::nullopt));
    EXPECT_TRUE(info.levelData.data.empty());

    std::string crowd;
    // The cells run from 1 to 25 and the 26th troop returns to cell 1, which puts the army one
    // above the limit.
    for (int i = 0; i < 26; ++i)
        crowd += (i ? "|" : "") + std::string("1,1,") + std::to_string(i % 25 + 1);
    // Eleven is the size of the fallback army, so the rows expecting 11 are those where no troop
    // of the text may be used.
    struct Case {
        const char* name;
        std::string army;
        size_t troops;
    } cases[] = {
        {"a sound army", "2,3,12|1,1,1", 2},
        {"unknown units only", "999,1,1|998,2,2", 11},
        {"no army", "", 11},
        {"a level the battle cannot field", "1,12,3", 11},
        {"a cell off the grid", "1,1,30", 11},
        {"more than 25 troops", crowd, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBattleEventOpponentResult result;
        result.opponent.data = c.army;
        result.opponent.name = "<color=red>Rex</color>";
        // The army text has to be parsed before the BattleInfo is built from the result.
        result.opponent.parser();
        const BattleInfo opponent(result);
        EXPECT_EQ(opponent.levelData.data.size(), c.troops);
        EXPECT_EQ(opponent.OpponentName, "<color=red>Rex</color>");
    }
    BattleInfo named;
    named.OpponentName = "Commander";
    EXPECT_EQ(named.OpponentShortName(20), "Commander");
    // The three dots count towards the limit: four letters and the dots make 7. The nine letters
    // of the full name fit within 20 and stay whole.
    EXPECT_EQ(named.OpponentShortName(7), "Comm...");
}

TEST_F(ArenaFixture, SeasonRequestsNeedAnAccountAndTheUnlockAndAreThrottled) {
    PvpBattleGroup& a = profile({.level = 11});
    server.answer("get_event", seasonReply(7, 0, 86400));
    // Even a forced request is refused here. Level and account are each put right in turn, so each
    // refusal has a single cause.
    EXPECT_FALSE(a.executeGetEvent(true)) << "mission 11 does not open the arena yet";
    data().setLevelToPlay(12);
    data().userData().setUserId(0);
    EXPECT_FALSE(a.executeGetEvent(true)) << "no account";
    data().userData().setUserId(5);

    h.runFor(1);
    EXPECT_TRUE(a.executeGetEvent(false));
    ASSERT_TRUE(waitFor([&] { return server.count("get_event") == 1 && !a.isFetchingEvent(); }, "season"));
    EXPECT_FALSE(a.executeGetEvent(false));
    EXPECT_FALSE(a.executeGetEvent(true)) << "a forced request waits its own interval";
    // The two throttles are separate: the forced interval has passed, but an ordinary request is
    // still held back until the 600 s below.
    h.runFor(BHBattleEvent::FORCED_EVENT_INTERVAL);
    EXPECT_FALSE(a.executeGetEvent(false));
    EXPECT_TRUE(a.executeGetEvent(true));
    h.runFor(600);
    EXPECT_TRUE(a.executeGetEvent(false));
    // The end of a battle opens every throttle.
    a.endPlayBattle(GameData::GameState::DEFEAT);
    // Ending a battle reopens the ranking request even though none was begun here. The second call
    // finds it closed again, and forceQuit opens it once more.
    EXPECT_TRUE(a.executeGetTopRank());
    EXPECT_FALSE(a.executeGetTopRank());
    a.forceQuit();
    EXPECT_TRUE(a.executeGetTopRank());
}

TEST_F(ArenaFixture, RankingRepliesSetThePlayersRankAndShowTheirOwnRowOnce) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    int calls = 0;
    GameBattleEventLeaderBoardResult shown;
    a.onToprankFetched = [&](const GameBattleEventLeaderBoardResult& pRows) {
        ++calls;
        shown = pRows;
    };
    // The replies are used in order: a list with the player's row twice, an empty body, and a
    // refusal.
    server.script(
        "get_toprank",
        {{R"({"code":"0","result":{"leaderboard":[{"account_id":"9","rank":1,"score":"900"},)"
          R"({"account_id":"5","rank":2,"score":"800"},{"account_id":"5","rank":2,"score":"800"}]}})"},
         {""},
         {R"({"code":"4"})"}});
    ASSERT_TRUE(a.executeGetTopRank());
    ASSERT_TRUE(waitFor([&] { return calls == 1; }, "top ranks"));
    ASSERT_EQ(shown.leaderboard.size(), 2u);
    // The season reply had set rank 4 and score 120. The player's own row in the ranking replaces
    // both.
    EXPECT_EQ(a.getUserRank(), 2);
    EXPECT_EQ(a.getUserScore(), 800);
    EXPECT_EQ(server.data("get_toprank")[0], "5-7");

    // Without reopening the throttle the next request would return false and the scripted reply
    // would stay unused.
    a.refreshUpdateEventFlag();
    ASSERT_TRUE(a.executeGetTopRank());
    // The listener stays silent for an empty body, so the end of the request is seen from the
    // fetching flag instead.
    ASSERT_TRUE(waitFor([&] { return !a.isFetchingTopRank(); }, "empty reply"));
    settle();
    EXPECT_EQ(calls, 1) << "an empty reply calls no listener";

    a.refreshUpdateEventFlag();
    ASSERT_TRUE(a.executeGetTopRank());
    // A refusal does call the listener, and hands it the two rows kept from the first reply.
    ASSERT_TRUE(waitFor([&] { return calls == 2; }, "refusal"));
    EXPECT_EQ(shown.leaderboard.size(), 2u) << "a refusal keeps the last list";
    // The listener refers to locals of this test and must be gone before they are.
    a.onToprankFetched = nullptr;
}

TEST_F(ArenaFixture, MilestonesCountFromTheSeasonTarget) {
    PvpBattleGroup& a = profile();
    ASSERT_TRUE(season(R"({"code":"0","result":{"pvp_id":"7","start_in":0,"end_in":86400}})"));
    BattleEventData& d = a.getBattleEventData();
    EXPECT_EQ(d.getTargetValue(), 0) << "a record without milestone rows has no target";
    // With a target of 0 there is nothing to divide by, so progress is reported as complete.
    EXPECT_EQ(a.getProgressPercentage(), 100) << "and counts as complete";
    EXPECT_EQ(a.getProgressDescription(), "N/A");
    EXPECT_TRUE(a.canFight());

    ASSERT_TRUE(season(seasonReply(7, 0, 86400)));
    // A score of 150 against the target of 10 is capped at 100 percent, while the description
    // still shows the real numbers.
    d.endPlayBattle(150);
    EXPECT_EQ(a.getProgressPercentage(), 100);
    EXPECT_EQ(a.getProgressDescription(), "150/10");
    EXPECT_EQ(d.getMilestoneRewardStatus(0), BattleEventData::MILESTONE_REWARD_REACHED);
    EXPECT_EQ(a.getNearestUnClaimMilestoneRewardIndex(), 0);
    (void)a.getUnClaimMilestoneReward(true);
    // Collecting moves the milestone from reached to claimed, so it no longer counts as waiting to
    // be collected.
    EXPECT_EQ(d.getMilestoneRewardStatus(0), BattleEventData::MILESTONE_REWARD_CLAIMED);
}

} // namespace
