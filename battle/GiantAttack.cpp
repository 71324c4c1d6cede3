/*
 * Turns the giant's clip events into effects. GiantAttack shows pooled dust on "slam" and leaves
 * other events to the melee base class; GiantStunSkill answers "skill01" by querying a capsule
 * around itself and dealing the full attack damage to each soldier found, whatever the distance.
 */
#include "battle/GiantAttack.h"

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

#include <array>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float SLAM_AHEAD = 1.2f;
// Shared by all stun skills. Only the first n entries of the latest query count, and a second
// query inside the loop of skill01() would overwrite hits not yet handled.
std::array<eng::Collider*, SoldierAttack::MAX_HITS> gStunHits{};
} // namespace

GiantAttack::GiantAttack(const GiantAttack& pOther) : Cloneable(pOther), slamFxPrefab(pOther.slamFxPrefab) {}

void GiantAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierMeleeAttack::remapRefs(pMap);
    pMap.apply(slamFxPrefab);
}

void GiantAttack::onMessage(std::string_view pName) {
    if (pName == "slam")
        slam();
    else
        SoldierMeleeAttack::onMessage(pName);
}

void GiantAttack::slam() {
    if (!slamFxPool) slamFxPool = PoolManager::fetch(slamFxPrefab.get(), 0);
    if (!slamFxPool || unit == nullptr) return;
    const eng::Transform& t = unit->transform();
    (void)slamFxPool->showFor(t.position() + t.forward() * SLAM_AHEAD, SLAM_FX_SECONDS);
}

void GiantAttack::addPoolDemand(PoolDemand& pDemand) {
    // Dust of 3 s with a slam every 1.2 s gives 2.5 on show, rounded up to 3.
    constexpr int SLAMS_ON_SHOW = 3;
    if (!slamFxPool) slamFxPool = PoolManager::fetch(slamFxPrefab.get(), 0);
    pDemand.add(slamFxPool, SLAMS_ON_SHOW);
}

void GiantStunSkill::onMessage(std::string_view pName) {
    if (pName == "skill01") skill01();
}

void GiantStunSkill::skill01() {
    if (unit == nullptr) return;
    const Vec3 c = transform().position();
    const int n = eng::PhysicsScene::of(gameObject().engine())
                      .overlapCapsule(c, c + Vec3::up() * HEIGHT, RADIUS, gStunHits,
                                      VantrelGameLayer::getTargetMask(unit->gameObject()));
    const Vec3 giant = unit->transform().position();
    for (int i = 0; i < n; ++i) {
        Soldier* soldier = gStunHits[static_cast<size_t>(i)]->gameObject().getComponent<Soldier>();
        if (soldier == nullptr) continue;
        (void)soldier->getHit(unit->atkDamage());
        // Tested after the hit, so a soldier it has just killed is not tossed.
        if (soldier->isAlive())
            soldier->toss((soldier->transform().position() - giant).normalized() * TOSS_SPEED, TOSS_SECONDS);
    }
}
