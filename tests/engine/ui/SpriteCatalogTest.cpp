// The sprite catalogue: every sprite name that the code, the asset manifest, the data tables and the
// screens use has a description, so nothing is ever drawn blank; damaged descriptions name the field.
#include "engine/ui/Sprites.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
// Gathers sprite names from the sources, from JSON tables and from a list kept by hand, and checks
// that the catalogue describes each of them. Three functions return the names as sets, so a name
// used twice is checked once per source, and the main test reports which source wanted a missing
// one. The names are read straight from the source tree, which must therefore exist at the path
// the build passes in, while the catalogue loads through a headless engine. The remaining tests
// cover the parser's messages and a missing file.
const fs::path SOURCE_DIR{VT_SOURCE_DIR};

// A file that cannot be opened gives an empty string. For a JSON table that makes the parse throw
// and the test fail; for a source file it just yields no names.
std::string readFile(const fs::path& pPath) {
    std::ifstream in(pPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sprite names written in the game's sources: set as an image's sprite, or given to one.
std::set<std::string> namesInCode() {
    // Group 1 takes a literal passed as first argument, group 2 a literal assigned to a field:
    // addComponent<Image>("b2") fills group 1, spriteOn = "b2" fills group 2. An empty literal
    // does not match, and a name held in a variable is not found.
    static const std::regex pattern(
        R"re((?:setSprite|Image>|Image)\(\s*"([^"]+)"|\b(?:sprite|overrideSprite|spriteOn|spriteOff)\s*=\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const char* folder :
         {"engine", "framework", "data", "battle", "online", "screens", "scenes", "app"}) {
        // The directory iterator throws on a path that does not exist, so an absent folder is
        // skipped first.
        if (!fs::exists(SOURCE_DIR / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = readFile(entry.path());
            // The iterator refers into text and to pattern, so both must be named objects that
            // outlive the loop. A default-constructed iterator marks the end.
            for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
                 it != std::sregex_iterator(); ++it)
                names.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        }
    }
    return names;
}

// The manifest's named sprites and unit icons, and the icons of the data tables.
std::set<std::string> namesInAssets() {
    std::set<std::string> names;
    const auto manifest = nlohmann::json::parse(readFile(SOURCE_DIR / "assets/manifest.json"));
    // at throws when the key is absent, so a manifest without this list fails the test instead of
    // quietly adding nothing.
    for (const auto& n : manifest.at("allSprites"))
        names.insert(n.get<std::string>());
    for (const auto& unit : manifest.at("unitIcons"))
        for (const auto& n : unit.at("iconByLevel"))
            if (n.is_string()) names.insert(n.get<std::string>());
    for (const char* table :
         {"assets/data/casinoData.json", "assets/data/mythChest.json", "assets/data/PvpQuestReward.json"}) {
        const auto rows = nlohmann::json::parse(readFile(SOURCE_DIR / table));
        // The order of the conditions matters: operator[] on a const row needs the key to exist,
        // and get needs a string. Rows without a usable icon are passed over.
        for (const auto& row : rows)
            if (row.is_object() && row.contains("icon") && row["icon"].is_string() &&
                !row["icon"].get<std::string>().empty())
                names.insert(row["icon"].get<std::string>());
    }
    return names;
}

// Names the screens build or name: booster icons "b" + (slot + 2), gem packs "i_gempack" + n, milestone
// flags, chest, coin and gem icons, sale banners, the shared button looks.
std::set<std::string> namesOfTheScreens() {
    // A name built at run time that is neither here nor found by the other two functions goes
    // unchecked, so a new one has to be added by hand.
    std::set<std::string> names = {
        "b2",
        "b3",
        "b4",
        "mission_milestone_1",
        "mission_milestone_2",
        "mission_milestone_3",
        "mission_milestone_4",
        "i_chest_1",
        "i_chest_2",
        "i_coin_1",
        "i_coin2",
        "i_coin3",
        "i_gem_1",
        "i_gem3",
        "i_booster_general",
        "i_pass_1",
        "i_unit_general",
        "i_quality_1",
        "i_blackfriday_2",
        "i_xmas_2",
        "i_generalsale_2",
        "b_chest_1",
        "b_close_1",
        "b_daily_1",
        "b_gem_1",
        "b_long_1",
        "b_long_3",
        "b_next_1",
        "b_normal_1",
        "b_normal_3",
        "b_play_1",
        "b_setting_1",
        "b_shop_1",
        "b_spin_1",
        "b_tab_1",
        "b_unit_1",
        "b_tab1_1",
        "b_tab2_1",
        "b_tab3_1",
        "b_tab3_1_1",
    };
    const auto packs = nlohmann::json::parse(readFile(SOURCE_DIR / "assets/data/iap.json"));
    // Packs are numbered from 1 and there is one per entry of the table: three entries give
    // i_gempack1 to i_gempack3.
    for (size_t i = 1; i <= packs.size(); ++i)
        names.insert("i_gempack" + std::to_string(i));
    return names;
}

TEST(SpriteCatalogTest, EveryNameInUseHasADescription) {
    testkit::HeadlessEngine h;
    const eng::ui::SpriteCatalog& catalog = eng::ui::SpriteCatalog::of(h.engine());
    // With a catalogue that failed to load, the loops below would report name after name and bury
    // the real cause.
    ASSERT_EQ(catalog.error(), "");
    struct Source {
        const char* name;
        std::set<std::string> names;
    };
    const Source sources[] = {
        {"code", namesInCode()}, {"assets", namesInAssets()}, {"screens", namesOfTheScreens()}};
    // A set that came back nearly empty would pass the loop below while checking next to nothing.
    EXPECT_GT(sources[1].names.size(), 90u); // the reader found the manifest's lists
    for (const Source& s : sources)
        for (const std::string& name : s.names)
            EXPECT_TRUE(catalog.has(name)) << s.name << " uses \"" << name << "\", which sprites.json lacks";
    // This goes the other way, over all descriptions whether a name above uses them or not; a fill
    // with alpha 0 would be found by has and still be invisible.
    for (const auto& [name, d] : catalog.all()) {
        SCOPED_TRACE(name);
        EXPECT_GT(d.fill.a, 0) << "a sprite must show something";
    }
}

TEST(SpriteCatalogTest, DamagedDescriptionsNameTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Text that is not JSON gets the same message as an object without sprites. The size case has
    // a valid height, so a width of 0 alone is enough for a refusal, and the first colour has five
    // digits.
    const Case cases[] = {
        {"{}", "\"sprites\": expected an object of sprite descriptions"},
        {"not json", "\"sprites\": expected an object of sprite descriptions"},
        {R"({"sprites": {"a": 3}})", "sprites.a: expected an object"},
        {R"({"sprites": {"a": {"shape": "blob"}}})", "sprites.a.shape: unknown shape"},
        {R"({"sprites": {"a": {"size": [0, 4]}}})", "sprites.a.size: expected [width, height] above 0"},
        {R"({"sprites": {"a": {"fill": "#12345"}}})", "sprites.a.fill: expected a colour"},
        {R"({"sprites": {"a": {"outline": "mauve"}}})", "sprites.a.outline: expected a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::map<std::string, eng::ui::SpriteDesc, std::less<>> out;
        std::string error;
        EXPECT_FALSE(eng::ui::SpriteCatalog::parse(c.text, out, error));
        EXPECT_EQ(error, c.error);
    }
    std::map<std::string, eng::ui::SpriteDesc, std::less<>> out;
    std::string error;
    // Asserted, because out.at below throws if the entry was not stored.
    ASSERT_TRUE(eng::ui::SpriteCatalog::parse(
        R"({"sprites": {"a": {"fill": "#FF000080", "size": [10, 20]}}})", out, error));
    EXPECT_EQ(out.at("a").shade, out.at("a").fill); // no shade: a flat fill
    EXPECT_FLOAT_EQ(out.at("a").height, 20);
}

TEST(SpriteCatalogTest, AMissingFileIsReportedAndFindsNothing) {
    testkit::HeadlessEngine h;
    // The file is hidden before the catalogue is first asked for, so the load itself meets the
    // gap.
    h.resources().hide("sprites.json");
    const eng::ui::SpriteCatalog& catalog = eng::ui::SpriteCatalog::of(h.engine());
    EXPECT_EQ(catalog.error(), "sprites.json: missing");
    // b2 is one of the names the screens use, so it would be found if the file had been read.
    EXPECT_FALSE(catalog.has("b2"));
}

} // namespace
