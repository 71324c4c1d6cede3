/*
 * Pins the fixed formulas of LogicGeneral and the rule that chooses a mission once the shipped
 * list has run out. Most formulas depend on their arguments alone; the others read the mission
 * counter or the clock of the current Player, which therefore has to be set before each call. The
 * mission rule also keeps state in InfoGroup (the block, its start index and the mission it was
 * chosen at), so the order of the calls inside those tests matters. ScriptedDraws supplies the
 * block numbers and records each range asked for.
 */
#include "data/LogicGeneral.h"

#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "tests/battle/PlayerFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using playertest::Player;
using playertest::ScriptedDraws;

namespace {

// What a and b mean depends on the table: base value and mission for the handicap, rarity and
// level for the strength. The milestone table uses only a and leaves b at 0.
struct IntCase {
    const char* name;
    int a;
    int b;
    int expected;
};

TEST(LogicGeneralFormulas, MissionRewardsAndCounters) {
    EXPECT_EQ(LogicGeneral::calcLevelReward(1), 616);
    EXPECT_EQ(LogicGeneral::calcLevelReward(10), 1120);
    // A defeat pays a quarter of the mission's reward: 616 / 4 = 154 and 1120 / 4 = 280.
    EXPECT_EQ(LogicGeneral::calcLevelRewardForDefeat(1), 154);
    EXPECT_EQ(LogicGeneral::calcLevelRewardForDefeat(10), 280);

    using M = LogicGeneral::MILESTONE_REWARD;
    // The levels are chosen where rules overlap. 50 and 100 are multiples of ten as well, but the
    // golden chest wins over the wooden one. A last digit of 5 does not settle the reward either:
    // 15 and 35 give gems, while 5, 45 and 105 give gold.
    const struct {
        int level;
        M expected;
    } milestones[] = {{1, M::NONE},          {5, M::GOLD},          {45, M::GOLD},
                      {15, M::GEM},          {35, M::GEM},          {10, M::WOODEN_CHEST},
                      {20, M::WOODEN_CHEST}, {50, M::GOLDEN_CHEST}, {100, M::GOLDEN_CHEST},
                      {105, M::GOLD},        {49, M::NONE}};
    for (const auto& c : milestones) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LogicGeneral::calcMilestoneReward(c.level), c.expected);
    }

    // Progress counts from 1 to 10 and never shows 0: (10 - 1) % 10 + 1 = 10 and (11 - 1) % 10 + 1
    // = 1.
    const IntCase blocks[] = {
        {"first", 1, 0, 1}, {"tenth", 10, 0, 10}, {"next block", 11, 0, 1}, {"twenty", 20, 0, 10}};
    for (const auto& c : blocks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogicGeneral::calcMilestoneProgress(c.a), c.expected);
    }
    EXPECT_EQ(LogicGeneral::calcLevel(1), 1);
    EXPECT_EQ(LogicGeneral::calcLevel(25), 25);
    // Level and rank split one counter into groups of 25. For 26 the level is (26 - 1) % 25 + 1 =
    // 1 and the rank is (26 - 1) / 25 + 1 = 2.
    EXPECT_EQ(LogicGeneral::calcLevel(26), 1);
    EXPECT_EQ(LogicGeneral::calcRank(25), 1);
    EXPECT_EQ(LogicGeneral::calcRank(26), 2);
    EXPECT_EQ(LogicGeneral::calcShopUnitCost(1), 50);
    EXPECT_EQ(LogicGeneral::calcShopUnitCost(4), 750);
    // The comparison is strict: the limit itself is refused and half a unit more is accepted, so
    // the argument must keep its fraction.
    EXPECT_FALSE(LogicGeneral::shouldAllowToBuyBattlePass(172800));
    EXPECT_TRUE(LogicGeneral::shouldAllowToBuyBattlePass(172800.5f));
    EXPECT_FALSE(LogicGeneral::shouldAllowToBuyFrozenPass(345600));
}

TEST(LogicGeneralFormulas, EnemyHandicapRoundsHalvesToEven) {
    // Values are halved up to mission 5, cut to three quarters from 6 to 10 and left whole from
    // 11. The 6.5 case tells the rounding apart from the usual half-up, which would give 7.
    const IntCase cases[] = {
        {"7.5 rounds up to even 8", 15, 1, 8},          {"6.5 rounds down to even 6", 13, 3, 6},
        {"mission 5 still halves", 100, 5, 50},         {"mission 6 takes three quarters", 100, 6, 75},
        {"mission 10 takes three quarters", 10, 10, 8}, {"mission 11 is full", 100, 11, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogicGeneral::calcEnemyHp(c.a, c.b), c.expected);
        EXPECT_EQ(LogicGeneral::calcEnemyDamage(c.a, c.b), c.expected);
        EXPECT_EQ(LogicGeneral::calcUnitHp(c.a, c.b, true), c.expected);
        EXPECT_EQ(LogicGeneral::calcUnitDamage(c.a, c.b, true), c.expected);
        // The flag marks the enemy side. With false the base value comes back unchanged, whatever
        // the mission.
        EXPECT_EQ(LogicGeneral::calcUnitHp(c.a, c.b, false), c.a) << "the player's side is never handicapped";
    }
}

TEST(LogicGeneralFormulas, StrengthAndBoosterLevel) {
    // The values fit 100 x 1.5^(rarity - 1) x 2^(level - 1). A legendary of level 2 is 337.5 x 2 =
    // 675, so the fraction must survive until the end; cutting it first would give 674.
    const IntCase strength[] = {
        {"common level 1", 1, 1, 100}, {"rare level 3", 2, 3, 600},        {"legendary level 2", 4, 2, 675},
        {"epic level 1", 3, 1, 225},   {"legendary level 9", 4, 9, 86400},
    };
    for (const auto& c : strength) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogicGeneral::calcUnitStrength(c.a, c.b), c.expected);
    }
    EXPECT_EQ(LogicGeneral::calcUnitStrength(4, 60), INT_MAX) << "saturates instead of overflowing";

    // Each level's range ends at twice the mission of the one before: 8, 16, 32, 64 and so on up
    // to 2048 for level 9. From 2049 the level stays at 10, however high the mission.
    const struct {
        int mission;
        int expected;
    } boosters[] = {{1, 1},  {8, 1},  {9, 2},    {16, 2},    {17, 3},
                    {33, 4}, {65, 5}, {2048, 9}, {2049, 10}, {99999, 10}};
    for (const auto& c : boosters) {
        SCOPED_TRACE(c.mission);
        EXPECT_EQ(LogicGeneral::calcBoosterLevel(c.mission), c.expected);
    }
}

TEST(LogicGeneralFormulas, ValuesThatReadTheMissionCounter) {
    Player player(1);
    // The rows stand on both sides of each step: the map changes at 11 and the maximum level at
    // 750 and 2500. The extra strength is 100 for each mission past 100, so 749 gives 649 x 100 =
    // 64900.
    const struct {
        int mission;
        int maxLevel;
        const char* map;
        int extraStrength; // past the 100 shipped missions
    } cases[] = {{1, 7, "Map1", 0},       {10, 7, "Map1", 0},        {11, 7, "Map2", 0},
                 {100, 7, "Map2", 0},     {101, 7, "Map2", 100},     {749, 7, "Map2", 64900},
                 {750, 8, "Map2", 65000}, {2499, 8, "Map2", 239900}, {2500, 9, "Map2", 240000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        player.setMission(c.mission);
        EXPECT_EQ(LogicGeneral::calcBlueUnitMaxLevel(), c.maxLevel);
        EXPECT_EQ(LogicGeneral::calcMapBackground(), c.map);
        EXPECT_EQ(LogicGeneral::caclEnemiesAdditionStrength(), c.extraStrength);
    }

    player.setMission(1);
    // The value scales with calcLevelReward of the current mission, which is why the mission is
    // set first: the base is 616 at mission 1 and 1120 at mission 10.
    EXPECT_EQ(LogicGeneral::calcUnitReturnValue(1, 1), 154); // a quarter of 616
    EXPECT_EQ(LogicGeneral::calcUnitReturnValue(2, 2), 616);
    player.setMission(10);
    EXPECT_EQ(LogicGeneral::calcUnitReturnValue(4, 3), 8960); // 4 x 2 x 1120

    player.setMission(-4);
    EXPECT_EQ(LogicGeneral::levelToPlay(), 1) << "a damaged counter never reads below mission 1";
}

TEST(LogicGeneralFormulas, SecondsToMidnightRoundUp) {
    Player player;
    eng::VirtualDeviceClock& clock = player.engine().clock();
    const int64_t midnight = eng::VirtualDeviceClock::DEFAULT_WALL_MILLIS; // 00:00 UTC
    // The offset is added to the wall time before the rest of the day is measured. Noon with 3600
    // seconds becomes 13:00, leaving 11 hours or 39600 seconds; midnight with -3600 becomes 23:00,
    // leaving 3600. In the second row 999 milliseconds remain and count as 1 second.
    const struct {
        const char* name;
        int64_t wall;
        int32_t offset;
        int expected;
    } cases[] = {
        {"at midnight a whole day is left", midnight, 0, 86400},
        {"a part second counts as one", midnight + 86'399'001, 0, 1},
        {"noon", midnight + 43'200'000, 0, 43200},
        {"the local offset moves midnight", midnight + 43'200'000, 3600, 39600},
        {"a negative offset", midnight, -3600, 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock keeps its values between rows, so both the time and the offset are set for
        // each one.
        clock.setWallMillis(c.wall);
        clock.setUtcOffsetSeconds(c.offset);
        EXPECT_EQ(LogicGeneral::calcSecsToMidnight(), c.expected);
    }
}

TEST(LogicGeneralFormulas, CatalogueLookups) {
    Player player;
    const BaseUnitData* jeep = LogicGeneral::getCard(IDs::UNIT_JEEP);
    ASSERT_NE(jeep, nullptr);
    EXPECT_EQ(jeep->rarity, IDs::RARITY_LEGENDARY);
    EXPECT_EQ(LogicGeneral::getCard(99), nullptr);
    ASSERT_NE(LogicGeneral::getCard(IDs::UNIT_JEEPSUMMONER), nullptr)
        << "hidden units are in the catalogue too";
    // The arguments are unit, level and group, and three different values make a swap visible. The
    // braced UnitGroupData in the mission table test has another order: group, unit, level.
    const UnitGroupData group = LogicGeneral::createGroupData(3, 2, 17);
    EXPECT_EQ(group.unitId, 3);
    EXPECT_EQ(group.level, 2);
    EXPECT_EQ(group.groupId, 17);
}

// --- The mission rule past the last mission ---------------------------------

TEST(LogicGeneralLevelRule, ReplaysBlocksOfTenWithoutRepeatingABlock) {
    Player player(100); // the shipped list holds 100 missions: blocks 0..5
    ScriptedDraws draws;
    InfoGroup& info = player.data().info();
    // Mission 100 is still in the list, so the counter is returned as it is and no loop state is
    // written.
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 100);
    EXPECT_EQ(info.lastLevelLoopIndexValue(), -1) << "no block before the list runs out";

    player.setMission(101);
    // Block b starts at index 40 + 10 x b, and the mission's position within its ten is added.
    // Block 2 starts at 60 and mission 101 has position 1, which gives 61.
    draws.ranges = {2};
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 61);
    // Both bounds are included: block 5 is a valid draw further down.
    EXPECT_EQ(draws.seenRanges.back(), std::make_pair(0, 5));
    EXPECT_EQ(info.lastLevelLoopPackValue(), 2);
    EXPECT_EQ(info.lastLevelLoopIndexValue(), 60);
    EXPECT_EQ(info.lastLevelLoopResetValue(), 101);

    player.setMission(110);
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 70) << "same block, no draw";
    EXPECT_EQ(draws.seenRanges.size(), 1u);

    player.setMission(111);
    // Mission 111 is ten past the stored 101, so a new block is due. The repeated 2 becomes (2 +
    // 1) % 5 = 3, whose first mission is 71.
    draws.ranges = {2}; // the same block again is moved on to the next one
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 71);
    EXPECT_EQ(info.lastLevelLoopPackValue(), 3);

    player.setMission(121);
    draws.ranges = {5}; // the last block wraps (b + 1) % E
    // Set by hand so that drawing 5 counts as a repeat: (5 + 1) % 5 = 1, and block 1 starts at
    // mission 51.
    info.setLastLevelLoopPackValue(5);
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 51);
    EXPECT_EQ(info.lastLevelLoopPackValue(), 1);

    player.setMission(118); // the counter went back below the block's start
    // 118 lies below the stored 121, so the old block no longer applies and a new one is drawn.
    // Block 0 and position 8 give 48, and 118 becomes the new start.
    draws.ranges = {0};
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 48);
    EXPECT_EQ(info.lastLevelLoopResetValue(), 118);
    EXPECT_TRUE(draws.used());
}

TEST(LogicGeneralLevelRule, StartsAtTheCountersPositionInTheBlock) {
    Player player(96, 95); // E = 5
    ScriptedDraws draws;
    draws.ranges = {5};
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 96) << "block 5 is missions 91..100, position 6";
    player.setMission(100);
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 100) << "past the list: the player data clamps it";
    // Compares addresses: the result has to be the last mission object of the list itself, not an
    // equal copy.
    EXPECT_EQ(&player.data().getNormalModeCurrentLevel(), &player.data().levels().back());
}

TEST(LogicGeneralLevelRule, FewerThanTwoBlocksNeverDrawOrDivideByZero) {
    for (const int missions : {51, 45, 41, 30}) {
        SCOPED_TRACE(missions);
        Player player(missions + 1, missions);
        ScriptedDraws draws; // any draw would fail the test
        // Makes block 0 a repeat, which would otherwise lead to the step (b + 1) % E with an E
        // that can be 0.
        player.data().info().setLastLevelLoopPackValue(0);
        // The counter is missions + 1, so its position in the ten is missions % 10 + 1. For 51
        // missions the counter is 52 and the result 42.
        EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 41 + missions % 10);
        EXPECT_EQ(player.data().info().lastLevelLoopIndexValue(), 40);
        EXPECT_TRUE(draws.seenRanges.empty());
    }
}

TEST(LogicGeneralLevelRule, DamagedLoopStateChoosesANewBlock) {
    Player player(105);
    ScriptedDraws draws;
    // Mission 105 is within ten of the stored 101, so the block would normally be reused. The
    // negative index alone forces the draw; block 1 starts at 50, and position 5 gives 55.
    player.data().info().setLastLevelLoopIndexValue(-7);
    player.data().info().setLastLevelLoopResetValue(101);
    draws.ranges = {1};
    EXPECT_EQ(LogicGeneral::calcLevelToPlay(), 55);
    EXPECT_TRUE(draws.used());
}

} // namespace
