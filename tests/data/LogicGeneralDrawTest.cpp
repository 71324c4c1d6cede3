/*
 * Checks the reward draws of LogicGeneral: rarity draws, chest tables, casino spins, the golden
 * chest count, top prizes, shop offers and boosters. LogicGeneral is called without a player, so a
 * Player has to exist before the first call and setMission changes what later calls unlock. While
 * a ScriptedDraws is alive it takes the place of the real randomness: picks answer the weighted
 * draws, uniforms choose within a candidate list, and seenWeights records the weights each
 * weighted draw was offered. The used() check at the end of a scripted test shows that no scripted
 * answer was left over, which proves the number of draws as well as their result.
 */
#include "data/LogicGeneral.h"

#include "data/Constants.h"
#include "data/IDs.h"
#include "data/PlayerGroups.h"
#include "tests/battle/PlayerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using playertest::Player;
using playertest::ScriptedDraws;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Keeps the order of the list, so the ElementsAre checks pin the order of the candidates too. A
// scripted uniform is a position in that order.
std::vector<int> ids(const LogicGeneral::Units& pUnits) {
    std::vector<int> out;
    for (const BaseUnitData* u : pUnits)
        out.push_back(u->id);
    return out;
}

// Gives 0 for an id that is not in the catalogue. Rarities start at 1, so 0 equals none of them.
int rarityOf(const GameReward& pReward) {
    const BaseUnitData* unit = LogicGeneral::getCard(pReward.rewardId());
    return unit != nullptr ? unit->rarity : 0;
}

// pWeight is the row's own weight in the table draw, while pRatio weighs the choices inside the
// row. For a unit row the ratios are rarity cells and the quantities are the unit level for each
// cell.
ChestItemReward row(int pType, int pWeight, std::vector<int> pQuantity, std::vector<int> pRatio) {
    ChestItemReward r;
    r.rewardType = pType;
    r.typeRatio = pWeight;
    r.rewardQuantity = std::move(pQuantity);
    r.rewardRatio = std::move(pRatio);
    return r;
}

// Gold, booster, unit, a unit-chest row (which the table draw does not give) and a gem row whose quantities
// have no weight.
ChestReward mixedTable() {
    // The tests name rows by position: 0 gold, 1 booster, 2 unit, 3 unit chest, 4 gem. Moving a
    // row changes the scripted picks and the expected results. In the booster row a ratio's
    // position is the booster id, so three ratios stand beside a single quantity.
    return ChestReward({
        row(GameReward::GOLD, 10, {500, 1000}, {1, 1}),
        row(GameReward::BOOSTER, 10, {1}, {50, 30, 20}),
        row(GameReward::UNIT, 10, {1, 1, 1, 1, 2, 2, 2, 1}, {500, 300, 120, 30, 30, 15, 5, 0}),
        row(GameReward::UNIT_CHEST, 10, {1}, {1}),
        row(GameReward::GEM, 10, {5}, {0}),
    });
}

// Has no base class: calcSpinResult works with it through these three methods. told keeps the
// reported reward type of each spin in order, failed spins included.
struct FakeCasino {
    ChestReward table;
    bool forceHero = false;
    std::vector<int> told;
    [[nodiscard]] const ChestReward& casinoRewardData() const { return table; }
    [[nodiscard]] bool isCasinoForceHero() const { return forceHero; }
    void onSpinReward(int pType) { told.push_back(pType); }
};

TEST(LogicGeneralDraws, CandidatesByRarityAndUnlock) {
    Player player;
    // The arguments are a rarity index counted from 1, the highest unlock mission and an optional
    // pool. A null pool searches the catalogue.
    EXPECT_THAT(ids(LogicGeneral::filterRarity(1, 3, nullptr)), ElementsAre(1, 2));
    // Eight-cell ratio arrays hold the four rarities twice, so the index wraps: (5 - 1) % 4 + 1 =
    // 1, the commons again.
    EXPECT_THAT(ids(LogicGeneral::filterRarity(5, 3, nullptr)), ElementsAre(1, 2))
        << "ratio cell 4 is a common";
    // A mission of -1 lifts the unlock limit, so every legendary of the pool is listed.
    EXPECT_THAT(ids(LogicGeneral::filterRarity(4, -1, nullptr)), ElementsAre(6, 8, 19, 20, 21, 25));
    EXPECT_TRUE(LogicGeneral::filterRarity(0, -1, nullptr).empty()) << "no index, no rarity";
    EXPECT_TRUE(LogicGeneral::filterRarity(4, 49, nullptr).empty()) << "the first legendary unlocks at 50";
    const LogicGeneral::Units only{LogicGeneral::getCard(IDs::UNIT_JEEP)};
    // With a pool given, candidates come from it alone, so the other five legendaries drop out.
    EXPECT_THAT(ids(LogicGeneral::filterRarity(4, -1, &only)), ElementsAre(19));
}

TEST(LogicGeneralDraws, RarityDrawDropsFruitlessRaritiesAndKeepsTheCallersArray) {
    Player player;
    ScriptedDraws draws;
    const std::vector<int> ratios{10, 10, 0, 0};
    const std::vector<int> levels{2, 5, 1, 1};
    // Pick 1 lands on the rare cell, which has no candidate, so its weight becomes 0 and the draw
    // repeats with {10, 0, 0, 0}. Pick 0 then gives the commons {1, 2}, uniform 1 takes the
    // second, and levels[0] makes it level 2.
    draws.picks = {1, 0}; // a rare (none unlocked by mission 3), then a common
    draws.uniforms = {1};
    auto reward = LogicGeneral::filterRarity(ratios, levels, 3, -1, nullptr);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardType(), GameReward::UNIT);
    EXPECT_EQ(reward->rewardId(), IDs::UNIT_RIFLEMAN);
    EXPECT_EQ(reward->unitLevel(), 2);
    EXPECT_THAT(draws.seenWeights, ElementsAre(ElementsAre(10, 10, 0, 0), ElementsAre(10, 0, 0, 0)));
    // The weight is cleared in a copy. The ratio arrays are shared constants elsewhere, so
    // changing the caller's array would spoil later draws.
    EXPECT_THAT(ratios, ElementsAre(10, 10, 0, 0));
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, RarityDrawEdgeCases) {
    Player player;
    ScriptedDraws draws;
    {
        SCOPED_TRACE("an intended rarity is taken without a pick");
        draws.uniforms = {0};
        // The fourth argument is an intended cell counted from 0, unlike the index of the other
        // overload, which starts at 1. Cell 2 is the epics and also selects level 3 from the level
        // array.
        auto reward = LogicGeneral::filterRarity(std::vector<int>{1, 1, 1, 1}, std::vector<int>{1, 1, 3, 1},
                                                 100, 2, nullptr);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->rewardId(), IDs::UNIT_MINER);
        EXPECT_EQ(reward->unitLevel(), 3);
        EXPECT_TRUE(draws.seenWeights.empty());
    }
    {
        SCOPED_TRACE("an intended rarity without candidates loses its weight");
        draws.seenWeights.clear();
        // Cell 3 is intended, but no legendary is unlocked at mission 10. Its weight goes to 0 and
        // an ordinary draw over {1, 0, 0, 0} follows, which is why one pick is needed here and
        // none in the block above.
        draws.picks = {0};
        draws.uniforms = {0};
        auto reward = LogicGeneral::filterRarity(std::vector<int>{1, 0, 0, 1}, {}, 10, 3, nullptr);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->rewardId(), IDs::UNIT_KNIFEMAN);
        EXPECT_EQ(reward->unitLevel(), 1) << "no level array: level 1";
        EXPECT_THAT(draws.seenWeights, ElementsAre(ElementsAre(1, 0, 0, 0)));
    }
    {
        SCOPED_TRACE("nothing unlocked: null after the weights run out");
        // One pick serves both calls. The first call spends it on cell 3, finds no candidate and
        // has no weight left; the second starts with no weight and returns null before any draw.
        draws.picks = {3};
        EXPECT_EQ(LogicGeneral::filterRarity(std::vector<int>{0, 0, 0, 5}, {}, 1, -1, nullptr), nullptr);
        EXPECT_EQ(LogicGeneral::filterRarity(std::vector<int>{0, 0, 0, 0}, {}, 1, -1, nullptr), nullptr);
    }
    {
        SCOPED_TRACE("an index past the level array gives level 1");
        // Cell 5 wraps to the rares, as 5 % 4 = 1, but the level is looked up with the unwrapped
        // 5. The two-entry level array does not reach that far.
        draws.picks = {5};
        draws.uniforms = {0};
        auto reward = LogicGeneral::filterRarity(std::vector<int>{0, 0, 0, 0, 0, 7}, std::vector<int>{4, 4},
                                                 -1, -1, nullptr);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(rarityOf(*reward), IDs::RARITY_RARE);
        EXPECT_EQ(reward->unitLevel(), 1);
    }
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, UnitRewardKeepsToTheRaritiesTheMissionAllows) {
    Player player(3);
    // Real draws: every step, fallbacks included, gives a common at mission 3.
    const std::vector<int> noCommons{0, 5, 5, 5, 0, 5, 5, 5};
    // The outcome is random here, so the rule is checked over many draws instead of one.
    for (int i = 0; i < 300; ++i) {
        auto fromPack =
            LogicGeneral::openRecruitChest(Constants::RECRUIT_PACK_2_RATIO, Constants::RECRUIT_PACK_2_LEVEL);
        auto fallback = LogicGeneral::calcUnitReward(noCommons, Constants::RECRUIT_PACK_2_LEVEL, -1, true);
        ASSERT_NE(fromPack, nullptr);
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(rarityOf(*fromPack), IDs::RARITY_COMMON);
        EXPECT_EQ(rarityOf(*fallback), IDs::RARITY_COMMON);
        EXPECT_LE(LogicGeneral::getCard(fromPack->rewardId())->levelToUnlock, 3);
    }

    // Created only now, because the loop above needs the real draws.
    ScriptedDraws draws;
    // The missions sit on both sides of each boundary: rares join at 6, epics and legendaries
    // together at 25. The input weights are all 1, so the weights seen are the mission's mask
    // itself, applied to both halves of the eight cells.
    const struct {
        int mission;
        std::vector<int> weights;
    } cases[] = {{5, {1, 0, 0, 0, 1, 0, 0, 0}},
                 {6, {1, 1, 0, 0, 1, 1, 0, 0}},
                 {24, {1, 1, 0, 0, 1, 1, 0, 0}},
                 {25, {1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        player.setMission(c.mission);
        draws.seenWeights.clear();
        draws.picks = {0};
        draws.uniforms = {0};
        ASSERT_NE(LogicGeneral::calcUnitReward(std::vector<int>(8, 1), {}, -1, true), nullptr);
        // Only the first draw shows the mask on its own; a later one could also have cells cleared
        // for lack of candidates.
        EXPECT_THAT(draws.seenWeights.front(), ElementsAreArray(c.weights));
    }
}

TEST(LogicGeneralDraws, UnitRewardFallsBackToTheDefaultUnits) {
    Player player(1);
    ScriptedDraws draws;
    // Legendaries only: none is unlocked, so the visible units fail twice and the default legendary is given.
    draws.picks = {3, 3, 3};
    // The last argument is false, so the mission's rarity mask is not applied and cell 3 keeps its
    // weight at mission 1. Of the three picks, two fail on the visible units and the third draws
    // from the default units. The level still comes from cell 3 of the level array, which is 4.
    auto reward =
        LogicGeneral::calcUnitReward(std::vector<int>{0, 0, 0, 100}, std::vector<int>{1, 1, 1, 4}, -1, false);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardId(), IDs::UNIT_JEEP);
    EXPECT_EQ(reward->unitLevel(), 4);
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, TableDrawByRowType) {
    Player player(3);
    ScriptedDraws draws;
    const ChestReward table = mixedTable();
    std::unique_ptr<GameReward> reward;

    // The first pick chooses the row, the second the quantity inside it: row 0, then quantity 1,
    // which is 1000. The return value is the row index.
    draws.picks = {0, 1};
    EXPECT_EQ(LogicGeneral::openChest(table, reward), 0);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardType(), GameReward::GOLD);
    EXPECT_EQ(reward->rewardQuantity(), 1000);
    EXPECT_THAT(draws.seenWeights.front(), ElementsAre(10, 0, 10, 10, 10))
        << "boosters are locked before mission 4";

    // reward still holds the gold from the draw above, so the null below also shows that openChest
    // clears the output. The row index is returned even when the row gives nothing.
    draws.picks = {3, 0};
    EXPECT_EQ(LogicGeneral::openChest(table, reward), 3);
    EXPECT_EQ(reward, nullptr) << "a row of another type gives nothing";

    // A single pick is enough: the row's only ratio is 0, so there is no second draw.
    draws.picks = {4};
    EXPECT_EQ(LogicGeneral::openChest(table, reward), 4);
    EXPECT_EQ(reward, nullptr) << "no quantity with weight: nothing, not index -1";

    // Cell 4 is a common again, and the row's quantity at position 4 is 2, which becomes the
    // unit's level.
    draws.picks = {2, 0, 4}; // the unit row: sub-pick, then the rarity cell (filtered: commons only)
    draws.uniforms = {1};
    EXPECT_EQ(LogicGeneral::openChest(table, reward), 2);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardId(), IDs::UNIT_RIFLEMAN);
    EXPECT_EQ(reward->unitLevel(), 2) << "the row's quantities are the level array";

    player.setMission(20);
    // Cleared so that entry 0 below is the row draw and entry 1 the booster draw.
    draws.seenWeights.clear();
    draws.picks = {1, 1};
    EXPECT_EQ(LogicGeneral::openChest(table, reward), 1);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardType(), GameReward::BOOSTER);
    EXPECT_EQ(reward->rewardId(), 1);
    EXPECT_EQ(reward->rewardQuantity(), 1);
    EXPECT_THAT(draws.seenWeights[1], ElementsAre(50, 30, 0)) << "the bomb unlocks at mission 37";

    // The third argument replaces the rows' own weights. The five real rows get 0 and the 9
    // belongs to no row, so no pick is used.
    EXPECT_EQ(LogicGeneral::openChest(table, reward, std::vector<int>{0, 0, 0, 0, 0, 9}), -1)
        << "a weight past the last row is never drawn";
    EXPECT_EQ(reward, nullptr);
    EXPECT_EQ(LogicGeneral::openChest(ChestReward(), reward), -1);
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, CasinoSpinSectorsAndTheHeroPrize) {
    Player player(30);
    ScriptedDraws draws;
    FakeCasino casino;
    // Row 5 is the only unit row, so the forced hero prize has exactly one place to land.
    std::vector<ChestItemReward> rows(8, row(GameReward::GOLD, 10, {100}, {1}));
    rows[5] = row(GameReward::UNIT, 1, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0});
    casino.table = ChestReward(rows);
    std::unique_ptr<GameReward> reward;

    draws.picks = {0, 0};
    EXPECT_EQ(LogicGeneral::calcSpinResult(casino, reward), 0) << "row 0 is sector 0";
    // The sectors run against the order of the rows. The results here fit (8 - row) % 8: row 0 is
    // sector 0, row 3 is sector 5 and row 5 is sector 3.
    draws.picks = {3, 0};
    EXPECT_EQ(LogicGeneral::calcSpinResult(casino, reward), 5) << "8 rows: row 3 is sector 5";
    EXPECT_THAT(casino.told, ElementsAre(GameReward::GOLD, GameReward::GOLD));

    casino.forceHero = true;
    draws.seenWeights.clear();
    // Row 5, then the row's sub-pick, then rarity cell 0. A forced hero replaces the row weights
    // with 100 on the unit row and 0 elsewhere, so the row's normal weight of 1 plays no part.
    draws.picks = {5, 0, 0};
    draws.uniforms = {0};
    EXPECT_EQ(LogicGeneral::calcSpinResult(casino, reward), 3);
    EXPECT_THAT(draws.seenWeights.front(), ElementsAre(0, 0, 0, 0, 0, 100, 0, 0));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardType(), GameReward::UNIT);
    EXPECT_EQ(casino.told.back(), GameReward::UNIT);

    casino.table = ChestReward({row(GameReward::GOLD, 0, {1}, {1})});
    casino.forceHero = false;
    EXPECT_EQ(LogicGeneral::calcSpinResult(casino, reward), -1) << "no row to draw";
    // A spin without a result is still reported, with type NONE.
    EXPECT_EQ(casino.told.back(), GameReward::NONE);
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, GoldenChestPityGivesALegendaryEveryFifthChest) {
    Player player(10); // no legendary is unlocked yet
    ChestGroup& chest = player.data().chest();
    ASSERT_EQ(chest.goldChestOpenCountToGetLegend(), 5);
    // Runs on the real draws. Each golden chest without a legendary lowers the count by one: 5, 4,
    // 3, 2, 1. The chest opened at 1 gives the legendary, although none is unlocked at mission 10,
    // and sets the count back to 5. Three cycles show that the restart holds.
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int left = 4; left >= 1; --left) {
            auto reward = LogicGeneral::openUnitChest(GameReward::GOLDEN);
            ASSERT_NE(reward, nullptr);
            EXPECT_NE(rarityOf(*reward), IDs::RARITY_LEGENDARY);
            EXPECT_EQ(chest.goldChestOpenCountToGetLegend(), left);
        }
        auto legend = LogicGeneral::openUnitChest(GameReward::GOLDEN);
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(rarityOf(*legend), IDs::RARITY_LEGENDARY);
        EXPECT_EQ(legend->unitLevel(), 1);
        EXPECT_EQ(chest.goldChestOpenCountToGetLegend(), 5);
    }

    player.setMission(100);
    ScriptedDraws draws;
    // Set to the middle of a cycle, so that a restart to 5 differs from both an untouched 3 and a
    // lowered 2.
    chest.setGoldChestOpenCountToGetLegend(3);
    // Cell 7 is a legendary, as 7 % 4 = 3. The level is read with the full cell index 7, not with
    // the wrapped rarity.
    draws.picks = {7};
    draws.uniforms = {0};
    auto lucky = LogicGeneral::openUnitChest(GameReward::GOLDEN);
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(rarityOf(*lucky), IDs::RARITY_LEGENDARY);
    EXPECT_EQ(lucky->unitLevel(), Constants::GOLDEN_CHEST_RESULT_RATIO_LEVEL[7]);
    EXPECT_EQ(chest.goldChestOpenCountToGetLegend(), 5) << "a legendary by chance restarts the count";

    draws.picks = {1};
    draws.uniforms = {0};
    auto wooden = LogicGeneral::openUnitChest(GameReward::WOODEN);
    ASSERT_NE(wooden, nullptr);
    EXPECT_EQ(wooden->unitLevel(), Constants::WOODEN_CHEST_RESULT_RATIO_LEVEL[1]);
    EXPECT_EQ(chest.goldChestOpenCountToGetLegend(), 5) << "other chests leave the count alone";
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, TopPrizeOfATable) {
    Player player(1);
    ScriptedDraws draws;
    const ChestReward& casino = player.data().casinoData();
    draws.picks = {1, 0}; // a rare is not unlocked at mission 1: the knifeman is
    const BaseUnitData* prize = LogicGeneral::calcTopPrize(casino);
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->id, IDs::UNIT_KNIFEMAN);

    // Without a unit row there is no weighted draw, only one uniform over the epics. An empty
    // table takes the same path, where uniform 6 is the seventh epic.
    draws.uniforms = {0};
    const BaseUnitData* epic = LogicGeneral::calcTopPrize(ChestReward({row(GameReward::GOLD, 1, {1}, {1})}));
    ASSERT_NE(epic, nullptr);
    EXPECT_EQ(epic->id, IDs::UNIT_MINER) << "no unit row: an epic";
    draws.uniforms = {6};
    EXPECT_EQ(LogicGeneral::calcTopPrize(ChestReward())->id, IDs::UNIT_VIKING);
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralDraws, TopPrizeAndShopOffersOfAnEmptyCatalogueAreNothing) {
    testkit::HeadlessEngine engine{7};
    // The shipped tables are loaded and only the units are emptied, so any null below is due to
    // the missing units and not to a missing casino table.
    GameTables tables = GameTables::loadFromFolder(VT_SOURCE_DIR);
    tables.units = BaseUnitDataManager();
    GameData data("g0", OneKeyDataSaver::create("gS", PrefFileData::create(engine.prefs())),
                  std::move(tables), playertest::shippedSettings());
    // The real draws: every one of them comes up empty.
    for (const int mission : {1, 3, 100}) {
        SCOPED_TRACE(mission);
        data.setLevelToPlay(mission);
        EXPECT_EQ(LogicGeneral::calcTopPrize(data.casinoData()), nullptr);
        EXPECT_EQ(LogicGeneral::calcTopPrize(ChestReward()), nullptr);
        // At mission 2 the shop offers a rifleman without any scripted draw, as
        // ShopOffersAndBoosterRewards shows, so an empty offer is expected only after that.
        if (mission > 2) {
            EXPECT_TRUE(LogicGeneral::calcShopUnit().empty());
        }
    }
}

TEST(LogicGeneralDraws, ShopOffersAndBoosterRewards) {
    Player player(2);
    ScriptedDraws draws;
    EXPECT_THAT(LogicGeneral::calcShopUnit(), ElementsAre(IDs::UNIT_RIFLEMAN)) << "nothing rarer is unlocked";
    player.setMission(8);
    // One uniform for two offers: the commons have four candidates and position 2 is taken, while
    // the shotgun is chosen without a draw.
    draws.uniforms = {2}; // commons by mission 8: knifeman, rifleman, assault trooper, dog
    EXPECT_THAT(LogicGeneral::calcShopUnit(), ElementsAre(IDs::UNIT_AK47, IDs::UNIT_SHOTGUN));
    player.setMission(100);
    // One uniform per rarity, for a common, a rare and an epic. No legendary is offered even at
    // mission 100.
    draws.uniforms = {0, 0, 0};
    EXPECT_THAT(LogicGeneral::calcShopUnit(),
                ElementsAre(IDs::UNIT_KNIFEMAN, IDs::UNIT_SHOTGUN, IDs::UNIT_MINER));

    player.setMission(5);
    draws.seenWeights.clear();
    // Only booster 0 is unlocked at mission 5, so the other weights are cleared before the draw.
    // The second argument is passed through as the quantity.
    draws.picks = {0};
    auto booster = LogicGeneral::calcBoosterReward(std::vector<int>{5, 5, 5}, 3);
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->rewardType(), GameReward::BOOSTER);
    EXPECT_EQ(booster->rewardId(), 0);
    EXPECT_EQ(booster->rewardQuantity(), 3);
    EXPECT_THAT(draws.seenWeights.front(), ElementsAre(5, 0, 0));
    EXPECT_EQ(LogicGeneral::calcBoosterReward(std::vector<int>{0, 5, 5}, 1), nullptr)
        << "only locked boosters";
    // The first mission at which booster 2 is unlocked, so the same weights that gave nothing at
    // mission 5 for want of an open booster can now give it.
    player.setMission(37);
    draws.picks = {2};
    EXPECT_EQ(LogicGeneral::calcBoosterReward(std::vector<int>{0, 5, 5}, 1)->rewardId(), 2);
    EXPECT_TRUE(draws.used());
}

} // namespace
