/*
 * Turns a bullet's contact into area damage. The contact gives the bullet back, then explode finds
 * the soldiers around it, scales the damage by distance and shows a pooled explosion. That pool is
 * made once per bullet, by start or by an earlier loadFx call.
 */
#include "battle/BomberBullet.h"

#include "battle/GravityForce.h"
#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

#include <array>
#include <cmath>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float SWEEP_HEIGHT = 10.0f;
constexpr float EXPLOSION_SECONDS = 2.5f;
constexpr float EXPLOSION_HEIGHT = 0.5f;
constexpr float SHAKE_SECONDS = 0.5f;
constexpr float SHAKE_STRENGTH = 0.25f;
// Shared by every explosion: explosions run one at a time on the main thread.
std::array<eng::Collider*, ExplosiveBullet::MAX_HITS> gHits{};
} // namespace

ExplosiveBullet::ExplosiveBullet(const ExplosiveBullet& pOther)
    : Cloneable(pOther), gravityForce(pOther.gravityForce), damageRange(pOther.damageRange),
      explosionPrefab(pOther.explosionPrefab), mIsBooster(pOther.mIsBooster) {}

void ExplosiveBullet::remapRefs(const eng::RefRemap& pMap) {
    UnitBullet::remapRefs(pMap);
    pMap.apply(gravityForce);
}

// With damage 10 and range 4 the steps lie at 1.76 and 3.12: distance 1 gives 10, distance 2 gives
// 5, and distance 3.5 gives 2.5, rounded to 2. There is no cut-off at pRange, so a soldier whose
// collider is touched but whose position lies farther out still takes a quarter.
int ExplosiveBullet::damageAt(float pDamage, float pRange, float pDistance) {
    float value = pDamage;
    if (pDistance > 0.78f * pRange)
        value = pDamage * 0.25f;
    else if (pDistance > 0.44f * pRange)
        value = pDamage * 0.5f;
    return static_cast<int>(std::nearbyint(value));
}

void ExplosiveBullet::onCollisionWithTarget(GameObject& pTarget) {
    (void)pTarget;
    // explode still reads this object's position, layer and damage, so deactivate must leave them
    // unchanged.
    deactivate();
    explode();
}

void ExplosiveBullet::explode() {
    const Vec3 centre = transform().position();
    // The capsule rises from the impact point, so height hardly limits who is found, yet the
    // distance below is measured from the impact point itself. The bullet's layer decides the
    // target mask.
    const int n = eng::PhysicsScene::of(gameObject().engine())
                      .overlapCapsule(centre, centre + Vec3::up() * SWEEP_HEIGHT, damageRange, gHits,
                                      VantrelGameLayer::getTargetMask(gameObject()));
    for (int i = 0; i < n; ++i) {
        Soldier* soldier = soldierOf(gHits[static_cast<size_t>(i)]->gameObject());
        if (soldier == nullptr) continue;
        const float d = eng::distance(soldier->transform().position(), centre);
        (void)soldier->getHit(damageAt(static_cast<float>(damage), damageRange, d));
    }
    // The effect sits at a fixed height, whatever the height of the impact.
    if (explosionPool)
        (void)explosionPool->showFor({centre.x, EXPLOSION_HEIGHT, centre.z}, EXPLOSION_SECONDS);
    if (mIsBooster && cameraShake) cameraShake(SHAKE_SECONDS, SHAKE_STRENGTH);
}

void BazookaBullet::start() {
    if (!explosionPool) explosionPool = PoolManager::fetch(explosionPrefab.get(), 0);
}

// BomberAttack may call this before start does; the later call then changes nothing.
BomberBullet& BomberBullet::loadFx() {
    if (!explosionPool) explosionPool = PoolManager::fetch(explosionPrefab.get(), 5);
    return *this;
}
