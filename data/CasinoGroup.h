// The casino wheel's saved state (child 2 of the player data): the countdown
// to the next free spin, which grows with every free spin used, the daily
// video spins, the hero counter that forces a unit prize after a run of other
// prizes, and a 48-hour event with spin milestones. It holds the wheel table;
// the draw itself is LogicGeneral::calcSpinResult. Video spins never run out
// and event spins are never counted, so no milestone is ever reached in play.
// Main thread only.
#pragma once

#include "data/GameReward.h"
#include "data/RewardTables.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TimerTask;

class CasinoGroup : public DataGroup {
public:
    static constexpr int ID = 2;
    static constexpr int ID_EVENT_TIMER = 0;
    static constexpr int ID_AD_SPIN_COUNT = 1;
    static constexpr int ID_HERO_REWARD_COUNTER = 2;
    static constexpr int ID_FREE_SPIN_TIMER = 3;
    static constexpr int ID_EVENT_SPIN_COUNT = 4;
    static constexpr int ID_MILESTONE_CLAIMED_STATUS = 5;
    static constexpr int ID_FREE_SPIN_USED_COUNT = 6;
    static constexpr int ID_EVENT_PENDING_RESET = 7;

    static constexpr int WHEEL_AD_PER_DAY = 5;
    // Spins without a unit before the next spin draws among the unit rows only.
    static constexpr int HERO_REWARD_SPINS = 6;
    static constexpr int MILESTONE_COUNT = 3;

    // pRewardData is the checked wheel table of this run.
    CasinoGroup(int pId, ChestReward pRewardData);

    // The event start: a new 48-hour event unless one runs with nothing pending.
    void postLoad() override;
    // The daily video spins are back.
    void onNewDay();

    // No countdown left and a video spin left.
    [[nodiscard]] bool hasFreeSpin() const;
    // Seconds to the next free spin; 0 when none is counting.
    [[nodiscard]] int64_t getFreeSpinCountdown() const;
    [[nodiscard]] int getTodayVideoRemaining() const { return mAdSpinCount->getValue(); }
    // A free spin was used: 900, 1800, 3600 and then always 7200 seconds to the next one.
    void StartFreeSpinCountdown();
    void useVideoSpin() {}

    [[nodiscard]] bool isCasinoForceHero() const { return mCasinoHeroRewardCounter->getValue() <= 0; }
    // A unit prize resets the hero counter; any other prize (or none) lowers it.
    void onSpinReward(int pRewardType);
    void onSpin() {}

    [[nodiscard]] int eventSpinCount() const { return mEventSpinCount->getValue(); }
    // The event's remaining time as GameUtils::getTimeString text.
    [[nodiscard]] std::string eventTimeString() const;
    // False for an index outside the three milestones.
    [[nodiscard]] bool isMilestoneClaimed(int pIdx) const;
    [[nodiscard]] bool hasMilestoneToClaim() const;
    // The home screen's casino badge.
    [[nodiscard]] bool checkToShowNotification() const { return hasFreeSpin() || hasMilestoneToClaim(); }
    // The milestone's unit chest, marked claimed; null when it is claimed, not
    // reached or outside the three milestones. The caller credits or opens it.
    [[nodiscard]] std::unique_ptr<GameReward> claimMilestoneReward(int pIdx);

    [[nodiscard]] const ChestReward& casinoRewardData() const { return mCasinoRewardData; }
    [[nodiscard]] static constexpr const std::array<int, MILESTONE_COUNT>& milestoneValues() {
        return MILESTONE_VALUES;
    }
    [[nodiscard]] IntegerData& casinoHeroRewardCounter() { return *mCasinoHeroRewardCounter; }
    [[nodiscard]] IntegerData& adSpinCount() { return *mAdSpinCount; }
    [[nodiscard]] IntegerData& eventSpinCountData() { return *mEventSpinCount; }
    [[nodiscard]] IntegerData& freeSpinUsedCount() { return *mFreeSpinUsedCount; }
    [[nodiscard]] ListIntegerData& milestoneClaimedStatus() { return *mMilestoneClaimedStatus; }
    [[nodiscard]] BoolData& eventPendingReset() { return *mEventPendingReset; }
    [[nodiscard]] TimerTask& eventTimer() { return *mEventTimer; }
    [[nodiscard]] TimerTask& freeSpinTimer() { return *mFreeSpinTimer; }

private:
    static constexpr std::array<int, MILESTONE_COUNT> MILESTONE_VALUES{10, 25, 50};

    [[nodiscard]] bool isMilestoneReached(int pIdx) const;
    void resetEvent();
    void onEventEnd();

    TimerTask* mEventTimer;
    IntegerData* mAdSpinCount;
    IntegerData* mCasinoHeroRewardCounter;
    TimerTask* mFreeSpinTimer;
    IntegerData* mEventSpinCount;
    ListIntegerData* mMilestoneClaimedStatus;
    IntegerData* mFreeSpinUsedCount;
    BoolData* mEventPendingReset;
    ChestReward mCasinoRewardData;
};
