// The seven-day gift (child 4 of the player data): a pack of seven rewards,
// one claimable per day in order, open from mission 8 on. The pack's two unit
// prizes are drawn when the pack is made and their ids are saved, so a
// restart rebuilds the same pack. A day whose gift was not claimed keeps it
// for the next day. Main thread only.
#pragma once

#include "data/GameReward.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <memory>
#include <vector>

class DailyGroup : public DataGroup {
public:
    static constexpr int ID = 4;
    static constexpr int ID_DAILY_REWARD_UNIT_DATA = 0;
    static constexpr int ID_DAILY_REWARD_INDEX = 1;
    static constexpr int ID_TODAY_REWARD_CLAIMED = 2;
    static constexpr int ID_ACQUIRE_FIRST_WEEK_REWARD = 4; // 3 is not used

    static constexpr int PACK_SIZE = 7;
    // Gifts of the pack that are units, in the order of the saved ids.
    static constexpr int RARE_GIFT = 1;
    static constexpr int EPIC_GIFT = 4;
    // From this mission on the last gift of a pack is unit 19 instead of the chest.
    static constexpr int WEEK_UNIT_LEVEL = 76;

    // Null entries of the pack are gifts that hold no prize.
    using Pack = std::vector<std::unique_ptr<GameReward>>;

    explicit DailyGroup(int pId = ID);

    // The gift opens when the mission counter is above 7.
    [[nodiscard]] bool isUnlocked() const;
    // Rebuilds the saved pack, or makes one when none is saved (nothing while locked).
    void postLoad() override;
    // Builds the pack: the unit prizes from the saved ids (pLoadFromData) or
    // drawn among the units unlocked now, whose ids then replace the saved ones.
    void createDailyRewardPack(bool pLoadFromData);
    // While unlocked, a new pack at index 0 when there is none or the last one was used up.
    void checkAndCreateTodayReward();
    // A claimed gift moves the index on; then a used-up pack is replaced.
    void onNewDay();
    // Today's gift, marked claimed (the group saves); borrowed from the group
    // until the next claim or pack. Null while locked, without a pack, when
    // already claimed, or for a gift that holds no prize (the day still counts
    // as claimed). The caller credits it.
    [[nodiscard]] const GameReward* claimTodayReward();
    // Today's gift is the seventh.
    [[nodiscard]] bool isWeekendReward() const { return getDailyRewardIndex() >= PACK_SIZE - 1; }
    // A pack exists and today's gift is not claimed.
    [[nodiscard]] bool hasRewardToClaim() const;
    [[nodiscard]] bool isTodayRewardClaimed() const { return mTodayRewardClaimed->getValue(); }
    [[nodiscard]] int getDailyRewardIndex() const { return mDailyRewardIndex->getValue(); }

    // Empty until a pack is made.
    [[nodiscard]] const Pack& dailyGiftData() const { return mDailyGiftData; }
    [[nodiscard]] ListIntegerData& dailyRewardUnitData() { return *mDailyRewardUnitData; }
    [[nodiscard]] IntegerData& dailyRewardIndex() { return *mDailyRewardIndex; }
    [[nodiscard]] BoolData& todayRewardClaimed() { return *mTodayRewardClaimed; }
    [[nodiscard]] BoolData& acquireFirstWeekReward() { return *mAcquireFirstWeekReward; }

private:
    [[nodiscard]] bool hasPack() const { return !mDailyGiftData.empty(); }
    [[nodiscard]] static int missionCounter();

    ListIntegerData* mDailyRewardUnitData;
    IntegerData* mDailyRewardIndex;
    BoolData* mTodayRewardClaimed;
    BoolData* mAcquireFirstWeekReward;
    Pack mDailyGiftData;
    std::unique_ptr<GameReward> mWeekUnitReward;
};
