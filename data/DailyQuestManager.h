// The daily missions: each new day draws three quests of different kinds
// from the quest table (one per difficulty, with the rules for a difficulty
// that has nothing open at the current mission), gives each a reward of 10
// gems and one mission's gold, and keeps a milestone track over finished and
// claimed quests. The player data builds it outside the saved tree, so its
// state lasts for the run in which the day began; nothing reports progress,
// so no quest advances in play. Main thread only.
#pragma once

#include "data/GameReward.h"
#include "data/Quest.h"
#include "data/QuestData.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DailyQuestManager : public DataGroup {
public:
    static constexpr int ID = 14;
    static constexpr int ID_QUEST_IDS = 0;
    static constexpr int ID_QUEST_CONFIG_ID = 1;
    static constexpr int ID_REFRESHED_CAMPAIGN = 2;
    static constexpr int ID_MILESTONE_INDEX = 3;
    static constexpr int ID_QUEST_MANAGER = 4;
    static constexpr int ID_QUEST_REWARD_CLAIM_STATUS = 5;
    // The reward of a milestone, in gems.
    static constexpr int MILESTONE_GEMS = 100;

    using Rewards = std::vector<std::unique_ptr<GameReward>>;

    // pQuestList is the whole quest table.
    DailyQuestManager(int pId, std::vector<QuestData> pQuestList);

    // Draws today's quests at the current mission counter; saves.
    void createQuest();
    // Builds the quests of the stored row ids (an id without a row is skipped).
    void fillQuests();
    void load() override;
    // No ids, no quests, no milestone claimed, no claims.
    void clearOldData();

    [[nodiscard]] QuestManager& getQuestManager() { return *mQuestManager; }
    [[nodiscard]] const QuestManager& getQuestManager() const { return *mQuestManager; }
    [[nodiscard]] static int getFilterGroup() { return 0; }
    [[nodiscard]] int getRefreshCampaign() const { return mRefreshedCampaign->getValue(); }
    [[nodiscard]] const std::vector<int>& currentQuestIds() const { return mCurrentQuestIds->getValues(); }
    [[nodiscard]] const QuestConfigData& currentQuestConfig() const { return mCurrentQuestConfig; }

    // The quest's rewards; null for an index without a quest.
    [[nodiscard]] const Rewards* getQuestReward(int pQuestIndex) const;
    [[nodiscard]] bool isQuestRewardClaimed(int pQuestIndex) const;
    // The quest's rewards, marked claimed (the claim list is saved); null when
    // already claimed or without a quest. Borrowed; the caller credits them.
    [[nodiscard]] const Rewards* claimSingleQuestReward(int pQuestIndex);
    [[nodiscard]] int getTotalQuestClaimed() const;
    // (claimed, total).
    [[nodiscard]] std::pair<int, int> getQuestStatus() const;
    [[nodiscard]] std::string getQuestFinishedStatus() const;
    // claimed / total; 0 without quests.
    [[nodiscard]] float getQuestFinishedProgress() const;

    [[nodiscard]] const std::vector<int>& getMilestones() const {
        return mCurrentQuestConfig.CompletionRequire;
    }
    [[nodiscard]] int getTotalReward() const { return static_cast<int>(getMilestones().size()); }
    // The threshold of the next milestone (the last one once all are claimed); 0 without milestones.
    [[nodiscard]] int getCurrentMilestone() const;
    [[nodiscard]] bool isMilestoneReachedAndCanClaimReward(int pMilestone) const;
    [[nodiscard]] bool isCurrentMilestonePassed() const {
        return isMilestoneReachedAndCanClaimReward(milestoneIndex());
    }
    [[nodiscard]] bool isMilestoneRewardClaimed(int pMilestone) const {
        return pMilestone < milestoneIndex();
    }
    [[nodiscard]] static bool isCurrentMilestoneRewardClaimed() { return false; }
    [[nodiscard]] bool isClaimedAllReward() const { return milestoneIndex() >= getTotalReward(); }
    // "(next/count)".
    [[nodiscard]] std::string getRewardMilestoneStatus() const;
    // The points of the claimed quests.
    [[nodiscard]] int getMilestonePoint() const;
    // 100 gems when the next milestone is reached; null otherwise.
    [[nodiscard]] std::unique_ptr<GameReward> claimMilestoneReward();
    // The badge count: reachable milestones plus finished quests not claimed.
    [[nodiscard]] int getClaimableReward() const;

    int increase(int pQuestTypeId, int pQuantity, int pTargetId, std::vector<Quest*>& pFinishedQuest) {
        return mQuestManager->increase(pQuestTypeId, pQuantity, pTargetId, pFinishedQuest);
    }
    [[nodiscard]] bool containsQuest(const Quest* pQuest) const {
        return mQuestManager->containsQuest(pQuest);
    }

    [[nodiscard]] IntegerData& currentQuestConfigId() { return *mCurrentQuestConfigId; }
    [[nodiscard]] IntegerData& milestoneIndexData() { return *mMilestoneIndex; }
    [[nodiscard]] ListIntegerData& questRewardClaimStaus() { return *mQuestRewardClaimStaus; }

private:
    // The claimed milestones, never below 0.
    [[nodiscard]] int milestoneIndex() const { return std::max(0, mMilestoneIndex->getValue()); }
    [[nodiscard]] const QuestData* rowOf(int pId) const;
    [[nodiscard]] std::vector<const QuestData*> drawRows(int pMission) const;

    ListIntegerData* mCurrentQuestIds;
    IntegerData* mCurrentQuestConfigId;
    IntegerData* mRefreshedCampaign;
    IntegerData* mMilestoneIndex;
    QuestManager* mQuestManager;
    ListIntegerData* mQuestRewardClaimStaus;
    QuestConfigData mCurrentQuestConfig;
    std::vector<QuestData> mQuestList;
    std::vector<Rewards> mQuestRewards;
};
