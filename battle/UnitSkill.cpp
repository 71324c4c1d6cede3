#include "battle/UnitSkill.h"

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Disposable.h"
#include "engine/core/Time.h"

#include <utility>

void UnitSkill::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(unit);
}

void UnitSkill::onManagedUpdate(float pDt) {
    if (!(timeDelay > mSecondElapsed)) return;
    mSecondElapsed = eng::Time::countUp(mSecondElapsed, pDt);
    if (mSecondElapsed >= timeDelay && unit) {
        unit->setQueueForSkill(true);
        unit->setActiveSkill(this);
    }
}

int UnitSkill::animHasValue() const {
    return VantrelGameLayer::animHashSkill01;
}

void UnitSkill::cashSkill() {
    if (!unit) return;
    // The routine runs on the soldier, so cancelling the soldier's disposables (death, next spawn,
    // victory) stops the move before it touches the soldier again.
    Soldier* owner = unit;
    mMoveStop = owner->startOwnedRoutine(moveRoutine(this, owner, animHasValue(), animationClipLength));
}

eng::Routine UnitSkill::moveRoutine(UnitSkill* pSelf, Soldier* pUnit, int pParam, float pLength) {
    pUnit->setAnimSpeed(1);
    pUnit->setAnimInt(pParam, 1);
    pUnit->setAnimBool(VantrelGameLayer::animHashRelax, false);
    pUnit->setAnimBool(VantrelGameLayer::animHashAttack, false);
    co_await eng::seconds(pLength);
    // The move ends with this step: its handle is spent, and the soldier's list may drop it.
    std::exchange(pSelf->mMoveStop, {}).dispose();
    pUnit->setAnimSpeed(1);
    pUnit->setAnimInt(pParam, 0);
    pUnit->setAnimBool(VantrelGameLayer::animHashRelax, true);
    pUnit->setAnimBool(VantrelGameLayer::animHashAttack, false);
    pUnit->soldierSetState(SoldierState::IDLE);
    pSelf->mSecondElapsed = 0;
}
