/*
 * Counts each skill's cooldown up to readiness and adjusts incoming values by the skills whose id
 * matches.
 */
#include "battle/Skill.h"

#include "engine/core/Time.h"

void Skill::onManagedUpdate(float pDt) {
    if (mIsReady) return;
    mSecondsElapsed = eng::Time::countUp(mSecondsElapsed, pDt);
    if (mSecondsElapsed >= data->baseData.cooldown) mIsReady = true;
}

void SkillController::reset(const SkillManager* pSkills) {
    allSkills.clear();
    if (!pSkills) return;
    for (const SkillData& s : pSkills->list())
        allSkills.emplace_back(s);
}

void SkillController::onManagedUpdate(float pDt) {
    for (Skill& s : allSkills)
        s.onManagedUpdate(pDt);
}

float SkillController::activateSkill(int pSkillId, float pValue) const {
    // Each match works on the previous result: two skills at -0.5 turn 8 into 4, then 2.
    for (const Skill& s : allSkills)
        if (s.baseData().id == pSkillId) pValue = pValue + pValue * s.configValue();
    return pValue;
}
