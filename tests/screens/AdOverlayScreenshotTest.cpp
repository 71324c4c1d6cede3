// The AD overlay of a rewarded video drawn over the victory screen in a real window.
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdVideoOverlay.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace screens_test;
using eng::render::Image;

namespace {

using testkit::countPixels;
using testkit::near;

} // namespace

TEST(AdOverlayScreenshot, TheAdCoversTheVictoryScreenWithItsCountdown) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    h.runFor(2.6);
    eng::ui::UiEvents::of(h.engine()).send("EVENT_QUIT_GAME");
    data().setLevelToPlay(5);
    eng::ui::UiEvents::of(h.engine()).send("GoTo GamePlay");
    h.runFor(2.6);
    eng::ui::UiEvents::of(h.engine()).send("GoTo GameVictory");
    // Without this presenter the claim would show no overlay, so it is set before the click.
    AdNetworkStandIn::of(h.engine()).setPresenter(std::make_shared<AdVideoOverlay>(h.engine()));
    ASSERT_TRUE(clicked(h, at(VICTORY, "panel/btnClaim")));
    // After 1.2 s of the 5 s countdown 3.8 s are left, and the text rounds up to 4.
    h.runFor(1.2);
    ASSERT_EQ(h.text("AdVideo/Panel/Countdown/Text"), "Reward in 4");

    // The window is attached only now, with the overlay already up, so everything before this ran
    // without drawing to it.
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    Image shot;
    // Only the third frame is kept, which gives the newly attached window time to settle.
    for (int i = 0; i < 3; ++i)
        shot = window->captureFrame();
    ASSERT_EQ(shot.width, 1280);
    EXPECT_FALSE(testkit::ScreenshotWindow::save(shot, "ad_overlay_victory").empty());

    // Of 921,600 pixels, 552,960 must be navy, so the victory screen can't show through over large
    // areas.
    const int pixels = shot.width * shot.height;
    // The navy panel over almost everything, the gold "AD", the red close button.
    EXPECT_GT(countPixels(shot, [](int r, int g, int b) { return near(r, g, b, 30, 42, 74, 16); }),
              pixels * 6 / 10);
    // The gold of the title is matched within a tolerance of 30, which allows for its softened
    // edges.
    EXPECT_GT(countPixels(shot, [](int r, int g, int b) { return near(r, g, b, 255, 201, 40, 30); }), 2000);
    // The button is found by a loose rule, red above 170 with green and blue below 110, so shading
    // on it still counts.
    EXPECT_GT(countPixels(shot, [](int r, int g, int b) { return r > 170 && g < 110 && b < 110; }), 4000);
    // The countdown's white text.
    EXPECT_GT(countPixels(shot, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }), 300);
}
