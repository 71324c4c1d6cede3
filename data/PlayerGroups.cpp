/*
 * Implements the small saved groups of player data: option switches, booster counts, the
 * golden-chest counter and the day timer. Each constructor registers its values through addData
 * and keeps the returned pointers, which the other methods read and write. Only the option toggles
 * save by themselves. The day timer restarts itself at each finish and passes the new day on to
 * GameData.
 */
#include "data/PlayerGroups.h"

#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "framework/TimerTask.h"

#include <algorithm>

OptionGroup::OptionGroup(int pId) : DataGroup(pId) {
    mOptionMusic = addData(BoolData::create(0, true));
    mOptionSound = addData(BoolData::create(1, true));
    mOptionVibration = addData(BoolData::create(2, true));
}

void OptionGroup::toggle(BoolData& pSwitch) {
    pSwitch.setValue(!pSwitch.getValue());
    save();
}

void OptionGroup::toggleMusic() {
    toggle(*mOptionMusic);
}
void OptionGroup::toggleSound() {
    toggle(*mOptionSound);
}
void OptionGroup::toggleVibration() {
    toggle(*mOptionVibration);
}

BoosterGroup::BoosterGroup(int pId) : DataGroup(pId) {
    mBoosterQuantity = addData(ListIntegerData::create(0, -1));
}

int BoosterGroup::getBoosterQuantityAtSlot(int pSlotIdx) const {
    return std::max(-1, mBoosterQuantity->getValueAt(pSlotIdx));
}

float BoosterGroup::getBoosterLoadingTimeAtStart(int pSlotIdx) const {
    if (!isSlot(pSlotIdx)) return 0;
    return static_cast<float>(Constants::BOOSTER_START_CD[static_cast<std::size_t>(pSlotIdx)]);
}

float BoosterGroup::onBoosterUsed(int pSlotIdx) {
    if (!isSlot(pSlotIdx)) return 0;
    // A never-held slot reads -1, and -1 - 1 is raised to 0, so using it leaves it stored as
    // empty.
    mBoosterQuantity->setValueAt(pSlotIdx, std::max(getBoosterQuantityAtSlot(pSlotIdx) - 1, 0));
    return static_cast<float>(Constants::BOOSTER_USE_CD[static_cast<std::size_t>(pSlotIdx)]);
}

void BoosterGroup::addBooster(int pSlot, int pQuantity) {
    if (pSlot < 0) return;
    const int held = getBoosterQuantityAtSlot(pSlot);
    // Adding 3 to a never-held slot must give 3; plain addition to its -1 would give 2.
    mBoosterQuantity->setValueAt(pSlot, held > 0 ? held + pQuantity : pQuantity);
}

ChestGroup::ChestGroup(int pId, ChestReward pMythChest)
    : DataGroup(pId), mMythChestData(std::move(pMythChest)) {
    mGoldChestOpenCountToGetLegend = addData(IntegerData::create(0, GOLD_CHESTS_TO_LEGEND));
}

DayGroup::DayGroup(int pId) : DataGroup(pId) {
    mDayTimerTask = addData(TimerTask::createTask(TIMER_ID));
    // The listener captures this, so the group must stay at its address as long as the timer can
    // finish.
    mDayTimerTask->setTaskFinishListener([this](TimerTask&, int64_t) { onDayEnd(); });
}

void DayGroup::checkNewDay() {
    if (mDayTimerTask->isRunning()) return;
    // The timer starts before onNewDay runs, so a further checkNewDay finds it running and does
    // not start the day twice.
    mDayTimerTask->start(LogicGeneral::calcSecsToMidnight());
    if (GameData* data = GameData::instance()) data->onNewDay();
}

// Several midnights missed while the game was closed end in one finish, so they make one new day.
void DayGroup::onDayEnd() {
    mDayTimerTask->start(LogicGeneral::calcSecsToMidnight());
    if (GameData* data = GameData::instance()) data->onNewDay();
}

int64_t DayGroup::getSecondsToDayEnd() const {
    return mDayTimerTask->getRemainSeconds();
}

std::string DayGroup::eventTimeString() const {
    // The factor 1000 turns the seconds into milliseconds for getTimeString.
    return GameUtils::getTimeString(getSecondsToDayEnd() * 1000);
}
