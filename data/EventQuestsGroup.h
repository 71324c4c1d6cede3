// The arena pass track: a row of reward slots unlocked one after another by
// arena victories counted since the previous claim; pass slots need the arena
// pass (pack 6). The track is rebuilt from a reward table (ChestItemReward rows:
// rewardType, rewardQuantity, rewardRatio, quest, pass) at each new season. Each
// slot is kept as the text "type;pass;claimed;rewardId;quantity;weights;levels"
// (arrays joined by "x"); a slot's reward is drawn when it is claimed, and a
// unit slot not claimed yet is drawn anew each time it is read. Without the
// pass, a locked pass slot is passed over in the progression. The rebuild does
// not save; claims, victories and the pass purchase save the group. Main thread only.
#pragma once

#include "data/RewardTables.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"
#include "framework/TimeHelper.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class GameReward;

class EventQuestsGroup : public DataGroup {
public:
    static constexpr int ID_CURRENT_ACHIEVED = 3;
    static constexpr int ID_QUEST_CLAIM_STATUS = 4;
    static constexpr int ID_EVENT_QUEST_DATA = 5;
    static constexpr int ID_LAST_YEAR_EVENT = 6;
    static constexpr int ID_BATTLE_PASS_PURCHASED = 7;
    static constexpr int ID_BATTLE_PASS_QUEST_IDX = 8;
    static constexpr int ID_TODAY_COLLECTED = 9;
    static constexpr int ID_FINAL_QUEST_CLAIMED = 10;
    static constexpr int ID_REVIVE_COUNT_TODAY = 11;
    static constexpr int ID_TRIPLE_COIN_COUNT_TODAY = 12;
    static constexpr int ID_LAST_DATE_EVENT = 13;
    static constexpr int MAX_FREE_REVIVES = 5;
    static constexpr int MAX_FREE_TRIPLE_COINS = 10;

    EventQuestsGroup(int pId, ChestReward pTable, bool pHasFinalQuest);

    void createQuestReward(LocalDateTime pDate);
    void createQuestReward(int pDayCreate, int pMonthCreate, int pYearCreate);
    void collect(int pQuantity);
    // The next slot that is due, drawn and recorded as claimed; null when none is due.
    std::unique_ptr<GameReward> claimQuestReward();
    // The reward of slot pIndex; null for an index without a slot or a slot text that does not read.
    [[nodiscard]] std::unique_ptr<GameReward> getPvpQuestReward(int pIndex, bool pToClaim) const;

    [[nodiscard]] bool hasQuestRewardToClaim() const;
    [[nodiscard]] bool isFinishAll() const;
    [[nodiscard]] bool isFinalQuest() const;
    [[nodiscard]] int getCurrentAchieved() const { return currentAchieved->getValue(); }
    [[nodiscard]] int getCurrentTarget() const { return getCurrentTargetHelper(); }
    [[nodiscard]] int getCurrentTargetHelper() const;
    [[nodiscard]] int getLastTarget() const;
    [[nodiscard]] int getTotalQuests() const { return eventQuestData->count(); }
    [[nodiscard]] int getMaxClaimedIdx() const;
    [[nodiscard]] bool isQuestClaim(int pSlotIdx) const;
    [[nodiscard]] bool isQuestClaim2(int pSlotIdx) const;
    [[nodiscard]] bool isQuestMilestoneReached(int pMilestoneIdx) const;
    [[nodiscard]] bool isSpecialQuest(int pSlotIdx) const;
    [[nodiscard]] bool isBattlePassPurchased() const { return battlePassPurchased->getValue(); }
    [[nodiscard]] int battlePassQuestIdxStart() const { return battlePassQuestIdx->getValue(); }
    [[nodiscard]] const std::string& slotText(int pSlotIdx) const;
    [[nodiscard]] int getLasYearEvent() const { return lastYearEvent->getValue(); }
    [[nodiscard]] int todayCollectedCount() const { return todayCollected->getValue(); }

    void onPurchaseBattlePass();
    void onNewDay();

    [[nodiscard]] int maxPerLevel() const;
    [[nodiscard]] bool canFreeRevive() const;
    void onFreeRevive();
    [[nodiscard]] int reviveCountTodayRemain() const {
        return MAX_FREE_REVIVES - reviveCountToday->getValue();
    }
    [[nodiscard]] bool canFreeTripleCoin() const;
    void onFreeTripleCoin();
    [[nodiscard]] int tripleCoinCountTodayRemain() const {
        return MAX_FREE_TRIPLE_COINS - tripleCoinCountToday->getValue();
    }
    [[nodiscard]] bool isClaimedAll(bool pIncludedBattlePassed) const;
    [[nodiscard]] bool hasSpecialQuest() const;
    [[nodiscard]] bool hasRunningQuest() const { return getTotalQuests() > 0; }

    [[nodiscard]] static std::string toText(int pType, bool pPass, bool pClaimed, int pRewardId,
                                            int pQuantity, std::span<const int> pWeights,
                                            std::span<const int> pLevels);
    // Null when the text does not read.
    [[nodiscard]] static std::unique_ptr<GameReward> fromText(const std::string& pText, bool pToClaim);
    [[nodiscard]] static std::string createReward(const ChestItemReward& pRow);

    [[nodiscard]] const ChestReward& questRewardInfo() const { return mQuestRewardInfo; }
    std::string eventName;

private:
    [[nodiscard]] int rowQuest(int pRow) const;

    IntegerData* currentAchieved;
    ListIntegerData* mQuestClaimStatus;
    ListStringData* eventQuestData;
    IntegerData* lastYearEvent;
    BoolData* battlePassPurchased;
    IntegerData* battlePassQuestIdx;
    IntegerData* todayCollected;
    BoolData* finalQuestClaimed;
    IntegerData* reviveCountToday;
    IntegerData* tripleCoinCountToday;
    ListIntegerData* lastDateEvent;
    ChestReward mQuestRewardInfo;
    bool hasFinalQuest;
};
