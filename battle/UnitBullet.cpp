/*
 * Turns bullet contacts into damage. Collider events and the piercing box query both end in the
 * virtual onCollisionWithTarget, where each kind decides whether to hurt, weaken, tint or stop.
 * Stopping means deactivating the object, so onEnable has to reset whatever the last life left
 * behind. The shooter must set the damage before the first physics step of a piercing bullet,
 * which records it as the original value.
 */
#include "battle/UnitBullet.h"

#include "battle/GravityForce.h"
#include "battle/SimplePool.h"
#include "battle/Soldier.h"
#include "battle/SoldierColorController.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using eng::GameObject;
using eng::Vec3;

namespace {
// Nearest integer, halves to the even neighbour.
int roundToInt(float pValue) {
    // Halves go to the even side: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(pValue));
}
constexpr Color KILLED_BY_FLAME{0.2222f, 0.2222f, 0.2222f, 1.0f};
} // namespace

// The pending deactivation is deliberately left out, as it belongs to the source bullet. The two
// pointers are copied as they are and go through remapRefs afterwards.
UnitBullet::UnitBullet(const UnitBullet& pOther)
    : Cloneable(pOther), damage(pOther.damage), myCollider(pOther.myCollider), rb(pOther.rb) {}

UnitBullet::~UnitBullet() {
    disappearTask.dispose();
}

void UnitBullet::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(myCollider);
    pMap.apply(rb);
}

void UnitBullet::awake() {
    if (myCollider == nullptr) myCollider = gameObject().getComponent<eng::Collider>();
    if (rb == nullptr) rb = gameObject().getComponent<eng::Rigidbody>();
}

void UnitBullet::onEnable() {
    cancelDisappear();
}

void UnitBullet::onDisable() {
    cancelDisappear();
}

void UnitBullet::onCollisionEnter(const eng::Collision& pCollision) {
    if (pCollision.gameObject != nullptr) onCollisionWithTarget(*pCollision.gameObject);
}

void UnitBullet::onTriggerEnter(eng::Collider& pOther) {
    onCollisionWithTarget(pOther.gameObject());
}

void UnitBullet::cancelDisappear() {
    disappearTask.dispose();
    disappearTask = {};
}

void UnitBullet::scheduleDisappear(float pSeconds) {
    // Dropping the earlier task first keeps two timers from running, where the shorter one would
    // hide the bullet too soon.
    cancelDisappear();
    disappearTask = hideAfter(gameObject(), pSeconds);
}

void UnitBullet::deactivate() {
    gameObject().setActive(false);
}

Soldier* UnitBullet::soldierOf(GameObject& pObject) {
    return pObject.getComponent<Soldier>();
}

void UnitBullet::setVelocity(Vec3 pVelocity) {
    if (rb != nullptr) rb->setVelocity(pVelocity);
}

Vec3 UnitBullet::velocity() const {
    return rb != nullptr ? rb->velocity() : Vec3{};
}

void UnitBullet::setAngularVelocity(Vec3 pVelocity) {
    if (rb != nullptr) rb->setAngularVelocity(pVelocity);
}

void UnitBullet::setColliderEnabled(bool pEnabled) {
    if (myCollider != nullptr) myCollider->setEnabled(pEnabled);
}

bool UnitBullet::colliderEnabled() const {
    return myCollider != nullptr && myCollider->enabled();
}

void UnitBullet::onCollisionWithTarget(GameObject& pTarget) {
    // The bullet goes away on contact with any object, soldier or not; only a soldier takes
    // damage.
    deactivate();
    if (Soldier* soldier = soldierOf(pTarget)) (void)soldier->getHit(damage);
}

// --- ProjectileBullet ---------------------------------------------------------------------------------

void ProjectileBullet::remapRefs(const eng::RefRemap& pMap) {
    UnitBullet::remapRefs(pMap);
    pMap.apply(gravityForce);
}

void ProjectileBullet::onCollisionWithTarget(GameObject& pTarget) {
    UnitBullet::onCollisionWithTarget(pTarget);
}

// --- ThroughBullet -------------------------------------------------------------------------------------

void ThroughBullet::onEnable() {
    ProjectileBullet::onEnable();
    // The buffers are made when the copy is first switched on (the pool's warming), not in its flight.
    if (mHits.empty()) {
        mHits.resize(MAX_HITS);
        mIgnoreList.reserve(IGNORE_RESERVE);
    }
    // Without this, a reused bullet would pass harmlessly through soldiers it hit in an earlier
    // life. The -1 below likewise marks the damage as not yet recorded.
    mIgnoreList.clear();
    mOriginalDamage = -1;
}

void ThroughBullet::fixedUpdate() {
    // The shooter sets the damage after taking the bullet from its pool: the first step records it.
    if (mOriginalDamage < 0) mOriginalDamage = damage;
    eng::Transform& t = transform();
    // The query takes half edge lengths: an edge of 0.2 becomes 0.1 to each side. It finds at most
    // as many colliders as mHits has room for.
    const int n = eng::PhysicsScene::of(gameObject().engine())
                      .overlapBox(t.position(), boxSize * 0.5f, t.rotation(), mHits,
                                  VantrelGameLayer::getTargetMask(gameObject()));
    for (int i = 0; i < n; ++i) {
        GameObject* hit = &mHits[static_cast<size_t>(i)]->gameObject();
        // The list holds objects rather than colliders, so an object with several colliders in the
        // box is still hit once.
        if (std::find(mIgnoreList.begin(), mIgnoreList.end(), hit) != mIgnoreList.end()) continue;
        mIgnoreList.push_back(hit);
        // A plain piercing bullet stops at its first target; the others overlapping now are still hit.
        onCollisionWithTarget(*hit);
    }
}

void ShotgunBullet::onCollisionWithTarget(GameObject& pTarget) {
    Soldier* soldier = soldierOf(pTarget);
    // The loop in fixedUpdate goes on after the pellet is spent, so this check keeps the remaining
    // overlaps of that step unharmed.
    if (soldier == nullptr || damage <= 0) return;
    (void)soldier->getHit(damage);
    // The loss is taken from the original damage, not the current one. Starting at 10, soldiers
    // take 10 and 5, then the pellet stops; starting at 5 the loss is 2, so they take 5, 3 and 1.
    damage -= roundToInt(static_cast<float>(mOriginalDamage) * 0.5f);
    // A spent pellet stops: with no damage left it would heal through getHit's negative damage.
    if (damage <= 0) {
        damage = 0;
        deactivate();
    }
}

void FlameThrowerBullet::onCollisionWithTarget(GameObject& pTarget) {
    Soldier* soldier = soldierOf(pTarget);
    if (soldier == nullptr) return;
    // The tint needs both a hit that counted and a soldier left in DIE by it; survivors keep their
    // colour.
    if (soldier->getHit(damage) && soldier->soldierState() == SoldierState::DIE) {
        if (auto* color = soldier->gameObject().getComponentInChildren<SoldierColorController>(true))
            color->setColor(KILLED_BY_FLAME, 0);
    }
}
