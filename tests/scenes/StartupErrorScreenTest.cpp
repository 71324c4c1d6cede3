/*
 * Shows a start-up error on a bare engine attached to a real window and judges the result by
 * pixels, with no game booted. The window has to be attached before the error is shown, and the
 * second captured frame is the one examined.
 */
#include "scenes/StartupErrorScreen.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

namespace {

// The whole window turns navy with the message written in white across its middle, over what was there.
TEST(StartupErrorScreenTest, FillsTheWindowWithTheMessage) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    showStartupError(h.engine(),
                     "start-up stopped: Res/Data/units.json: field \"hp\" of \"rifleman\" is not a "
                     "number <color=red>");
    (void)window->captureFrame();
    const eng::render::Image shot = window->captureFrame();
    testkit::ScreenshotWindow::save(shot, "startup_error");
    const auto navy = [](const uint8_t* p) { return p[0] < 50 && p[1] < 60 && p[2] > 55 && p[2] < 100; };
    // Four points lie just inside the corners and two above and below the text band, so a panel
    // that covers only the middle fails.
    for (auto [x, y] : {std::pair{2, 2}, {1277, 2}, {2, 717}, {1277, 717}, {640, 100}, {640, 620}})
        EXPECT_TRUE(navy(shot.pixel(x, y))) << x << "," << y;
    int white = 0;
    // The band is 1024 by 220 pixels, 225,280 in all, of which more than 2,000 have to be white.
    for (int y = 250; y < 470; ++y)
        for (int x = 128; x < 1152; ++x) {
            const uint8_t* p = shot.pixel(x, y);
            white += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    EXPECT_GT(white, 2000);
}

} // namespace
