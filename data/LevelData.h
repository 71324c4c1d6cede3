// The mission list: one LevelData per mission, each a list of enemy troops
// (UnitGroupData: formation cell, unit id, unit level). The text format is
// the one the level editor writes, {"data":[{"level":0,"data":[{"groupId":3,
// "unitId":2,"level":1}]}]}: one line, no spaces, keys in this order; mission
// n is element n - 1 and its "level" key is not used to find it. Reading
// checks every troop; the catalogue check needs the unit table as well.
#pragma once

#include "data/JsonRecord.h"
#include "data/TextAsset.h"

#include <string>
#include <vector>

class BaseUnitDataManager;

struct UnitGroupData {
    int groupId = 0; // formation cell 1 to 25
    int unitId = 0;
    int level = 0; // unit level 1 to 9
};

struct LevelData {
    int level = 0; // mission number as written; 0 from the editor
    std::vector<UnitGroupData> data;
};

void readRecord(const RecordReader& pReader, UnitGroupData& pOut);
void readRecord(const RecordReader& pReader, LevelData& pOut);

// Fewest missions the table must hold: the endless loop past the last mission
// replays blocks of ten from mission 41 and needs at least two blocks.
inline constexpr std::size_t MIN_MISSION_COUNT = 51;

// Reads the mission table (an object with "data"). Throws DataError for a
// table under MIN_MISSION_COUNT missions, a mission without troops, or a troop
// with a cell outside 1-25 or a unit level outside 1-9.
[[nodiscard]] std::vector<LevelData> readMissionTable(const TextAsset& pAsset);
// Throws DataError naming the mission and troop whose unit id the catalogue lacks.
void checkMissionUnits(const std::vector<LevelData>& pMissions, const BaseUnitDataManager& pCatalogue,
                       const std::string& pFile);
// The table text exactly as the level editor writes it.
[[nodiscard]] std::string writeMissionTable(const std::vector<LevelData>& pMissions);
