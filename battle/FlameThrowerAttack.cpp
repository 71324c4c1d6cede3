/*
 * Runs a timed burst of flame bullets as a small state machine. startAttack() arms the countdown
 * tToStartFire; onManagedUpdate() runs it down, then sets firing and releases bullets until
 * fireCount reaches the limit, when a blend routine takes over and relaxes the soldier.
 * stopBurst() is the common way out for clearAttackState(), fixedUpdate() and onDisable(): it
 * clears both timing states, drops the blend routine and schedules the flame's hiding.
 */
#include "battle/FlameThrowerAttack.h"

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

using eng::Vec3;

// Only the set-up is copied. The flame object, the routine handle and the burst counters start
// fresh, because each clone must own its own.
FlameThrowerAttack::FlameThrowerAttack(const FlameThrowerAttack& pOther)
    : Cloneable(pOther), attackPhases(pOther.attackPhases), fxFlamePrefab(pOther.fxFlamePrefab),
      bulletPrefab(pOther.bulletPrefab), firePoint(pOther.firePoint) {}

void FlameThrowerAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierAttack::remapRefs(pMap);
    remapTransform(pMap, firePoint);
}

void FlameThrowerAttack::start() {
    fetchPool();
}

void FlameThrowerAttack::fetchPool() {
    if (!bulletPool) bulletPool = PoolManager::fetch(bulletPrefab, 0);
}

void FlameThrowerAttack::addPoolDemand(PoolDemand& pDemand) {
    fetchPool();
    // The flame is made once per soldier: while the pools are warmed, rather than in its first burst.
    makeFlame();
    // A bullet lives 0.275 s and they leave 0.25 s apart; a new attack can begin a burst while the last
    // bullets of the one before still fly: the whole burst is counted.
    pDemand.add(bulletPool, BULLETS);
}

void FlameThrowerAttack::startGame() {
    SoldierAttack::startGame();
    fireCount = 0;
    firing = false;
    tToStartFire = 0;
    tFiringElapsed = 0;
}

float FlameThrowerAttack::startAttack() {
    (void)SoldierAttack::startAttack();
    applyBlendValue(0, false);
    fireCount = 0;
    // A first phase of 1.0 s starts the burst after 0.8 s. The phase must be longer than
    // LEAD_TIME: a countdown that is not above zero never sets firing.
    tToStartFire = attackPhases[0] - LEAD_TIME;
    return attackPhases[0] + attackPhases[1] + TAIL_SECONDS;
}

void FlameThrowerAttack::onManagedUpdate(float pDt) {
    if (tToStartFire > 0) {
        tToStartFire -= pDt;
        if (tToStartFire <= 0) {
            applyBlendValue(0.5f, false);
            tFiringElapsed = FIRST_ELAPSED;
            firing = true;
            setFlameVisible(true);
            // A hide still pending from an earlier burst would switch the flame off in the middle
            // of this one.
            hideFlameAction.dispose();
        }
        return;
    }
    if (!firing) return;
    tFiringElapsed += pDt;
    if (tFiringElapsed >= BULLET_INTERVAL) {
        // Subtracting the interval keeps the overshoot, which holds the average rate: 0.26 s
        // elapsed leaves 0.01 s toward the next bullet. One update fires at most one bullet.
        tFiringElapsed -= BULLET_INTERVAL;
        fireFlameBullet();
        // The count rises even when no bullet could be obtained, and the burst still ends on time.
        if (++fireCount >= BULLETS) {
            firing = false;
            setFlameVisible(false);
            blendValue = 0.5f;
            applyBlendValue(1, true);
        }
    }
    turnTowardTarget(pDt);
}

void FlameThrowerAttack::fireFlameBullet() {
    if (unit == nullptr || firePoint == nullptr) return;
    fetchPool();
    if (!bulletPool) return;
    ProjectileBullet* bullet = bulletPool->obtain();
    if (bullet == nullptr) return;
    const Vec3 forward = unit->transform().forward();
    const Vec3 from = firePoint->position() - forward * BACK_OFFSET;
    // At 12 units a second for 0.275 s a bullet covers 3.3 units, ending about 2.63 beyond the
    // fire point.
    RiflemanAttack::fireBullet(*unit, *bullet, from, from + forward * RANGE, SPEED, LIFETIME);
    bullet->damage = unit->atkDamage() / BULLETS;
    bullet->setAngularVelocity({});
    bullet->gameObject().setLayer(VantrelGameLayer::myThroughBulletLayer(unit->gameObject()));
}

float FlameThrowerAttack::turnedYaw(float pFrom, float pWanted, float pDt) {
    // fmod leaves a difference between -360 and 360, which one correction brings to the short way
    // round. From 350 to 10 it is -340, then 20; a step of 0.02 s gives 351. Within 1 degree the
    // wanted yaw is taken exactly, which stops jitter.
    float f = std::fmod(pWanted - pFrom, 360.0f);
    if (f > 180.0f) f -= 360.0f;
    if (f <= -180.0f) f += 360.0f;
    if (std::fabs(f) < 1.0f) return pWanted;
    return pFrom + (f > 0 ? 1.0f : -1.0f) * pDt * TURN_SPEED;
}

void FlameThrowerAttack::turnTowardTarget(float pDt) {
    if (unit == nullptr) return;
    Soldier* target = unit->currentTarget();
    if (target == nullptr) return;
    eng::Transform& t = unit->transform();
    const eng::Quat old = t.localRotation();
    const float y0 = old.yawDegrees();
    // turnToTarget() serves as a probe: it turns the soldier fully, the wanted yaw is read off,
    // and the old rotation is put back before the limited turn.
    unit->turnToTarget(target->transform());
    const float y1 = t.localRotation().yawDegrees();
    t.setLocalRotation(old);
    const float yaw = turnedYaw(y0, y1, pDt);
    // The soldier turns about y only: pitch and roll stay zero.
    t.setLocalRotation(eng::Quat::axisAngle(Vec3::up(), yaw));
}

void FlameThrowerAttack::applyBlendValue(float pValue, bool pTween) {
    if (mTweenerSetterGun.isValid()) {
        stopRoutine(mTweenerSetterGun);
        mTweenerSetterGun = {};
    }
    if (!pTween) {
        blendValue = pValue;
        if (unit != nullptr) unit->setAnimFloat(HASH_BLEND, pValue);
        return;
    }
    // On an inactive object no tween starts, and the relax step at its end does not run either.
    if (!gameObject().activeInHierarchy()) return;
    mTweenerSetterGun = startRoutine(blendTween(blendValue, pValue));
}

eng::Routine FlameThrowerAttack::blendTween(float pFrom, float pTo) {
    float elapsed = 0;
    while (elapsed < BLEND_SECONDS) {
        co_await eng::nextFrame();
        elapsed += gameObject().engine().time().deltaTime();
        blendValue = eng::lerp(pFrom, pTo, eng::clamp01(elapsed / BLEND_SECONDS));
        if (unit != nullptr) unit->setAnimFloat(HASH_BLEND, blendValue);
    }
    // fixedUpdate() reads a valid handle as a blend still to be stopped, hence the reset once the
    // tween is done.
    mTweenerSetterGun = {};
    if (unit == nullptr) co_return;
    unit->setAnimBool(VantrelGameLayer::animHashRelax, true);
    unit->setAnimBool(VantrelGameLayer::animHashAttack, false);
}

bool FlameThrowerAttack::blendTweenRunning() const {
    return mTweenerSetterGun.isValid() && gameObject().engine().routines().isRunning(mTweenerSetterGun);
}

void FlameThrowerAttack::makeFlame() {
    if (fxFlame || !fxFlamePrefab || firePoint == nullptr) return;
    eng::GameObject* flame = eng::instantiate(*fxFlamePrefab, firePoint);
    flame->transform().setLocalPosition({});
    flame->transform().setLocalRotation(eng::Quat::euler(0, 270, 0));
    flame->setActive(false);
    fxFlame = flame;
}

void FlameThrowerAttack::setFlameVisible(bool pVisible) {
    if (pVisible) {
        makeFlame();
        if (eng::GameObject* flame = fxFlame.get()) flame->setActive(true);
        return;
    }
    eng::GameObject* flame = fxFlame.get();
    if (flame == nullptr || !flame->activeSelf()) return;
    hideFlameAction.dispose();
    hideFlameAction = hideAfter(*flame, FLAME_HIDE_SECONDS);
}

void FlameThrowerAttack::stopBurst() {
    firing = false;
    tToStartFire = 0;
    if (mTweenerSetterGun.isValid()) {
        stopRoutine(mTweenerSetterGun);
        mTweenerSetterGun = {};
    }
    setFlameVisible(false);
}

void FlameThrowerAttack::clearAttackState() {
    SoldierAttack::clearAttackState();
    stopBurst();
}

void FlameThrowerAttack::fixedUpdate() {
    if (unit == nullptr || unit->soldierState() == SoldierState::ATTACK) return;
    // stopBurst() clears all three conditions, and the next step does not restart the hide delay.
    if (firing || tToStartFire > 0 || mTweenerSetterGun.isValid()) stopBurst();
}

void FlameThrowerAttack::onDisable() {
    stopBurst();
    // stopBurst() may just have scheduled a delayed hide; here the flame goes off at once instead.
    hideFlameAction.dispose();
    if (eng::GameObject* flame = fxFlame.get()) flame->setActive(false);
}
