// The unit catalogue: one BaseUnitData row per unit type (read from the
// unitData table), the manager that keeps the loaded rows and the visible
// ones, and UnitData, one unit type's battle stats at one level and mission.
// Loading validates every loaded row and throws DataError naming the file
// and the row; lookups are linear over at most a few dozen rows.
#pragma once

#include "data/AttackData.h"
#include "data/JsonRecord.h"
#include "data/SkillData.h"
#include "data/TextAsset.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct BaseUnitData {
    int id = 0;
    std::string name;
    int rarity = 0;         // IDs::RARITY_*
    bool visible = false;   // shown in catalogues, can be unlocked
    bool available = false; // the row is loaded at all
    std::vector<int> hp;    // one soldier's hit points per unit level
    std::vector<int> count; // soldiers per troop per unit level: 1, 2, 3, 4 or 9
    float speed = 0;
    int levelToUnlock = 0; // mission counter of the unlock (visible rows: +1 at load)
    float attack1R1 = 0;
    float attack1R2 = 0;
    std::vector<int> attack1Dmg; // empty: no attack 1
    float attack1Speed = 0;
    int attack1Target = 0;
    float attack1DamageRange = 0;
    std::vector<int> skillID;
    std::vector<float> skillValue; // one per skillID, same index
    float attack2R1 = 0;
    float attack2R2 = 0;
    std::vector<int> attack2Dmg;
    float attack2Speed = 0;
    int attack2Target = 0;
    float attack2DamageRange = 0;
    bool human = true;
    int unitClass = 0;                    // IDs::UNIT_CLASS_*
    std::optional<SkillManager> mySkills; // not in the JSON: attached at load

    [[nodiscard]] int hpByLevel(int pLevel) const { return value<int>(hp, pLevel - 1); }
    [[nodiscard]] int countByLevel(int pLevel) const { return value<int>(count, pLevel - 1); }
    // False when this unit is melee and the target flies.
    [[nodiscard]] bool canSelectTarget(const BaseUnitData& pTarget) const;

    // The element at pIndex clamped into the array. The array must not be empty.
    template <class T> [[nodiscard]] static T value(std::span<const T> pArray, int pIndex) {
        if (pArray.empty()) return T{};
        const long last = static_cast<long>(pArray.size()) - 1;
        return pArray[static_cast<std::size_t>(std::clamp(static_cast<long>(pIndex), 0L, last))];
    }
};

void readRecord(const RecordReader& pReader, BaseUnitData& pOut);

struct UnitData {
    int id = 0;
    float speed = 0;
    int hp = 0;                          // one soldier, after the mission's scaling
    std::vector<AttackData> attackDatas; // attack 1 first when present
    int level = 0;
    const BaseUnitData* baseData = nullptr; // the catalogue row; the catalogue outlives every battle

    [[nodiscard]] const std::string& name() const { return baseData->name; }
    [[nodiscard]] int rarity() const { return baseData->rarity; }
    [[nodiscard]] int levelToUnlock() const { return baseData->levelToUnlock; }
};

class BaseUnitDataManager {
public:
    BaseUnitDataManager() = default;
    // Rows are referred to by address (allVisibleUnits, UnitData::baseData):
    // the manager moves but never copies.
    BaseUnitDataManager(const BaseUnitDataManager&) = delete;
    BaseUnitDataManager& operator=(const BaseUnitDataManager&) = delete;
    BaseUnitDataManager(BaseUnitDataManager&&) = default;
    BaseUnitDataManager& operator=(BaseUnitDataManager&&) = default;

    // Reads the catalogue: with pAvailableOnly, rows with available false are
    // skipped. Visible rows get levelToUnlock + 1 and, when pSkills is given,
    // their skills. Throws DataError for a row that cannot be used.
    [[nodiscard]] static BaseUnitDataManager createFromTextAsset(const TextAsset& pUnitData,
                                                                 bool pAvailableOnly,
                                                                 const std::vector<BaseSkillData>* pSkills);

    // The battle stats of unit pId at pLevel in mission pLevelToPlay; none
    // when no loaded row has the id.
    [[nodiscard]] std::optional<UnitData> createUnit(int pId, int pLevel, int pLevelToPlay,
                                                     bool pEnemy) const;
    // The first loaded row with that id, or null.
    [[nodiscard]] const BaseUnitData* find(int pId) const;

    [[nodiscard]] const std::vector<BaseUnitData>& dataList() const { return mDataList; }
    [[nodiscard]] const std::vector<const BaseUnitData*>& allVisibleUnits() const { return mAllVisibleUnits; }

private:
    std::vector<BaseUnitData> mDataList;
    std::vector<const BaseUnitData*> mAllVisibleUnits;
};
