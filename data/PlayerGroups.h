// Small saved groups of the player data: the option switches (child 0), the
// golden-chest pity counter with the mystery chest table (child 6), the
// new-day timer (child 15), the booster counts (child 16), and the ids of the
// tutorial steps. Each group adds its values with fixed ids in its
// constructor; the stored ids never change. Main thread only.
#pragma once

#include "data/RewardTables.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <array>
#include <cstdint>
#include <string>

class TimerTask;

class OptionGroup : public DataGroup {
public:
    static constexpr int ID = 0;
    explicit OptionGroup(int pId = ID);

    [[nodiscard]] bool isMusicOn() const { return mOptionMusic->getValue(); }
    [[nodiscard]] bool isSoundOn() const { return mOptionSound->getValue(); }
    [[nodiscard]] bool isVibrationOn() const { return mOptionVibration->getValue(); }
    // Each toggle saves the group, so a switch survives a restart.
    void toggleMusic();
    void toggleSound();
    void toggleVibration();

private:
    void toggle(BoolData& pSwitch);

    BoolData* mOptionMusic;
    BoolData* mOptionSound;
    BoolData* mOptionVibration;
};

class BoosterGroup : public DataGroup {
public:
    static constexpr int ID = 16;
    static constexpr int BOOSTER_SUPORT = 0;
    static constexpr int BOOSTER_MED_KIT = 1;
    static constexpr int BOOSTER_BOMB = 2;

    explicit BoosterGroup(int pId = ID);

    [[nodiscard]] int totalBoosterSlots() const { return 3; }
    // -1 when never held (also for a slot outside the list); a damaged stored count below -1 reads -1.
    [[nodiscard]] int getBoosterQuantityAtSlot(int pSlotIdx) const;
    // Seconds of cool-down at battle start; 0 for a slot outside 0 to 2.
    [[nodiscard]] float getBoosterLoadingTimeAtStart(int pSlotIdx) const;
    // Uses one (never below 0) and answers the cool-down after a use; a slot
    // outside 0 to 2 changes nothing and answers 0. Does not save.
    float onBoosterUsed(int pSlotIdx);
    // A slot holding more than 0 gains pQuantity; an empty or never-held slot
    // holds pQuantity. Negative slots are ignored. Does not save.
    void addBooster(int pSlot, int pQuantity);

    [[nodiscard]] ListIntegerData& boosterQuantity() { return *mBoosterQuantity; }

private:
    [[nodiscard]] static bool isSlot(int pSlotIdx) { return pSlotIdx >= 0 && pSlotIdx < 3; }

    ListIntegerData* mBoosterQuantity;
};

class ChestGroup : public DataGroup {
public:
    static constexpr int ID = 6;
    static constexpr int GOLD_CHESTS_TO_LEGEND = 5;

    // pMythChest is the checked mystery chest table of this run.
    ChestGroup(int pId, ChestReward pMythChest);

    [[nodiscard]] int goldChestOpenCountToGetLegend() const {
        return mGoldChestOpenCountToGetLegend->getValue();
    }
    void setGoldChestOpenCountToGetLegend(int pValue) { mGoldChestOpenCountToGetLegend->setValue(pValue); }
    [[nodiscard]] const ChestReward& mythChestData() const { return mMythChestData; }
    // Cell 0: small milestone chests not yet opened; cell 1: big ones. Unsaved.
    [[nodiscard]] std::array<int, 2>& milestoneChests() { return mMilestoneChests; }

private:
    IntegerData* mGoldChestOpenCountToGetLegend;
    ChestReward mMythChestData;
    std::array<int, 2> mMilestoneChests{0, 0};
};

// The countdown to the next local midnight that drives the daily roll-over.
class DayGroup : public DataGroup {
public:
    static constexpr int ID = 15;
    static constexpr int TIMER_ID = 4;

    explicit DayGroup(int pId = ID);

    // When the timer is not running (a first start): starts it for the
    // seconds to midnight and runs the new day at once.
    void checkNewDay();
    [[nodiscard]] int64_t getSecondsToDayEnd() const;
    // The remaining time as "HH:MM:SS" (with days in front from one day on).
    [[nodiscard]] std::string eventTimeString() const;
    [[nodiscard]] TimerTask& dayTimerTask() { return *mDayTimerTask; }

private:
    void onDayEnd();

    TimerTask* mDayTimerTask;
};

struct TutGroup {
    static constexpr int TUT_START_GAME = 1;
    static constexpr int TUT_MERGE = 2;
    static constexpr int TUT_UNIT_UNLOCK = 3;
    static constexpr int TUT_RECRUIT = 4;
};
