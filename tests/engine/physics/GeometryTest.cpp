// The closed-form segment-to-box distance on cases worked by hand and against sampling on random shapes.
#include "engine/physics/internal/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace eng;
using namespace eng::physics::detail;

Core boxCore(Vec3 pCenter, Quat pRotation, Vec3 pHalf) {
    return makeBoxCore(pCenter, pRotation, pHalf);
}

TEST(Geometry, SegmentBoxDistanceOnWorkedCases) {
    const Core unit = boxCore({0, 0, 0}, Quat{}, {1, 1, 1});
    struct Case {
        const char* name;
        Vec3 p, q;
        float dist2;
    };
    const Case cases[] = {
        {"passes through the box", {-3, 0, 0}, {3, 0, 0}, 0},
        {"parallel to a face, 0.5 above it", {-3, 1.5f, 0}, {3, 1.5f, 0}, 0.25f},
        {"ends short of a face", {-3, 0, 0}, {-2, 0, 0}, 1},
        {"a point beyond an edge", {2, 2, 0}, {2, 2, 0}, 2},
        {"skew past a corner", {2, 3, -5}, {2, 3, 5}, 1 + 4},
        // Along x + y = 4 at z = 3 the closest point is the middle, (2, 2, 3), off the edge x = y = 1.
        {"diagonal closest at its middle", {0, 4, 3}, {4, 0, 3}, 1 + 1 + 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_NEAR(segmentBoxDist2(k.p, k.q, unit), k.dist2, 1e-4f);
        EXPECT_NEAR(segmentBoxDist2(k.q, k.p, unit), k.dist2, 1e-4f); // either direction
    }
    // Rotated 45 degrees about y, the box's corner reaches sqrt(2) along x.
    const Core turned = boxCore({0, 0, 0}, Quat::axisAngle(Vec3::up(), 45), {1, 1, 1});
    EXPECT_NEAR(segmentBoxDist2({2, -3, 0}, {2, 3, 0}, turned), std::pow(2 - std::sqrt(2.0f), 2.0f), 1e-4f);
}

// Against the least distance over densely sampled points of the segment (an upper bound of the true
// one, within a few thousandths of it at this density).
TEST(Geometry, SegmentBoxDistanceMatchesSampledMinimumOnRandomShapes) {
    std::mt19937 gen(11);
    auto range = [&](float pLo, float pHi) { return std::uniform_real_distribution<float>(pLo, pHi)(gen); };
    int touching = 0;
    for (int i = 0; i < 1000; ++i) {
        const Quat rot = Quat::axisAngle(Vec3{range(-1, 1), range(-1, 1), range(-1, 1)} + Vec3{0.01f, 0, 0},
                                         range(0, 360));
        const Core box = boxCore({range(-1, 1), range(-1, 1), range(-1, 1)}, rot,
                                 {range(0.05f, 1.5f), range(0.05f, 1.5f), range(0.05f, 1.5f)});
        const Vec3 p{range(-3, 3), range(-3, 3), range(-3, 3)};
        const Vec3 q = i % 7 == 0 ? p : Vec3{range(-3, 3), range(-3, 3), range(-3, 3)};
        constexpr int SAMPLES = 4000;
        float sampled = pointBoxDist2(p, box);
        for (int k = 1; k <= SAMPLES; ++k)
            sampled = std::min(sampled, pointBoxDist2(lerp(p, q, static_cast<float>(k) / SAMPLES), box));
        const float closed = segmentBoxDist2(p, q, box);
        if (closed == 0) ++touching;
        ASSERT_LE(closed, sampled + 1e-5f) << "case " << i;
        ASSERT_NEAR(std::sqrt(closed), std::sqrt(sampled), 3e-3f) << "case " << i;
    }
    EXPECT_GT(touching, 50); // both sides of the contact are covered
}

} // namespace
