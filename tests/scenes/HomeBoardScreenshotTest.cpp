// The home board and the battle camera drawn in a real window: the new player's army on its cell tiles
// with the locked cells, a troop lifted in a drag over the merge markers, and the battle pose at 16:9
// and 2:1.
#include "battle/CamController.h"
#include "battle/SoldierManager.h"
#include "battle/UnitEquippment.h"
#include "battle/UnitSlotPlacement.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/render/Image.h"
#include "tests/testkit/BattleHarness.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using eng::render::Image;

using testkit::countPixels;
using testkit::near;

// Counts the pixels close to either of two blues: (0, 166, 255), the tint blue soldiers wear, with
// a tolerance of 50, and the darker (0, 119, 194) with 40. Both tests use it with a floor of 300,
// so it tells whether the blue army is in view, not how many soldiers stand there.
int bluePixels(const Image& pShot) {
    return countPixels(pShot, [](int r, int g, int b) {
        return near(r, g, b, 0, 166, 255, 50) || near(r, g, b, 0, 119, 194, 40);
    });
}

// Captures pFrames frames and keeps only the last, so the picture shows the scene after it has had
// a few frames to come to rest. With pFrames at 0 the result is an empty image.
Image settle(testkit::ScreenshotWindow& pWindow, int pFrames) {
    Image shot;
    for (int i = 0; i < pFrames; ++i)
        shot = pWindow.captureFrame();
    return shot;
}

eng::Vec2 pixelOf(eng::Engine& pEngine, const UnitSlotPlacement& pCell) {
    return testkit::screenPixelOf(pEngine, pCell.position());
}

} // namespace

TEST(HomeBoardScreenshotTest, TheStartingArmyOnItsCellsThenALiftedTroopOverTheMarkers) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    // Where no window can be opened the test is skipped, with the reason from open, instead of
    // failing.
    if (!window) GTEST_SKIP() << error;
    testkit::BattleHarness h(1, testkit::BattleProfile::Player);
    eng::Engine& engine = h.headless().engine();
    UnitEquippment& board = *h.scene().board;
    ASSERT_TRUE(window->attach(engine, error)) << error;

    const Image home = settle(*window, 6);
    EXPECT_FALSE(testkit::ScreenshotWindow::save(home, "home_board_start").empty());
    // At 1280 by 720 this is 921,600 pixels, so the grass must cover more than 184,320 of them. A
    // pixel counts as grass when its green is above 150 and clearly beats both red and blue.
    const int pixels = home.width * home.height;
    EXPECT_GT(countPixels(home, [](int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 60; }),
              pixels / 5)
        << "the grass fills much of the view";
    const int standing = bluePixels(home);
    EXPECT_GT(standing, 300) << "three blue troops";

    // Cell 2 picked up and dragged over the empty cell 3: lifted, with its partners' markers.
    engine.input().pushPointer(pixelOf(engine, *board.placement(2)));
    // The button state is only queued here. The captured frame takes it in before
    // handleMouseAction tells the board of the press, the same order as in the headless board
    // tests.
    engine.input().pushButton(eng::MouseButton::Left, true);
    (void)window->captureFrame();
    board.handleMouseAction(true);
    // Holding for 0.6 s passes the drag time, so the troop is already lifted when the pointer
    // moves to cell 3.
    h.headless().runFor(0.6);
    engine.input().pushPointer(pixelOf(engine, *board.placement(3)));
    const Image drag = settle(*window, 4);
    ASSERT_TRUE(board.dragging());
    EXPECT_EQ(board.currentHighlight(), board.placement(3));
    // Cell 4 holds a troop equal to the lifted one, so it is marked as a possible merge. It shows
    // Candidate and not Target because the pointer is over cell 3.
    EXPECT_EQ(UnitEquippment::lookOf(board.placement(4)->highlightFx()), UnitEquippment::FxLook::Candidate);
    EXPECT_FALSE(testkit::ScreenshotWindow::save(drag, "home_board_drag").empty());
    EXPECT_GT(bluePixels(drag), 300);
    // The white highlight of the cell under the troop.
    EXPECT_GT(countPixels(drag, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }), 200);
    // The drop follows the order of the press: queue the button, pass a frame, then tell the
    // board.
    engine.input().pushButton(eng::MouseButton::Left, false);
    (void)window->captureFrame();
    board.handleMouseAction(false);
}

TEST(HomeBoardScreenshotTest, TheBattlePoseAtSixteenByNineAndTwoByOne) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::BattleHarness h(1, testkit::BattleProfile::Player);
    eng::Engine& engine = h.headless().engine();
    ASSERT_TRUE(window->attach(engine, error)) << error;
    h.prepare();
    struct Shape {
        const char* name;
        int width, height;
        float fov;
    };
    // The wider window gets the smaller angle, which keeps the horizontal view the same:
    // tan(39.18/2) times 16/9 and tan(35.08/2) times 2 both come to about 0.63.
    for (const Shape& s :
         {Shape{"battle_pose_16x9", 1280, 720, 39.18f}, Shape{"battle_pose_2x1", 1440, 720, 35.08f}}) {
        SCOPED_TRACE(s.name);
        // The camera takes its angle from the window's shape, so the resize comes before the
        // frames that settle it. The width check below makes sure the picture already has the new
        // size.
        window->resize(s.width, s.height);
        const Image shot = settle(*window, 4);
        ASSERT_EQ(shot.width, s.width);
        EXPECT_NEAR(h.scene().camera->fieldOfView, s.fov, 0.006f);
        EXPECT_FALSE(testkit::ScreenshotWindow::save(shot, s.name).empty());
        EXPECT_GT(bluePixels(shot), 300);
        EXPECT_GT(countPixels(shot, [](int r, int g, int b) { return near(r, g, b, 255, 81, 87, 50); }), 300)
            << "the red army across the field";
    }
}
