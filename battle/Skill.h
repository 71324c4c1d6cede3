// Run-time skills of one soldier: one Skill per catalogue skill of its unit type (SkillData), with the
// readiness that follows the skill's cooldown, and the SkillController that steps them and applies the
// resistance rule to incoming stuns and knock-backs. Made anew at every spawn; stepping allocates nothing.
// Not here: what a skill does when an attack carries it (the attack component's work).
#pragma once

#include "data/SkillData.h"

#include <vector>

class Soldier;

class Skill {
public:
    // pData belongs to the unit catalogue, which outlives every battle.
    explicit Skill(const SkillData& pData) : data(&pData) {}

    // Counts toward the cooldown until ready; once ready it stays ready for the soldier's life.
    void onManagedUpdate(float pDt);
    [[nodiscard]] bool isReady() const { return mIsReady; }
    [[nodiscard]] const BaseSkillData& baseData() const { return data->baseData; }
    [[nodiscard]] float configValue() const { return data->configValue; }
    // value[pIndex] of the skill's row, 0 when the row has fewer values (the table loader checks the counts).
    [[nodiscard]] float value(size_t pIndex) const {
        const std::vector<float>& v = baseData().value;
        return pIndex < v.size() ? v[pIndex] : 0.0f;
    }
    [[nodiscard]] float secondsElapsed() const { return mSecondsElapsed; }

    const SkillData* data;     // never null
    Soldier* target = nullptr; // set by the healing skill for the attack in progress

private:
    float mSecondsElapsed = 0;
    bool mIsReady = false;
};

class SkillController {
public:
    SkillController() = default;
    // One skill per entry of pSkills (a unit type's list), in order; null or empty gives none.
    explicit SkillController(const SkillManager* pSkills) { reset(pSkills); }
    // The same as constructing anew, reusing the list's storage.
    void reset(const SkillManager* pSkills);

    void onManagedUpdate(float pDt);
    // pValue after resistances: each skill with id pSkillId adds pValue * configValue, in list order
    // (-0.5 halves, -1 cancels, two such skills compound). Without one the value is unchanged.
    [[nodiscard]] float activateSkill(int pSkillId, float pValue) const;

    std::vector<Skill> allSkills;
};
