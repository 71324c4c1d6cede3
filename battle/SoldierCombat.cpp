// The attack state and its timing: a cycle of swing and reload that lasts exactly the profile's period,
// with the attack clip sped up when it is longer than the period. The hit itself is dealt by the attack
// component at the clip's "fire" event.
#include "battle/Soldier.h"

#include "battle/SoldierAttack.h"
#include "battle/UnitSkill.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

// The weapon and the timers run first, so a reload that ends in this step clears mAttackReloading
// in time for the next attack to start in the same step.
void Soldier::onStateAttack(float pDt) {
    if (mSoldierAttack) mSoldierAttack->onManagedUpdate(pDt);
    updateFireAction(pDt);
    if (mIdleSecondsFirstAttack > 0) return;
    // A queued skill waits for the running cycle to finish; returning here also keeps a new attack
    // from starting meanwhile.
    if (mQueueForSkill) {
        if (!mAttackReloading) {
            cancelMoveToPoint();
            soldierSetState(SoldierState::SKILL);
        }
        return;
    }
    if (mAttackReloading) return;
    Soldier* target = mCurrentTarget.get();
    if (target && target->canBeAttack()) {
        if (const AttackData* p = getInRangeAttack()) {
            mAttackReloading = true;
            mCurrentAttack = p;
            fires();
            return;
        }
    }
    findTarget(true);
    onFindTargetComplete();
}

void Soldier::fires() {
    const AttackData* attack =
        mCurrentAttack ? mCurrentAttack
                       : (mUnitData.attackDatas.empty() ? nullptr : &mUnitData.attackDatas.front());
    const float p = attack ? attack->speed : 0.0f;
    const float c = mSoldierAttack ? mSoldierAttack->startAttack() : 0.0f;
    // startAttack has to run before this, because it picks the clip. With a period of 1 s and a
    // clip of 1.5 s the speed is 1.5, the swing 1 s and the reload 0; with a period of 2 s the
    // speed stays 1, the swing is 1.5 s and the reload 0.5 s.
    setAnimSpeed(p < c && p > 0 ? c / p : 1.0f);
    if (Soldier* target = mCurrentTarget.get()) turnToTarget(target->transform());
    setAnimBool(VantrelGameLayer::animHashRelax, false);
    setAnimBool(VantrelGameLayer::animHashAttack, true);
    const float swing = std::min(p, c);
    mSwingTimer = swing;
    mReloadTimer = p - swing;
    mFiring = true;
}

void Soldier::updateFireAction(float pDt) {
    if (!mFiring) return;
    if (mSwingTimer >= 0) {
        mSwingTimer = eng::Time::countDown(mSwingTimer, pDt);
        if (mSwingTimer <= 0) {
            // -1 marks the swing as over, so later steps take the reload branch; zero would still
            // count as swinging. mAttackReloading stays set until that branch ends.
            mSwingTimer = -1;
            setAnimSpeed(1);
            Soldier* target = mCurrentTarget.get();
            if (target && target->soldierState() == SoldierState::DIE) {
                mSoldierState = SoldierState::IDLE;
            } else if (randomMove()) {
                return;
            }
            setAnimBool(VantrelGameLayer::animHashRelax, true);
            setAnimBool(VantrelGameLayer::animHashAttack, false);
        }
    } else if (mReloadTimer >= 0) {
        mReloadTimer = eng::Time::countDown(mReloadTimer, pDt);
        if (mReloadTimer <= 0) {
            mAttackReloading = false;
            mReloadTimer = -1;
            mFiring = false;
        }
    }
}

void Soldier::onStateSkill(float pDt) {
    (void)pDt;
    if (!mQueueForSkill) return;
    // Cleared before the cast, so one request casts once and a request made during cashSkill is
    // not lost.
    mQueueForSkill = false;
    if (mActiveSkill) mActiveSkill->cashSkill();
}
