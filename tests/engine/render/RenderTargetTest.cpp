/*
 * Checks two things on one open window: a captured frame shows the renderer's clear colour at its
 * centre, and an offscreen target cleared to zero alpha reads back transparent in its corners. The
 * engine is attached before either picture is taken, and the target is drawn through that same
 * window's renderer.
 */
#include "engine/render/RenderTarget.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

namespace {

// The window shows the renderer's sky, and a target cleared transparent keeps alpha 0 where nothing is
// drawn.
TEST(RendererWindowTest, DrawsTheSkyAndClearsTargetsTransparent) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    // A machine that can't open a window skips the test instead of failing it.
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;

    const eng::render::Image shot = window->captureFrame();
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    const uint8_t* centre = shot.pixel(320, 180);
    const eng::Color sky = window->renderer().clearColor;
    // Colour channels are fractions, so 0.5 becomes 127.5; the tolerance of 2 absorbs rounding to
    // bytes.
    EXPECT_NEAR(centre[0], sky.r * 255, 2);
    EXPECT_NEAR(centre[1], sky.g * 255, 2);
    EXPECT_NEAR(centre[2], sky.b * 255, 2);
    EXPECT_FALSE(testkit::ScreenshotWindow::save(shot, "renderer_sky").empty());

    eng::render::RenderTarget target;
    ASSERT_TRUE(target.create(64, 64, 4));
    auto& camera = h.create("Preview").addComponent<eng::Camera>();
    camera.offscreen = true;
    window->renderer().renderTo(camera, target, {0, 0, 0, 0});
    const eng::render::Image preview = target.read();
    ASSERT_EQ(preview.width, 64);
    // Index 63 is the last column and row of the 64-pixel target.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(preview.pixel(x, y)[3], 0) << x << "," << y;
}

} // namespace
