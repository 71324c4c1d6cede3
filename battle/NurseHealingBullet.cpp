/*
 * Runs a healing bullet's life as two countdowns in fixedUpdate. While delayActiveCollider runs,
 * the bullet looks for nobody; after that a box query each step looks for its own side. The first
 * contact goes to onCollisionWithTarget, which stops the bullet, heals and starts delayHide. When
 * delayHide ends the bullet is deactivated, and onEnable resets it for the next throw.
 */
#include "battle/NurseHealingBullet.h"

#include "battle/GravityForce.h"
#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float HEALING_FX_SECONDS = 2.5f;
// The bullet is given back once it has fallen this far below where it stopped.
constexpr float FALL_LIMIT = 1.0f;
} // namespace

NurseHealingBullet::NurseHealingBullet(const NurseHealingBullet& pOther)
    : Cloneable(pOther), gravityForce(pOther.gravityForce), healingHp(pOther.healingHp),
      healingPrefab(pOther.healingPrefab) {}

void NurseHealingBullet::remapRefs(const eng::RefRemap& pMap) {
    UnitBullet::remapRefs(pMap);
    pMap.apply(gravityForce);
}

void NurseHealingBullet::onEnable() {
    UnitBullet::onEnable();
    // A reused bullet starts clean: the collider its last heal switched off is on again, it is at rest
    // and it waits its first 0.2 s again.
    delayHide = 0;
    collidePosY = 0;
    delayActiveCollider = ACTIVE_DELAY;
    setColliderEnabled(true);
    setVelocity({});
}

void NurseHealingBullet::start() {
    if (!healingPool) healingPool = PoolManager::fetch(healingPrefab.get(), 0);
}

void NurseHealingBullet::fixedUpdate() {
    const float dt = gameObject().engine().time().fixedDeltaTime();
    if (delayActiveCollider > 0) {
        delayActiveCollider = eng::Time::countDown(delayActiveCollider, dt);
    } else {
        // A heal searches the thrower's own team, unlike a shot; a layer other than the blue heal
        // layer counts as red.
        const uint32_t mask = gameObject().layer() == VantrelGameLayer::LAYER_BLUE_HEAL
                                  ? VantrelGameLayer::MASK_BLUE_TEAM
                                  : VantrelGameLayer::MASK_RED_TEAM;
        const int n = eng::PhysicsScene::of(gameObject().engine())
                          .overlapBox(transform().position(), Vec3{HALF_BOX, HALF_BOX, HALF_BOX},
                                      eng::Quat::identity(), mHits, mask);
        // mHits has one entry, so a single soldier is healed even when several overlap the box.
        if (n > 0) onCollisionWithTarget(mHits[0]->gameObject());
    }
    // A hit earlier in this same step already counts down here: with a 0.02 s step, 0.75 becomes
    // 0.73.
    if (!gameObject().activeSelf() || delayHide <= 0) return;
    delayHide = eng::Time::countDown(delayHide, dt);
    // A bullet that stopped at height 0.9 is given back early once it is below -0.1.
    if (delayHide <= 0 || transform().position().y < collidePosY - FALL_LIMIT) {
        delayHide = 0;
        deactivate();
    }
}

void NurseHealingBullet::onCollisionWithTarget(GameObject& pTarget) {
    // The box query keeps finding the soldier while the bullet waits to be hidden; this guard
    // keeps the heal to one.
    if (delayHide > 0) return;
    collidePosY = transform().position().y;
    delayHide = HIDE_DELAY;
    setColliderEnabled(false);
    setVelocity({});
    Soldier* soldier = soldierOf(pTarget);
    // Contact with something other than a soldier still ends the flight, because the stop and the
    // timer come first.
    if (soldier == nullptr) return;
    soldier->heal(healingHp);
    if (healingPool) (void)healingPool->showFor(soldier->transform().position(), HEALING_FX_SECONDS);
}
