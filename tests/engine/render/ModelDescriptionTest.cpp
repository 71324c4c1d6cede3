/*
 * Feeds JSON model descriptions through the parser and, where they are accepted, through the mesh
 * builder. The listed descriptions are checked for their size, a small inline one for how optional
 * parts are split into groups, and a table of broken ones for the error text. The parser reports
 * failure by its return value and fills the error string, so each test looks at that result before
 * it uses the description.
 */
#include "engine/render/ModelDescription.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using eng::render::ModelDescription;
using eng::render::parseModelDescription;

// Every listed description reads, builds a closed-looking mesh, and stands at the size the look asks.
TEST(ModelDescriptionTest, EveryShippedDescriptionLoadsAtItsSize) {
    testkit::HeadlessEngine h;
    const auto index = h.engine().resources().loadText("models/index.json");
    ASSERT_TRUE(index);
    const auto list = nlohmann::json::parse(*index);
    // The index must not be short: an empty list would let the loop below pass without checking a
    // single model.
    ASSERT_GE(list["models"].size(), 32u);
    for (const auto& entry : list["models"]) {
        const std::string name = entry.get<std::string>();
        // Names the model in every failure below, since the assertions themselves are the same for
        // all of them.
        SCOPED_TRACE(name);
        const auto text = h.engine().resources().loadText("models/" + name + ".json");
        ASSERT_TRUE(text);
        ModelDescription d;
        std::string error;
        ASSERT_TRUE(parseModelDescription(*text, name, d, error)) << error;
        const auto mesh = eng::render::buildModelMesh(d);
        ASSERT_FALSE(mesh.vertices.empty());
        // Indices come in threes, one triangle each; a remainder would mean a cut-off face.
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        // Measured from the mesh bounds as built, before any pose is applied.
        const float height = mesh.boundsMax.y - mesh.boundsMin.y;
        // Model 8 has a height band of its own and so skips the biped check, including the one for
        // its feet. Rigs other than bipeds get no height limit here.
        if (name == "8") {
            EXPECT_GT(height, 2.2f);
            EXPECT_LT(height, 3.4f); // the raised club
        } else if (d.rig == eng::render::Rig::Biped) {
            // About 1.2 tall; tall props (an antenna, a raised pick) reach higher.
            EXPECT_GT(height, 1.1f);
            EXPECT_LT(height, 1.75f);
            EXPECT_NEAR(mesh.boundsMin.y, 0.0f, 0.01f) << "feet on the ground";
        }
    }
}

// Optional parts carry their group, so gear and held props can be hidden per figure.
TEST(ModelDescriptionTest, OptionalPartsGetTheirOwnGroups) {
    ModelDescription d;
    std::string error;
    ASSERT_TRUE(parseModelDescription(R"({"rig": "biped", "parts": [
        {"shape": "box", "size": [1, 1, 1], "color": "team"},
        {"shape": "sphere", "size": [1, 1, 1], "color": "#FF0000", "gear": 4},
        {"shape": "cone", "size": [1, 1, 1], "color": "#00FF00", "shownWith": "Shield"},
        {"shape": "capsule", "size": [1, 2, 1], "color": "#00FF00", "gear": 4, "joint": "head"}]})",
                                      "t.json", d, error))
        << error;
    // Three of the four parts are optional, yet two groups result: the sphere and the capsule both
    // ask for gear 4 and share the first, though the cone stands between them. The different joint
    // of the capsule does not split the group.
    ASSERT_EQ(d.groups.size(), 2u);
    EXPECT_EQ(d.groups[0].gear, 4);
    EXPECT_EQ(d.groups[1].shownWith, "Shield");
    const auto mesh = eng::render::buildModelMesh(d);
    // Vertex group 0 holds the parts that carry no condition, so a vertex in group 1 belongs to
    // d.groups[0] and one in group 2 to d.groups[1]. Hence three counters for two groups.
    std::array<int, 3> perGroup{};
    for (const auto& v : mesh.vertices) {
        ++perGroup[static_cast<size_t>(v.group)];
        if (v.group == 0) {
            // A real colour has no negative component, so a negative green can serve as the mark.
            EXPECT_LT(v.color[1], 0) << "team parts are marked for the tint";
        }
    }
    // Each of the 12 triangles has its own three corners, 12 * 3 = 36; corners are not shared
    // between faces.
    EXPECT_EQ(perGroup[0], 36) << "a box is 12 faces";
    EXPECT_GT(perGroup[1], perGroup[2]) << "the sphere and the capsule share the gear group";
}

TEST(ModelDescriptionTest, BadDescriptionsAreRefusedNamingTheField) {
    // A valid part to splice into the cases, so that the field under test is the only thing wrong
    // with the text.
    const std::string part = R"({"shape": "box", "size": [1, 1, 1], "color": "team"})";
    const struct {
        const char* name;
        std::string text;
        const char* field;
    } cases[] = {
        {"not JSON", "{", "not valid JSON"},
        {"no rig", R"({"parts": [)" + part + "]}", "rig"},
        {"unknown rig", R"({"rig": "boat", "parts": [)" + part + "]}", "rig: unknown value"},
        {"no parts", R"({"rig": "biped", "parts": []})", "parts"},
        {"unknown shape",
         R"({"rig": "biped", "parts": [{"shape": "torus", "size": [1,1,1], "color": "team"}]})",
         "parts[0].shape"},
        {"short size", R"({"rig": "biped", "parts": [{"shape": "box", "size": [1,1], "color": "team"}]})",
         "parts[0].size"},
        {"zero size", R"({"rig": "biped", "parts": [{"shape": "box", "size": [1,0,1], "color": "team"}]})",
         "parts[0].size"},
        {"bad colour",
         R"({"rig": "biped", "parts": [)" + part +
             R"(, {"shape": "box", "size": [1,1,1], "color": "#12345G"}]})",
         "parts[1].color"},
        {"unknown joint",
         R"({"rig": "biped", "parts": [{"shape": "box", "size": [1,1,1], "color": "team", "joint": "tail"}]})",
         "parts[0].joint"},
        {"bad gear",
         R"({"rig": "biped", "parts": [{"shape": "box", "size": [1,1,1], "color": "team", "gear": 5}]})",
         "parts[0].gear"},
        {"misspelt field",
         R"({"rig": "biped", "parts": [{"shape": "box", "size": [1,1,1], "colour": "team"}]})",
         "parts[0].colour"},
        {"shade on a fixed colour",
         R"({"rig": "biped", "parts": [{"shape": "box", "size": [1,1,1], "color": "#FFFFFF", "shade": 0.5}]})",
         "parts[0].shade"},
        {"pivot of an unknown joint",
         R"({"rig": "biped", "joints": {"elbow": [0,1,0]}, "parts": [)" + part + "]}", "joints.elbow"},
        {"attach point without place",
         R"({"rig": "biped", "attach": {"muzzle": {"joint": "weapon"}}, "parts": [)" + part + "]}",
         "attach.muzzle.at"},
    };
    // The field is searched for as a piece of the message, so the wording around it may change,
    // but the path to the fault, with its index as in parts[1].color, may not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelDescription d;
        std::string error;
        EXPECT_FALSE(parseModelDescription(c.text, "models/x.json", d, error));
        // The name handed to the parser leads the message, which tells the reader which of many
        // files to open.
        EXPECT_NE(error.find("models/x.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        // A refused description leaves no parts behind, even where an earlier part was good, as in
        // the bad colour case.
        EXPECT_TRUE(d.parts.empty());
    }
}

} // namespace
