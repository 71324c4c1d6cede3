/*
 * Creates the player's saved values as children of one group and keeps typed pointers to them for
 * quick access. The setters write into these children, and the getters defined here clamp what
 * comes back, so damaged stored numbers do not reach the callers.
 */
#include "data/InfoGroup.h"

#include "data/Constants.h"
#include "data/GameEvents.h"
#include "framework/TimerTask.h"

#include <algorithm>

InfoGroup::InfoGroup(int pId) : DataGroup(pId) {
    // The first argument is the child's id within this group and differs for each value; the
    // second is the starting value.
    mGold = addData(IntegerData::create(0, Constants::START_GAME_GOLD));
    mGem = addData(IntegerData::create(1, Constants::START_GAME_GEM));
    mLevel = addData(IntegerData::create(2, 1));
    mClickRate = addData(BoolData::create(3, false));
    mTotalPurhaseQuantity = addData(ProtectedFloatData::create(4, 0.0f));
    mTotalVideoRewardWatched = addData(IntegerData::create(5, 0));
    mBundlePackTimer = addData(TimerTask::createTask(6));
    mShowBundlePack = addData(BoolData::create(7, false));
    mAcquireDailyVipPack = addData(BoolData::create(8, false));
    mBundlePackPurchaseStatus = addData(ListIntegerData::create(9, 0));
    mIsSubcribled = addData(BoolData::create(10, false));
    mPurchasedUnits = addData(ListIntegerData::create(11, 0));
    mLastLevelLoopIndex = addData(IntegerData::create(12, -1));
    mLastLevelLoopReset = addData(IntegerData::create(13, -1));
    mLastLevelLoopPack = addData(IntegerData::create(14, -1));
    mBundleCountingDown = addData(IntegerData::create(15, -1));
}

void InfoGroup::setCurrentGold(int pValue) {
    // Stored before the event is raised, so a listener that reads the balance sees the new one.
    mGold->setValue(pValue);
    Events::instance().Raise(EventGoldChange());
}

void InfoGroup::setCurrentGem(int pValue) {
    mGem->setValue(pValue);
    Events::instance().Raise(EventGemChange());
}

// The counter indexes the mission list and every formula; a damaged store must not make it 0 or negative.
int InfoGroup::currentLevel() const {
    // A stored -5 or 0 reads as 1, while 7 stays 7; the stored value itself is not corrected.
    return std::max(1, mLevel->getValue());
}

int InfoGroup::lastLevelLoopIndexValue() const {
    return std::max(-1, mLastLevelLoopIndex->getValue());
}
int InfoGroup::lastLevelLoopResetValue() const {
    return std::max(-1, mLastLevelLoopReset->getValue());
}
int InfoGroup::lastLevelLoopPackValue() const {
    return std::max(-1, mLastLevelLoopPack->getValue());
}

void InfoGroup::onClickRate() {
    mClickRate->setValue(true);
    save();
}

void InfoGroup::onPurchase(float pPrice) {
    // This total also steers isAnyPackPurchased and the choice of the gem pack to promote.
    mTotalPurhaseQuantity->addValue(pPrice);
    requestSave();
}

void InfoGroup::on_watch_rewarded_video() {
    mTotalVideoRewardWatched->addValue(1);
    // Saves this one value, unlike onClickRate, which saves the group.
    mTotalVideoRewardWatched->save();
}
