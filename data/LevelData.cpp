/*
 * Turns the mission table's JSON text into checked LevelData values and back into text.
 * readMissionTable hands each list element to the mission readRecord, which hands each troop to
 * the troop readRecord; the range checks then judge what was read, defaults included. Unit ids are
 * not checked on this path: checkMissionUnits does that once a catalogue is at hand. The first
 * problem found ends the work with a DataError that counts missions and troops from 1.
 */
#include "data/LevelData.h"

#include "data/BaseUnitData.h"
#include "data/GameUtils.h"

#include <nlohmann/json.hpp>

namespace {

// Indexes are zero-based while the messages count from 1: index 0 reads "mission 1".
std::string missionName(std::size_t pIndex) {
    return "mission " + std::to_string(pIndex + 1);
}

std::string troopName(std::size_t pMission, std::size_t pTroop) {
    return missionName(pMission) + ", troop " + std::to_string(pTroop + 1);
}

} // namespace

void readRecord(const RecordReader& pReader, UnitGroupData& pOut) {
    pReader.read("groupId", pOut.groupId);
    pReader.read("unitId", pOut.unitId);
    pReader.read("level", pOut.level);
}

// Appends to pOut.data, so pOut should come in with an empty list. An absent "data" key is no
// error here: the list stays empty, and readMissionTable turns that away.
void readRecord(const RecordReader& pReader, LevelData& pOut) {
    pReader.read("level", pOut.level);
    const nlohmann::json* troops = pReader.child("data");
    if (!troops) return;
    if (!troops->is_array()) pReader.fail("field \"data\" must be an array of troops");
    for (std::size_t i = 0; i < troops->size(); ++i) {
        // Builds the same "mission 3, troop 2" wording as troopName, so errors raised while
        // reading and errors from the later checks point to a troop alike.
        const std::string where = pReader.where() + ", troop " + std::to_string(i + 1);
        if (!(*troops)[i].is_object()) throw DataError(pReader.file(), where, "troop is not a JSON object");
        UnitGroupData troop;
        readRecord(RecordReader((*troops)[i], pReader.file(), where), troop);
        pOut.data.push_back(troop);
    }
}

std::vector<LevelData> readMissionTable(const TextAsset& pAsset) {
    const nlohmann::json list = GameUtils::dataList(pAsset.text, true, pAsset.name);
    std::vector<LevelData> missions;
    missions.reserve(list.size());
    for (std::size_t m = 0; m < list.size(); ++m) {
        if (!list[m].is_object())
            throw DataError(pAsset.name, missionName(m), "mission is not a JSON object");
        LevelData mission;
        readRecord(RecordReader(list[m], pAsset.name, missionName(m)), mission);
        if (mission.data.empty()) throw DataError(pAsset.name, missionName(m), "mission has no troops");
        for (std::size_t t = 0; t < mission.data.size(); ++t) {
            const UnitGroupData& troop = mission.data[t];
            // A troop without "groupId" still holds the default 0 and fails here, so a forgotten
            // key is caught like a wrong cell. The "level" check below works the same way.
            if (troop.groupId < 1 || troop.groupId > 25) {
                throw DataError(pAsset.name, troopName(m, t), "cell (\"groupId\") must be 1 to 25");
            }
            if (troop.level < 1 || troop.level > 9) {
                throw DataError(pAsset.name, troopName(m, t), "unit level (\"level\") must be 1 to 9");
            }
        }
        missions.push_back(std::move(mission));
    }
    if (missions.size() < MIN_MISSION_COUNT) {
        throw DataError(pAsset.name, "",
                        "the table holds " + std::to_string(missions.size()) + " missions; at least " +
                            std::to_string(MIN_MISSION_COUNT) + " are needed");
    }
    return missions;
}

void checkMissionUnits(const std::vector<LevelData>& pMissions, const BaseUnitDataManager& pCatalogue,
                       const std::string& pFile) {
    for (std::size_t m = 0; m < pMissions.size(); ++m) {
        for (std::size_t t = 0; t < pMissions[m].data.size(); ++t) {
            const int unitId = pMissions[m].data[t].unitId;
            if (!pCatalogue.find(unitId)) {
                throw DataError(pFile, troopName(m, t),
                                "unit id " + std::to_string(unitId) + " is not in the unit catalogue");
            }
        }
    }
}

std::string writeMissionTable(const std::vector<LevelData>& pMissions) {
    // ordered_json keeps the keys in insertion order, which is the format's order.
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    for (const LevelData& mission : pMissions) {
        nlohmann::ordered_json troops = nlohmann::ordered_json::array();
        for (const UnitGroupData& troop : mission.data) {
            nlohmann::ordered_json t;
            t["groupId"] = troop.groupId;
            t["unitId"] = troop.unitId;
            t["level"] = troop.level;
            troops.push_back(std::move(t));
        }
        nlohmann::ordered_json m;
        // Written as stored, not recomputed from the mission's position.
        m["level"] = mission.level;
        m["data"] = std::move(troops);
        missions.push_back(std::move(m));
    }
    nlohmann::ordered_json root;
    root["data"] = std::move(missions);
    // dump() without an indent gives one line with no spaces, as the format requires.
    return root.dump();
}
