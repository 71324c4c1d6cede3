/*
 * Fires a straight shot at the unit's current target. fireTrigger picks the start and aim points
 * and takes a pooled bullet; fireBullet then sets its damage, layer, pose, velocity and lifetime.
 * fireBullet is static and takes the unit and bullet as arguments, so it needs no weapon instance.
 */
#include "battle/PlaceholderRangedAttack.h"

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"

using eng::Vec3;

namespace {
constexpr float DEFAULT_FIRE_HEIGHT = 1.0f;
}

PlaceholderRangedAttack::PlaceholderRangedAttack(const PlaceholderRangedAttack& pOther)
    : Cloneable(pOther), firePoint(pOther.firePoint), bulletPrefab(pOther.bulletPrefab) {}

void PlaceholderRangedAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierAttack::remapRefs(pMap);
    // The map is applied to the fire point's object, and the transform is then read back from the
    // object that results.
    if (firePoint != nullptr) {
        eng::GameObject* point = &firePoint->gameObject();
        pMap.apply(point);
        firePoint = &point->transform();
    }
}

void PlaceholderRangedAttack::fireTrigger() {
    if (unit == nullptr) return;
    Soldier* target = unit->currentTarget();
    if (target == nullptr) return;
    unit->turnToTarget(target->transform());
    if (!bulletPool) bulletPool = PoolManager::fetch(bulletPrefab, 0);
    if (!bulletPool) return;
    ProjectileBullet* bullet = bulletPool->obtain();
    if (bullet == nullptr) return;
    const Vec3 from = firePoint != nullptr ? firePoint->position()
                                           : unit->transform().position() + Vec3::up() * DEFAULT_FIRE_HEIGHT;
    // The target's middle; a target of unknown height is aimed at knee height, above the ground.
    const float middle = target->height() > 0 ? target->height() * 0.5f : MIN_AIM_HEIGHT;
    // A target 1.8 high is aimed at 0.9 above its position.
    const Vec3 to = target->transform().position() + Vec3::up() * middle;
    // A target 9 units away takes 9 / 15 = 0.6 s to reach, so the bullet lives 0.9 s.
    fireBullet(*unit, *bullet, from, to, SPEED, eng::distance(from, to) / SPEED + EXTRA_LIFETIME);
}

void PlaceholderRangedAttack::addPoolDemand(PoolDemand& pDemand) {
    if (!bulletPool) bulletPool = PoolManager::fetch(bulletPrefab, 0);
    pDemand.add(bulletPool, 1);
}

void PlaceholderRangedAttack::fireBullet(Soldier& pUnit, UnitBullet& pBullet, Vec3 pFrom, Vec3 pTo,
                                         float pSpeed, float pLifeTime) {
    Vec3 direction = (pTo - pFrom).normalized();
    // Start and aim point coincide: the shooter's facing is used, since a zero direction would
    // give the bullet neither a speed nor a rotation.
    if (direction.sqrLength() == 0) direction = pUnit.transform().forward();
    const Vec3 velocity = direction * pSpeed;
    pBullet.damage = pUnit.atkDamage();
    eng::GameObject& object = pBullet.gameObject();
    // Pooled bullets are reused, so layer, scale and pose are set again on each shot rather than
    // left from the last one.
    object.setLayer(VantrelGameLayer::myBulletLayer(pUnit.gameObject()));
    object.transform().setLocalScale(Vec3::one());
    object.transform().setPositionAndRotation(pFrom, eng::Quat::lookRotation(velocity));
    pBullet.setVelocity(velocity);
    pBullet.scheduleDisappear(pLifeTime);
}
