/*
 * Turns the unit table into a checked catalogue, and catalogue rows into battle stats.
 * createFromTextAsset reads the rows through readRecord, drops the unavailable ones if asked,
 * passes the rest through checkRow and moves them into mDataList. Pointers to the visible rows are
 * collected after that. createUnit looks a row up by id and scales its hit points and attacks; the
 * UnitData it returns points back into the catalogue, so the rows must outlive it.
 */
#include "data/BaseUnitData.h"

#include "data/GameUtils.h"
#include "data/IDs.h"
#include "data/UnitScaling.h"

#include <set>

namespace {

// The accepted sizes have a gap: 5 to 8 are refused, just like 0 or 10.
bool isTroopSize(int pCount) {
    return pCount == 1 || pCount == 2 || pCount == 3 || pCount == 4 || pCount == 9;
}

void checkAttack(const std::string& pFile, const std::string& pWhere, const char* pName, float pR1, float pR2,
                 const std::vector<int>& pDamage, float pSpeed) {
    // An empty damage list means the unit lacks this attack, so its ranges and period are not
    // checked and may stay 0.
    if (pDamage.empty()) return;
    const std::string attack = std::string("attack ") + pName;
    for (int d : pDamage) {
        if (d < 0) throw DataError(pFile, pWhere, attack + " has a negative damage");
    }
    // Equal ranges pass, such as 2 and 2, but 0 and 0 fails because the maximum must be above 0.
    if (pR1 < 0 || pR2 <= 0 || pR2 < pR1) {
        throw DataError(pFile, pWhere,
                        attack + " needs 0 <= minimum range <= maximum range, maximum above 0");
    }
    if (pSpeed <= 0) throw DataError(pFile, pWhere, attack + " needs an attack period above 0");
}

// Throws at the first broken rule, so a row with several faults reports them one load at a time.
void checkRow(const BaseUnitData& pRow, const std::string& pFile, const std::string& pWhere) {
    if (pRow.id < 1 || pRow.id > IDs::UNIT_COUNT) throw DataError(pFile, pWhere, "unit id must be 1 to 25");
    if (pRow.rarity < IDs::RARITY_COMMON || pRow.rarity > IDs::RARITY_LEGENDARY) {
        throw DataError(pFile, pWhere, "field \"rarity\" must be 1 to 4");
    }
    if (pRow.unitClass < IDs::UNIT_CLASS_MELEE || pRow.unitClass > IDs::UNIT_CLASS_FLY) {
        throw DataError(pFile, pWhere, "field \"unitClass\" must be 1 to 3");
    }
    // BaseUnitData::value answers 0 for an empty array, so an empty list would give soldiers
    // without hit points.
    if (pRow.hp.empty()) throw DataError(pFile, pWhere, "field \"hp\" is empty");
    for (int h : pRow.hp) {
        if (h <= 0) throw DataError(pFile, pWhere, "field \"hp\" holds a value of 0 or below");
    }
    if (pRow.count.empty()) throw DataError(pFile, pWhere, "field \"count\" is empty");
    for (int c : pRow.count) {
        if (!isTroopSize(c))
            throw DataError(pFile, pWhere, "field \"count\" must hold troop sizes 1, 2, 3, 4 or 9");
    }
    if (pRow.speed <= 0) throw DataError(pFile, pWhere, "field \"speed\" must be above 0");
    if (pRow.attack1Dmg.empty() && pRow.attack2Dmg.empty()) {
        throw DataError(pFile, pWhere, "unit has no attack (\"attack1Dmg\" and \"attack2Dmg\" are empty)");
    }
    checkAttack(pFile, pWhere, "1", pRow.attack1R1, pRow.attack1R2, pRow.attack1Dmg, pRow.attack1Speed);
    checkAttack(pFile, pWhere, "2", pRow.attack2R1, pRow.attack2R2, pRow.attack2Dmg, pRow.attack2Speed);
    // Extra values are tolerated; too few are not, because the skill loop in createFromTextAsset
    // reads skillValue at each skillID index.
    if (pRow.skillValue.size() < pRow.skillID.size()) {
        throw DataError(pFile, pWhere, "field \"skillValue\" is shorter than \"skillID\"");
    }
    if (pRow.levelToUnlock < 0) throw DataError(pFile, pWhere, "field \"levelToUnlock\" is negative");
}

} // namespace

bool BaseUnitData::canSelectTarget(const BaseUnitData& pTarget) const {
    return !(unitClass == IDs::UNIT_CLASS_MELEE && pTarget.unitClass == IDs::UNIT_CLASS_FLY);
}

// The strings are the table's field names and must match it. Values are only copied here: checkRow
// tests them later, and mySkills stays unset until createFromTextAsset attaches it.
void readRecord(const RecordReader& pReader, BaseUnitData& pOut) {
    pReader.read("id", pOut.id);
    pReader.read("name", pOut.name);
    pReader.read("rarity", pOut.rarity);
    pReader.read("visible", pOut.visible);
    pReader.read("available", pOut.available);
    pReader.read("hp", pOut.hp);
    pReader.read("count", pOut.count);
    pReader.read("speed", pOut.speed);
    pReader.read("levelToUnlock", pOut.levelToUnlock);
    pReader.read("attack1R1", pOut.attack1R1);
    pReader.read("attack1R2", pOut.attack1R2);
    pReader.read("attack1Dmg", pOut.attack1Dmg);
    pReader.read("attack1Speed", pOut.attack1Speed);
    pReader.read("attack1Target", pOut.attack1Target);
    pReader.read("attack1DamageRange", pOut.attack1DamageRange);
    pReader.read("skillID", pOut.skillID);
    pReader.read("skillValue", pOut.skillValue);
    pReader.read("attack2R1", pOut.attack2R1);
    pReader.read("attack2R2", pOut.attack2R2);
    pReader.read("attack2Dmg", pOut.attack2Dmg);
    pReader.read("attack2Speed", pOut.attack2Speed);
    pReader.read("attack2Target", pOut.attack2Target);
    pReader.read("attack2DamageRange", pOut.attack2DamageRange);
    pReader.read("human", pOut.human);
    pReader.read("unitClass", pOut.unitClass);
}

BaseUnitDataManager BaseUnitDataManager::createFromTextAsset(const TextAsset& pUnitData, bool pAvailableOnly,
                                                             const std::vector<BaseSkillData>* pSkills) {
    std::vector<BaseUnitData> rows = GameUtils::readData<BaseUnitData>(pUnitData, false);
    BaseUnitDataManager manager;
    std::set<int> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BaseUnitData& row = rows[i];
        // Skipped before any check, so an unavailable row may hold unfinished values or share an
        // id with a loaded one.
        if (!row.available && pAvailableOnly) continue;
        const std::string where = DataError::rowName(i) + " (id " + std::to_string(row.id) + ")";
        checkRow(row, pUnitData.name, where);
        if (!ids.insert(row.id).second) throw DataError(pUnitData.name, where, "unit id appears twice");
        if (row.visible) {
            // A visible row with 4 in the table unlocks at 5; hidden rows keep the table's number.
            row.levelToUnlock += 1;
            if (pSkills && !row.skillID.empty()) {
                SkillManager skills;
                // Skills keep the order of skillID. An id that pSkills does not hold adds nothing
                // and raises no error.
                for (std::size_t k = 0; k < row.skillID.size(); ++k) {
                    for (const BaseSkillData& skill : *pSkills) {
                        if (skill.id == row.skillID[k]) {
                            skills.add(SkillData{skill, row.skillValue[k]});
                            break;
                        }
                    }
                }
                // Set even when no id matched, so an unset mySkills means a hidden row, no skill
                // ids or no pSkills.
                row.mySkills = std::move(skills);
            }
        }
        manager.mDataList.push_back(std::move(row));
    }
    // Addresses are taken once the list is complete and no longer grows.
    for (const BaseUnitData& row : manager.mDataList) {
        if (row.visible) manager.mAllVisibleUnits.push_back(&row);
    }
    // Returning the manager keeps these pointers valid, since moving a vector hands over its
    // buffer and leaves the elements where they are.
    return manager;
}

const BaseUnitData* BaseUnitDataManager::find(int pId) const {
    for (const BaseUnitData& row : mDataList) {
        if (row.id == pId) return &row;
    }
    return nullptr;
}

std::optional<UnitData> BaseUnitDataManager::createUnit(int pId, int pLevel, int pLevelToPlay,
                                                        bool pEnemy) const {
    const BaseUnitData* row = find(pId);
    if (!row) return std::nullopt;
    UnitData unit;
    unit.id = pId;
    unit.level = pLevel;
    unit.baseData = row;
    unit.speed = row->speed;
    // hpByLevel clamps the level: with hp 100, 120, 150, level 1 gives 100 and level 5 gives 150.
    // unit.level still keeps the level asked for.
    unit.hp = scaleUnitValue(row->hpByLevel(pLevel), pLevelToPlay, pEnemy);
    if (!row->attack1Dmg.empty()) {
        unit.attackDatas.emplace_back(row->attack1R1, row->attack1R2, row->attack1Dmg, row->attack1Speed,
                                      row->attack1Target, row->attack1DamageRange, pLevel, pLevelToPlay,
                                      pEnemy);
    }
    // A unit with only attack 2 has it at index 0, so the index in attackDatas is not the attack's
    // number. checkRow guarantees at least one entry.
    if (!row->attack2Dmg.empty()) {
        unit.attackDatas.emplace_back(row->attack2R1, row->attack2R2, row->attack2Dmg, row->attack2Speed,
                                      row->attack2Target, row->attack2DamageRange, pLevel, pLevelToPlay,
                                      pEnemy);
    }
    return unit;
}
