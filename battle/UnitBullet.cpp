#include "battle/UnitBullet.h"

#include "battle/GravityForce.h"
#include "battle/Soldier.h"
#include "battle/SoldierColorController.h"
#include "engine/core/Delays.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

using eng::GameObject;
using eng::Vec3;

namespace {
// Nearest integer, halves to the even neighbour.
int roundToInt(float pValue) { return static_cast<int>(std::nearbyint(pValue)); }
constexpr Color KILLED_BY_FLAME{0.2222f, 0.2222f, 0.2222f, 1.0f};
} // namespace

UnitBullet::UnitBullet(const UnitBullet& pOther) : Cloneable(pOther), damage(pOther.damage), shape(pOther.shape) {}

UnitBullet::~UnitBullet() { disappearTask.dispose(); }

const BulletLayers* UnitBullet::layers() {
    BulletPhysics* physics = BulletPhysics::current();
    return physics != nullptr ? &physics->layers() : nullptr;
}

void UnitBullet::awake() {
    if (BulletPhysics* physics = BulletPhysics::current()) mBody = physics->addDynamic(gameObject(), shape);
}

void UnitBullet::onEnable() {
    cancelDisappear();
    if (BulletPhysics* physics = BulletPhysics::current()) physics->syncActive(mBody);
}

void UnitBullet::onDisable() {
    cancelDisappear();
    if (BulletPhysics* physics = BulletPhysics::current()) physics->syncActive(mBody);
}

void UnitBullet::onDestroy() {
    if (BulletPhysics* physics = BulletPhysics::current()) physics->removeBody(mBody);
    mBody = {};
}

void UnitBullet::cancelDisappear() {
    disappearTask.dispose();
    disappearTask = {};
}

void UnitBullet::scheduleDisappear(float pSeconds) {
    cancelDisappear();
    eng::Ref<GameObject> self(&gameObject());
    disappearTask = eng::delay(pSeconds, [self] {
        if (GameObject* object = self.get()) object->setActive(false);
    });
}

void UnitBullet::deactivate() { gameObject().setActive(false); }

Soldier* UnitBullet::soldierOf(GameObject& pObject) { return pObject.getComponent<Soldier>(); }

void UnitBullet::setVelocity(Vec3 pVelocity) {
    if (BulletPhysics* physics = BulletPhysics::current()) physics->setVelocity(mBody, pVelocity);
}

Vec3 UnitBullet::velocity() const {
    BulletPhysics* physics = BulletPhysics::current();
    return physics != nullptr ? physics->velocity(mBody) : Vec3{};
}

void UnitBullet::setAngularVelocity(Vec3 pVelocity) {
    if (BulletPhysics* physics = BulletPhysics::current()) physics->setAngularVelocity(mBody, pVelocity);
}

void UnitBullet::setColliderEnabled(bool pEnabled) {
    if (BulletPhysics* physics = BulletPhysics::current()) physics->setColliderEnabled(mBody, pEnabled);
}

bool UnitBullet::colliderEnabled() const {
    BulletPhysics* physics = BulletPhysics::current();
    return physics != nullptr && physics->colliderEnabled(mBody);
}

void UnitBullet::placeBody() {
    if (BulletPhysics* physics = BulletPhysics::current()) physics->teleportToObject(mBody);
}

void UnitBullet::onCollisionWithTarget(GameObject& pTarget) {
    deactivate();
    if (Soldier* soldier = soldierOf(pTarget)) (void)soldier->getHit(damage);
}

// --- ProjectileBullet ---------------------------------------------------------------------------------

void ProjectileBullet::remapRefs(const eng::RefRemap& pMap) { pMap.apply(gravityForce); }

void ProjectileBullet::onCollisionWithTarget(GameObject& pTarget) { UnitBullet::onCollisionWithTarget(pTarget); }

// --- ThroughBullet -------------------------------------------------------------------------------------

void ThroughBullet::onEnable() {
    ProjectileBullet::onEnable();
    mIgnoreList.clear();
    mOriginalDamage = -1;
}

void ThroughBullet::fixedUpdate() {
    // The shooter sets the damage after taking the bullet from its pool: the first step records it.
    if (mOriginalDamage < 0) mOriginalDamage = damage;
    BulletPhysics* physics = BulletPhysics::current();
    if (physics == nullptr) return;
    if (mHits.empty()) mHits.resize(MAX_HITS);
    eng::Transform& t = transform();
    const int n = physics->overlapBox(t.position(), boxSize * 0.5f, t.rotation(),
                                      physics->layers().getTargetMask(gameObject()), mHits);
    for (int i = 0; i < n; ++i) {
        GameObject* hit = mHits[static_cast<size_t>(i)];
        if (std::find(mIgnoreList.begin(), mIgnoreList.end(), hit) != mIgnoreList.end()) continue;
        mIgnoreList.push_back(hit);
        // A plain piercing bullet stops at its first target; the others overlapping now are still hit.
        onCollisionWithTarget(*hit);
    }
}

void ShotgunBullet::onCollisionWithTarget(GameObject& pTarget) {
    Soldier* soldier = soldierOf(pTarget);
    if (soldier == nullptr || damage <= 0) return;
    (void)soldier->getHit(damage);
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
    if (soldier->getHit(damage) && soldier->soldierState() == SoldierState::DIE) {
        if (auto* color = soldier->gameObject().getComponentInChildren<SoldierColorController>(true))
            color->setColor(KILLED_BY_FLAME, 0);
    }
}
