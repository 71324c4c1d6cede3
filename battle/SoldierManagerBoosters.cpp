// The three boosters: reinforcements stood behind the army, and the medkit and the bomb thrown from the
// launcher at the best cluster of soldiers.
#include "battle/BattleContext.h"
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/GravityForce.h"
#include "battle/ProjectileAttack.h"
#include "battle/SoldierManager.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
constexpr float THROW_ANGLE = 45.0f;
constexpr float MEDKIT_RANGE = 3.0f;
constexpr float MEDKIT_DURATION = 10.0f;
constexpr float BOMB_RANGE = 3.5f;
constexpr int SUPPORT_UNIT_1 = 1;
constexpr int SUPPORT_UNIT_2 = 2;

// A bullet with its own gravity force uses that; otherwise the global value is laid along the up
// axis, so its sign decides whether the throw falls.
eng::Vec3 gravityOf(const GravityForce* pForce) {
    return pForce != nullptr ? pForce->gravity() : eng::Vec3::up() * GravityForce::globalGravity;
}
} // namespace

ProjectileAttack* SoldierManager::boosterBombGunner() const {
    return mBoosterBombGunner.get();
}

// Calling this again replaces the launcher and both pools. A null prefab leaves its pool empty,
// and useBooster then returns without throwing that booster.
void SoldierManager::setBoosterRig(ProjectileAttack* pGunner, BomberBullet* pBombPrefab,
                                   BoosterMedkitBullet* pMedkitPrefab) {
    mBoosterBombGunner = pGunner;
    mPoolBoosterBomb = pBombPrefab != nullptr
                           ? std::make_unique<SimplePool<BomberBullet>>(*pBombPrefab, &transform(), 0)
                           : nullptr;
    mPoolBoosterMedkit =
        pMedkitPrefab != nullptr
            ? std::make_unique<SimplePool<BoosterMedkitBullet>>(*pMedkitPrefab, &transform(), 0)
            : nullptr;
}

void SoldierManager::useBooster(int pBooster) {
    if (mContext == nullptr || mArmyRefused) return;
    // Unknown ids stop here, so whatever passes the support and medkit branches below must be the
    // bomb.
    if (pBooster != BOOSTER_SUPORT && pBooster != BOOSTER_MED_KIT && pBooster != BOOSTER_BOMB) return;
    const int levelToPlay = mContext->levelToPlay();
    const int level = mContext->boosterLevel(levelToPlay);

    if (pBooster == BOOSTER_SUPORT) {
        const int r = mContext->rowCallSupport();
        // Both cells lie in the middle column, one row apart. With r = 2 the ids are 13 and 18,
        // which cellPosition turns into x = 0 and z = -5.6 and -7.2.
        for (const UnitGroupData troop : {UnitGroupData{r * 5 + 3, SUPPORT_UNIT_1, level},
                                          UnitGroupData{r * 5 + 8, SUPPORT_UNIT_2, level}})
            for (Soldier* s : spawnUnit(troop, true, true))
                s->startBattle();
        return;
    }

    // The hp of unit 1 at the booster's level sets the strength of both thrown boosters. If the
    // catalogue cannot create that unit, the strength is 0.
    const std::optional<UnitData> reference = mContext->catalogue().createUnit(1, level, levelToPlay, false);
    const int p = reference ? reference->hp : 0;
    // Only soldiers that can be attacked are aimed at (a hidden miner parked far away is not); the alive
    // lists keep their spawn order.
    auto attackable = [this](const std::vector<Soldier*>& pList) -> std::vector<Soldier*>& {
        // The scratch list is shared, so a result holds only until the next call. The target
        // choice sorts the list it is given, which is why it gets this copy and not an alive list.
        mBoosterScratch.clear();
        for (Soldier* s : pList)
            if (s != nullptr && s->canBeAttack()) mBoosterScratch.push_back(s);
        return mBoosterScratch;
    };

    if (pBooster == BOOSTER_MED_KIT) {
        BoosterMedkitBullet* bullet = mPoolBoosterMedkit ? mPoolBoosterMedkit->obtain() : nullptr;
        if (bullet == nullptr) return;
        bullet->gameObject().setLayer(VantrelGameLayer::LAYER_BLUE_HEAL);
        bullet->setAngularVelocity({});
        bullet->recoverRange = MEDKIT_RANGE;
        bullet->recoverDuration = MEDKIT_DURATION;
        // Integer division: a reference hp of 257 gives 25, and anything below 10 gives 0.
        bullet->recoverHp = p / 10;
        bullet->targetMask = VantrelGameLayer::MASK_BLUE_TEAM;
        Soldier* target = selecTargetToHeal(attackable(mAliveBlueSoldiers));
        throwBooster(*bullet, target, gravityOf(bullet->gravityForce));
        return;
    }

    BomberBullet* bullet = mPoolBoosterBomb ? mPoolBoosterBomb->obtain() : nullptr;
    if (bullet == nullptr) return;
    bullet->gameObject().setLayer(VantrelGameLayer::LAYER_BLUE_BOMB);
    // The bomb deals the whole reference hp, ten times the medkit's figure.
    bullet->damage = p;
    bullet->setIsBooster(true);
    bullet->setAngularVelocity({});
    bullet->damageRange = BOMB_RANGE;
    Soldier* target = selecTargetToDestroy(attackable(mAliveRedSoldiers));
    throwBooster(*bullet, target, gravityOf(bullet->gravityForce));
}

// The target's position is read once, at the throw, so the flight does not follow a soldier who
// walks on. With no target the aim point is the world origin.
void SoldierManager::throwBooster(UnitBullet& pBullet, const Soldier* pTarget, eng::Vec3 pGravity) {
    ProjectileAttack* gunner = mBoosterBombGunner.get();
    if (gunner == nullptr) return;
    const eng::Vec3 start = gunner->transform().position();
    const eng::Vec3 end = pTarget != nullptr ? pTarget->transform().position() : eng::Vec3{};
    gunner->Fire(pBullet, start, end, THROW_ANGLE, pGravity);
}
