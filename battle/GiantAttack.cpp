#include "battle/GiantAttack.h"

#include "battle/BulletPhysics.h"
#include "battle/Soldier.h"
#include "engine/core/GameObject.h"

#include <array>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float SLAM_AHEAD = 1.2f;
std::array<GameObject*, SoldierAttack::MAX_HITS> gStunHits{};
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

void GiantStunSkill::onMessage(std::string_view pName) {
    if (pName == "skill01") skill01();
}

void GiantStunSkill::skill01() {
    BulletPhysics* physics = BulletPhysics::current();
    if (physics == nullptr || unit == nullptr) return;
    const Vec3 c = transform().position();
    const int n = physics->overlapCapsule(c, c + Vec3::up() * HEIGHT, RADIUS,
                                          physics->layers().getTargetMask(unit->gameObject()), gStunHits);
    const Vec3 giant = unit->transform().position();
    for (int i = 0; i < n; ++i) {
        Soldier* soldier = gStunHits[static_cast<size_t>(i)]->getComponent<Soldier>();
        if (soldier == nullptr) continue;
        (void)soldier->getHit(unit->atkDamage());
        if (soldier->isAlive())
            soldier->toss((soldier->transform().position() - giant).normalized() * TOSS_SPEED, TOSS_SECONDS);
    }
}
