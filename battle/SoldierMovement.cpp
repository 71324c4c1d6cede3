// Idle and move states, destinations (agent or straight line), steps to a point, side-steps, stun and
// knock-back.
#include "battle/Soldier.h"

#include "battle/SoldierAttack.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/physics/Rigidbody.h"

// A stun comes before everything else, so a queued skill waits for it. The step that uses up the
// last of the stun still returns, and the soldier acts again from the next one.
void Soldier::onStateIdle(float pDt) {
    if (mStunTime > 0) {
        mStunTime = eng::Time::countDown(mStunTime, pDt);
        return;
    }
    if (mQueueForSkill) {
        // stun() switches to idle without ending a step to a point, so that step may still be
        // pending here and would resume after the skill.
        cancelMoveToPoint();
        soldierSetState(SoldierState::SKILL);
        return;
    }
    findTarget(false);
    onFindTargetComplete();
}

// The order matters: a queued skill wins, then an unattackable target is dropped, the
// straight-line move advances, and a step to a point runs to its end before any attack or chase is
// considered.
void Soldier::onStateMove(float pDt) {
    if (mQueueForSkill) {
        cancelMoveToPoint();
        soldierSetState(SoldierState::SKILL);
        return;
    }
    Soldier* target = mCurrentTarget.get();
    if (target && !target->canBeAttack()) {
        mCurrentTarget = nullptr;
        target = nullptr;
    }
    if (!mAgent && mMoving) {
        eng::Transform& t = transform();
        // Progress is the share of the line covered since it was set: at speed 2 over a distance
        // of 8, one second gives 0.25. A zero distance counts as finished, which avoids dividing
        // by it.
        const float tt = mManualMoveDistance > 0
                             ? (now() - mManualMoveStartTime) * unitSpeed() / mManualMoveDistance
                             : 1.0f;
        const float y = t.position().y;
        eng::Vec3 p = eng::lerp(mManualPositionStart, mManualPositionEnd, std::min(tt, 1.0f));
        // Only x and z follow the line; the soldier keeps its present height.
        p.y = y;
        t.setPosition(p);
        const eng::Vec3 toEnd{mManualPositionEnd.x - p.x, 0, mManualPositionEnd.z - p.z};
        if (tt >= 1.0f || toEnd.length() <= mManualStoppingDistance) {
            mMoving = false;
            mManualStoppingDistance = 0;
        }
    }
    if (mMovingToPoint) {
        // Without an agent this restarts the line from the current position and time at each step.
        // The advance above must therefore run first, or the elapsed time would be zero and the
        // soldier would never move.
        setDestination(mTargetPosition, 0.2f);
        mEstimateMovingTime = eng::Time::countDown(mEstimateMovingTime, pDt);
        if (mEstimateMovingTime > 0) {
            const eng::Vec3 p = transform().position();
            const eng::Vec3 d{mTargetPosition.x - p.x, 0, mTargetPosition.z - p.z};
            // Arrived: the time budget is spent, and the step ends in the next one.
            if (d.length() <= 0.2f) mEstimateMovingTime = 0;
        } else {
            mMovingToPoint = false;
        }
        return;
    }
    if (target) {
        // Attacks are considered only once the soldier stands still; until then it keeps closing
        // in.
        if (isStop()) {
            if (const AttackData* p = getInRangeAttack()) {
                enterAttack(p);
                return;
            }
            if (mTargetTooNear) {
                moveToPoint(-5.0f);
                return;
            }
        }
        const float reach = mUnitData.attackDatas.empty() ? 0.0f : mUnitData.attackDatas.front().maxRange;
        // Stopping at three quarters of the first attack's reach leaves a margin: with a reach of
        // 4 the soldier halts at 3, so a target that shifts a little is still in range.
        setDestination(target->transform(), reach * 0.75f);
        setAiEnable(true);
        return;
    }
    findTarget(true);
    onFindTargetComplete();
}

void Soldier::setAiEnable(bool pEnable) {
    if (pEnable) return; // the destination calls set the stopping distance
    // An unlimited stopping distance makes the agent treat any destination as reached, which halts
    // it while it stays enabled. The next setDestination puts a real distance back.
    setAgentStoppingDistance(FLOAT_MAX);
    setBodyVelocity({});
}

void Soldier::setDestination(eng::Vec3 pPoint, float pStoppingDistance) {
    if (mAgent) {
        if (mAgent->enabled()) {
            (void)mAgent->setDestination(pPoint);
            mAgent->setStoppingDistance(pStoppingDistance);
        }
    } else {
        const eng::Vec3 p = transform().position();
        mManualPositionStart = p;
        // The end takes the soldier's own height, so a height difference adds nothing to the
        // distance. If the stopping distance already covers the rest, as with 3 against 2, no move
        // starts, but the soldier still turns to the point.
        mManualPositionEnd = {pPoint.x, p.y, pPoint.z};
        mManualMoveDistance = eng::distance(mManualPositionStart, mManualPositionEnd);
        mManualStoppingDistance = pStoppingDistance;
        mMoving = pStoppingDistance < mManualMoveDistance;
        if (mMoving) mManualMoveStartTime = now();
    }
    turnToTarget(pPoint);
}

void Soldier::setDestination(const eng::Transform& pTarget, float pStoppingDistance) {
    const float t = now();
    // Chasing calls this at each step, so new destinations are limited to one per random wait of
    // 0.25 to 0.5 seconds, which also keeps soldiers from repathing together. Calls in between
    // leave the old destination standing.
    if (!(t - mLastRepathTime > mRepathWait)) return;
    mLastRepathTime = t;
    mRepathWait = eng::logicRandom().range(0.25f, 0.5f);
    setDestination(pTarget.position(), pStoppingDistance);
}

bool Soldier::isStop() const {
    if (mAgent) return mAgent->velocity().length() <= 0.05f;
    return !mMoving;
}

// A positive distance steps toward the target, a negative one away from it. Without a target the
// point is the soldier's own position.
void Soldier::moveToPoint(float pDistance) {
    const eng::Vec3 p = transform().position();
    Soldier* target = mCurrentTarget.get();
    const eng::Vec3 toward = target ? (target->transform().position() - p).normalized() : eng::Vec3{};
    moveToPoint(p + toward * pDistance);
}

void Soldier::moveToPoint(eng::Vec3 pPoint) {
    mMovingToPoint = true;
    mTargetPosition = pPoint;
    const float speed = unitSpeed();
    // The travel time serves as a budget: 8 units at speed 2 allow 4 seconds, after which
    // onStateMove ends the step even if the way was blocked. A speed of zero gives no budget, so
    // the step ends at once.
    mEstimateMovingTime = speed > 0 ? eng::distance(pPoint, transform().position()) / speed : 0.0f;
    setDestination(pPoint, 0.2f);
    setAiEnable(true);
    mSoldierState = SoldierState::MOVE;
    setAnimBool(VantrelGameLayer::animHashRelax, false);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
}

void Soldier::cancelMoveToPoint() {
    mMovingToPoint = false;
    mEstimateMovingTime = 0;
}

bool Soldier::randomMove() {
    // Roughly one call in five leads to a step.
    if (eng::logicRandom().range(0, 99) >= 20) return false;
    const AttackData* attack =
        mCurrentAttack ? mCurrentAttack
                       : (mUnitData.attackDatas.empty() ? nullptr : &mUnitData.attackDatas.front());
    const float maxRange = attack ? attack->maxRange : 0.0f;
    const float minRange = attack ? attack->minRange : 0.0f;
    const float ratio = maxRange > 0 ? mCurrentDistaneToTarget / maxRange : 0.0f;
    float a = eng::logicRandom().range(0.8f, 2.25f);
    // Far in the range: step closer when clearly past the minimum range, else back off; near: back off.
    if (ratio < 0.5f || !(mCurrentDistaneToTarget > 1.2f * minRange)) a *= -0.6667f;
    moveToPoint(a);
    return true;
}

void Soldier::stun(float pSeconds, bool pFromBooster) {
    if (mSoldierState == SoldierState::DIE || mSoldierState == SoldierState::VICTORY) return;
    // The resist skill may shorten the stun or cancel it; a stun from a booster skips it.
    if (!pFromBooster) pSeconds = mSkillController.activateSkill(IDs::SKILL_RESIST_STUN, pSeconds);
    if (!(pSeconds > 0)) return;
    // Stuns add up: 2 more seconds on top of 1 remaining make 3.
    mStunTime += pSeconds;
    mSoldierState = SoldierState::IDLE;
    setAnimBool(VantrelGameLayer::animHashRelax, true);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
}

void Soldier::knockBack(eng::Vec3 pVelocity) {
    if (mSoldierState == SoldierState::DIE || mSoldierState == SoldierState::VICTORY) return;
    // The skill takes the push's speed and returns what is left of it; the direction stays that of
    // the original velocity.
    const float m = mSkillController.activateSkill(IDs::SKILL_RESIST_KNOCKBACK, pVelocity.length());
    if (!(m > 0)) return;
    // An earlier toss has to end first, or two routines would both set the body's velocity.
    mTossDisposable.dispose();
    mSoldierState = SoldierState::IDLE;
    setAnimBool(VantrelGameLayer::animHashRelax, true);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
    if (mSoldierAttack) mSoldierAttack->clearAttackState();
    setAiEnable(false);
    // The agent must let go of the position before the body becomes dynamic, or both would move
    // the soldier.
    setAgentUpdatePosition(false);
    setKinematic(false);
    mTossDisposable = startOwnedRoutine(tossRoutine(m, pVelocity.normalized()));
}

eng::Routine Soldier::tossRoutine(float pSpeed, eng::Vec3 pDirection) {
    constexpr float DECELERATION = 30.0f;
    float s = pSpeed;
    // The body carries the soldier (a soldier without one is not moved); the agent waits where it is.
    setBodyVelocity(pDirection * s);
    if (mAgent) mAgent->setNextPosition(transform().position());
    for (;;) {
        co_await eng::nextFrame();
        // The speed falls by 30 each second, so a push of 6 lasts about 0.2 seconds and carries
        // the soldier roughly 0.6 units.
        s += gameObject().engine().time().deltaTime() * -DECELERATION;
        if (s <= 0) {
            setBodyVelocity({});
            if (mAgent) {
                (void)mAgent->warp(transform().position());
                mAgent->setUpdatePosition(true);
            }
            setKinematic(true);
            co_return;
        }
        setBodyVelocity(pDirection * s);
        if (mAgent) mAgent->setNextPosition(transform().position());
    }
}
