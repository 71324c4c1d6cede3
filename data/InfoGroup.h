// The player's balances, mission counter and purchase and promotion flags
// (child 5 of the player data). The gold and gem setters are the one way the
// balances change, and each raises its change event on the game's bus (also
// for an unchanged value). Setters do not save: the caller's save, or the
// next whole-tree save, writes them; a purchase asks for a save at the end of
// the frame. Main thread only.
#pragma once

#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

class TimerTask;

class InfoGroup : public DataGroup {
public:
    static constexpr int ID = 5;

    explicit InfoGroup(int pId = ID);

    [[nodiscard]] int currentGold() const { return mGold->getValue(); }
    // Stores the value, then raises EventGoldChange.
    void setCurrentGold(int pValue);
    [[nodiscard]] int currentGem() const { return mGem->getValue(); }
    // Stores the value, then raises EventGemChange.
    void setCurrentGem(int pValue);
    // The saved mission counter; a stored value below 1 reads as 1.
    [[nodiscard]] int currentLevel() const;
    void setCurrentLevel(int pValue) { mLevel->setValue(pValue); }

    // The mission loop's state (-1: no loop block yet); stored values below -1 read as -1.
    [[nodiscard]] int lastLevelLoopIndexValue() const;
    void setLastLevelLoopIndexValue(int pValue) { mLastLevelLoopIndex->setValue(pValue); }
    [[nodiscard]] int lastLevelLoopResetValue() const;
    void setLastLevelLoopResetValue(int pValue) { mLastLevelLoopReset->setValue(pValue); }
    [[nodiscard]] int lastLevelLoopPackValue() const;
    void setLastLevelLoopPackValue(int pValue) { mLastLevelLoopPack->setValue(pValue); }

    [[nodiscard]] bool isClickRate() const { return mClickRate->getValue(); }
    // Sets the rate flag and saves the group.
    void onClickRate();

    [[nodiscard]] bool isAnyPackPurchased() const { return mTotalPurhaseQuantity->getValue() > 0; }
    [[nodiscard]] float getIAPPurchasedQuantity() const { return mTotalPurhaseQuantity->getValue(); }
    // Adds a bought pack's price (US dollars) to the total; saved at the end of the frame.
    void onPurchase(float pPrice);

    // Counts one watched rewarded video and saves that value.
    void on_watch_rewarded_video();

    // The value objects themselves; screens and the pack grant read and write them.
    [[nodiscard]] IntegerData& level() { return *mLevel; }
    [[nodiscard]] IntegerData& totalVideoRewardWatched() { return *mTotalVideoRewardWatched; }
    [[nodiscard]] TimerTask& bundlePackTimer() { return *mBundlePackTimer; }
    [[nodiscard]] BoolData& showBundlePack() { return *mShowBundlePack; }
    [[nodiscard]] IntegerData& bundleCountingDown() { return *mBundleCountingDown; }
    [[nodiscard]] BoolData& acquireDailyVipPack() { return *mAcquireDailyVipPack; }
    [[nodiscard]] ListIntegerData& bundlePackPurchaseStatus() { return *mBundlePackPurchaseStatus; }
    [[nodiscard]] BoolData& isSubcribled() { return *mIsSubcribled; }
    [[nodiscard]] ListIntegerData& purchasedUnits() { return *mPurchasedUnits; }
    [[nodiscard]] ProtectedFloatData& totalPurhaseQuantity() { return *mTotalPurhaseQuantity; }

private:
    IntegerData* mGold;
    IntegerData* mGem;
    IntegerData* mLevel;
    BoolData* mClickRate;
    ProtectedFloatData* mTotalPurhaseQuantity;
    IntegerData* mTotalVideoRewardWatched;
    TimerTask* mBundlePackTimer;
    BoolData* mShowBundlePack;
    BoolData* mAcquireDailyVipPack;
    ListIntegerData* mBundlePackPurchaseStatus;
    BoolData* mIsSubcribled;
    ListIntegerData* mPurchasedUnits;
    IntegerData* mLastLevelLoopIndex;
    IntegerData* mLastLevelLoopReset;
    IntegerData* mLastLevelLoopPack;
    IntegerData* mBundleCountingDown;
};
