/*
 * Turns a weapon's fire trigger into pooled bullets in flight and a muzzle flash. A trigger turns
 * the soldier to its target, obtains bullets and passes each one to fireBullet, which overwrites
 * damage, layer, pose, velocity and lifetime. A weapon's own damage or layer must therefore be set
 * after that call. Pools are fetched on start, on a demand count or at the first shot, whichever
 * comes first.
 */
#include "battle/RiflemanAttack.h"

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/MathUtils.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;

namespace {
// An offset whose x, y and z are each uniform in [-pHalf, pHalf].
Vec3 spread(float pHalf) {
    const float x = MathUtils::random(-pHalf, pHalf);
    const float y = MathUtils::random(-pHalf, pHalf);
    const float z = MathUtils::random(-pHalf, pHalf);
    return {x, y, z};
}

// The target's middle: its position raised by half its height.
Vec3 aimPoint(const Soldier& pTarget) {
    return pTarget.transform().position() + Vec3::up() * (pTarget.height() * 0.5f);
}

// Pellet names made once: naming a pellet on every shot copies a short string, nothing more.
const std::array<std::string, ShotgunAttack::PELLETS> PELLET_NAMES{
    "ShotgunBullet_0", "ShotgunBullet_1", "ShotgunBullet_2", "ShotgunBullet_3", "ShotgunBullet_4"};
} // namespace

// The pools are not copied, so a clone fetches its own handles. Its firePoint still refers to the
// source's transform until remapRefs runs.
RiflemanAttack::RiflemanAttack(const RiflemanAttack& pOther)
    : Cloneable(pOther), firePoint(pOther.firePoint), bulletPrefab(pOther.bulletPrefab),
      fxMuzzle(pOther.fxMuzzle) {}

void RiflemanAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierAttack::remapRefs(pMap);
    remapTransform(pMap, firePoint);
}

void RiflemanAttack::fetchPools() {
    // Each pool is fetched only while missing, so repeated calls are harmless and a failed fetch
    // is tried again.
    if (!bulletPool) bulletPool = PoolManager::fetch(bulletPrefab, 0);
    if (!fxMuzzlePool) fxMuzzlePool = PoolManager::fetch(fxMuzzle.get(), 0);
}

void RiflemanAttack::addPoolDemand(PoolDemand& pDemand) {
    fetchPools();
    // If three cycles overlap, a shotgun asks for 5 * 1 * 3 = 15 pellets and a helicopter for 1 *
    // 2 * 3 = 6 bullets.
    pDemand.add(bulletPool, bulletsPerShot() * shootingPoints() * copiesOutAtOnce(unit, bulletLifetime()));
    pDemand.add(fxMuzzlePool, shootingPoints() * copiesOutAtOnce(unit, MUZZLE_SECONDS));
}

void RiflemanAttack::fireBullet(Soldier& pUnit, UnitBullet& pBullet, Vec3 pFirePoint, Vec3 pTargetPoint,
                                float pSpeed, float pLifeTime) {
    // The target point gives only the direction, not the reach: 15 units a second for 0.6 s covers
    // 9 units however near the target is.
    Vec3 direction = (pTargetPoint - pFirePoint).normalized();
    // A target on the fire point itself: straight ahead rather than a velocity that is not a number.
    if (!(direction.sqrLength() > 0)) direction = pUnit.transform().forward();
    const Vec3 velocity = direction * pSpeed;
    pBullet.damage = pUnit.atkDamage();
    eng::GameObject& object = pBullet.gameObject();
    object.setLayer(VantrelGameLayer::myBulletLayer(pUnit.gameObject()));
    // The pool hands copies back as their last use left them, so scale and pose are set on every
    // launch.
    object.transform().setLocalScale(Vec3::one());
    object.transform().setPositionAndRotation(pFirePoint, eng::Quat::lookRotation(velocity));
    pBullet.setVelocity(velocity);
    pBullet.scheduleDisappear(pLifeTime);
}

void RiflemanAttack::showMuzzle(const eng::Transform& pPoint, eng::Quat pRotation) {
    if (fxMuzzlePool) (void)fxMuzzlePool->showFor(pPoint.position(), pRotation, MUZZLE_SECONDS);
}

void RiflemanAttack::doFire(eng::Transform* pPoint) {
    if (pPoint == nullptr || bulletPrefab == nullptr || unit == nullptr) return;
    Soldier* target = unit->currentTarget();
    if (target != nullptr) unit->turnToTarget(target->transform());
    if (!bulletPool) fetchPools();
    if (!bulletPool) return;
    ProjectileBullet* bullet = bulletPool->obtain();
    if (bullet == nullptr) return;
    const Vec3 from = pPoint->position();
    Vec3 a = target != nullptr ? aimPoint(*target) : from + pPoint->forward() * BLIND_RANGE;
    // The error grows with distance, which keeps the cone's angle about the same: at 8 units each
    // axis is off by up to 0.05 * 8 = 0.4.
    a = a + spread(SPREAD * eng::distance(a, from));
    fireBullet(*unit, *bullet, from, a, SPEED, LIFETIME);
    // The flash copies the rotation fireBullet has just set, so it follows the scattered shot.
    showMuzzle(*pPoint, bullet->transform().rotation());
}

void HeliAttack::remapRefs(const eng::RefRemap& pMap) {
    RiflemanAttack::remapRefs(pMap);
    remapTransform(pMap, secondFirePoint);
}

void HeliAttack::fireTrigger() {
    // Each call obtains its own bullet with its own scatter and full damage; a null point skips
    // only its own shot.
    doFire(firePoint);
    doFire(secondFirePoint);
}

void Ak47Attack::startGame() {
    RiflemanAttack::startGame();
    bulletCount = 0;
}

void Ak47Attack::fireTrigger() {
    if (unit == nullptr || firePoint == nullptr || bulletPrefab == nullptr) return;
    Soldier* target = unit->currentTarget();
    if (target == nullptr) return;
    unit->turnToTarget(target->transform());
    if (!bulletPool) fetchPools();
    if (bulletPool) {
        if (ProjectileBullet* bullet = bulletPool->obtain()) {
            const Vec3 from = firePoint->position();
            Vec3 a = aimPoint(*target);
            a = a + spread(AK_SPREAD * eng::distance(a, from));
            fireBullet(*unit, *bullet, from, a, SPEED, AK_LIFETIME);
            const AttackData* profile = unit->currentAttack();
            // Replaces the full damage set by fireBullet. The division drops the remainder: 100
            // gives 33.
            bullet->damage = (profile != nullptr ? profile->damage : unit->atkDamage()) / 3;
        }
    }
    // The flash points at the target without the bullet's scatter, and shows even when no bullet
    // was obtained.
    const Vec3 look = target->transform().position() + Vec3::up() * MUZZLE_AIM_HEIGHT - firePoint->position();
    showMuzzle(*firePoint, eng::Quat::lookRotation(look));
}

int ShotgunAttack::pelletDamage(int pIndex, int pDamage) {
    // pIndex must be 0 to 4. Rounding each share can miss the total: 100 splits into 11, 22, 34,
    // 22, 11, but 10 gives 1, 2, 3, 2, 1, which is 9.
    return static_cast<int>(
        std::nearbyint(DAMAGE_SHARES[static_cast<size_t>(pIndex)] * static_cast<float>(pDamage)));
}

void ShotgunAttack::fireTrigger() {
    if (unit == nullptr || firePoint == nullptr || bulletPrefab == nullptr) return;
    Soldier* target = unit->currentTarget();
    if (target == nullptr) return;
    unit->turnToTarget(target->transform());
    if (!bulletPool) fetchPools();
    if (bulletPool) {
        const AttackData* profile = unit->currentAttack();
        const int damage = profile != nullptr ? profile->damage : unit->atkDamage();
        const Vec3 from = firePoint->position();
        const Vec3 back = firePoint->right() * -1.0f;
        for (int i = 0; i < PELLETS; ++i) {
            const size_t p = static_cast<size_t>(i);
            // An outer pellet's 20 becomes 17 to 23, while the middle one's 0 stays 0.
            const float turn = ANGLES[p] * MathUtils::random(0.85f, 1.15f);
            const Vec3 direction = eng::Quat::axisAngle(Vec3::up(), turn) * back;
            ProjectileBullet* bullet = bulletPool->obtain();
            if (bullet == nullptr) break;
            const float speed = SPEED * MathUtils::random(0.9f, 1.1f);
            // Any point along the direction would do as the target point. Lifetimes are 0.3 s, or
            // 0.255 s for the second and fourth pellets.
            fireBullet(*unit, *bullet, from, from + direction, speed, LIFETIME_FACTORS[p] * PELLET_LIFETIME);
            bullet->damage = pelletDamage(i, damage);
            bullet->gameObject().setLayer(VantrelGameLayer::myThroughBulletLayer(unit->gameObject()));
            // The pool returns whichever copy is free, so a copy's index can change between shots.
            bullet->gameObject().setName(PELLET_NAMES[p]);
        }
    }
    const Vec3 look = target->transform().position() + Vec3::up() * MUZZLE_AIM_HEIGHT - firePoint->position();
    showMuzzle(*firePoint, eng::Quat::lookRotation(look));
}
