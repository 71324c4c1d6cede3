/*
 * Checks the layer table that decides which physics layers may touch, first on the shipped JSON
 * asset and then on small damaged documents. LayerTable::load reads a path, while
 * LayerTable::parse takes the text plus a label for its messages; both return a result with a
 * table on success and an error string on failure. The first test pins pairs that the other
 * physics tests lean on, so an edit to the asset can fail here. The second gives the parser one
 * fault per input and looks for the words that lead a reader to the bad entry.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <string>

using eng::physics::layerMask;
using eng::physics::LayerTable;

namespace {

const std::string SHIPPED = std::string(VT_SOURCE_DIR) + "/assets/physics/layers.json";

TEST(LayerTable, ShippedTableSeparatesSidesAndTheirProjectiles) {
    const auto result = LayerTable::load(SHIPPED);
    // Stops the test when loading failed, because the next line dereferences the table.
    ASSERT_TRUE(result.table) << result.error;
    const LayerTable& t = *result.table;
    for (const char* name :
         {"Default", "Ground", "UnitSlotPlacement", "BlueTeam", "RedTeam", "BlueBullet", "RedBullet",
          "BlueBomb", "RedBomb", "BlueThroughBullet", "RedThroughBullet", "BlueHealBullet", "RedHealBullet"})
        EXPECT_GE(t.layerIndex(name), 0) << name;
    // An unknown name gives index -1 and an empty mask, so a misspelt layer selects no layer at
    // all instead of a wrong one.
    EXPECT_EQ(t.layerIndex("NoSuchLayer"), -1);
    EXPECT_EQ(t.maskOf("NoSuchLayer"), 0u);
    EXPECT_EQ(t.maskOf("BlueTeam"), layerMask(t.layerIndex("BlueTeam")));

    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    // Bullets and bombs meet the enemy and the ground; piercing and healing objects find their soldiers
    // by overlap queries, so contacts with soldiers would hit twice or heal at launch.
    const Case cases[] = {
        {"BlueBullet", "RedTeam", true},         {"BlueBullet", "BlueTeam", false},
        {"RedBullet", "BlueTeam", true},         {"RedBullet", "RedTeam", false},
        {"BlueBomb", "RedTeam", true},           {"BlueBomb", "Ground", true},
        {"RedBomb", "BlueTeam", true},           {"RedBomb", "RedTeam", false},
        {"BlueThroughBullet", "RedTeam", false}, {"RedThroughBullet", "BlueTeam", false},
        {"BlueHealBullet", "Ground", true},      {"BlueHealBullet", "BlueTeam", false},
        {"RedHealBullet", "Ground", true},       {"BlueTeam", "RedTeam", false},
        {"BlueTeam", "Ground", false},           {"BlueBullet", "RedBullet", false},
        {"UnitSlotPlacement", "Default", false},
    };
    // Both argument orders are asked because either body of a pair may come first: BlueBullet /
    // RedTeam is true, so RedTeam / BlueBullet must be true as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(t.collides(t.layerIndex(c.a), t.layerIndex(c.b)), c.collide);
        EXPECT_EQ(t.collides(t.layerIndex(c.b), t.layerIndex(c.a)), c.collide);
    }
    // Indexes outside 0..31 answer false: -1 is what layerIndex returns for an unknown name, and
    // 32 is the first value past the end.
    EXPECT_FALSE(t.collides(-1, 0));
    EXPECT_FALSE(t.collides(0, 32));
}

TEST(LayerTable, RejectsDamagedFilesNamingFileAndEntry) {
    struct Case {
        const char* name;
        const char* text;
        const char* expectedPart;
    };
    // Positions in the messages count from zero, so a second entry named A is reported as
    // layers[1]. The matrix cases declare valid layers first, so that parsing gets as far as the
    // matrix.
    const Case cases[] = {
        {"bad json", "{", "is not valid JSON"},
        {"no layers", "{}", "\"layers\" must be an array"},
        {"entry without index", R"({"layers":[{"name":"A"}]})", "layers[0]"},
        {"index out of range", R"({"layers":[{"name":"A","index":32}]})", "outside 0..31"},
        {"duplicate name", R"({"layers":[{"name":"A","index":0},{"name":"A","index":1}]})",
         "layers[1]: duplicate layer name \"A\""},
        {"duplicate index", R"({"layers":[{"name":"A","index":0},{"name":"B","index":0}]})",
         "index 0 already used by \"A\""},
        {"unknown row", R"({"layers":[{"name":"A","index":0}],"matrix":[{"layer":"Z","collidesWith":[]}]})",
         "matrix[0]: unknown layer \"Z\""},
        {"unknown entry",
         R"({"layers":[{"name":"A","index":0}],"matrix":[{"layer":"A","collidesWith":["Q"]}]})",
         "unknown layer \"Q\""},
        {"duplicate row",
         R"({"layers":[{"name":"A","index":0}],"matrix":[{"layer":"A","collidesWith":[]},{"layer":"A","collidesWith":[]}]})",
         "matrix[1]: duplicate row for \"A\""},
        {"entry twice",
         R"({"layers":[{"name":"A","index":0}],"matrix":[{"layer":"A","collidesWith":["A","A"]}]})",
         "\"A\" listed twice"},
        {"asymmetric",
         R"({"layers":[{"name":"A","index":0},{"name":"B","index":1}],"matrix":[{"layer":"A","collidesWith":["B"]}]})",
         "not symmetric: \"A\" lists \"B\" but \"B\" does not list \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = LayerTable::parse(c.text, "layers.json");
        EXPECT_FALSE(result.table);
        // The label given to parse must appear in the message. Only fragments are compared, which
        // leaves the rest of the wording free to change.
        EXPECT_NE(result.error.find("layers.json: "), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.expectedPart), std::string::npos) << result.error;
    }
    // An unreadable path is reported through the same result, with the full path in the error.
    const auto missing = LayerTable::load("/nonexistent/layers.json");
    EXPECT_FALSE(missing.table);
    EXPECT_NE(missing.error.find("/nonexistent/layers.json"), std::string::npos);
}

} // namespace
