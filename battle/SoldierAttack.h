// SoldierAttack: the weapon component every soldier carries, on the object that receives its animator's
// clip events. The soldier asks it to prepare each attack (startAttack, which also picks the on-attack
// skills: earth shake, heal, suicide) and the attack clip's "fire" event reports the hit moment (fire):
// then the chosen skills act, or, for a plain attack, the weapon fires (fireTrigger, by subclass).
// The close-range family lives here too: SoldierMeleeAttack (hits the current target), SoliderRangeAttack
// (no behaviour of its own), and in their own headers GiantAttack, JeepAttack and the ranged weapons
// (RiflemanAttack.h, NurseAttack.h, BazookaAttack.h, BomberAttack.h, FlameThrowerAttack.h). Every draw
// uses the logic random stream.
// Cost: startAttack walks the soldier's few skills; the earth shake is one swept-sphere query into a
// shared buffer of 100. Nothing here runs per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

class PoolDemand;
class Skill;
class Soldier;

// How many copies of something that lasts pSeconds pUnit's weapon may have out at once: one per attack
// cycle (its shortest profile period) in that time, at least one.
[[nodiscard]] int copiesOutAtOnce(const Soldier* pUnit, float pSeconds);

// Points pPoint at its clone when the object holding it was cloned with the tree.
void remapTransform(const eng::RefRemap& pMap, eng::Transform*& pPoint);

class SoldierAttack : public eng::Cloneable<SoldierAttack> {
public:
    static constexpr int MAX_HITS = 100;
    // The on-attack skills of a unit (suicide, heal, earth shake), at most.
    static constexpr int MAX_CHOSEN_SKILLS = 4;
    // The plain attack type and the one of a flying unit or of a ranged unit aiming at a flying one.
    static constexpr float ATTACK_TYPE_GROUND = 0;
    static constexpr float ATTACK_TYPE_AIR = 2;

    SoldierAttack() = default;
    SoldierAttack(const SoldierAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    virtual void clearAttackState() {}
    // Each physics step while the soldier is in its attack state.
    virtual void onManagedUpdate(float pDt) { (void)pDt; }
    // When the soldier starts the battle.
    virtual void startGame() { clearAttackState(); }
    // The weapon's hit.
    virtual void fireTrigger() {}
    // Prepares an attack; returns the length in seconds of the clip that will play.
    virtual float startAttack();
    virtual void healing(Skill& pSkill) { (void)pSkill; }
    // pSkill null: the unit has no suicide skill (no blast).
    virtual void suicide(Skill* pSkill) { (void)pSkill; }
    // Adds the pooled shots and effects this weapon may have out at once, taking its pools now.
    virtual void addPoolDemand(PoolDemand& pDemand) { (void)pDemand; }

    // The hit moment (the clip event "fire"): the chosen skills act, or the weapon fires.
    void fire();
    // Knocks back, stuns and hurts the enemies around a point 1.2 ahead of pUnit (see the .cpp).
    static void earthShake(Soldier& pUnit, const Skill& pSkill);

    // Clip events of the soldier's animator reach the component here ("fire"; subclasses add theirs).
    void onMessage(std::string_view pName) override;

    [[nodiscard]] Soldier* owner() const { return unit; }
    [[nodiscard]] const std::vector<Skill*>& chosenSkills() const { return effectSkills; }

    // The owning soldier (the component sits on the soldier's object or a child); found in awake if unset.
    Soldier* unit = nullptr;
    // Seconds of each attack clip: [0] the plain attack, [1] the skill attack.
    std::vector<float> attackClips;

protected:
    void awake() override;
    // Length of attackClips[pIndex], 0 when it is missing.
    [[nodiscard]] float clipLength(size_t pIndex) const;

    std::vector<Skill*> effectSkills; // the skills chosen for the attack in progress
};

class SoldierMeleeAttack : public eng::Cloneable<SoldierMeleeAttack, SoldierAttack> {
public:
    SoldierMeleeAttack() = default;
    SoldierMeleeAttack(const SoldierMeleeAttack&) = default;
    // Turns to the current target and hits it for the soldier's attack damage; nothing without one.
    void fireTrigger() override;
};

class SoliderRangeAttack : public eng::Cloneable<SoliderRangeAttack, SoldierAttack> {
public:
    SoliderRangeAttack() = default;
    SoliderRangeAttack(const SoliderRangeAttack&) = default;
};
