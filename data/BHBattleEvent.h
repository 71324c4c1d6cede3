// The saved group that follows one kind of server-driven battle event (the
// arena is the only kind: PvpBattleGroup). It asks the game server for the
// current season, its leaderboard and top ranks, claims the reward of an ended
// season, keeps the daily tickets and the records of the last season. Requests
// go through one FetchTask each (a send while its reply is awaited is dropped)
// and are throttled on game time: get_event every updateEventInterval seconds
// unless forced, a forced one at most every FORCED_EVENT_INTERVAL seconds, the
// two ranking requests every updateLeaderboardInterval seconds. The sends that
// the season's own steps make (a countdown's end, the claim exchange) are bounded
// by those steps and not throttled. Without a server account, or before the
// feature unlocks, no season request goes out. Main thread only.
#pragma once

#include "data/ArenaReplies.h"
#include "data/BattleEventData.h"
#include "data/GameData.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/Protected.h"
#include "framework/SavedValues.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FetchTask;
class RewardSet;

struct GameBattleEventDataConfig {
    std::string apiGetEvent, apiGetLeaderBoard, apiPostScore, apiCheckReward, apiGetTopRank;
    int resetChance = 0;
    int costResetChanceBase = 0;
    int costResetChanceIncrease = 0;
    int fightingChance = 0;
    int updateEventInterval = 600;      // seconds between unforced season requests
    int updateLeaderboardInterval = 20; // seconds between leaderboard or top-rank requests
    std::string featureName;
};

struct PvpBattleEventDataConfig : GameBattleEventDataConfig {
    std::string apiLogBattle, apiFindOpponent;
};

class BHBattleEvent : public DataGroup {
public:
    static constexpr int EVENT_CODE_SUCCESSED = 0;
    static constexpr int BATTLE_EVENT_ARENA = 0;
    static constexpr int BATTLE_EVENT_WORLD_BOSS = 1;
    static constexpr int BATTLE_EVENT_PVP = 2;
    static constexpr double EVENT_FRESH_TIME_DURATION = 600;
    // Shortest gap between two forced season requests asked from outside.
    static constexpr double FORCED_EVENT_INTERVAL = 20;

    static constexpr int ID_EVENT_DATA = 1;
    static constexpr int ID_CHANCES = 2;
    static constexpr int ID_CHANCES_PURCHASE_COUNT = 3;
    static constexpr int ID_LAST_SEASON_REWARD = 4;
    static constexpr int ID_CUSTOM_DATA = 5;
    static constexpr int ID_REWARD_CLAIMED = 6;
    static constexpr int ID_LAST_SEASON_RANK = 7;
    static constexpr int ID_BEST_SEASON_RANK = 8;
    static constexpr int ID_LAST_SEASON_REWARD_TIER = 9;
    static constexpr int ID_LAST_EVENT_INFO = 10;

    // pTicketDefault: the stored tickets' default, below 0 for fightingChance.
    BHBattleEvent(int pId, int pGameId, int pEventType, GameBattleEventDataConfig pDataConfig,
                  bool pAllowPlayOnMaxMilestone, int pClaimRewardQuestId, int pTicketDefault = -1);
    ~BHBattleEvent() override;

    // --- Requests ------------------------------------------------------------------------------------
    // False when refused: no account, feature locked, or throttled.
    bool executeGetEvent(bool pForce);
    bool executeGetLeaderboard();
    bool executeGetTopRank();
    // Sends claim_reward with the claim status, unless the season's exchange is already over.
    void executeCheckReward();
    void executePostScore(int pScore);

    // --- Replies (the tasks' handlers) ---------------------------------------------------------------
    virtual void handleGetEventResult(const std::optional<std::string>& pResult);
    void handleGetLeaderboard(const std::optional<std::string>& pResult);
    void handleGetTopRank(const std::optional<std::string>& pResult);
    void handleCheckRewardResult(const std::optional<std::string>& pResult);
    void handlePostScoreResult(const std::optional<std::string>& /*pResult*/) {}
    // The season record of a reply, from BattleEventData: rank, score, throttles, then handleGetEventData.
    void onEventRecord(const GameBattleEventResult& pData, bool pNewEvent);
    virtual void handleGetEventData(const GameBattleEventResult& pData, bool pNewEvent) = 0;
    // From BattleEventData::startEvent: the ranking throttles open, and the ranking requests a screen listens
    // for.
    void onSeasonStarted();
    // A forced get_event from the season's own steps (countdown end, claim exchange): not throttled.
    void requestEventNow();

    // --- Season ----------------------------------------------------------------------------------------
    [[nodiscard]] bool hasEvent() const;
    [[nodiscard]] bool IsEventDataFresh() const;
    [[nodiscard]] bool isFeatureUnlocked() const;
    [[nodiscard]] int getAccountId() const;
    [[nodiscard]] int getUserRank() const;
    [[nodiscard]] int64_t getUserScore() const;
    [[nodiscard]] int64_t getStartInSeconds() const;
    [[nodiscard]] int64_t getRemainSeconds() const;
    [[nodiscard]] virtual bool canFight() const;
    [[nodiscard]] bool isFetchingEvent() const;
    [[nodiscard]] bool isFetchingTopRank() const;
    [[nodiscard]] BattleEventData& getBattleEventData() { return *mBattleEventData; }
    [[nodiscard]] const BattleEventData& getBattleEventData() const { return *mBattleEventData; }
    [[nodiscard]] int getEventType() const { return mEventType; }
    [[nodiscard]] const std::optional<GameBattleEventLeaderBoardResult>& TopRank() const { return mTopRank; }
    void setTopRank(std::optional<GameBattleEventLeaderBoardResult> pTopRank) {
        mTopRank = std::move(pTopRank);
    }
    [[nodiscard]] const std::optional<GameBattleEventLeaderBoardResult>& leaderboard() const {
        return mLeaderboard;
    }
    [[nodiscard]] const GameBattleEventDataConfig& dataConfig() const { return mDataConfig; }

    // --- Tickets ---------------------------------------------------------------------------------------
    [[nodiscard]] int getTotalTickets() const { return mTickets->getValue(); }
    [[nodiscard]] virtual int getMaxTickets() const { return mMaxTicket.getValue(); }
    void fillMaxTickets();
    // Tickets left and the season countdown running.
    [[nodiscard]] bool canUseTicket() const;
    bool useTicket();
    [[nodiscard]] std::string getTicketStatus() const;

    // --- Milestones of the season record ----------------------------------------------------------------
    [[nodiscard]] float getProgressPercentage() const;
    [[nodiscard]] int getNextMilestoneIndex() const;
    [[nodiscard]] std::unique_ptr<RewardSet> getNextMilestoneReward() const;
    [[nodiscard]] int getMilestoneOfRewards() const;
    [[nodiscard]] std::string getProgressDescription() const;
    // The rewards of every reached milestone, claimed (and onClaimReward called) when pClaimNow.
    std::unique_ptr<RewardSet> getUnClaimMilestoneReward(bool pClaimNow);
    std::unique_ptr<RewardSet> getNearestUnClaimMilestoneReward(bool pClaimNow);
    [[nodiscard]] int getNearestUnClaimMilestoneRewardIndex() const;
    void onEnemyKilled();

    // --- Last season -----------------------------------------------------------------------------------
    [[nodiscard]] bool hasRewardToClaim() const;
    [[nodiscard]] bool hasLastSeasonReward() const;
    [[nodiscard]] bool isRewardClaimed() const { return mRewardClaimed->getValue(); }
    void setRewardClaimStatus(bool pClaimed);
    void saveLastSeasonReward(const RewardSet& pRewardSet, int pEventId);
    void clearLastSeasonReward();
    [[nodiscard]] RewardSet& getLastSeasonReward() { return *mLastSeasonReward; }
    [[nodiscard]] int getLastSeasonId() const { return mLastEventInfo->getValueAt(0); }
    [[nodiscard]] int getLastSeasonUserRank() const { return mLastEventInfo->getValueAt(1); }
    void recordLastSeasonRank(int pRank);
    void recordBestRank(int pRank);
    [[nodiscard]] int getLastSeasonRank() const { return mLastSeasonRank->getValue(); }
    [[nodiscard]] int getBestSeasonRank() const { return mBestSeasonRank->getValue(); }
    [[nodiscard]] int getLastSeasonRewardTier() const;

    // --- Bought chances --------------------------------------------------------------------------------
    void onPurchaseChance();
    [[nodiscard]] int getChancePurchaseCount() const { return mChancePurchaseCount->getValue(); }
    [[nodiscard]] int getMaxChancePurchaseCount() const { return mDataConfig.resetChance; }
    [[nodiscard]] int calcGemCostToBuyChance() const;

    // --- Life cycle ------------------------------------------------------------------------------------
    void postLoad() override;
    virtual void onNewDay();
    virtual void startPlayBattle();
    virtual void endPlayBattle(GameData::GameState pState);
    // Quitting an arena battle from the pause screen: no result is posted.
    virtual void forceQuit() { refreshUpdateEventFlag(); }
    virtual void refreshUpdateEventFlag();
    void clearCurrentEvent();
    // Called once the season countdown or the start countdown runs out.
    void onCountdownFinished();

    int GameId;
    int PopOutAtEventId = -1;

    std::function<void(bool)> onEventGetResult;
    std::function<void(const GameBattleEventLeaderBoardResult&)> onLeaderboardFetched;
    std::function<void(const GameBattleEventLeaderBoardResult&)> onToprankFetched;
    std::function<void()> onRewardStatusUpdate;
    std::function<void()> onTimeOut;
    std::function<void()> onClaimReward;
    std::function<void()> onSeasonRankFetched;

protected:
    [[nodiscard]] static double gameTime();
    [[nodiscard]] DataGroup& customData() { return *mCustomData; }
    [[nodiscard]] static bool hasAccount();

    double mLastTimeGetEvent = 0;
    double mLastTimeGetLeaderboard = 0;
    double mLastTimeGetTopRank = 0;
    double mEventFetchTime = -EVENT_FRESH_TIME_DURATION;
    std::unique_ptr<FetchTask> mPostScoreTask;

private:
    void
    handleGetLeaderboardResult(const std::optional<std::string>& pResult,
                               std::optional<GameBattleEventLeaderBoardResult>& pSlot,
                               const std::function<void(const GameBattleEventLeaderBoardResult&)>& pListener);
    void sendGetEvent();

    GameBattleEventDataConfig mDataConfig;
    int mEventType;
    ProtectedInteger mMaxTicket;
    BattleEventData* mBattleEventData;
    IntegerData* mTickets;
    IntegerData* mChancePurchaseCount;
    RewardSet* mLastSeasonReward;
    DataGroup* mCustomData;
    BoolData* mRewardClaimed;
    IntegerData* mLastSeasonRank;
    IntegerData* mBestSeasonRank;
    IntegerData* mLastSeasonRewardTier;
    ListIntegerData* mLastEventInfo;
    std::unique_ptr<FetchTask> mGetEventTask;
    std::unique_ptr<FetchTask> mGetLeaderboardTask;
    std::unique_ptr<FetchTask> mCheckRewardTask;
    std::unique_ptr<FetchTask> mGetTopRankTask;
    std::optional<GameBattleEventLeaderBoardResult> mLeaderboard;
    std::optional<GameBattleEventLeaderBoardResult> mTopRank;
};
