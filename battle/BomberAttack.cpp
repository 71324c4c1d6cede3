/*
 * Throws pooled grenades at a point fixed when the attack begins. startAttack stores that point,
 * the clip event shows the grenade in the hand, and fireTrigger hides it and hands a bomb to
 * projectileAttack for the arc. The stored aim is used up by the first trigger, so each throw
 * needs its own startAttack.
 */
#include "battle/BomberAttack.h"

#include "battle/GravityForce.h"
#include "battle/ProjectileAttack.h"
#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

BomberAttack::BomberAttack(const BomberAttack& pOther)
    : Cloneable(pOther), projectileAttack(pOther.projectileAttack),
      bomberBulletPrefab(pOther.bomberBulletPrefab), grenadeRender(pOther.grenadeRender),
      handReleasePoint(pOther.handReleasePoint) {}

void BomberAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierAttack::remapRefs(pMap);
    pMap.apply(projectileAttack);
    pMap.apply(grenadeRender);
    remapTransform(pMap, handReleasePoint);
}

void BomberAttack::fetchPool() {
    if (pool) return;
    pool = PoolManager::fetch(bomberBulletPrefab, PRELOAD);
    if (!pool) return;
    // One bomb is taken out only so that loadFx makes the explosion pool before the first throw,
    // then it is switched off again. The early return on a held pool keeps this from being
    // repeated.
    if (BomberBullet* bomb = pool->obtain()) {
        (void)bomb->loadFx();
        bomb->gameObject().setActive(false);
    }
}

void BomberAttack::addPoolDemand(PoolDemand& pDemand) {
    fetchPool();
    // A grenade is in the air about a second at its longest throw; its explosion shows 2.5 s.
    pDemand.add(pool, copiesOutAtOnce(unit, FLIGHT_SECONDS));
    if (bomberBulletPrefab != nullptr)
        pDemand.add(PoolManager::fetch(bomberBulletPrefab->explosionPrefab.get(), 0),
                    copiesOutAtOnce(unit, EXPLOSION_SECONDS));
}

void BomberAttack::onMessage(std::string_view pName) {
    if (pName == "bomberShowGrenade")
        bomberShowGrenade();
    else
        SoldierAttack::onMessage(pName);
}

void BomberAttack::bomberShowGrenade() {
    if (grenadeRender != nullptr) grenadeRender->setActive(true);
}

float BomberAttack::startAttack() {
    const Soldier* target = unit != nullptr ? unit->currentTarget() : nullptr;
    mHasTargetPosition = target != nullptr;
    if (target != nullptr) targetPosition = target->transform().position();
    return SoldierAttack::startAttack();
}

void BomberAttack::fireTrigger() {
    // The hand is emptied before the checks below, so the grenade disappears even when nothing can
    // be thrown.
    if (grenadeRender != nullptr) grenadeRender->setActive(false);
    if (unit == nullptr || !mHasTargetPosition) return;
    mHasTargetPosition = false; // one grenade per aimed attack
    fetchPool();
    // projectileAttack is checked before obtain, so no bomb leaves the pool without something to
    // throw it.
    if (!pool || projectileAttack == nullptr) return;
    BomberBullet* bomb = pool->obtain();
    if (bomb == nullptr) return;
    bomb->gameObject().setLayer(VantrelGameLayer::myBombLayer(unit->gameObject()));
    bomb->damage = unit->atkDamage();
    bomb->setAngularVelocity({});
    bomb->damageRange = unit->damageRange();
    const eng::Vec3 from =
        handReleasePoint != nullptr ? handReleasePoint->position() : transform().position();
    // The arc has to be worked out with the gravity the bomb will fall under, or it would miss the
    // point; a bomb without its own gravityForce uses the engine default.
    const eng::Vec3 gravity =
        bomb->gravityForce != nullptr ? bomb->gravityForce->gravity() : eng::Rigidbody::DEFAULT_GRAVITY;
    projectileAttack->Fire(*bomb, from, targetPosition, FIRE_ANGLE, gravity);
}
