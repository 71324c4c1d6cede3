// Catalogue skills: the rows of the skill table (BaseSkillData), a skill as
// given to one unit type with that type's strength (SkillData), and a unit
// type's list of them (SkillManager). Plain records; the per-soldier run-time
// skills and their effects belong to the battle.
#pragma once

#include "data/JsonRecord.h"
#include "data/TextAsset.h"

#include <optional>
#include <string>
#include <vector>

struct BaseSkillData {
    int id = 0;   // IDs::SKILL_*
    int type = 0; // IDs::SKILL_TYPE_*
    std::string name;
    std::string desc;
    std::string paramName; // animator float set while the skill's attack plays
    float paramValue = 0;
    int condition = 0; // IDs::SKILL_CONDITION_ATTACK: considered when an attack starts
    float wait = 0;
    float cooldown = 0;       // seconds after spawn before the skill is ready
    std::vector<float> value; // parameters by skill: chance %, radius, knock-back, stun seconds
};

struct SkillData {
    BaseSkillData baseData;
    float configValue = 0; // the unit type's strength of the skill
};

class SkillManager {
public:
    // Appends and returns the manager, for chaining.
    SkillManager& add(SkillData pSkill);
    // The first skill with that id, or none.
    [[nodiscard]] const SkillData* getSkill(int pId) const;
    [[nodiscard]] const std::vector<SkillData>& list() const { return mList; }

private:
    std::vector<SkillData> mList;
};

void readRecord(const RecordReader& pReader, BaseSkillData& pOut);

// The number of `value` entries a skill id needs (0 for the resistances,
// whose strength is the unit's configValue alone).
[[nodiscard]] std::size_t requiredSkillValues(int pSkillId);

// Reads and checks the skill table (a bare array). Throws DataError.
[[nodiscard]] std::vector<BaseSkillData> readSkillTable(const TextAsset& pAsset);
