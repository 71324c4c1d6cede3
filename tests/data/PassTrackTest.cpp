// The arena pass track over small tables: the order in which slots come due with
// and without the pass, the victory count each claim leaves, the slot texts, and
// the draws of booster and unit slots.
#include "data/EventQuestsGroup.h"
#include "data/GameReward.h"
#include "tests/data/PlayerFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds one table row. pQuest is the number of victories the slot asks for, and pPass is 1 for a
// slot that needs the pass and 0 for a free one. An empty pRatio means the row has no weights.
ChestItemReward row(int pType, std::vector<int> pQuantity, std::vector<int> pRatio, int pQuest, int pPass) {
    ChestItemReward r;
    r.rewardType = pType;
    r.rewardQuantity = std::move(pQuantity);
    r.rewardRatio = std::move(pRatio);
    r.quest = pQuest;
    r.pass = pPass;
    return r;
}

class PassTrack : public playertest::PlayerFixture {
protected:
    // Quests 3, 5, 5: free gems, a pass slot of gold, free gold.
    EventQuestsGroup& track(std::vector<ChestItemReward> pRows = {}) {
        // An empty list stands for the default table, so a track without rows cannot be asked for
        // through this helper.
        if (pRows.empty())
            pRows = {row(GameReward::GEM, {30}, {}, 3, 0), row(GameReward::GOLD_LEVEL, {10}, {}, 5, 1),
                     row(GameReward::GOLD_LEVEL, {20}, {}, 5, 0)};
        // A second call replaces the group, which leaves references from an earlier call dangling.
        // The tests therefore call it once and keep that reference.
        mTrack = std::make_unique<EventQuestsGroup>(11, ChestReward(std::move(pRows)), false);
        mTrack->createQuestReward(27, 12, 2026);
        return *mTrack;
    }
    std::unique_ptr<EventQuestsGroup> mTrack;
};

// Trace: 2 + 1 victories reach the target of 3, the claim sets the count to 0, and slot 1 is
// skipped for want of the pass. Then 4 + 1 reach slot 2's target of 5.
TEST_F(PassTrack, WithoutThePassALockedPassSlotIsPassedOver) {
    EventQuestsGroup& t = track();
    EXPECT_EQ(t.getCurrentTarget(), 3);
    t.collect(2);
    EXPECT_FALSE(t.hasQuestRewardToClaim());
    // Claiming before a slot is due gives null and changes nothing: the two victories still count
    // towards the three.
    EXPECT_EQ(t.claimQuestReward(), nullptr);
    t.collect(1);
    ASSERT_TRUE(t.hasQuestRewardToClaim());
    const auto gems = t.claimQuestReward();
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->rewardType(), GameReward::GEM);
    EXPECT_EQ(gems->rewardQuantity(), 30);
    EXPECT_EQ(t.getCurrentAchieved(), 0) << "a claim resets the count";
    EXPECT_TRUE(t.isQuestClaim(1)) << "the pass slot after a claimed slot counts as claimed";
    // The two queries differ for a skipped slot. isQuestClaim also counts it as passed, while
    // isQuestClaim2 tells whether its reward was really taken.
    EXPECT_FALSE(t.isQuestClaim2(1));
    EXPECT_EQ(t.getCurrentTarget(), 5) << "row 2's quest";
    t.collect(4);
    EXPECT_FALSE(t.hasQuestRewardToClaim());
    t.collect(1);
    EXPECT_TRUE(t.isQuestMilestoneReached(2));
    const auto gold = t.claimQuestReward();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->rewardType(), GameReward::GOLD_LEVEL);
    EXPECT_EQ(gold->rewardQuantity(), 20);
    EXPECT_TRUE(t.isFinishAll());
    // Claims reset the running count but not today's total: 2 + 1 + 4 + 1 = 8.
    EXPECT_EQ(t.todayCollectedCount(), 8);
}

TEST_F(PassTrack, BuyingThePassLaterOpensTheSkippedPassSlotWithoutResettingTheCount) {
    EventQuestsGroup& t = track();
    t.collect(3);
    ASSERT_NE(t.claimQuestReward(), nullptr);
    t.collect(5);
    ASSERT_NE(t.claimQuestReward(), nullptr);
    ASSERT_TRUE(t.isQuestClaim2(2));

    t.onPurchaseBattlePass();
    EXPECT_TRUE(t.isBattlePassPurchased());
    EXPECT_EQ(t.battlePassQuestIdxStart(), 3);
    // Once the pass is owned, the skipped slot no longer counts as claimed and becomes due again.
    EXPECT_FALSE(t.isQuestClaim(1));
    EXPECT_EQ(t.getCurrentTarget(), 5) << "no row follows the highest claimed slot";
    t.collect(4);
    EXPECT_FALSE(t.hasQuestRewardToClaim());
    t.collect(2);
    const auto pass = t.claimQuestReward();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->rewardQuantity(), 10);
    // Six victories were collected against a target of 5 and all six remain, whereas a claim that
    // moves the track forward sets the count to 0.
    EXPECT_EQ(t.getCurrentAchieved(), 6) << "the slot lies below the highest claimed one";
    EXPECT_TRUE(t.isQuestClaim2(1));
}

TEST_F(PassTrack, SlotTextsAreWrittenAtTheRebuildAndRewrittenWithTheDrawnRewardAtTheClaim) {
    data->setLevelToPlay(60); // every booster unlocked
    EventQuestsGroup& t =
        track({row(GameReward::GEM, {30}, {}, 1, 0), row(GameReward::BOOSTER, {2}, {0, 5, 0}, 1, 0),
               row(GameReward::UNIT, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 100, 0, 0, 0, 0, 0, 0}, 1, 1)});
    // The fields are type, pass, claimed, reward id, quantity, weights and quantities, with lists
    // joined by x. Before the claim the id is -1. The claim sets the third field to 1, writes the
    // drawn id and empties both lists, so "3;0;0;-1;2;0x5x0;2" becomes "3;0;1;1;2;;".
    EXPECT_EQ(t.slotText(0), "2;0;0;-1;30;;30");
    EXPECT_EQ(t.slotText(1), "3;0;0;-1;2;0x5x0;2");
    EXPECT_EQ(t.slotText(2), "4;1;0;-1;1;0x100x0x0x0x0x0x0;1x2x3x4x5x6x7x8");
    EXPECT_TRUE(t.isSpecialQuest(2));
    EXPECT_FALSE(t.isSpecialQuest(0));

    // For display a booster slot reads as a booster of id -1.
    const auto shown = t.getPvpQuestReward(1, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rewardType(), GameReward::BOOSTER);
    EXPECT_EQ(shown->rewardId(), -1);

    t.collect(1);
    ASSERT_NE(t.claimQuestReward(), nullptr);
    EXPECT_EQ(t.slotText(0), "2;0;1;0;30;;");
    t.collect(1);
    const auto booster = t.claimQuestReward();
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->rewardId(), 1) << "drawn by weight: only id 1 has any";
    EXPECT_EQ(t.slotText(1), "3;0;1;1;2;;");
    EXPECT_EQ(t.getPvpQuestReward(1, true)->rewardId(), 1) << "a claimed slot keeps its drawn reward";
}

// Missing weights must not leave the draw empty-handed. The result is random, so the test checks
// the range 0 to 2 and not one id.
TEST_F(PassTrack, ABoosterSlotWithoutWeightsDrawsOverAllThreeBoosters) {
    EventQuestsGroup& t = track({row(GameReward::BOOSTER, {1}, {}, 1, 0)});
    const auto booster = EventQuestsGroup::fromText(t.slotText(0), true);
    ASSERT_NE(booster, nullptr);
    EXPECT_GE(booster->rewardId(), 0);
    EXPECT_LE(booster->rewardId(), 2);
}

TEST_F(PassTrack, DamagedSlotTextsReadAsNoRewardInsteadOfFailing) {
    // The samples cover an empty text, too few fields, a quantity that is no number and a weight
    // list with a letter in it. Each has to give null, so a damaged save costs a reward and not
    // the start of the game.
    for (const char* text : {"", "2;0;0", "2;0;0;-1;x;;", "3;0;0;-1;1;1xqx1;", "7"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EventQuestsGroup::fromText(text, true), nullptr);
    }
    EXPECT_EQ(EventQuestsGroup::fromText("9;0;0;-1;10;;10", false)->rewardType(), GameReward::GOLD_LEVEL)
        << "an unknown type is a level's gold";
}

TEST_F(PassTrack, TheDailyCapFollowsTodaysVictories) {
    EventQuestsGroup& t = track();
    struct Case {
        // collected is the day's total, so the loop adds just the difference: 0, 24, 1, 49, 1 and
        // 25. The pairs 24/25 and 74/75 pin two steps exactly; the one from 4 to 3 lies somewhere
        // between 25 and 74 and is not pinned.
        int collected;
        int cap;
    } cases[] = {{0, 5}, {24, 5}, {25, 4}, {74, 3}, {75, 2}, {100, 1}};
    int total = 0;
    for (const Case& c : cases) {
        t.collect(c.collected - total);
        total = c.collected;
        EXPECT_EQ(t.maxPerLevel(), c.cap) << c.collected;
    }
    t.onNewDay();
    EXPECT_EQ(t.maxPerLevel(), 5);
}

} // namespace
