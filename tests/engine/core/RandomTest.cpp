/*
 * Checks that a seed fixes the sequence, that integer and float ranges keep their bounds, and that
 * the two global streams are independent.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
    eng::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(10, 1000);
        EXPECT_EQ(x, b.range(10, 1000));
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 1000);
        // The float range may return its upper bound, while the integer range above stops one
        // short of it.
        const float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(Random, EmptyOrInvertedIntegerRangeGivesLowerBound) {
    eng::Random r(1);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(-3, -2), -3);
}

// The second seeding is followed by an fx draw; the logic stream must still repeat its first
// number.
TEST(Random, FxStreamDoesNotDisturbLogicStream) {
    eng::seedRandom(7);
    const int first = eng::logicRandom().range(0, 1 << 30);
    eng::seedRandom(7);
    (void)eng::fxRandom().range(0, 100);
    EXPECT_EQ(eng::logicRandom().range(0, 1 << 30), first);
}

} // namespace
