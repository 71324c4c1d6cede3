// The home cells' looks on the grass, drawn in a real window: open, locked (grey with a padlock) and the
// four marker looks, under the battle camera.
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Ground.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace eng::render;

struct Rgb {
    int r, g, b;
};

// Lays six cells in a row, captures one frame and reads single pixels where known world points
// land on the screen. Colours are compared with each other or with wide margins, not with exact
// values. Without a window the test is skipped, not failed.
TEST(FieldLookTest, CellsShowTheirLockAndMarkerLooks) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    auto& camera = h.create("Camera").addComponent<eng::Camera>();
    camera.fieldOfView = 39.18f;
    camera.transform().setLocalPosition({8, 5, 0});
    camera.transform().setLocalRotation(eng::Quat::euler(35, -90, 0));
    auto& grass = h.create("Map1").addComponent<GroundRenderer>();
    grass.size = {60, 60};
    grass.color = {0.427f, 0.745f, 0.271f, 1};

    // The samples below pick cells by their index here, so the order matters. Deploy, at index 5,
    // appears in the saved picture but is not sampled.
    constexpr std::array LOOKS{CellLook::Open, CellLook::Locked, CellLook::Move,
                               CellLook::Swap, CellLook::Merge,  CellLook::Deploy};
    std::array<eng::Vec3, LOOKS.size()> centres{};
    for (size_t i = 0; i < LOOKS.size(); ++i) {
        // Centres run from z = -4 to 4 in steps of 1.6; tiles of 1.45 leave 0.15 of grass between
        // them.
        centres[i] = {0, 0, -4.0f + 1.6f * static_cast<float>(i)};
        eng::GameObject& cell = h.create("Cell" + std::to_string(i + 1));
        cell.transform().setLocalPosition(centres[i]);
        cell.transform().setLocalRotation(eng::Quat::euler(0, -90, 0));
        auto& tile = cell.addComponent<FieldCell>();
        tile.size = 1.45f;
        tile.setLook(LOOKS[i]);
    }
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    const Image shot = window->captureFrame();
    EXPECT_FALSE(testkit::ScreenshotWindow::save(shot, "field_cells").empty());

    // Viewport y grows upwards and image rows downwards, hence the flip: y = 0.75 in an image 360
    // high is row 90. Points must lie in view, as nothing is clamped.
    auto at = [&](eng::Vec3 pWorld) {
        const eng::Vec3 v = camera.worldToViewportPoint(pWorld);
        const int x = static_cast<int>(v.x * static_cast<float>(shot.width));
        const int y = static_cast<int>((1.0f - v.y) * static_cast<float>(shot.height));
        const uint8_t* p = shot.pixel(x, y);
        return Rgb{p[0], p[1], p[2]};
    };
    // Bare grass: the tiles reach only 0.725 from x = 0.
    const Rgb plain = at({-3, 0, 0});
    const Rgb open = at(centres[0]);
    const Rgb lock = at(centres[1] + eng::Vec3{0, 0, 0.18f}); // on the padlock's body
    // 0.55 is still inside the tile's half size of 0.725, but away from the padlock.
    const Rgb lockCorner = at(centres[1] + eng::Vec3{0.55f, 0, 0.55f});
    const Rgb move = at(centres[2]);
    const Rgb swap = at(centres[3]);
    const Rgb merge = at(centres[4]);
    EXPECT_GT(open.r + open.g + open.b, plain.r + plain.g + plain.b + 20) << "an open cell is lighter grass";
    EXPECT_LT(lock.g, 110) << "the padlock is dark";
    EXPECT_NEAR(lock.r, lock.g, 25) << "and grey";
    EXPECT_NEAR(lockCorner.r, lockCorner.g, 25) << "the locked tile is grey, not grass";
    EXPECT_GT(lockCorner.g, lock.g + 40) << "lighter than its padlock";
    // Grass is already strong in green, so whitening shows more clearly in red and blue.
    EXPECT_GT(move.r + move.b, open.r + open.b + 20) << "a move marker whitens the cell";
    EXPECT_GT(swap.b, plain.b + 60) << "a swap marker is blue";
    EXPECT_GT(merge.r, plain.r + 60) << "a merge marker is gold";
}

} // namespace
