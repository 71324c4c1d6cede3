/*
 * Checks the game's shared table of layer numbers, masks, animator ids and team colours: the
 * values it holds before any load, what loading the project's layer file gives, which side an
 * object's layer leads to, and that an unusable table is refused. The fields are static, so a load
 * in one test is seen by those that run after it; that is why the test of the defaults comes first
 * and the fixture loads afresh before each of its tests. Expected layer numbers are read from the
 * same file through a separate table. The colour parsing at the end needs none of this state.
 */
#include "data/VantrelGameLayer.h"

#include "data/VantrelGameEvents.h"
#include "engine/anim/StringHash.h"
#include "engine/physics/Layers.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Code that runs without start-up (tests, tools) reads the fields before any load: they must already
// hold what the project's table gives them. First in the file, so it runs before the fixture loads.
TEST(VantrelGameLayerDefaults, MatchTheProjectLayerTable) {
    // These copies must be made before loadValue below overwrites the static fields; taken later,
    // they would compare the loaded values with themselves. The order has to follow LAYER_NAMES,
    // because the loop pairs the two by index.
    const int layers[] = {
        VantrelGameLayer::LAYER_BLUE_TEAM,           VantrelGameLayer::LAYER_RED_TEAM,
        VantrelGameLayer::LAYER_BLUE_BULLET,         VantrelGameLayer::LAYER_RED_BULLET,
        VantrelGameLayer::LAYER_BLUE_BOMB,           VantrelGameLayer::LAYER_RED_BOMB,
        VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET, VantrelGameLayer::LAYER_RED_THROUGH_BULLET,
        VantrelGameLayer::LAYER_BLUE_HEAL,           VantrelGameLayer::LAYER_RED_HEAL};
    const uint32_t masks[] = {VantrelGameLayer::MASK_BLUE_TEAM, VantrelGameLayer::MASK_RED_TEAM,
                              VantrelGameLayer::MASK_BLUE_BULLET, VantrelGameLayer::MASK_RED_BULLET};
    const int ids[] = {VantrelGameLayer::animHashAttack, VantrelGameLayer::animHashSkill01,
                       VantrelGameLayer::animHashIdleSpecialTrigger};
    const GameColor colours[] = {VantrelGameLayer::BLUE_TEAM_COLOR, VantrelGameLayer::RED_TEAM_COLOR};

    auto table =
        eng::physics::LayerTable::load(std::string(VT_SOURCE_DIR) + "/assets/physics/layers.json").table;
    ASSERT_TRUE(table.has_value());
    for (size_t i = 0; i < std::size(layers); ++i) {
        SCOPED_TRACE(VantrelGameLayer::LAYER_NAMES[i]);
        EXPECT_EQ(layers[i], table->layerIndex(VantrelGameLayer::LAYER_NAMES[i]));
    }
    // From here on the fields hold loaded values, and each saved default is compared with what the
    // load put in its place.
    ASSERT_TRUE(VantrelGameLayer::loadValue(*table));
    EXPECT_EQ(masks[0], VantrelGameLayer::MASK_BLUE_TEAM);
    EXPECT_EQ(masks[1], VantrelGameLayer::MASK_RED_TEAM);
    EXPECT_EQ(masks[2], VantrelGameLayer::MASK_BLUE_BULLET);
    EXPECT_EQ(masks[3], VantrelGameLayer::MASK_RED_BULLET);
    EXPECT_EQ(ids[0], VantrelGameLayer::animHashAttack);
    EXPECT_EQ(ids[1], VantrelGameLayer::animHashSkill01);
    EXPECT_EQ(ids[2], VantrelGameLayer::animHashIdleSpecialTrigger);
    EXPECT_EQ(colours[0], VantrelGameLayer::BLUE_TEAM_COLOR);
    EXPECT_EQ(colours[1], VantrelGameLayer::RED_TEAM_COLOR);
}

class VantrelGameLayerTest : public ::testing::Test {
protected:
    // Loads the fields through the engine's resources, then parses the file on disk on its own, so
    // the tests have expected numbers that do not come from the class they check. A failed ASSERT
    // here keeps the test body from running, so it can use the table without checking it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(VantrelGameLayer::loadValue(&error)) << error;
        table =
            eng::physics::LayerTable::load(std::string(VT_SOURCE_DIR) + "/assets/physics/layers.json").table;
        ASSERT_TRUE(table.has_value());
    }
    int layer(const char* pName) const { return table->layerIndex(pName); }
    // Makes a fresh object that carries just the layer under test; the lookups take their answer
    // from an object's layer.
    eng::GameObject& on(const char* pLayer) {
        eng::GameObject& o = h.create(pLayer);
        o.setLayer(layer(pLayer));
        return o;
    }

    testkit::HeadlessEngine h;
    std::optional<eng::physics::LayerTable> table;
};

TEST_F(VantrelGameLayerTest, LoadsLayersMasksIdsAndColours) {
    EXPECT_EQ(VantrelGameLayer::LAYER_BLUE_TEAM, layer("BlueTeam"));
    EXPECT_EQ(VantrelGameLayer::LAYER_RED_TEAM, layer("RedTeam"));
    EXPECT_EQ(VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET, layer("BlueThroughBullet"));
    EXPECT_EQ(VantrelGameLayer::LAYER_BLUE_HEAL, layer("BlueHealBullet"));
    EXPECT_EQ(VantrelGameLayer::LAYER_RED_HEAL, layer("RedHealBullet"));
    EXPECT_EQ(VantrelGameLayer::MASK_RED_TEAM, table->maskOf("RedTeam"));
    EXPECT_EQ(VantrelGameLayer::MASK_BLUE_BULLET, table->maskOf("BlueBullet"));
    EXPECT_EQ(VantrelGameLayer::animHashAttack, eng::anim::stringToHash("attack"));
    EXPECT_EQ(VantrelGameLayer::animHashIdleSpecialTrigger, eng::anim::stringToHash("idle_special_trigger"));
    // Two parameters that ended up with one id would drive each other's blend.
    EXPECT_NE(VantrelGameLayer::animHashAttackBlend, VantrelGameLayer::animHashIdleBlend);
    const GameColor blue{0.0f, 166.0f / 255.0f, 1.0f, 1.0f};
    const GameColor red{1.0f, 81.0f / 255.0f, 87.0f / 255.0f, 1.0f};
    EXPECT_EQ(VantrelGameLayer::BLUE_TEAM_COLOR, blue);
    EXPECT_EQ(VantrelGameLayer::RED_TEAM_COLOR, red);
    EXPECT_EQ(VantrelGameEvents::GoTo_MenuHome, "GoTo MenuHome");
}

TEST_F(VantrelGameLayerTest, SideRelativeLookups) {
    // The target side and the bullet side are separate answers. A soldier on BlueTeam targets red
    // and fires blue variants, while an object on BlueBullet still targets red but gets the red
    // variants. BlueHealBullet targets blue, its own side. A layer of neither side, such as
    // Ground, gets the blue mask and the red variants.
    const struct {
        const char* layer;
        bool targetsRed;  // getTargetMask is the red team's
        bool blueBullets; // my*Layer give the blue variants
    } cases[] = {
        {"BlueTeam", true, true},           {"BlueBullet", true, false},      {"BlueBomb", true, false},
        {"BlueThroughBullet", true, false}, {"BlueHealBullet", false, false}, {"RedTeam", false, false},
        {"RedBullet", false, false},        {"Ground", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const eng::GameObject& o = on(c.layer);
        EXPECT_EQ(VantrelGameLayer::getTargetMask(o),
                  c.targetsRed ? VantrelGameLayer::MASK_RED_TEAM : VantrelGameLayer::MASK_BLUE_TEAM);
        EXPECT_EQ(VantrelGameLayer::myBulletLayer(o), layer(c.blueBullets ? "BlueBullet" : "RedBullet"));
        EXPECT_EQ(VantrelGameLayer::myBombLayer(o), layer(c.blueBullets ? "BlueBomb" : "RedBomb"));
        EXPECT_EQ(VantrelGameLayer::myThroughBulletLayer(o),
                  layer(c.blueBullets ? "BlueThroughBullet" : "RedThroughBullet"));
        EXPECT_EQ(VantrelGameLayer::myHealBulletLayer(o),
                  layer(c.blueBullets ? "BlueHealBullet" : "RedHealBullet"));
    }
}

TEST_F(VantrelGameLayerTest, ATableWithoutALayerIsRefusedAndChangesNothing) {
    // Holds one of the needed layers, so the load has to stop at a missing one and name it in the
    // error. BlueTeam must then still have the number loaded in SetUp.
    eng::physics::LayerTable partial;
    partial.setLayer(20, "BlueTeam");
    std::string error;
    EXPECT_FALSE(VantrelGameLayer::loadValue(partial, &error));
    EXPECT_NE(error.find("\"RedTeam\""), std::string::npos) << error;
    EXPECT_EQ(VantrelGameLayer::LAYER_BLUE_TEAM, layer("BlueTeam"));

    // Replaces the file in this test's own engine; the fixture builds a new one for each test, so
    // the broken text does not reach the others.
    h.resources().set("physics/layers.json", "{ not json");
    EXPECT_FALSE(VantrelGameLayer::loadValue(&error));
    EXPECT_FALSE(error.empty());
}

// Eight digits carry alpha last: 80 is 128, so 128/255. Six digits mean full alpha, and lower case
// is accepted. A missing #, a digit count other than six or eight, or a letter outside hex gives
// no colour.
TEST(GameColorTest, ParsesHtmlColours) {
    EXPECT_EQ(GameColor::parseHtml("#FF000080"), (GameColor{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(GameColor::parseHtml("#00ff00"), (GameColor{0, 1, 0, 1}));
    for (const char* bad : {"", "#", "FF0000", "#FF00", "#GG0000", "#FF0000F"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GameColor::parseHtml(bad).has_value());
    }
}

} // namespace
