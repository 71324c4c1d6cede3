/*
 * Drops a medkit that heals soldiers around its landing point for a while. onEnable resets a
 * reused medkit, the collision stops it, gives the first heal and starts the countdown, and update
 * feeds advance, which repeats the heal about once a second. When the countdown ends, the medkit
 * is given up and its circle told to hide.
 */
#include "battle/BoosterMedkitBullet.h"

#include "battle/GravityForce.h"
#include "battle/Soldier.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

#include <array>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float SWEEP_HEIGHT = 10.0f;
std::array<eng::Collider*, BoosterMedkitBullet::MAX_HITS> gHits{};
} // namespace

// --- BoosterHealCircle --------------------------------------------------------------------------------

void BoosterHealCircle::onEnable() {
    // A hide still pending from the last use would switch the reused circle off too early.
    mHideTask.dispose();
    mPlaying = true;
}

void BoosterHealCircle::onDisable() {
    mHideTask.dispose();
    mPlaying = false;
}

// Playing ends at once, but the object stays for HIDE_SECONDS more. Dropping the earlier task
// first means a second call restarts the wait.
void BoosterHealCircle::hide() {
    mPlaying = false;
    mHideTask.dispose();
    mHideTask = hideAfter(gameObject(), HIDE_SECONDS);
}

// --- BoosterMedkitBullet ------------------------------------------------------------------------------

BoosterMedkitBullet::BoosterMedkitBullet(const BoosterMedkitBullet& pOther)
    : Cloneable(pOther), gravityForce(pOther.gravityForce), recoverRange(pOther.recoverRange),
      recoverDuration(pOther.recoverDuration), recoverHp(pOther.recoverHp), targetMask(pOther.targetMask),
      boosterHealCircle(pOther.boosterHealCircle) {}

void BoosterMedkitBullet::remapRefs(const eng::RefRemap& pMap) {
    UnitBullet::remapRefs(pMap);
    pMap.apply(gravityForce);
    pMap.apply(boosterHealCircle);
}

void BoosterMedkitBullet::onEnable() {
    UnitBullet::onEnable();
    // A reused medkit starts clean: falling again, collider on, at rest, no healing left from before.
    if (gravityForce != nullptr) gravityForce->setEnabled(true);
    setColliderEnabled(true);
    setVelocity({});
    mTimeRemaining = 0;
    mSecondsElapsed = 0;
    mHealsDone = 0;
    // A circle left over from an unfinished heal is hidden here, because the medkit is about to
    // forget it.
    if (BoosterHealCircle* circle = mCurrentCircle.get())
        if (circle->gameObject().activeSelf()) circle->hide();
    mCurrentCircle = nullptr;
}

void BoosterMedkitBullet::start() {
    if (!healCirclePool) healCirclePool = PoolManager::fetch(boosterHealCircle, 0);
}

void BoosterMedkitBullet::onCollisionWithTarget(GameObject& pTarget) {
    (void)pTarget;
    const Vec3 p = transform().position();
    if (BoosterHealCircle* circle = healCirclePool ? healCirclePool->obtain() : nullptr) {
        circle->transform().setPosition({p.x, 0, p.z});
        mCurrentCircle = circle;
    }
    // The medkit is frozen where it landed, and with the collider off no further contact can
    // restart the heal. onEnable undoes these changes.
    if (gravityForce != nullptr) gravityForce->setEnabled(false);
    setVelocity({});
    setColliderEnabled(false);
    actionHeal();
    mTimeRemaining = recoverDuration;
    mSecondsElapsed = 0;
}

void BoosterMedkitBullet::actionHeal() {
    ++mHealsDone;
    const Vec3 c = transform().position();
    // Soldiers are looked up afresh on each heal, so one who walks in later gets the remaining
    // heals and one who leaves gets no more.
    const int n = eng::PhysicsScene::of(gameObject().engine())
                      .overlapCapsule(c, c + Vec3::up() * SWEEP_HEIGHT, recoverRange, gHits, targetMask);
    for (int i = 0; i < n; ++i)
        if (Soldier* soldier = soldierOf(gHits[static_cast<size_t>(i)]->gameObject()))
            soldier->heal(recoverHp);
}

void BoosterMedkitBullet::update() {
    advance(gameObject().engine().time().deltaTime());
}

void BoosterMedkitBullet::advance(float pDt) {
    // Zero also means not landed yet, so a falling medkit neither heals nor runs out.
    if (mTimeRemaining <= 0) return;
    mTimeRemaining -= pDt;
    // The end is tested before the heal, so a heal falling due in the final step is not given.
    if (mTimeRemaining <= 0) {
        deactivate();
        if (BoosterHealCircle* circle = mCurrentCircle.get()) circle->hide();
        mCurrentCircle = nullptr;
        return;
    }
    mSecondsElapsed += pDt;
    // The remainder is carried over so the rhythm does not drift. With steps of 0.25 s and a
    // duration of 5, heals come on contact and at 1.25, 2.25, 3.25 and 4.25 s, five in all. One
    // call gives at most one heal, however long the step.
    if (mSecondsElapsed > 1) {
        mSecondsElapsed -= 1;
        actionHeal();
    }
}
