// The daily quests: the draw over test quest tables (one per difficulty,
// kinds never twice, the hand-out of an empty difficulty's quota, the
// fill-up from rows of any mission), the quests and rewards it builds,
// progress, claims and milestones, and the manager of the player data that
// holds quests only after a new day of the run.
#include "tests/data/PlayerFixture.h"
#include "tests/data/ScriptedDraws.h"

#include "data/DailyQuestManager.h"
#include "data/IDs.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using playertest::ScriptedDraws;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Builds a visible kill quest that takes no particular target (targetId -1). The requirement
// defaults to 0, so a row is open at the missions used here unless a case gives it a higher one.
// Ids should be handed out as 1, 2, 3 in table order where a test looks a row up by id - 1.
QuestData row(int pId, int pDiff, int pType, int pRequirement = 0, int pAmount = 10) {
    QuestData q;
    q.id = pId;
    q.questId = IDs::QUEST_KILL_X_ENEMY;
    q.diff = pDiff;
    q.questType = pType;
    q.targetId = -1;
    q.requestQuantity = {pAmount};
    q.visible = 1;
    q.des = "Defeat {0} enemy soldiers";
    q.point = pDiff + 1;
    q.Requirement = pRequirement;
    return q;
}

class DailyQuestTest : public playertest::PlayerFixture {
protected:
    // The ids drawn from pTable at pMission, with the uniform picks scripted.
    std::vector<int> draw(std::vector<QuestData> pTable, int pMission, std::deque<int> pUniforms) {
        // The constructor gets no mission, so the mission has to be on the shared player data
        // before createQuest() draws.
        data->setLevelToPlay(pMission);
        DailyQuestManager manager(DailyQuestManager::ID, std::move(pTable));
        // The script is not passed to the manager either; it must exist before createQuest() and
        // live until used() has been asked.
        ScriptedDraws draws;
        draws.uniforms = std::move(pUniforms);
        manager.createQuest();
        EXPECT_TRUE(draws.used());
        // The built quests and the list of drawn ids are two results of one draw and must agree in
        // length, also when both are empty.
        EXPECT_EQ(manager.getQuestManager().getTotalQuest(),
                  static_cast<int>(manager.currentQuestIds().size()));
        return manager.currentQuestIds();
    }
};

TEST_F(DailyQuestTest, TheDrawTable) {
    struct Case {
        const char* name;
        std::vector<QuestData> table;
        int mission;
        // Stays empty where each difficulty has a single candidate left, because such a pick
        // consumes no scripted value.
        std::deque<int> uniforms;
        // In the order of the draw, not sorted: the four-quest case expects 2, 3, 1, 4.
        std::vector<int> ids;
    };
    // In the four-quest case the script 1, 0 takes the second easy row (2) and the first medium
    // row (3); pass 2 then finds only rows 1 and 4 and needs no script. In the case with too few
    // open rows, only row 1 is open at mission 10, so the draw falls back to the full table: the
    // script 1 chooses row 3 out of the medium rows 2 and 3. That fallback does not hold to one
    // quest per kind, as rows 1 and 4 are both of type 1.
    const Case cases[] = {
        {"one row per difficulty", {row(1, 0, 1), row(2, 1, 2), row(3, 2, 3)}, 1, {}, {1, 2, 3}},
        {"a kind is taken once",
         {row(1, 0, 1), row(2, 1, 1), row(3, 1, 2), row(4, 2, 1), row(5, 2, 3)},
         1,
         {},
         {1, 3, 5}},
        {"hidden rows and other groups stay out",
         [] {
             std::vector<QuestData> t{row(1, 0, 1), row(2, 0, 4), row(3, 0, 5), row(4, 1, 2), row(5, 2, 3)};
             // With row 1 hidden and row 2 moved to another group, row 3 is the only easy
             // candidate left, so the case needs no script.
             t[0].visible = 0;
             t[1].group = 1;
             return t;
         }(),
         1,
         {},
         {3, 4, 5}},
        // Pass 1 takes an easy and a medium quest and hands the hard quota to both; pass 2 takes one more
        // of each; the count is looked at only when a pass starts.
        {"no hard row open gives four quests",
         {row(1, 0, 1), row(2, 0, 2), row(3, 1, 3), row(4, 1, 4), row(5, 2, 5, 50)},
         10,
         {1, 0},
         {2, 3, 1, 4}},
        {"too few open: one per difficulty from rows of any mission",
         {row(1, 0, 1), row(2, 1, 1, 50), row(3, 1, 2, 60), row(4, 2, 1, 90)},
         10,
         {1},
         {1, 3, 4}},
        {"nothing visible, nothing drawn", {}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c.table, c.mission, c.uniforms), c.ids);
    }
}

// On the real stream: whatever is drawn, a day never holds two quests of a kind.
TEST_F(DailyQuestTest, TwoRowsOfOneKindAreNeverBothDrawn) {
    // Three difficulties and four kinds share no factor, so the 12 rows hold each pairing once; id
    // 8, for example, is difficulty 1 and type 4. Two kinds already taken still leave two rows in
    // the last difficulty, so the draw can always finish with three different kinds.
    std::vector<QuestData> table;
    for (int id = 1; id <= 12; ++id)
        table.push_back(row(id, (id - 1) % 3, (id - 1) % 4 + 1));
    // The table is not moved in, because the loop below still reads it to find the kind and
    // difficulty of each drawn id.
    DailyQuestManager manager(DailyQuestManager::ID, table);
    for (int day = 0; day < 200; ++day) {
        manager.createQuest();
        // A set drops duplicates, so a size of 3 proves that three quests have three different
        // kinds; the same holds for the difficulties.
        std::set<int> kinds;
        std::set<int> diffs;
        for (const int id : manager.currentQuestIds()) {
            kinds.insert(table[static_cast<std::size_t>(id - 1)].questType);
            diffs.insert(table[static_cast<std::size_t>(id - 1)].diff);
        }
        ASSERT_EQ(manager.currentQuestIds().size(), 3u) << "day " << day;
        ASSERT_EQ(kinds.size(), 3u) << "day " << day;
        ASSERT_EQ(diffs.size(), 3u) << "day " << day;
    }
}

TEST_F(DailyQuestTest, QuestsRewardsAndClaims) {
    DailyQuestManager manager(DailyQuestManager::ID, {row(1, 0, 1, 0, 5), row(2, 1, 2, 0, 0), row(3, 2, 3)});
    // Everything up to createQuest() runs on an empty day, where claims must give null and the
    // ratio must not divide by zero quests.
    EXPECT_EQ(manager.getQuestFinishedProgress(), 0) << "no quests: no progress, no division";
    EXPECT_EQ(manager.claimMilestoneReward(), nullptr);
    EXPECT_EQ(manager.claimSingleQuestReward(0), nullptr);
    manager.createQuest();
    QuestManager& quests = manager.getQuestManager();
    ASSERT_EQ(quests.getTotalQuest(), 3);
    const Quest& first = *quests.getQuest(0);
    // A quest's id is its slot in the day's list, counted from 0, and not the id 1 of its table
    // row.
    EXPECT_EQ(first.getId(), 0);
    EXPECT_EQ(first.getCurrentTarget(), 5);
    EXPECT_EQ(first.getDescription(), "Defeat 5 enemy soldiers");
    EXPECT_EQ(first.getSimpleStatus(), "0/5");
    EXPECT_EQ(quests.getQuest(1)->getProgress(), 1) << "a target of 0 is reached";
    const auto* rewards = manager.getQuestReward(2);
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->size(), 2u);
    EXPECT_EQ((*rewards)[0]->rewardType(), GameReward::GEM);
    EXPECT_EQ((*rewards)[0]->rewardQuantity(), 10);
    EXPECT_EQ((*rewards)[1]->rewardType(), GameReward::GOLD_LEVEL);
    EXPECT_EQ((*rewards)[1]->rewardQuantity(), 10);
    EXPECT_EQ(manager.getQuestReward(3), nullptr);

    EXPECT_EQ(manager.claimMilestoneReward(), nullptr) << "nothing claimed yet";
    EXPECT_EQ(manager.getCurrentMilestone(), 1);
    // The claim returns a pointer to the stored reward list itself. The lists lie side by side in
    // slot order, so two before slot 2 is slot 0.
    EXPECT_EQ(manager.claimSingleQuestReward(0), rewards - 2);
    EXPECT_EQ(manager.claimSingleQuestReward(0), nullptr);
    EXPECT_EQ(manager.claimSingleQuestReward(5), nullptr);
    EXPECT_EQ(manager.claimSingleQuestReward(-1), nullptr);
    // This status counts claimed rewards, not reached targets: it says 1/3 while the quest still
    // stands at 0/5.
    EXPECT_EQ(manager.getQuestFinishedStatus(), "1/3");
    EXPECT_FLOAT_EQ(manager.getQuestFinishedProgress(), 1.0f / 3);
    EXPECT_EQ(manager.getMilestonePoint(), 1);
    // A milestone needs finished quests as well as claimed rewards, so one claim alone does not
    // open it.
    EXPECT_EQ(manager.claimMilestoneReward(), nullptr) << "claimed, but no quest finished";
    EXPECT_EQ(manager.getRewardMilestoneStatus(), "(1/3)");
    EXPECT_FALSE(manager.isClaimedAllReward());

    manager.createQuest();
    EXPECT_EQ(manager.getTotalQuestClaimed(), 0) << "a new day clears the claims";
}

TEST_F(DailyQuestTest, ProgressReachesTheTargetOnce) {
    DailyQuestManager manager(DailyQuestManager::ID, {row(1, 0, 1, 0, 5), row(2, 1, 2), row(3, 2, 3)});
    manager.createQuest();
    QuestManager& quests = manager.getQuestManager();
    std::vector<Quest*> finished;
    EXPECT_EQ(manager.increase(IDs::QUEST_MERGE_X_TIME, 5, -1, finished), 0) << "another kind";
    // All three rows are kill quests without a target, so the enemy id 7 suits each of them: they
    // now stand at 3/5, 3/10 and 3/10.
    EXPECT_EQ(manager.increase(IDs::QUEST_KILL_X_ENEMY, 3, 7, finished), 0);
    EXPECT_EQ(quests.getQuest(0)->getCurrentQuantityAchieved(), 3) << "every kill quest counts";
    // Only the first quest gets to its target, 3 + 2 = 5; the other two stand at 5/10 and are not
    // added to the list.
    EXPECT_EQ(manager.increase(IDs::QUEST_KILL_X_ENEMY, 2, 7, finished), 1);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], quests.getQuest(0));
    EXPECT_TRUE(quests.isQuestFinished(0)) << "claimed by itself";
    EXPECT_FALSE(quests.isQuestFinished(9));
    EXPECT_EQ(quests.getFinishedStatus(), "1/3");
    EXPECT_EQ(manager.increase(IDs::QUEST_KILL_X_ENEMY, 2, 7, finished), 0) << "finished quests stop";
    EXPECT_EQ(manager.getClaimableReward(), 1) << "its reward waits";

    ASSERT_NE(manager.claimSingleQuestReward(0), nullptr);
    const auto milestone = manager.claimMilestoneReward();
    ASSERT_NE(milestone, nullptr);
    EXPECT_EQ(milestone->rewardQuantity(), 100);
    EXPECT_EQ(manager.claimMilestoneReward(), nullptr) << "the second milestone needs two";
    // The current milestone counts from 1, while isMilestoneRewardClaimed() takes an index from 0.
    EXPECT_EQ(manager.getCurrentMilestone(), 2);
    EXPECT_TRUE(manager.isMilestoneRewardClaimed(0));

    Quest targeted(0);
    QuestData exact = row(9, 0, 1);
    exact.targetId = 4;
    targeted.setData(exact);
    // Two stages: reaching 2 moves the quest on to 4, and only reaching 4 finishes it.
    targeted.setTarget({2, 4});
    EXPECT_FALSE(targeted.increase(IDs::QUEST_KILL_X_ENEMY, 2, 5)) << "another target";
    // From here a target id equal to or above the wanted one counts, so 5 is accepted for 4 and
    // the amount 2 completes the first stage.
    targeted.setTargetOrUp(true);
    EXPECT_TRUE(targeted.increase(IDs::QUEST_KILL_X_ENEMY, 2, 5));
    EXPECT_EQ(targeted.getCurrentTarget(), 4);
    // In this mode the amount is a best value and is not added up: 1 leaves the 2 in place, and 4
    // reaches the last stage directly.
    targeted.setCheckType(Quest::CHECK_TYPE::VALUE);
    EXPECT_FALSE(targeted.increase(IDs::QUEST_KILL_X_ENEMY, 1, 4));
    EXPECT_EQ(targeted.getCurrentQuantityAchieved(), 2) << "a value below the best is ignored";
    EXPECT_TRUE(targeted.increase(IDs::QUEST_KILL_X_ENEMY, 4, 4));
    EXPECT_TRUE(targeted.isFinished());
    EXPECT_EQ(targeted.getCurrentTarget(), 4) << "the last target past the end";
}

TEST_F(DailyQuestTest, ThePlayersQuestsComeWithANewDayOfTheRun) {
    // The first start was a new day: three quests of the shipped table, open at mission 1.
    EXPECT_THAT(data->dailyQuestManager().currentQuestIds(), UnorderedElementsAre(1, 4, 7));
    EXPECT_EQ(data->dailyQuestManager().getQuestManager().getTotalQuest(), 3);
    GameData& again = reboot();
    EXPECT_EQ(again.dailyQuestManager().getQuestManager().getTotalQuest(), 0) << "kept for the run only";
    // The mission must be set before onNewDay(), which draws the quests for it.
    again.setLevelToPlay(8);
    again.onNewDay();
    // The picks are not scripted here, so only the difficulties are compared; the set sorts them,
    // which lets ElementsAre name them in order.
    std::set<int> diffs;
    for (const int id : again.dailyQuestManager().currentQuestIds())
        diffs.insert(again.tables().quests[static_cast<std::size_t>(id - 1)].diff);
    EXPECT_THAT(diffs, ElementsAre(0, 1, 2));
    again.increase(IDs::QUEST_KILL_X_ENEMY, 1000, -1);
    EXPECT_EQ(again.dailyQuestManager().getQuestManager().getTotalFinished(), 1);
}

} // namespace
