/*
 * Holds the saved boss state: a boss win raises the level and refills hit points, while a normal
 * win acts according to the cool-down timer.
 */
#include "data/EliteBossGroup.h"

#include "framework/TimerTask.h"

#include <algorithm>

// The numbers 0 to 5 are the children's ids in this group, so each must stay unique.
EliteBossGroup::EliteBossGroup(int pId) : DataGroup(pId) {
    mCurrentHp = addData(IntegerData::create(0, 0));
    mCurrentLevel = addData(IntegerData::create(1, 0));
    mBattleCooldown = addData(TimerTask::createTask(2));
    mCurrentBell = addData(IntegerData::create(3, 0));
    mFirstEventOpened = addData(BoolData::create(4, false));
    mMaxHp = addData(IntegerData::create(5, 0));
}

void EliteBossGroup::onWinBattle() {
    mCurrentLevel->addValue(1);
    mCurrentHp->setValue(FULL_HP);
    mMaxHp->setValue(FULL_HP);
    save();
}

void EliteBossGroup::onWinNormalBattle() {
    if (mBattleCooldown->isRunning()) {
        mCurrentBell->setValue(std::min(mCurrentBell->getValue() + 1, MAX_BELL));
    } else {
        checkOpenBattle();
    }
}

int64_t EliteBossGroup::getSecondsRemain() const {
    return mBattleCooldown->getRemainSeconds();
}
