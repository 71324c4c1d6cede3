/*
 * Checks a walkable area made of axis-aligned rectangles on the ground plane, asking it whether
 * points lie inside and which inside point is nearest. Most tests use the ready-made battlefield,
 * the others an empty field or one filled by hand. A Vec2 here holds world x and z, so the y of a
 * result is a world z.
 */
#include "engine/nav/NavField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::Vec2;
using eng::nav::FieldRect;
using eng::nav::RectUnionField;

// Every troop cell of both grids and every support cell, with the widest formation around it.
TEST(NavField, BattlefieldHoldsEveryCellAndFormation) {
    const RectUnionField field = RectUnionField::battlefield();
    const float offsets[] = {-0.4f, 0.0f, 0.4f};
    auto expectCell = [&](float pX, float pZ) {
        for (float dx : offsets)
            for (float dz : offsets)
                EXPECT_TRUE(field.contains({pX + dx, pZ + dz})) << pX + dx << ", " << pZ + dz;
    };
    // Cell centres reach x = 3.2 and z = 8.8 on either side; with the 0.4 offsets the outermost
    // points tested are 3.6 and 9.2.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const float x = -3.2f + 1.6f * col;
            expectCell(x, -2.4f - 1.6f * row);
            expectCell(x, 2.4f + 1.6f * row);
        }
    }
    // Support troops: middle column, cells r*5+3 and r*5+8 for r up to 5 (rows up to 6 behind blue).
    for (int r = 0; r <= 5; ++r) {
        for (int g : {r * 5 + 3, r * 5 + 8}) {
            // Cell numbers start at 1, hence the subtraction. For r = 5, g is 28 and 33, giving
            // rows 5 and 6, both in column 2 (x = 0). Row 6 lies at z = -12, and its offsets reach
            // -12.4.
            const int row = (g - 1) / 5;
            const int col = (g - 1) % 5;
            expectCell(-3.2f + 1.6f * col, -2.4f - 1.6f * row);
        }
    }
    EXPECT_FALSE(field.contains({0.0f, 13.0f}));
    EXPECT_FALSE(field.contains({4.0f, -12.0f})) << "the support strip is only the middle columns";
    EXPECT_FALSE(field.contains({6.0f, 0.0f}));
}

TEST(NavField, NearestPointTable) {
    const RectUnionField field = RectUnionField::battlefield();
    struct Case {
        const char* name;
        Vec2 in, out;
    } cases[] = {
        {"inside stays", {1.0f, 2.0f}, {1.0f, 2.0f}},
        {"beyond the side", {9.0f, 3.0f}, {5.6f, 3.0f}},
        {"beyond the red rear", {-1.0f, 30.0f}, {-1.0f, 11.2f}},
        {"behind blue, middle: the support strip", {0.5f, -20.0f}, {0.5f, -12.8f}},
        {"behind blue, wide: strip corner is nearer", {5.0f, -20.0f}, {2.4f, -12.8f}},
        {"behind blue, near the corner: main rectangle", {5.5f, -11.5f}, {5.5f, -11.2f}},
        {"infinity clamps", {std::numeric_limits<float>::infinity(), 0.0f}, {5.6f, 0.0f}},
    };
    // For the strip corner case, (5, -20) is about 7.7 from (2.4, -12.8) but 8.8 from the main
    // rectangle's edge at z = -11.2, so the corner wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 p = field.nearest(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5f);
        EXPECT_NEAR(p.y, c.out.y, 1e-5f);
        // Most of these answers lie exactly on an edge, so edges must count as inside.
        EXPECT_TRUE(field.contains(p));
    }
}

TEST(NavField, NanAndEmptyFieldGiveFiniteAnswers) {
    const RectUnionField field = RectUnionField::battlefield();
    const Vec2 p = field.nearest({std::nanf(""), 1.0f});
    // No particular point is expected for NaN, only one on the field.
    EXPECT_TRUE(field.contains(p));
    const RectUnionField empty;
    EXPECT_FALSE(empty.contains({0, 0}));
    // With no rectangle to clamp to, the answer is the origin, although contains rejects it.
    EXPECT_EQ(empty.nearest({3, 4}), Vec2(0, 0));
}

TEST(NavField, ReversedRectangleIsOrderedAndBoundsCoverAll) {
    RectUnionField field;
    // Given with its corners swapped: it must be stored as x -1 to 2 and z -3 to 2, or no point
    // could fall inside.
    field.addRect({2.0f, 2.0f, -1.0f, -3.0f});
    field.addRect({5.0f, 0.0f, 6.0f, 1.0f});
    EXPECT_TRUE(field.contains({0.0f, 0.0f}));
    const FieldRect b = field.bounds();
    EXPECT_EQ(b.minX, -1.0f);
    EXPECT_EQ(b.minZ, -3.0f);
    EXPECT_EQ(b.maxX, 6.0f);
    EXPECT_EQ(b.maxZ, 2.0f);
}

} // namespace
