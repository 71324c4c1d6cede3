/*
 * Builds AttackData from a damage list, a level, a mission and a side, and checks which damage
 * comes out while the ranges, speed and target pass through unchanged.
 */
#include "data/AttackData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AttackDataTest, DamageByLevelIsClampedToTheListAndHandicapped) {
    // Each value is ten times its position, so the result shows which entry was taken: level 3
    // gives 30.
    const std::vector<int> damage{10, 20, 30, 40, 50, 60, 70};
    const struct {
        const char* name;
        int level;
        int mission;
        bool enemy;
        // Worked through for the enemy cases: 30 x 0.5 = 15 at mission 5, and 10 x 0.75 = 7.5 at
        // mission 8, which becomes 8, the even neighbour.
        int expected;
    } cases[] = {
        {"level 3 takes the third entry", 3, 20, false, 30},
        {"level 9 past a 7-entry list takes the 7th", 9, 20, false, 70},
        {"level 0 takes the first", 0, 20, false, 10},
        {"a negative level takes the first", -5, 20, false, 10},
        {"an enemy at mission 5 does half", 3, 5, true, 15},
        {"an enemy at mission 8 does three quarters, halves to even", 1, 8, true, 8},
        {"the player's side at mission 1 is full", 1, 1, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AttackData a(1.5f, 6.0f, damage, 0.8f, 2, 0.5f, c.level, c.mission, c.enemy);
        EXPECT_EQ(a.damage, c.expected);
        EXPECT_FLOAT_EQ(a.minRange, 1.5f);
        EXPECT_FLOAT_EQ(a.maxRange, 6.0f);
        EXPECT_FLOAT_EQ(a.speed, 0.8f);
        EXPECT_EQ(a.target, 2);
        EXPECT_FLOAT_EQ(a.damageRange, 0.5f);
    }
}

} // namespace
