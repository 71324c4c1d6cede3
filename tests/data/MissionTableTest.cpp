// The mission table is written by the level editor and read by the game, so
// its text format is fixed: these checks hold the writer and the shipped
// table to it.
#include "data/LevelData.h"

#include <gtest/gtest.h>

namespace {

const std::string ROOT = VT_SOURCE_DIR;

TEST(MissionTableFormat, WriterGivesTheEditorsText) {
    const std::vector<LevelData> one{LevelData{0, {UnitGroupData{3, 2, 1}}}};
    EXPECT_EQ(writeMissionTable(one),
              R"({"data":[{"level":0,"data":[{"groupId":3,"unitId":2,"level":1}]}]})");
    EXPECT_EQ(writeMissionTable({}), R"({"data":[]})");
}

TEST(MissionTableFormat, ShippedTableIsOneLineInTheWritersForm) {
    const TextAsset asset = readTextAsset(ROOT + "/Res/Data/Mission.txt", "Mission.txt");
    EXPECT_EQ(asset.text.find_first_of(" \t\r\n"), std::string::npos) << "one line, no white space";
    const std::vector<LevelData> missions = readMissionTable(asset);
    // Reading and writing back gives the same text: same key order, no
    // extra keys, every "level" 0 as the editor writes it.
    EXPECT_EQ(writeMissionTable(missions), asset.text);
    for (const LevelData& m : missions) {
        EXPECT_EQ(m.level, 0);
    }
}

TEST(MissionTableFormat, MissionsAreFoundByPositionNotByTheirLevelKey) {
    std::string text = R"({"data":[)";
    for (int i = 0; i < 51; ++i) {
        if (i) text += ",";
        text +=
            R"({"level":7,"data":[{"groupId":)" + std::to_string(i % 25 + 1) + R"(,"unitId":1,"level":1}]})";
    }
    text += "]}";
    const auto missions = readMissionTable({"Mission.txt", text});
    ASSERT_EQ(missions.size(), 51u);
    EXPECT_EQ(missions[0].data[0].groupId, 1);
    EXPECT_EQ(missions[30].data[0].groupId, 6);
}

} // namespace
