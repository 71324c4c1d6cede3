// Lookups of the asset collection over the shipped manifest and over a
// small one with gaps in its icon lists.
#include "data/AssetCollection.h"

#include <gtest/gtest.h>

namespace {

// Builds a collection around a small hand-made manifest, so a test controls the icon lists
// exactly. The text and background colours are the same five entries, which lets one set of
// numbers serve both lookups, and the tables are left empty because these cases don't read them.
AssetCollection withIcons(std::vector<UnitIcon> pIcons) {
    AssetManifest manifest;
    manifest.rarityText = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 0.75f, 0, 1}};
    manifest.rarityBackgrounds = manifest.rarityText;
    manifest.unitIcons = std::move(pIcons);
    manifest.allSprites = {"a", "b"};
    return AssetCollection(std::move(manifest), TableAssets{});
}

TEST(AssetCollectionTest, UnitIconTakesTheLevelOrTheNearestSetOne) {
    const AssetCollection assets =
        withIcons({{1, {"k1"}}, {2, {"r1", std::nullopt, "r3", std::nullopt}}, {3, {std::nullopt, "s2"}}});
    struct Case {
        int unit, level;
        std::optional<std::string> icon;
    };
    // Unit 2 has gaps at levels 2 and 4. Level 2 lies between r1 and r3 and takes r3, so the
    // higher neighbour wins; level 4 has nothing above it and falls back to r3, as does level 9
    // past the end. Units 0, 4 and -2 have no list and give no icon.
    const Case cases[] = {
        {1, 1, "k1"}, {1, 5, "k1"},         {2, 1, "r1"},         {2, 2, "r3"},
        {2, 3, "r3"}, {2, 4, "r3"},         {2, 9, "r3"},         {3, 1, "s2"},
        {3, 0, "s2"}, {0, 1, std::nullopt}, {4, 1, std::nullopt}, {-2, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assets.getUnitIcon(c.unit, c.level), c.icon) << c.unit << "/" << c.level;
}

TEST(AssetCollectionTest, RarityColoursClampAndNamesDiffer) {
    const AssetCollection assets = withIcons({});
    EXPECT_EQ(assets.rarityBackground(-1).r, 1);
    EXPECT_EQ(assets.rarityBackground(99).g, 0.75f);
    EXPECT_EQ(AssetCollection::rarityName(4), "LEGEND");
    EXPECT_EQ(AssetCollection::rarityName(0), "UNKNOWN");
    // The colour list is indexed by the rarity itself: rarity 4 reads the fifth entry, where green
    // 0.75 of 255 is 191, written BF. Without a text argument the rarity's own word is used, which
    // is longer here than the one rarityName returns.
    EXPECT_EQ(assets.formatRarityTextColor(4), "<color=#FFBF00FF>LEGENDARY</color>");
    EXPECT_EQ(assets.formatRarityTextColor(2, "x5"), "<color=#0000FFFF>x5</color>");
    // Unlike rarityBackground, which clamps, the text formatter refuses rarity 0 even though the
    // list has an entry at index 0.
    EXPECT_EQ(assets.formatRarityTextColor(0), std::nullopt);
    EXPECT_EQ(assets.getSprite("b"), "b");
    EXPECT_EQ(assets.getSprite("B"), std::nullopt);
}

TEST(AssetCollectionTest, ShippedManifestCoversEveryUnit) {
    const auto assets = AssetCollection::loadFromFolder(VT_SOURCE_DIR);
    for (int unit = 1; unit <= 25; ++unit) {
        EXPECT_TRUE(assets->getUnitIcon(unit, 1).has_value()) << unit;
        EXPECT_FALSE(assets->blueUnit(unit).empty()) << unit;
        EXPECT_FALSE(assets->redUnit(unit).empty()) << unit;
    }
    EXPECT_EQ(assets->missionData().name, "Mission.txt");
    EXPECT_FALSE(assets->unitData().text.empty());
}

} // namespace
