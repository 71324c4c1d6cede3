/*
 * Aims and launches pooled rockets in two steps. startAttack stores the point to fly at and raises
 * a flag, and fireTrigger spends that flag on one rocket, so it does nothing unless an aimed
 * startAttack came first. The pool is fetched by whichever method needs it first.
 */
#include "battle/BazookaAttack.h"

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// The pool and the aim are not copied, so a clone starts unaimed and fetches its pool itself.
BazookaAttack::BazookaAttack(const BazookaAttack& pOther)
    : Cloneable(pOther), bulletPrefab(pOther.bulletPrefab), firePoint(pOther.firePoint) {}

void BazookaAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierAttack::remapRefs(pMap);
    remapTransform(pMap, firePoint);
}

void BazookaAttack::fetchPool() {
    if (!pool) pool = PoolManager::fetch(bulletPrefab, 0);
}

void BazookaAttack::addPoolDemand(PoolDemand& pDemand) {
    fetchPool();
    // A rocket flies into the ground at most its longest range away (0.5 s); its explosion shows 2.5 s.
    pDemand.add(pool, copiesOutAtOnce(unit, FLIGHT_SECONDS));
    if (bulletPrefab != nullptr)
        pDemand.add(PoolManager::fetch(bulletPrefab->explosionPrefab.get(), 0),
                    copiesOutAtOnce(unit, EXPLOSION_SECONDS));
}

float BazookaAttack::startAttack() {
    const Soldier* target = unit != nullptr ? unit->currentTarget() : nullptr;
    mHasTargetPosition = target != nullptr;
    // The position is copied, so the rocket still flies there if the target moves or dies.
    if (target != nullptr) targetPosition = target->transform().position();
    return SoldierAttack::startAttack();
}

void BazookaAttack::fireTrigger() {
    if (unit == nullptr || firePoint == nullptr || !mHasTargetPosition) return;
    mHasTargetPosition = false; // one rocket per aimed attack
    fetchPool();
    if (!pool) return;
    BazookaBullet* rocket = pool->obtain();
    if (rocket == nullptr) return;
    RiflemanAttack::fireBullet(*unit, *rocket, firePoint->position(), targetPosition, SPEED, LIFETIME);
    // The explosion picks its victims by the rocket's own layer, so a reused rocket needs its
    // shooter's side set on each shot.
    rocket->gameObject().setLayer(VantrelGameLayer::myBombLayer(unit->gameObject()));
    rocket->damage = unit->atkDamage();
    rocket->setAngularVelocity({});
    rocket->damageRange = unit->damageRange();
}
