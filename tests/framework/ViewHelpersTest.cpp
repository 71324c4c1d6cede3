/*
 * Checks the helpers that turn world points into canvas units, and the debug drawing, against a
 * headless engine. Extend and DebugDraw are called without an engine argument, so the tests that
 * need a camera or lines first bring up a HeadlessEngine of their own. Projected points are
 * compared within a small tolerance, while lines and rectangles must match exactly.
 */
#include "engine/core/DebugLines.h"
#include "framework/DebugDraw.h"
#include "framework/Extend.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

// Looking along +z from the origin, 90 degrees high, twice as wide.
eng::Camera& wideCamera(testkit::HeadlessEngine& pHost, bool pMain) {
    auto& camera = pHost.create(pMain ? "Main Camera" : "Other Camera").addComponent<eng::Camera>();
    // At depth 10 this view reaches 10 units up (10 * tan 45) and 20 sideways (10 * 2), so {20,
    // 10, 10} falls on the corner {400, 300} of an 800x600 canvas.
    camera.fieldOfView = 90;
    camera.aspect = 2;
    camera.mainCamera = pMain;
    return camera;
}

void expectNear(const std::optional<eng::Vec2>& pActual, eng::Vec2 pExpected) {
    // ASSERT leaves only this helper, which is enough to keep an empty optional from being read
    // below.
    ASSERT_TRUE(pActual.has_value());
    EXPECT_NEAR(pActual->x, pExpected.x, 1e-3f);
    EXPECT_NEAR(pActual->y, pExpected.y, 1e-3f);
}

TEST(WorldToCanvasTest, PointsLandInCanvasUnitsFromTheCentre) {
    testkit::HeadlessEngine host;
    EXPECT_EQ(Extend::WorldToCanvas({800, 600}, {0, 0, 10}), std::nullopt) << "no camera at all";
    eng::Camera& main = wideCamera(host, true);
    const eng::Vec2 canvas{800, 600};
    expectNear(Extend::WorldToCanvas(canvas, {0, 0, 10}), {0, 0});
    expectNear(Extend::WorldToCanvas(canvas, {20, 10, 10}), {400, 300});
    expectNear(Extend::WorldToCanvas(canvas, {-10, -5, 10}, &main), {-200, -150});

    // Another camera, turned to look along +x: the same point is now off to its left.
    eng::Camera& side = wideCamera(host, false);
    side.transform().setRotation(eng::Quat::euler(0, 90, 0));
    // The point is 10 deep and 10 to the left, in a view that reaches 20 each way: -10 / 20 * 400
    // = -200.
    expectNear(Extend::WorldToCanvas(canvas, {10, 0, 10}, &side), {-200, 0});
    expectNear(
        Extend::WorldToCanvasPosition(eng::Rect{5, 5, 800, 600}, {10, 0, 10}, eng::Ref<eng::Camera>(side)),
        {-200, 0});
}

TEST(WorldToCanvasTest, ACameraThatIsGoneCountsAsNoneGiven) {
    testkit::HeadlessEngine host;
    wideCamera(host, true);
    eng::Ref<eng::Camera> gone(wideCamera(host, false));
    // Turned aside, this camera would put the point at {-100, 150}; the expected {400, 300} can
    // only come from the main one.
    gone->transform().setRotation(eng::Quat::euler(0, 90, 0));
    eng::destroy(&gone->gameObject());
    host.runFrames(1);
    ASSERT_FALSE(gone);
    expectNear(Extend::WorldToCanvasPosition(eng::Rect{0, 0, 800, 600}, {20, 10, 10}, gone), {400, 300});
}

TEST(DebugDrawTest, LinesAndRectanglesGoToTheEnginesDebugLines) {
    testkit::HeadlessEngine host;
    const auto lines = [&] { return eng::DebugLines::of(host.engine()).lines(); };
    DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0}, {}, 0);
    DebugDraw::DrawLine({0, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}, 0);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0].color, eng::Color::red()) << "an all-zero colour draws red";
    EXPECT_EQ(lines()[1].color, (eng::Color{0, 0, 1, 1}));
    host.runFrames(1);
    ASSERT_TRUE(lines().empty());

    DebugDraw::DrawColoredRectangle({1, 2, 3}, 4, 2, eng::Color::white(), 1);
    ASSERT_EQ(lines().size(), 4u);
    // Centre {1, 2, 3}, 4 wide and 2 high: x runs from 1 - 2 to 1 + 2, y from 2 - 1 to 2 + 1, and
    // z stays.
    const eng::Vec3 corners[] = {{-1, 1, 3}, {3, 1, 3}, {3, 3, 3}, {-1, 3, 3}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines()[i].start, corners[i]);
        EXPECT_EQ(lines()[i].end, corners[(i + 1) % 4]) << "edges join up around the rectangle";
    }
    DebugDraw::DrawRectangle({0, 0, 1, 1}, eng::Color::white(), 1);
    DebugDraw::DrawEllipse({}, 1, 1, eng::Color::white(), 1);
    EXPECT_EQ(lines().size(), 4u) << "the other outlines draw nothing";
}

TEST(DebugDrawTest, SafeRectanglesKeepTheirAreaFromTheMinimumCorner) {
    struct Case {
        eng::Rect in;
        eng::Rect out;
    };
    // A negative size moves the corner by that size and turns positive: x 1 with width -3 becomes
    // x -2 with width 3.
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}},     {{1, 2, -3, 4}, {-2, 2, 3, 4}}, {{1, 2, 3, -4}, {1, -2, 3, 4}},
        {{1, 2, -3, -4}, {-2, -2, 3, 4}}, {{1, 2, 0, 0}, {1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.in.x << "," << c.in.y << " " << c.in.width << "x" << c.in.height);
        EXPECT_EQ(DebugDraw::SafeCheckRectange(c.in), c.out);
    }
}

} // namespace
