/*
 * Turns the heal skill into a thrown bullet. healing() takes a pooled bullet, loads it with the
 * amount, side and target, and hands it to projectileAttack, which solves the arc and launches it.
 * The healing itself happens later, in the bullet's own physics step. Clip events only toggle the
 * bullet model in the hand; other messages go on to the rifle code.
 */
#include "battle/NurseAttack.h"

#include "battle/GravityForce.h"
#include "battle/ProjectileAttack.h"
#include "battle/Skill.h"
#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

NurseAttack::NurseAttack(const NurseAttack& pOther)
    : Cloneable(pOther), projectileAttack(pOther.projectileAttack), healBulletPrefab(pOther.healBulletPrefab),
      healBulletRender(pOther.healBulletRender), handReleasePoint(pOther.handReleasePoint) {}

// healBulletPrefab is not remapped: it is the pool's template, and pools are keyed by the template
// object's id, so cloned nurses share one pool.
void NurseAttack::remapRefs(const eng::RefRemap& pMap) {
    RiflemanAttack::remapRefs(pMap);
    pMap.apply(projectileAttack);
    pMap.apply(healBulletRender);
    remapTransform(pMap, handReleasePoint);
}

void NurseAttack::fetchPools() {
    RiflemanAttack::fetchPools();
    if (!healBulletPool) healBulletPool = PoolManager::fetch(healBulletPrefab, 0);
}

void NurseAttack::addPoolDemand(PoolDemand& pDemand) {
    RiflemanAttack::addPoolDemand(pDemand);
    // A heal lives at most about 1.5 s (flight and the hide delay); its effect shows 2.5 s.
    pDemand.add(healBulletPool, copiesOutAtOnce(unit, HEAL_SECONDS));
    if (healBulletPrefab != nullptr)
        pDemand.add(PoolManager::fetch(healBulletPrefab->healingPrefab.get(), 0),
                    copiesOutAtOnce(unit, EFFECT_SECONDS));
}

void NurseAttack::onMessage(std::string_view pName) {
    if (pName == "nurseShowHealBullet")
        nurseShowHealBullet();
    else if (pName == "nurseHideHealBullet")
        nurseHideHealBullet();
    else
        RiflemanAttack::onMessage(pName);
}

void NurseAttack::nurseShowHealBullet() {
    if (healBulletRender != nullptr) healBulletRender->setActive(true);
}

void NurseAttack::nurseHideHealBullet() {
    if (healBulletRender != nullptr) healBulletRender->setActive(false);
}

void NurseAttack::healing(Skill& pSkill) {
    // Hidden before the checks, so the hand is empty even when the heal is then dropped.
    nurseHideHealBullet();
    Soldier* target = pSkill.target;
    if (target == nullptr || unit == nullptr || !target->gameObject().activeInHierarchy()) return;
    unit->turnToTarget(target->transform());
    // A handle reads empty without a manager, so the fetch is tried again here; if it is still
    // empty, nothing is thrown.
    if (!healBulletPool) fetchPools();
    if (!healBulletPool || projectileAttack == nullptr) return;
    NurseHealingBullet* bullet = healBulletPool->obtain();
    if (bullet == nullptr) return;
    bullet->damage = unit->atkDamage();
    bullet->setAngularVelocity({});
    // With configValue 10 and 125 max hp this is 12.5, which nearbyint turns into 12 under the
    // default rounding mode (halves go to the even number).
    bullet->healingHp =
        static_cast<int>(std::nearbyint(pSkill.configValue() * static_cast<float>(unit->maxHp()) / 100.0f));
    // The layer also picks the team mask that the bullet searches with in its fixedUpdate.
    bullet->gameObject().setLayer(VantrelGameLayer::myHealBulletLayer(unit->gameObject()));
    bullet->target = &target->gameObject();
    bullet->startFiring();
    const eng::Vec3 from =
        handReleasePoint != nullptr ? handReleasePoint->position() : transform().position();
    // The arc must be solved with the gravity the bullet really falls under, or it would miss the
    // target.
    const eng::Vec3 gravity =
        bullet->gravityForce != nullptr ? bullet->gravityForce->gravity() : eng::Rigidbody::DEFAULT_GRAVITY;
    projectileAttack->Fire(*bullet, from, target->transform().position(), HEAL_FIRE_ANGLE, gravity);
}
