/*
 * Decides at the start of each attack whether a unit strikes with its weapon or with skills, and
 * carries that choice out at the hit frame. startAttack() rolls the ready attack skills, sets the
 * animator parameters, stores the chosen ones in effectSkills and returns the clip length. The
 * clip's "fire" message then reaches fire(), which runs the stored skills and empties the list, or
 * calls the weapon's own fireTrigger() when none was chosen. So startAttack() has to come before
 * the message it prepares.
 */
#include "battle/SoldierAttack.h"

#include "battle/Skill.h"
#include "battle/Soldier.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/StringHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "framework/MathUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float SHAKE_AHEAD = 1.2f;
constexpr float SHAKE_HEIGHT = 100.0f;
// The earth shake's shared cast buffer: shakes run one at a time on the main thread.
std::array<eng::Collider*, SoldierAttack::MAX_HITS> gHits{};

int paramId(const Skill& pSkill) {
    return eng::anim::stringToHash(pSkill.baseData().paramName);
}

// The healer is excluded here because findTargetInRange() with pAlly set also returns the
// searching soldier itself.
bool woundedHumanAlly(const Soldier& pHealer, const Soldier& pOther) {
    return &pOther != &pHealer && pOther.curHp() < pOther.unitData().hp &&
           pOther.unitData().baseData != nullptr && pOther.unitData().baseData->human;
}
} // namespace

// Divides the lifetime by the shortest positive attack period and rounds up: 1.5 s with periods of
// 0.4 and 1 s gives ceil(3.75) = 4. Without a unit or a positive period the answer is 1.
int copiesOutAtOnce(const Soldier* pUnit, float pSeconds) {
    float period = 0;
    if (pUnit != nullptr)
        for (const AttackData& a : pUnit->unitData().attackDatas)
            if (a.speed > 0 && (period == 0 || a.speed < period)) period = a.speed;
    if (period <= 0) return 1;
    return std::max(1, static_cast<int>(std::ceil(pSeconds / period)));
}

// The remap is applied to the game object owning the transform, and the transform is then read
// back from the result; null stays null.
void remapTransform(const eng::RefRemap& pMap, eng::Transform*& pPoint) {
    if (pPoint == nullptr) return;
    eng::GameObject* object = &pPoint->gameObject();
    pMap.apply(object);
    pPoint = &object->transform();
}

// effectSkills is left out on purpose: its pointers lead to the skills of the copied soldier. unit
// still names the template's soldier until remapRefs() runs.
SoldierAttack::SoldierAttack(const SoldierAttack& pOther)
    : Cloneable(pOther), unit(pOther.unit), attackClips(pOther.attackClips) {}

void SoldierAttack::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(unit);
}

void SoldierAttack::awake() {
    if (unit == nullptr) unit = gameObject().getComponentInParent<Soldier>(true);
    effectSkills.reserve(MAX_CHOSEN_SKILLS); // chosen in the fight without growing
}

float SoldierAttack::clipLength(size_t pIndex) const {
    return pIndex < attackClips.size() ? attackClips[pIndex] : 0.0f;
}

float SoldierAttack::startAttack() {
    if (unit == nullptr) return clipLength(0);
    if (SkillController* skills = unit->skillController()) {
        // Drops choices left by an attack that never reached its hit frame; fire() would otherwise
        // run them now.
        effectSkills.clear();
        // Several skills can be chosen for one attack, and the last one in allSkills order sets
        // the clip length returned.
        float clip = 0;
        for (Skill& skill : skills->allSkills) {
            if (!skill.isReady() || skill.baseData().condition != IDs::SKILL_CONDITION_ATTACK) continue;
            switch (skill.baseData().id) {
            case IDs::SKILL_SUICIDE:
                effectSkills.push_back(&skill);
                clip = clipLength(0);
                break;
            case IDs::SKILL_HEALING: {
                // Reset first, so that a failed roll or a lack of wounded allies leaves the
                // parameter at 0.
                unit->setAnimFloat(paramId(skill), 0);
                if (!MathUtils::randomChance(skill.value(0), 100.0f)) break;
                // This is the soldier's reused scratch list, so no other search may run between
                // the count and the pick below.
                std::vector<Soldier*>& allies = unit->findTargetInRange(skill.value(1), true);
                int count = 0;
                for (Soldier* ally : allies)
                    if (woundedHumanAlly(*unit, *ally)) ++count;
                if (count == 0) break;
                // A uniform pick, drawn for a single candidate too.
                int pick = eng::logicRandom().range(0, count);
                for (Soldier* ally : allies) {
                    if (!woundedHumanAlly(*unit, *ally)) continue;
                    // Counts down over the wounded only: with pick 1, the first one lowers it to 0
                    // and the second is taken.
                    if (pick-- == 0) {
                        skill.target = ally;
                        break;
                    }
                }
                unit->setAnimFloat(paramId(skill), skill.baseData().paramValue);
                effectSkills.push_back(&skill);
                clip = clipLength(1);
                break;
            }
            case IDs::SKILL_EARTH_SHAKE:
                if (MathUtils::randomChance(skill.value(0), 100.0f)) {
                    unit->setAnimFloat(paramId(skill), skill.baseData().paramValue);
                    effectSkills.push_back(&skill);
                    clip = clipLength(1);
                } else {
                    unit->setAnimFloat(paramId(skill), 0);
                }
                break;
            default:
                break;
            }
        }
        if (!effectSkills.empty()) return clip;
    }
    float attackType = ATTACK_TYPE_GROUND;
    const BaseUnitData* own = unit->unitData().baseData;
    if (own != nullptr) {
        // A flying unit always uses the air attack, a ranged one only against a flying target, and
        // others the ground attack.
        if (own->unitClass == IDs::UNIT_CLASS_FLY) {
            attackType = ATTACK_TYPE_AIR;
        } else if (own->unitClass == IDs::UNIT_CLASS_RANGE) {
            const Soldier* target = unit->currentTarget();
            if (target != nullptr && target->unitData().baseData != nullptr &&
                target->unitData().baseData->unitClass == IDs::UNIT_CLASS_FLY)
                attackType = ATTACK_TYPE_AIR;
        }
    }
    unit->setAnimFloat(VantrelGameLayer::animHashAttackType, attackType);
    return clipLength(0);
}

void SoldierAttack::fire() {
    if (effectSkills.empty()) {
        fireTrigger();
        return;
    }
    // By index: a skill may end the soldier's life (suicide) while the list is walked.
    for (size_t i = 0; i < effectSkills.size(); ++i) {
        Skill* skill = effectSkills[i];
        switch (skill->baseData().id) {
        case IDs::SKILL_EARTH_SHAKE:
            if (unit != nullptr) earthShake(*unit, *skill);
            break;
        case IDs::SKILL_HEALING:
            healing(*skill);
            break;
        case IDs::SKILL_SUICIDE:
            suicide(skill);
            break;
        default:
            break;
        }
    }
    effectSkills.clear();
}

void SoldierAttack::onMessage(std::string_view pName) {
    if (pName == "fire") fire();
}

// Hits what stands in an upright capsule centred ahead of the unit; value(1) is its radius,
// value(2) the knock-back speed and value(3) the stun seconds.
void SoldierAttack::earthShake(Soldier& pUnit, const Skill& pSkill) {
    const float r = pSkill.value(1);
    const float k = pSkill.value(2);
    const float t = pSkill.value(3);
    const Vec3 c = pUnit.transform().position() + pUnit.transform().forward() * SHAKE_AHEAD;
    const int n = eng::PhysicsScene::of(pUnit.gameObject().engine())
                      .overlapCapsule(c, c + Vec3::up() * SHAKE_HEIGHT, r, gHits,
                                      VantrelGameLayer::getTargetMask(pUnit.gameObject()));
    if (n == 0) return;
    // nearbyint rounds halves to the even number by default: 0.5 times 5 damage gives 2, 1.5 times
    // 5 gives 8.
    const int damage =
        static_cast<int>(std::nearbyint(pSkill.configValue() * static_cast<float>(pUnit.atkDamage())));
    for (int i = 0; i < n; ++i) {
        Soldier* soldier = gHits[static_cast<size_t>(i)]->gameObject().getComponent<Soldier>();
        if (soldier == nullptr) continue;
        (void)soldier->getHit(damage);
        // The push starts from the shake's centre, not from the unit, so a soldier standing
        // between the two is thrown towards the unit. Knock-back and stun are applied even when
        // getHit() refuses the damage.
        soldier->knockBack((soldier->transform().position() - c).normalized() * k);
        soldier->stun(t, false);
    }
}

// Strikes whoever is the target at the hit frame, which may differ from the one at the start of
// the swing; without a target the swing does nothing.
void SoldierMeleeAttack::fireTrigger() {
    if (unit == nullptr) return;
    Soldier* target = unit->currentTarget();
    if (target == nullptr) return;
    unit->turnToTarget(target->transform());
    (void)target->getHit(unit->atkDamage());
}
