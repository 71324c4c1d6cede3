// The state of the arena season in progress: child 1 of a season group
// (BHBattleEvent). It reads the season replies and the claim replies, holds the
// last season record, the season and start countdowns (unsaved TimerTasks that
// only a season reply starts), the play count, the milestone progress and the
// claim status of the season reward. The claim exchange of an ended season runs
// under that season's own id, once: an answer that does not move it on is asked
// again after a delay that doubles up to a cap, at most CLAIM_RETRY_LIMIT times.
// Main thread only.
#pragma once

#include "data/ArenaReplies.h"
#include "engine/core/Disposable.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/Protected.h"
#include "framework/SavedValues.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class BHBattleEvent;
class RewardSet;
class TimerTask;

class BattleEventData : public DataGroup {
public:
    static constexpr int TYPE_VALUE = 0;
    static constexpr int TYPE_PERCENTTAGE = 1;
    static constexpr int MILESTONE_REWARD_NOT_REACHED = 0;
    static constexpr int MILESTONE_REWARD_REACHED = 1;
    static constexpr int MILESTONE_REWARD_CLAIMED = 2;

    static constexpr int ID_BATTLE_ID = 0;
    static constexpr int ID_COOL_DOWN = 3; // the season countdown's id; not a child
    static constexpr int ID_PLAY_COUNT = 4;
    static constexpr int ID_PROGRESS = 5;
    static constexpr int ID_MILESTONE_REWARD_PROGRESS = 6;
    static constexpr int ID_FINAL_REWARD_CLAIMED_STATUS = 10;
    static constexpr int ID_MISSION_INDEX = 11;
    static constexpr int ID_MAX_MISSION_INDEX_WIN = 12;
    static constexpr int ID_ARENA_BOSS_LEVEL = 13;
    // The last season whose claim exchange is over; its reward is never claimed again.
    static constexpr int ID_CLAIMED_EVENT_ID = 14;

    // A claim answer that does not move the exchange on is asked again after these delays (seconds of
    // game time), doubling from the first up to the cap, at most CLAIM_RETRY_LIMIT times a season.
    static constexpr float CLAIM_RETRY_FIRST_SECONDS = 10;
    static constexpr float CLAIM_RETRY_MAX_SECONDS = 600;
    static constexpr int CLAIM_RETRY_LIMIT = 6;

    BattleEventData(int pId, BHBattleEvent& pEventManager, int pCurrentEventType,
                    bool pAllowPlayOnMaxMilestone, int pClaimRewardQuestId);
    ~BattleEventData() override;

    // Data texts of get_event and claim_reward.
    [[nodiscard]] std::string getFetchEventInfo(int pAccountId) const;
    [[nodiscard]] std::string getFetchCheckRewardInfo(int pAccountId) const;
    // A get_event reply; false when it carried no record (the record is dropped).
    bool handleGetEventResult(const std::optional<std::string>& pResult);
    void handleCheckRewardResult(const std::optional<std::string>& pResult, bool pConfirm);

    virtual void startEvent(int pEventId, int64_t pDelaySeconds, int64_t pRemainSeconds);
    void stopEvent();
    [[nodiscard]] bool hasEventRunning() const;
    [[nodiscard]] bool canFight() const;
    [[nodiscard]] bool canClaimReward() const;
    [[nodiscard]] int64_t getRemainSeconds() const;
    [[nodiscard]] int64_t getStartInSeconds() const;

    [[nodiscard]] const std::optional<GameBattleEventResult>& getData() const { return mData; }
    // The tier row covering pRank; null without a record or row.
    [[nodiscard]] const GameBattleEventRewardInfo* getRewardInfoOfRank(int pRank) const;
    [[nodiscard]] int getCurrentUserRank() const { return mCurrentUserRank; }
    void setCurrentUserRank(int pRank);
    [[nodiscard]] const GameBattleEventRewardInfo* getTempRankingReward() const {
        return TempRankingReward ? &*TempRankingReward : nullptr;
    }

    [[nodiscard]] int getEventId() const { return mEventId->getValue(); }
    [[nodiscard]] int getPlayCount() const { return mPlayCount->getValue(); }
    [[nodiscard]] int getTargetValue() const { return mTargetValue.getValue(); }
    void setEventTarget(int pTarget) { mTargetValue.setValue(pTarget); }
    [[nodiscard]] int getRemainValue() const { return getTargetValue() - getCurrentProgressValue(); }
    [[nodiscard]] int getCurrentProgressValue() const { return mCurrentProgress->getValue(); }
    [[nodiscard]] int getEnemiesKilled() const { return mEnemiesKilled.getValue(); }
    void onEnemyKilled() { mEnemiesKilled.addValue(1); }
    void startPlayBattle();
    void endPlayBattle(int pAdditionProgress);
    void syncProgress(int pSet, int pBossLevel);
    void claimReward(int pIndex);
    void claimAllReward();
    // The gem bag of milestone row pIndex; null when there is no such row.
    [[nodiscard]] std::unique_ptr<RewardSet> getRewardAtMilestoneIndex(int pIndex) const;
    [[nodiscard]] int getMilestoneOfRewards() const;
    [[nodiscard]] int getMilestoneRewardStatus(int pIndex) const;
    [[nodiscard]] int getNextMilestoneIndex() const;
    // 0..100. A target of 0 or less counts as complete (100).
    [[nodiscard]] float getProgressPercentage() const;
    [[nodiscard]] int getClaimStatus() const { return mFinalRewardClaimedStatus->getValue(); }
    [[nodiscard]] int getClaimedEventId() const { return mClaimedEventId->getValue(); }
    [[nodiscard]] int getClaimRetries() const { return mClaimRetries; }
    void clearCurrentEvent() { mData.reset(); }
    void clearCurrentEventId() { mEventId->setValue(0); }
    void setMissionIndex(int pIndex);
    [[nodiscard]] int getMissionIndex() const { return mMissionIdx->getValue(); }
    [[nodiscard]] int getMaxMissionIndexWin() const { return mMaxMissionIndexWin->getValue(); }
    [[nodiscard]] int getArenaBossLevel() const { return mArenaBossLevel->getValue(); }
    [[nodiscard]] ListIntegerData& milestoneStates() { return *mMilestoneRewardClaimStatus; }
    [[nodiscard]] TimerTask& battleCooldown() { return *mBattleCooldown; }
    [[nodiscard]] TimerTask& startInCooldown() { return *mStarInCooldown; }

    int ClaimRewardQuestId;
    int64_t currentUserScore = 0;
    bool hasNewVersion = false;
    int64_t eventWaiting = 0;

    // The id the claim exchange runs under: the held record's season, else the stored id.
    [[nodiscard]] int claimEventId() const;

private:
    [[nodiscard]] float progressMeasure(int pProgress) const;
    void scheduleClaimRetry();
    void onClaimExchangeOver(int pSeason);

    BHBattleEvent& mEventManager;
    IntegerData* mEventId;
    IntegerData* mPlayCount;
    IntegerData* mCurrentProgress;
    ListIntegerData* mMilestoneRewardClaimStatus;
    IntegerData* mFinalRewardClaimedStatus;
    IntegerData* mMissionIdx;
    IntegerData* mMaxMissionIndexWin;
    IntegerData* mArenaBossLevel;
    IntegerData* mClaimedEventId;
    std::unique_ptr<TimerTask> mBattleCooldown;
    std::unique_ptr<TimerTask> mStarInCooldown;
    ProtectedInteger mTargetValue;
    ProtectedInteger mEnemiesKilled;
    std::optional<GameBattleEventResult> mData;
    int mCurrentEventType;
    bool mAllowPlayOnMaxMilestone;
    int mCurrentUserRank = -1;
    std::optional<GameBattleEventRewardInfo> TempRankingReward;
    // Retries of the claim exchange of mClaimRetrySeason.
    int mClaimRetries = 0;
    int mClaimRetrySeason = -1;
    eng::Disposable mClaimRetry;
};
