// Every kind of damage a table can carry gives one DataError whose message
// names the file and the row; the tables are small inline texts built from
// one valid row and a JSON merge patch.
#include "data/AssetManifest.h"
#include "data/BaseUnitData.h"
#include "data/GameTables.h"
#include "data/IapPackJson.h"
#include "data/LevelData.h"
#include "data/QuestData.h"
#include "data/RewardTables.h"
#include "data/SkillData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using nlohmann::json;

// A merge patch replaces an array as a whole and removes a key whose value is null, so
// {"count":null} gives a row without "count". The base is taken by value, which keeps the shared
// rows below unchanged.
json patched(json pBase, const char* pPatch) {
    pBase.merge_patch(json::parse(pPatch));
    return pBase;
}

// Valid on its own, so a case that patches one field has exactly one fault to report. Its id 1 is
// also the unit that missions() places.
const json UNIT = json::parse(R"({"id":1,"name":"Blade","rarity":1,"visible":true,"available":true,
  "hp":[60,85],"count":[3,3],"speed":2.5,"levelToUnlock":0,"attack1R1":0,"attack1R2":1,"attack1Dmg":[10,14],
  "attack1Speed":1,"skillID":[],"skillValue":[],"unitClass":1})");
// Holds the four values that this skill needs; the case with a shortened list relies on that.
const json SKILL = json::parse(R"({"id":1,"type":1,"condition":1,"cooldown":4,"value":[30,2.5,6,1.5]})");
// Weights and quantities go in pairs: weight 60 belongs to 500 and weight 40 to 1000.
const json GOLD_ROW =
    json::parse(R"({"rewardType":1,"typeRatio":20,"rewardQuantity":[500,1000],"rewardRatio":[60,40]})");
// For a unit row the quantities are unit levels, and the eight weights are one of the two
// permitted lengths, 4 or 8.
const json UNIT_ROW = json::parse(R"({"rewardType":4,"typeRatio":10,"rewardQuantity":[1,1,1,1,2,2,2,1],
  "rewardRatio":[500,300,120,30,30,15,5,0]})");
// One quantity stands against three weights here. The cases using this row expect other messages,
// so the length rule of the gold row is not what they meet.
const json BOOSTER_ROW =
    json::parse(R"({"rewardType":3,"typeRatio":15,"rewardQuantity":[1],"rewardRatio":[50,30,20]})");
const json PASS_ROW = json::parse(R"({"rewardType":2,"rewardQuantity":[30],"quest":3,"pass":0})");
// Visible and in the daily group, so it counts towards the three quest types which that group must
// offer.
const json QUEST = json::parse(R"({"id":1,"questId":1,"diff":0,"group":0,"questType":1,"targetId":-1,
  "requestQuantity":[30],"visible":1,"des":"Defeat {0}"})");
// packs() overwrites the id, package and group, so only the name, price and gem amount carry over
// to the six packs.
const json PACK = json::parse(R"({"id":1,"name":"Gems","package":"p1","price":0.99,"gem":80,"group":1})");

// A single row still becomes an array of one element, which is the shape the table readers expect.
std::string rows(std::initializer_list<json> pRows) {
    return json(pRows).dump();
}

// Adds sound rows of types 2 and 3 behind the given one. With the first row at type 1 the table
// has the three types it needs; with the first row patched to type 2 only two remain, and the
// check of the whole table fails instead of a row check.
std::string quests(const json& pFirst) {
    return rows({pFirst, patched(QUEST, R"({"id":2,"questType":2,"questId":2})"),
                 patched(QUEST, R"({"id":3,"questType":3,"questId":3})")});
}

std::string packs(const char* pPatchOfPack2) {
    json list = json::array();
    // Packs 1 to 3 belong to group 1, packs 4 and 5 to group 2, and pack 6 to group 3. The reader
    // expects this assignment by id.
    const int groups[] = {1, 1, 1, 2, 2, 3};
    for (int id = 1; id <= 6; ++id) {
        json p = patched(PACK, "{}");
        p["id"] = id;
        p["package"] = std::string("p").append(std::to_string(id));
        p["group"] = groups[id - 1];
        // The patch comes after the generated fields so that it can override them: {"id":1} turns
        // pack 2 into a second pack 1. Patched earlier, it would be overwritten. The patch "{}"
        // leaves a sound table.
        if (id == 2) p.merge_patch(json::parse(pPatchOfPack2));
        list.push_back(p);
    }
    return list.dump();
}

// pCount missions of one knifeman troop; pChange edits the list before it is written.
std::string missions(int pCount, const std::function<void(json&)>& pChange = {}) {
    json list = json::array();
    for (int i = 0; i < pCount; ++i) {
        // Both troops use unit 1, in cells 3 and 8 and at levels 1 and 2, all within the permitted
        // ranges, so only the change made by a case can fail.
        list.push_back(json::parse(R"({"level":0,"data":[{"groupId":3,"unitId":1,"level":1},
                                                          {"groupId":8,"unitId":1,"level":2}]})"));
    }
    // Without a change the function object is empty, and calling it would throw
    // std::bad_function_call.
    if (pChange) pChange(list);
    // The inner braces start with a string, so the library builds an object with the key "data"
    // and not a nested array.
    return json{{"data", list}}.dump();
}

// Starts from the manifest in the source tree, so the manifest cases need that file to be sound: a
// fault in it could be reported before the one a case adds. The name "m" only labels an error in
// this read; the damaged text is later read under the name given in its case.
json authoredManifest() {
    const TextAsset asset =
        readTextAsset(std::string(VT_SOURCE_DIR) + "/" + AssetManifest::DEFAULT_PATH, "m");
    return json::parse(asset.text);
}

// Names the reader for a case, so that all damages fit into one table although the readers return
// different types.
enum class Reader { UNITS, SKILLS, MISSIONS, MISSION_UNITS, CASINO, MYTH, ARENA, QUESTS, PACKS, MANIFEST };

// Runs one reader and drops its result, since only the DataError it throws matters. A normal
// return means that the damage was accepted.
void readAs(Reader pReader, const TextAsset& pAsset) {
    switch (pReader) {
    case Reader::UNITS:
        (void)BaseUnitDataManager::createFromTextAsset(pAsset, true, nullptr);
        break;
    case Reader::SKILLS:
        (void)readSkillTable(pAsset);
        break;
    case Reader::MISSIONS:
        (void)readMissionTable(pAsset);
        break;
    // Checks in two steps: the mission table must first be readable by itself, then its unit ids
    // are compared with a catalogue that holds only unit 1. Unit 99 passes the first step and
    // fails the second.
    case Reader::MISSION_UNITS: {
        const auto catalogue =
            BaseUnitDataManager::createFromTextAsset({"unitData.json", rows({UNIT})}, true, nullptr);
        // The name of the mission asset is passed along so that the error names the mission file
        // and not the catalogue.
        checkMissionUnits(readMissionTable(pAsset), catalogue, pAsset.name);
        break;
    }
    case Reader::CASINO:
        (void)readChestTable(pAsset, ChestTableKind::CASINO);
        break;
    case Reader::MYTH:
        (void)readChestTable(pAsset, ChestTableKind::MYTH_CHEST);
        break;
    case Reader::ARENA:
        (void)readChestTable(pAsset, ChestTableKind::ARENA_PASS);
        break;
    case Reader::QUESTS:
        (void)readQuestTable(pAsset);
        break;
    case Reader::PACKS:
        (void)readPackTable(pAsset);
        break;
    case Reader::MANIFEST:
        (void)readAssetManifest(pAsset);
        break;
    }
}

// One damaged table together with the reader that must refuse it and the error it must give.
struct Damage {
    const char* name;
    Reader reader;
    // Only a label for the text below, not a file that is opened; the error must give back the
    // same name.
    const char* file;
    std::string text;
    const char* message; // the whole message must contain this
};

std::vector<Damage> damages() {
    // The same row twice: row 1 is accepted, and row 2 is refused for repeating id 1.
    const json twoUnits = json::array({UNIT, UNIT});
    // Messages count from 1 while the patches index from 0, so l[2]["data"][1] is mission 3, troop
    // 2. A value of the wrong JSON kind is reported without the row's id, as "row 1:", whereas a
    // broken rule gives "row 1 (id 1):". The mission cases use 60 missions to stay clear of the
    // minimum of 51, and range cases step just outside a limit, such as cells 0 and 26 for 1 to
    // 25.
    return {
        {"unit table is not JSON", Reader::UNITS, "unitData.json", "[{\"id\":1,",
         "unitData.json: not valid JSON"},
        {"unit table is an object", Reader::UNITS, "unitData.json", "{\"id\":1}", "unitData.json: expected"},
        {"empty hp", Reader::UNITS, "unitData.json", rows({patched(UNIT, R"({"hp":[]})")}),
         "unitData.json: row 1 (id 1): field \"hp\" is empty"},
        {"missing count", Reader::UNITS, "unitData.json",
         rows({UNIT, patched(UNIT, R"({"id":2,"count":null})")}),
         "unitData.json: row 2 (id 2): field \"count\" is empty"},
        {"troop size 5", Reader::UNITS, "unitData.json", rows({patched(UNIT, R"({"count":[3,5]})")}),
         "row 1 (id 1): field \"count\" must hold troop sizes"},
        {"short skillValue", Reader::UNITS, "unitData.json",
         rows({patched(UNIT, R"({"skillID":[1,2],"skillValue":[1.5]})")}),
         "row 1 (id 1): field \"skillValue\" is shorter than \"skillID\""},
        {"no attack", Reader::UNITS, "unitData.json", rows({patched(UNIT, R"({"attack1Dmg":[]})")}),
         "row 1 (id 1): unit has no attack"},
        {"attack without period", Reader::UNITS, "unitData.json",
         rows({patched(UNIT, R"({"attack1Speed":0})")}),
         "row 1 (id 1): attack 1 needs an attack period above 0"},
        {"unit id 26", Reader::UNITS, "unitData.json", rows({patched(UNIT, R"({"id":26})")}),
         "row 1 (id 26): unit id must be 1 to 25"},
        {"rarity 0", Reader::UNITS, "unitData.json", rows({patched(UNIT, R"({"rarity":0})")}),
         "row 1 (id 1): field \"rarity\" must be 1 to 4"},
        {"hp of the wrong kind", Reader::UNITS, "unitData.json", rows({patched(UNIT, R"({"hp":"many"})")}),
         "row 1: field \"hp\" must be an array of whole numbers"},
        {"duplicate unit", Reader::UNITS, "unitData.json", twoUnits.dump(),
         "row 2 (id 1): unit id appears twice"},

        {"earth shake with two values", Reader::SKILLS, "skill.json",
         rows({patched(SKILL, R"({"value":[30,2]})")}),
         "skill.json: row 1 (id 1): field \"value\" needs 4 entries"},
        {"skill id 9", Reader::SKILLS, "skill.json", rows({patched(SKILL, R"({"id":9})")}),
         "skill.json: row 1 (id 9): skill id must be 1 to 5"},

        {"mission table is not JSON", Reader::MISSIONS, "Mission.txt", "{\"data\":[",
         "Mission.txt: not valid JSON"},
        {"empty mission list", Reader::MISSIONS, "Mission.txt", "{\"data\":[]}",
         "Mission.txt: the table holds 0 missions; at least 51 are needed"},
        {"fifty missions", Reader::MISSIONS, "Mission.txt", missions(50), "the table holds 50 missions"},
        {"mission without troops", Reader::MISSIONS, "Mission.txt",
         missions(60, [](json& l) { l[6]["data"] = json::array(); }),
         "Mission.txt: mission 7: mission has no troops"},
        {"cell 26", Reader::MISSIONS, "Mission.txt",
         missions(60, [](json& l) { l[2]["data"][1]["groupId"] = 26; }),
         "Mission.txt: mission 3, troop 2: cell (\"groupId\") must be 1 to 25"},
        {"cell 0", Reader::MISSIONS, "Mission.txt",
         missions(60, [](json& l) { l[0]["data"][0]["groupId"] = 0; }), "mission 1, troop 1: cell"},
        {"unit level 10", Reader::MISSIONS, "Mission.txt",
         missions(60, [](json& l) { l[59]["data"][0]["level"] = 10; }),
         "mission 60, troop 1: unit level (\"level\") must be 1 to 9"},
        {"unit level 0", Reader::MISSIONS, "Mission.txt",
         missions(60, [](json& l) { l[9]["data"][1]["level"] = 0; }), "mission 10, troop 2: unit level"},
        {"troop of the wrong kind", Reader::MISSIONS, "Mission.txt",
         missions(60, [](json& l) { l[4]["data"][0]["unitId"] = "two"; }),
         "mission 5, troop 1: field \"unitId\" must be a whole number"},
        {"unit missing from the catalogue", Reader::MISSION_UNITS, "Mission.txt",
         missions(60, [](json& l) { l[3]["data"][0]["unitId"] = 99; }),
         "Mission.txt: mission 4, troop 1: unit id 99 is not in the unit catalogue"},

        {"empty wheel", Reader::CASINO, "casinoData.json", "[]", "casinoData.json: the table has no rows"},
        {"wheel weighs only boosters", Reader::CASINO, "casinoData.json",
         rows(
             {patched(UNIT_ROW, R"({"typeRatio":0})"), patched(GOLD_ROW, R"({"typeRatio":0})"), BOOSTER_ROW}),
         "casinoData.json: every row other than a booster row has weight"},
        {"wheel without a unit row", Reader::CASINO, "casinoData.json", rows({GOLD_ROW, BOOSTER_ROW}),
         "casinoData.json: the wheel needs a unit row"},
        {"reward type 6", Reader::CASINO, "casinoData.json",
         rows({UNIT_ROW, patched(GOLD_ROW, R"({"rewardType":6})")}),
         "casinoData.json: row 2: field \"rewardType\" must be 1 to 5"},
        {"gold weights all 0", Reader::CASINO, "casinoData.json",
         rows({UNIT_ROW, patched(GOLD_ROW, R"({"rewardRatio":[0,0]})")}),
         "row 2: field \"rewardRatio\" has no weight above 0"},
        {"fewer quantities than weights", Reader::CASINO, "casinoData.json",
         rows({UNIT_ROW, patched(GOLD_ROW, R"({"rewardQuantity":[500]})")}),
         "row 2: field \"rewardQuantity\" is shorter than \"rewardRatio\""},
        {"booster 0 never drawn", Reader::CASINO, "casinoData.json",
         rows({UNIT_ROW, patched(BOOSTER_ROW, R"({"rewardRatio":[0,1,1]})")}), "row 2: booster row needs"},
        {"unit ratio of 3 cells", Reader::CASINO, "casinoData.json",
         rows({patched(UNIT_ROW, R"({"rewardRatio":[1,1,1]})")}),
         "row 1: unit row needs a \"rewardRatio\" of 4 or 8"},
        {"negative weight", Reader::CASINO, "casinoData.json",
         rows({patched(UNIT_ROW, R"({"typeRatio":-5})")}), "row 1: weights must not be negative"},
        {"myth unit level 10", Reader::MYTH, "mythChest.json",
         rows({GOLD_ROW, patched(UNIT_ROW, R"({"rewardQuantity":[1,1,10,1,1,1,1,1]})")}),
         "mythChest.json: row 2: unit levels (\"rewardQuantity\") must be 1 to 9"},
        {"myth chest is not JSON", Reader::MYTH, "mythChest.json", "nope", "mythChest.json: not valid JSON"},

        {"empty pass track", Reader::ARENA, "PvpQuestReward.json", "[]",
         "PvpQuestReward.json: the table has no rows"},
        {"slot without victories", Reader::ARENA, "PvpQuestReward.json",
         rows({PASS_ROW, patched(PASS_ROW, R"({"quest":0})")}),
         "PvpQuestReward.json: row 2: field \"quest\""},
        {"slot without a quantity", Reader::ARENA, "PvpQuestReward.json",
         rows({patched(PASS_ROW, R"({"rewardQuantity":[]})")}),
         "row 1: field \"rewardQuantity\" needs a first"},
        {"pass flag 2", Reader::ARENA, "PvpQuestReward.json", rows({patched(PASS_ROW, R"({"pass":2})")}),
         "row 1: field \"pass\" must be 0 or 1"},

        {"quest difficulty 3", Reader::QUESTS, "quest.json", quests(patched(QUEST, R"({"diff":3})")),
         "quest.json: row 1 (id 1): field \"diff\" must be 0 to 2"},
        {"quest without an amount", Reader::QUESTS, "quest.json",
         quests(patched(QUEST, R"({"requestQuantity":[]})")),
         "quest.json: row 1 (id 1): field \"requestQuantity\""},
        {"two quest types only", Reader::QUESTS, "quest.json", quests(patched(QUEST, R"({"questType":2})")),
         "quest.json: the daily group needs visible rows of at least three quest types"},

        {"arena pass missing", Reader::PACKS, "iap.json",
         [] {
             json list = json::parse(packs("{}"));
             // Index 5 is pack 6, the only one of group 3; packs 1 to 5 stay complete, so the
             // missing pack is the only fault.
             list.erase(5);
             return list.dump();
         }(),
         "iap.json: pack 6 is missing"},
        {"pack in the wrong group", Reader::PACKS, "iap.json", packs(R"({"group":3})"),
         "iap.json: row 2 (id 2): pack belongs in group 1"},
        {"free pack", Reader::PACKS, "iap.json", packs(R"({"price":0})"), "row 2 (id 2): field \"price\""},
        {"duplicate pack", Reader::PACKS, "iap.json", packs(R"({"id":1})"),
         "row 2 (id 1): pack id appears twice"},

        {"four rarity colours", Reader::MANIFEST, "manifest.json",
         patched(authoredManifest(), R"({"rarityFrames":["#FFFFFFFF","#FFFFFFFF","#FFFFFFFF","#FFFFFFFF"]})")
             .dump(),
         "manifest.json: field \"rarityFrames\" needs 5 colours"},
        {"colour text", Reader::MANIFEST, "manifest.json",
         patched(authoredManifest(),
                 R"({"rarityText":["#FFFFFFFF","#E6E6E6FF","blue","#CE7BFFFF","#FFC400FF"]})")
             .dump(),
         "manifest.json: field \"rarityText\": \"blue\" is not a #RRGGBBAA colour"},
        {"no unit table", Reader::MANIFEST, "manifest.json",
         patched(authoredManifest(), R"({"unitData":null})").dump(),
         "manifest.json: field \"unitData\" (table path) is empty"},
        {"unknown icon", Reader::MANIFEST, "manifest.json",
         [] {
             json m = authoredManifest();
             // Index 4 is reported as row 5. The name is well formed but not listed in
             // "allSprites", so only the cross-check between the two fields can find it.
             m["unitIcons"][4]["iconByLevel"][2] = "icon_typo";
             return m.dump();
         }(),
         "manifest.json: unitIcons row 5: icon \"icon_typo\" is not in \"allSprites\""},
        {"icons out of order", Reader::MANIFEST, "manifest.json",
         [] {
             json m = authoredManifest();
             // Both entries stay valid by themselves; the error comes from their position, because
             // row 1 must describe unit 1 and now describes unit 2.
             std::swap(m["unitIcons"][0], m["unitIcons"][1]);
             return m.dump();
         }(),
         "manifest.json: unitIcons row 1: entry must be for unit id 1"},
    };
}

TEST(DamagedTables, EachDamageGivesOneMessageNamingFileAndRow) {
    for (const Damage& d : damages()) {
        // Adds the case name to any failure below, as all cases share the same few lines.
        SCOPED_TRACE(d.name);
        try {
            readAs(d.reader, TextAsset{d.file, d.text});
            // Marks the failure without leaving the loop, so the remaining damages are still
            // tried. An exception of a type other than DataError is not caught here and would end
            // the whole test.
            ADD_FAILURE() << "table was accepted";
        } catch (const DataError& e) {
            // Searches anywhere in the message, because many cases give only the part after the
            // file name. The file is therefore compared separately below.
            EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), d.file);
        }
    }
}

TEST(DamagedTables, MissingFileNamesTheAsset) {
    try {
        (void)readTextAsset("/nonexistent/folder/unitData.json", "unitData.json");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        // rfind() with position 0 matches only at the start, so the message must open with the
        // asset name and not with the path that was tried.
        EXPECT_EQ(std::string(e.what()).rfind("unitData.json: file is missing", 0), 0u) << e.what();
    }
}

TEST(DamagedTables, AnOversizedTableIsRefusedWithoutReadingIt) {
    // The process id keeps test processes that run at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() / ("vt_big_table_" + std::to_string(::getpid()));
    { std::ofstream create(path); }
    // The file has to exist before it can be resized, and the stream above is closed by the end of
    // its block. One byte above the cap is the smallest size that must be refused, and growing the
    // file this way needs no buffer of that size in the test.
    std::filesystem::resize_file(path, MAX_TABLE_BYTES + 1);
    try {
        (void)readTextAsset(path, "unitData.json");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("unitData.json: file is larger than", 0), 0u) << e.what();
    }
    // Shrinking by one byte gives the largest size allowed. The content is zero bytes and not
    // JSON, which does not matter because readTextAsset() returns the text without parsing it.
    std::filesystem::resize_file(path, MAX_TABLE_BYTES);
    EXPECT_EQ(readTextAsset(path, "unitData.json").text.size(), MAX_TABLE_BYTES) << "the cap itself is read";
    std::filesystem::remove(path);
}

// Together with the case of fifty missions this fixes the limit from both sides: 50 are refused
// and 51 load.
TEST(DamagedTables, MissionTableAtTheMinimumLoads) {
    EXPECT_EQ(readMissionTable({"Mission.txt", missions(51)}).size(), 51u);
}

} // namespace
