// The battle field drawn in a real window: a fight of about 450 soldiers at 1280x720, then the same after
// resizing to 4:3 and 21:9.
#include "battle/SoldierManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBar.h"
#include "tests/testkit/BattleHarness.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

namespace {

using eng::render::Image;

// 75 troops a side of units that shoot, as the battle benchmark stands them: about 450 soldiers.
constexpr int TROOPS = 75;
constexpr int SHOOTERS[] = {3, 12, 4, 12, 13, 12, 16, 12, 18, 12, 11, 12, 9, 12, 2, 7, 17};

using testkit::countPixels;
using testkit::near;

// The bounding box of the probe's magenta pixels: width over height.
double probeRatio(const Image& pImage) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < pImage.height; ++y)
        for (int x = 0; x < pImage.width; ++x) {
            const uint8_t* p = pImage.pixel(x, y);
            if (near(p[0], p[1], p[2], 255, 0, 255, 24)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    if (x1 < 0) return 0;
    return static_cast<double>(x1 - x0 + 1) / static_cast<double>(y1 - y0 + 1);
}

struct Look {
    int ground, blue, red, barTrack, effects;
};

Look look(const Image& pShot) {
    Look l{};
    // Lit grass: green well above red and blue.
    l.ground = countPixels(pShot, [](int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 60; });
    // The team tints (hp bar fills, and the figures' clothes once drawn) and the darker blood shades.
    l.blue = countPixels(pShot, [](int r, int g, int b) {
        return near(r, g, b, 0, 166, 255, 40) || near(r, g, b, 0, 119, 194, 30);
    });
    l.red = countPixels(pShot, [](int r, int g, int b) {
        return near(r, g, b, 255, 81, 87, 40) || near(r, g, b, 179, 38, 43, 30);
    });
    l.barTrack = countPixels(pShot, [](int r, int g, int b) { return near(r, g, b, 27, 27, 47, 14); });
    // Flashes, fire and tracers: bright warm pixels no grass, road or tint has.
    l.effects =
        countPixels(pShot, [](int r, int g, int b) { return r > 230 && g > 110 && b < 150 && r > b + 100; });
    return l;
}

TEST(BattleScreenshotTest, AFightOfFourHundredFiftyShowsBothSidesBarsAndEffectsAtEveryShape) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::BattleHarness h(3);
    h.standTroopRows(TROOPS, SHOOTERS);
    h.prepare();
    h.start();
    eng::Engine& engine = h.headless().engine();
    // Into the fight headless (fast), then drawn.
    for (int i = 0; i < 200; ++i)
        engine.frame(0.02);
    const size_t soldiers = h.manager().blueSoldiers().size() + h.manager().redSoldiers().size();
    EXPECT_GT(soldiers, 400u);

    // A probe over the middle of the field: a camera-facing bar of a colour nothing else has, whose shape
    // on screen shows any stretch.
    eng::GameObject& probe = *engine.scenes().createObject("Probe");
    probe.transform().setPosition({-2.0f, 3.5f, 0.0f});
    auto& bar = probe.addComponent<eng::render::WorldBar>();
    bar.size = {1.2f, 0.6f};
    bar.fill = {1, 0, 1, 1};

    ASSERT_TRUE(window->attach(engine, error)) << error;
    Image shot;
    for (int i = 0; i < 4; ++i)
        shot = window->captureFrame();
    ASSERT_EQ(shot.width, 1280);
    EXPECT_FALSE(testkit::ScreenshotWindow::save(shot, "battle_450_16x9").empty());

    const int pixels = shot.width * shot.height;
    const Look wide = look(shot);
    EXPECT_GT(wide.ground, pixels / 5) << "the grass fills much of the view";
    EXPECT_GT(wide.blue, 300);
    EXPECT_GT(wide.red, 300);
    EXPECT_GT(wide.barTrack, 250) << "hp bars over the figures";
    EXPECT_GT(wide.effects, 20) << "muzzle flashes, fire or tracers";
    const double ratio = probeRatio(shot);
    ASSERT_GT(ratio, 0) << "the probe is on screen";

    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& s : {Shape{"battle_450_4x3", 960, 720}, Shape{"battle_450_21x9", 1680, 720}}) {
        SCOPED_TRACE(s.name);
        window->resize(s.width, s.height);
        Image other;
        for (int i = 0; i < 2; ++i)
            other = window->captureFrame();
        ASSERT_EQ(other.width, s.width);
        ASSERT_EQ(other.height, s.height);
        EXPECT_FALSE(testkit::ScreenshotWindow::save(other, s.name).empty());
        // The field of view follows the shape, so the probe changes size and its outline's whole pixels move
        // the ratio a little; a stretch would move it by the change of aspect (a third for 21:9).
        EXPECT_NEAR(probeRatio(other) / ratio, 1.0, 0.07) << "nothing is stretched";
        const Look l = look(other);
        EXPECT_GT(l.ground, other.width * other.height / 5);
        EXPECT_GT(l.blue, 300);
        EXPECT_GT(l.red, 300);
        EXPECT_GT(l.barTrack, 250);
    }
}

} // namespace
