// The arena season group of the kind BATTLE_EVENT_PVP: a BHBattleEvent that
// finds opponents through the game server, turns an opponent's army text into
// the army the battle fights (BattleInfo), counts the daily tickets (20, 30
// with the arena pass) and the paid extra plays, posts the result of each arena
// battle and owns the arena pass track (child 11). An opponent's army is checked
// as any army from outside is before it is offered; one that fails the check
// fights the fallback army. The battle's result is posted for the opponent as it
// was when the battle started, and no opponent search starts while an arena
// battle runs. createData builds it with the arena's settings; nothing in play
// calls it. Main thread only.
#pragma once

#include "data/ArenaReplies.h"
#include "data/BHBattleEvent.h"
#include "data/EventQuestsGroup.h"
#include "data/LevelData.h"
#include "data/RewardTables.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FetchTask;
class RewardSet;
class TimerTask;

// One opponent (not saved).
struct BattleInfo {
    static constexpr const char* FALLBACK_ARMY =
        "1,2,17|2,3,12|1,2,19|1,1,13|1,3,7|8,3,2|2,3,14|7,2,8|2,4,3|1,5,9|8,3,4";

    int Id = 0;
    std::string OpponentName; // from outside: shown only as plain text
    int Rank = 0;
    int Score = 0;
    LevelData levelData;
    GameBattleEventVPInfo Data;
    std::shared_ptr<RewardSet> reward; // acquired on victory when set; nothing sets it

    BattleInfo() = default;
    // The opponent's army, or the fallback army when its text gives no troop or an army the battle refuses.
    explicit BattleInfo(const GameBattleEventOpponentResult& pInfo);
    // Troops "unit,level,cell" joined by "|"; pieces that do not read, or name an unknown unit, are skipped.
    // True when at least one troop was read.
    bool parseUnit(const std::optional<std::string>& pRawData);
    [[nodiscard]] std::string OpponentShortName(int pMaxLength) const;
};

class PvpBattleGroup final : public BHBattleEvent {
public:
    static constexpr int ID_TODAY_WIN_COUNT = 0;
    static constexpr int ID_REFRESH_COOLDOWN = 1;
    static constexpr int ID_LAST_OPPONENT_ID = 2;
    static constexpr int ID_EXTRA_PLAY_COUNT = 8;
    static constexpr int ID_QUEST_GROUP = 10;
    static constexpr int ID_EVENT_QUESTS_GROUP = 11;
    static constexpr int MAX_TICKETS = 20;
    static constexpr int MAX_TICKETS_WITH_PASS = 30;
    // Result codes of post_score.
    static constexpr int RESULT_VICTORY = 3;
    static constexpr int RESULT_DRAW = 2;
    static constexpr int RESULT_OTHER = 1;

    // The group with the arena's settings and endpoints, over the player data's pass table.
    [[nodiscard]] static std::unique_ptr<PvpBattleGroup> createData(int pId);
    PvpBattleGroup(int pId, PvpBattleEventDataConfig pConfig, ChestReward pPassTable);
    ~PvpBattleGroup() override;

    // The current opponent; null when none.
    [[nodiscard]] const BattleInfo* getCurrentBattleInfo() const { return mOpponent ? &*mOpponent : nullptr; }
    // The opponent of the arena battle in progress, as it was at its start; null outside a battle.
    [[nodiscard]] const BattleInfo* getBattleOpponent() const {
        return mInBattle && mBattleOpponent ? &*mBattleOpponent : nullptr;
    }
    [[nodiscard]] bool isInBattle() const { return mInBattle; }
    void executeFindOpponent(bool pRefreshOpp, bool pUseAd);
    [[nodiscard]] bool isSearchingForOpponent() const;
    void handleFindOpponentResult(const std::optional<std::string>& pResult);

    [[nodiscard]] int getMaxTickets() const override;
    // The gold price of a play without a ticket: a third of a level's gold for the first 5 such plays since
    // the last reset, two thirds for the next 5, then the whole.
    [[nodiscard]] int getPlayGoldCost() const;
    [[nodiscard]] int getExtraPlayCount() const { return extraPlayCount->getValue(); }
    [[nodiscard]] int getWinCount() const { return eventQuestsGroup->getCurrentAchieved(); }
    [[nodiscard]] int getTodayWinCount() const { return mTodayWinCount->getValue(); }
    [[nodiscard]] int getLastOpponentId() const { return mLastOpponentId->getValue(); }
    [[nodiscard]] int getTotalQuests() const { return eventQuestsGroup->getTotalQuests(); }
    [[nodiscard]] bool isSpecialQuest(int pSlotIdx) const {
        return eventQuestsGroup->isSpecialQuest(pSlotIdx);
    }
    [[nodiscard]] EventQuestsGroup& getEventQuestsGroup() { return *eventQuestsGroup; }
    // The pack grant of the arena pass.
    void onPurchaseBattlePass();
    void createPvpQuestReward();

    [[nodiscard]] bool canRefreshOpponent() const;
    [[nodiscard]] int64_t getRefreshRemainSeconds() const;
    void startRefreshCooldown() {}
    bool executeGetLogBattle();
    void handleLogBattleResult(const std::optional<std::string>& pResult);

    void postLoad() override;
    void startPlayBattle() override;
    void refreshUpdateEventFlag() override;
    void endPlayBattle(GameData::GameState pState) override;
    void forceQuit() override;
    void handleGetEventResult(const std::optional<std::string>& pResult) override;
    void handleGetEventData(const GameBattleEventResult& pData, bool pNewEvent) override;
    void onNewDay() override;

    std::function<void(const BattleInfo*)> onFindOpponentResult;
    std::function<void()> onCooldownFinished;
    std::function<void(const std::vector<PvpBattleLogInfo>&)> onBattleLogFetched;
    std::vector<PvpBattleLogInfo> battleLogs;

private:
    PvpBattleEventDataConfig mPvpConfig;
    IntegerData* mTodayWinCount;
    TimerTask* mRefreshCooldown;
    IntegerData* mLastOpponentId;
    IntegerData* extraPlayCount;
    DataGroup* questGroup;
    EventQuestsGroup* eventQuestsGroup = nullptr;
    ChestReward questRewardInfo;
    std::unique_ptr<FetchTask> mFindOpponentTask;
    std::unique_ptr<FetchTask> mGetLogTask;
    std::optional<BattleInfo> mOpponent;
    std::optional<BattleInfo> mBattleOpponent;
    bool mInBattle = false;
    double mLastTimeGetBattleLog = 0;
};
