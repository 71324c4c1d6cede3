/*
 * Blows the jeep up when it dies. explodeOnDeath() looks for the suicide skill and hands it to
 * suicide(), which puts a crew on the field, hurts, pushes and stuns the enemies in range, shows
 * the explosion and removes the jeep. mIsExplosed limits this to one blast per life and is reset
 * by startGame().
 */
#include "battle/JeepAttack.h"

#include "battle/BomberBullet.h"
#include "battle/Skill.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

#include <array>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float BLAST_HEIGHT = 100.0f;
// A fixed world height for the effect; only x and z come from the jeep.
constexpr float EXPLOSION_HEIGHT = 0.5f;
} // namespace

JeepAttack::JeepAttack(const JeepAttack& pOther)
    : Cloneable(pOther), explosionPrefab(pOther.explosionPrefab) {}

void JeepAttack::remapRefs(const eng::RefRemap& pMap) {
    SoldierAttack::remapRefs(pMap);
    pMap.apply(explosionPrefab);
}

void JeepAttack::awake() {
    SoldierAttack::awake();
    mIsExplosed = false;
}

void JeepAttack::startGame() {
    SoldierAttack::startGame();
    // The same jeep object can fight again, and a flag left set would suppress its next blast.
    mIsExplosed = false;
    if (!explosionPool) explosionPool = PoolManager::fetch(explosionPrefab.get(), 0);
}

void JeepAttack::addPoolDemand(PoolDemand& pDemand) {
    if (!explosionPool) explosionPool = PoolManager::fetch(explosionPrefab.get(), 0);
    // One is enough for each jeep, as mIsExplosed allows a single blast per life.
    pDemand.add(explosionPool, 1);
}

int JeepAttack::blastDamage(float pDamage, float pRadius, float pDistance) {
    return ExplosiveBullet::damageAt(pDamage, pRadius, pDistance); // the same rings as a shell's
}

void JeepAttack::explodeOnDeath() {
    if (mIsExplosed || unit == nullptr) return;
    Skill* suicideSkill = nullptr;
    if (SkillController* skills = unit->skillController()) {
        for (Skill& skill : skills->allSkills) {
            if (skill.baseData().id == IDs::SKILL_SUICIDE) {
                suicideSkill = &skill;
                break;
            }
        }
    }
    suicide(suicideSkill);
}

void JeepAttack::suicide(Skill* pSkill) {
    // Without a suicide skill the jeep has no blast to set off; it dies as any soldier does.
    if (pSkill == nullptr || unit == nullptr || mIsExplosed) return;
    // The skill supplies the blast radius, the knock-back strength, the stun time and a damage
    // factor: a factor of 3 with an attack of 40 gives 120 before the distance is counted.
    const float r = pSkill->value(0);
    const float k = pSkill->value(1);
    const float t = pSkill->value(2);
    const float u = pSkill->configValue() * static_cast<float>(unit->atkDamage());
    // Two origins are in use: the attack's own position centres the crew and the blast, while the
    // unit's position sets the push direction and the explosion's place.
    const Vec3 here = transform().position();
    const Vec3 jeep = unit->transform().position();
    const bool blue = unit->gameObject().layer() == VantrelGameLayer::LAYER_BLUE_TEAM;

    if (SoldierManager* manager = unit->soldierManager()) {
        // The crew inherits the jeep's level and side. It joins a battle already under way, so
        // each member is started here, with a short invincible time against the fighting around
        // it.
        for (Soldier* crew :
             manager->spawnUnit(IDs::UNIT_JEEPSUMMONER, unit->unitData().level, here, CREW_SPACING, blue)) {
            if (crew == nullptr) continue;
            crew->startBattle();
            crew->setInvincibleTime(CREW_INVINCIBLE_SECONDS);
        }
    }

    {
        // On the stack: a blast can kill another jeep, whose own blast runs inside this loop.
        std::array<eng::Collider*, MAX_HITS> hits{};
        const int n = eng::PhysicsScene::of(gameObject().engine())
                          .overlapCapsule(here, here + Vec3::up() * BLAST_HEIGHT, r, hits,
                                          VantrelGameLayer::getTargetMask(unit->gameObject()));
        for (int i = 0; i < n; ++i) {
            Soldier* soldier = hits[static_cast<size_t>(i)]->gameObject().getComponent<Soldier>();
            if (soldier == nullptr) continue;
            const Vec3 p = soldier->transform().position();
            (void)soldier->getHit(blastDamage(u, r, eng::distance(p, here)));
            soldier->knockBack((p - jeep).normalized() * k);
            soldier->stun(t, false);
        }
    }

    if (explosionPool) (void)explosionPool->showFor({jeep.x, EXPLOSION_HEIGHT, jeep.z}, EXPLOSION_SECONDS);

    // Set before beKilled(): should the death handling call explodeOnDeath() again, it returns at
    // its first test.
    mIsExplosed = true;
    unit->beKilled();
    unit->gameObject().setActive(false);
}
