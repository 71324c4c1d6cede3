/*
 * Checks the rows of the skill table and looks up skills in a unit type's list. readSkillTable
 * parses the whole asset first and returns it only when every row has passed, so the first bad row
 * stops the load with its position and id in the error.
 */
#include "data/SkillData.h"

#include "data/GameUtils.h"
#include "data/IDs.h"

#include <set>

SkillManager& SkillManager::add(SkillData pSkill) {
    mList.push_back(std::move(pSkill));
    return *this;
}

// The result points into mList, so a later add may move the entries and leave it dangling.
const SkillData* SkillManager::getSkill(int pId) const {
    for (const SkillData& skill : mList) {
        if (skill.baseData.id == pId) return &skill;
    }
    return nullptr;
}

void readRecord(const RecordReader& pReader, BaseSkillData& pOut) {
    pReader.read("id", pOut.id);
    pReader.read("type", pOut.type);
    pReader.read("name", pOut.name);
    pReader.read("desc", pOut.desc);
    pReader.read("paramName", pOut.paramName);
    pReader.read("paramValue", pOut.paramValue);
    pReader.read("condition", pOut.condition);
    pReader.read("wait", pOut.wait);
    pReader.read("cooldown", pOut.cooldown);
    pReader.read("value", pOut.value);
}

std::size_t requiredSkillValues(int pSkillId) {
    switch (pSkillId) {
    case IDs::SKILL_EARTH_SHAKE:
        return 4; // chance, radius, knock-back, stun
    case IDs::SKILL_HEALING:
        return 2; // chance, radius
    case IDs::SKILL_SUICIDE:
        return 3; // radius, knock-back, stun
    default:
        return 0;
    }
}

std::vector<BaseSkillData> readSkillTable(const TextAsset& pAsset) {
    std::vector<BaseSkillData> skills = GameUtils::readData<BaseSkillData>(pAsset, false);
    std::set<int> seen;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const BaseSkillData& s = skills[i];
        const std::string where = DataError::rowName(i) + " (id " + std::to_string(s.id) + ")";
        if (s.id < IDs::SKILL_EARTH_SHAKE || s.id > IDs::SKILL_SUICIDE) {
            throw DataError(pAsset.name, where, "skill id must be 1 to 5");
        }
        // insert answers false for an id already in the set, so the error names the later of the
        // two rows.
        if (!seen.insert(s.id).second) throw DataError(pAsset.name, where, "skill id appears twice");
        // The count is a minimum: an SKILL_EARTH_SHAKE row with three values is refused, one with
        // five passes.
        if (s.value.size() < requiredSkillValues(s.id)) {
            throw DataError(pAsset.name, where,
                            "field \"value\" needs " + std::to_string(requiredSkillValues(s.id)) +
                                " entries");
        }
        if (s.cooldown < 0) throw DataError(pAsset.name, where, "field \"cooldown\" is negative");
    }
    return skills;
}
