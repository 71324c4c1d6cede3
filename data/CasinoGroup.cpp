/*
 * Drives the wheel's free-spin countdown, its forced-unit counter and a timed milestone event
 * through saved child values. Whether a milestone is reached is worked out from the spin count,
 * while claims are stored per index, so the two must be cleared together. Neither onSpinReward nor
 * StartFreeSpinCountdown calls the other, so the code that runs a spin has to call each where it
 * applies.
 */
#include "data/CasinoGroup.h"

#include "data/Constants.h"
#include "data/GameEvents.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "framework/TimerTask.h"

#include <algorithm>
#include <vector>

namespace {
// The braces select the iterator-range constructor, as array iterators do not convert to int.
template <std::size_t N> std::vector<int> toVector(const std::array<int, N>& pTable) {
    return {pTable.begin(), pTable.end()};
}
} // namespace

CasinoGroup::CasinoGroup(int pId, ChestReward pRewardData)
    : DataGroup(pId), mCasinoRewardData(std::move(pRewardData)) {
    mEventTimer = addData(TimerTask::createTask(ID_EVENT_TIMER));
    mAdSpinCount = addData(IntegerData::create(ID_AD_SPIN_COUNT, WHEEL_AD_PER_DAY));
    mCasinoHeroRewardCounter = addData(IntegerData::create(ID_HERO_REWARD_COUNTER, HERO_REWARD_SPINS));
    mFreeSpinTimer = addData(TimerTask::createTask(ID_FREE_SPIN_TIMER));
    mEventSpinCount = addData(IntegerData::create(ID_EVENT_SPIN_COUNT, 0));
    mMilestoneClaimedStatus = addData(ListIntegerData::create(ID_MILESTONE_CLAIMED_STATUS, 0));
    mFreeSpinUsedCount = addData(IntegerData::create(ID_FREE_SPIN_USED_COUNT, 0));
    mEventPendingReset = addData(BoolData::create(ID_EVENT_PENDING_RESET, false));

    mFreeSpinTimer->setTaskFinishListener(
        [](TimerTask&, int64_t) { Events::instance().Raise(EventSpinNoti()); });
    // The listener captures this, so the group must stay alive and in place while the timer can
    // fire.
    mEventTimer->setTaskFinishListener([this](TimerTask&, int64_t) { onEventEnd(); });
}

void CasinoGroup::postLoad() {
    DataGroup::postLoad();
    // A pending reset wins over a running timer; milestones still unclaimed are lost here.
    if (mEventTimer->isRunning() && !mEventPendingReset->getValue()) return;
    resetEvent();
    mEventTimer->start(LogicGeneral::calcCasinoEventTime());
}

// Claims left over would make the next event's milestones look already claimed.
void CasinoGroup::resetEvent() {
    mEventPendingReset->setValue(false);
    mEventSpinCount->setValue(0);
    mMilestoneClaimedStatus->clearValue();
}

// A milestone left to claim keeps the counts until the next start of the app; the next event starts there.
void CasinoGroup::onEventEnd() {
    // This must be asked before resetEvent, which zeroes the count it depends on. While the reset
    // is pending, claimMilestoneReward still works.
    if (hasMilestoneToClaim()) {
        mEventPendingReset->setValue(true);
        return;
    }
    resetEvent();
}

void CasinoGroup::onNewDay() {
    // Sets rather than adds, so unused spins do not pile up.
    mAdSpinCount->setValue(WHEEL_AD_PER_DAY);
}

bool CasinoGroup::hasFreeSpin() const {
    if (mFreeSpinTimer->isRunning()) return false;
    return mAdSpinCount->getValue() > 0;
}

int64_t CasinoGroup::getFreeSpinCountdown() const {
    return mFreeSpinTimer->isRunning() ? mFreeSpinTimer->getRemainSeconds() : 0;
}

void CasinoGroup::StartFreeSpinCountdown() {
    // Counting first makes the first use 1, a shift of 0. The third gives 900 << 2 = 3600; from
    // the fourth on the shift stays 3.
    mFreeSpinUsedCount->addValue(1);
    // A damaged count below 1 waits the base time, like the first free spin.
    const int doublings = std::clamp(mFreeSpinUsedCount->getValue(), 1, 4) - 1;
    mFreeSpinTimer->start(int64_t{Constants::FREE_SPIN_COUNTDOWN} << doublings);
}

void CasinoGroup::onSpinReward(int pRewardType) {
    if (pRewardType == GameReward::UNIT) {
        mCasinoHeroRewardCounter->setValue(HERO_REWARD_SPINS);
    } else {
        // From 6, six prizes in a row without a unit bring this to 0, where isCasinoForceHero
        // turns true.
        mCasinoHeroRewardCounter->addValue(-1);
    }
}

std::string CasinoGroup::eventTimeString() const {
    return GameUtils::getTimeString(mEventTimer->getRemainSeconds() * 1000);
}

bool CasinoGroup::isMilestoneClaimed(int pIdx) const {
    if (pIdx < 0 || pIdx >= MILESTONE_COUNT) return false;
    return mMilestoneClaimedStatus->getValueAt(pIdx) != 0;
}

bool CasinoGroup::isMilestoneReached(int pIdx) const {
    // Rejects negatives before the cast to size_t would turn them into huge indexes.
    if (pIdx < 0 || pIdx >= MILESTONE_COUNT) return false;
    return mEventSpinCount->getValue() >= MILESTONE_VALUES[static_cast<std::size_t>(pIdx)];
}

bool CasinoGroup::hasMilestoneToClaim() const {
    for (int i = 0; i < MILESTONE_COUNT; ++i)
        if (isMilestoneReached(i) && !isMilestoneClaimed(i)) return true;
    return false;
}

std::unique_ptr<GameReward> CasinoGroup::claimMilestoneReward(int pIdx) {
    if (!isMilestoneReached(pIdx) || isMilestoneClaimed(pIdx)) return nullptr;
    // Marked before the chest is built, so a second call returns null and the caller must not drop
    // the result.
    mMilestoneClaimedStatus->setValueAt(pIdx, 1);
    switch (pIdx) {
    case 1:
        return GameReward::createUnitChest(toVector(Constants::CASINO_MILESTONE_02_CHEST_RESULT_RATIO),
                                           toVector(Constants::CASINO_MILESTONE_02_CHEST_RESULT_RATIO_LEVEL));
    case 2:
        return GameReward::createUnitChest(toVector(Constants::CASINO_MILESTONE_03_CHEST_RESULT_RATIO),
                                           toVector(Constants::CASINO_MILESTONE_03_CHEST_RESULT_RATIO_LEVEL));
    // Only index 0 arrives here, as the guard above rejects indexes out of range.
    default:
        return GameReward::createUnitChest(toVector(Constants::CASINO_MILESTONE_01_CHEST_RESULT_RATIO),
                                           toVector(Constants::CASINO_MILESTONE_01_CHEST_RESULT_RATIO_LEVEL));
    }
}
