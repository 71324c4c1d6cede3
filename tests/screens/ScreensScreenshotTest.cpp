// The battle road drawn: the battle screen with its bars and boosters over a running battle, the pause
// view over it, and the victory and defeat screens, each written to build/screenshots and checked for
// what a player must see (the views cover the field where their panels stand).
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <array>

using namespace screens_test;
using testkit::GameHarness;
using testkit::ScreenshotWindow;

namespace {

// Share of the pixels in the middle third of the picture that are near pColor (within pTolerance per
// channel).
double shareNear(const eng::render::Image& pImage, std::array<int, 3> pColor, int pTolerance) {
    int hits = 0, total = 0;
    for (int y = pImage.height / 3; y < pImage.height * 2 / 3; y += 2)
        for (int x = pImage.width / 3; x < pImage.width * 2 / 3; x += 2) {
            const uint8_t* p = pImage.pixel(x, y);
            ++total;
            if (std::abs(p[0] - pColor[0]) <= pTolerance && std::abs(p[1] - pColor[1]) <= pTolerance &&
                std::abs(p[2] - pColor[2]) <= pTolerance)
                ++hits;
        }
    return total > 0 ? static_cast<double>(hits) / total : 0;
}

// How many distinct coarse colours the picture holds: a drawn screen has many, a flat one a few.
int coarseColours(const eng::render::Image& pImage) {
    std::array<bool, 512> seen{};
    int n = 0;
    for (int y = 0; y < pImage.height; y += 3)
        for (int x = 0; x < pImage.width; x += 3) {
            const uint8_t* p = pImage.pixel(x, y);
            const int key = (p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5);
            if (!seen[static_cast<size_t>(key)]) {
                seen[static_cast<size_t>(key)] = true;
                ++n;
            }
        }
    return n;
}

class ScreensShot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = ScreenshotWindow::open(1280, 720, error);
        if (!window) GTEST_SKIP() << error;
        h = std::make_unique<GameHarness>();
        ASSERT_EQ(h->bootError(), "");
    }
    void attach() {
        std::string error;
        ASSERT_TRUE(window->attach(h->engine(), error)) << error;
    }
    // A player at mission pLevel with a booster of each kind, on the battle screen before the tap.
    void enterBattle(int pLevel) {
        data().setLevelToPlay(pLevel);
        for (int slot = 0; slot < 3; ++slot)
            data().boosterGroup().addBooster(slot, 2);
        h->reboot();
        attach();
        standArmy(*h);
        startFromHome(*h);
        ASSERT_TRUE(h->visible(PLAY));
    }
    eng::render::Image shot(const std::string& pName) {
        eng::render::Image image = window->captureFrame();
        EXPECT_FALSE(ScreenshotWindow::save(image, pName).empty()) << pName;
        return image;
    }

    std::unique_ptr<ScreenshotWindow> window; // before the harness: it outlives the engine
    std::unique_ptr<GameHarness> h;
};

TEST_F(ScreensShot, BattleScreenPauseAndVictory) {
    enterBattle(2);
    ASSERT_TRUE(clicked(*h, at(PLAY, "btnStart")));
    h->runFor(3);
    const eng::render::Image battle = shot("screens_battle_hud");
    EXPECT_GT(coarseColours(battle), 40) << "a field, figures and a HUD";

    ASSERT_TRUE(clicked(*h, at(PLAY, "btnPause")));
    h->runFor(0.5);
    const eng::render::Image pause = shot("screens_pause");
    // The pause panel covers the middle of the field.
    EXPECT_LT(shareNear(pause, {0x6D, 0xBE, 0x45}, 24), shareNear(battle, {0x6D, 0xBE, 0x45}, 24));
    ASSERT_TRUE(clicked(*h, at(PAUSE, "panel/btnResume")));

    ASSERT_TRUE(runToResult(*h));
    ASSERT_TRUE(h->visible(VICTORY));
    h->runFor(1.5); // the title's entrance
    const eng::render::Image victory = shot("screens_victory");
    EXPECT_GT(coarseColours(victory), 20);
}

TEST_F(ScreensShot, DefeatScreen) {
    // The first battle starts by itself; an empty board has lost before it starts.
    emptyBoard();
    attach();
    h->runFor(2.6);
    ASSERT_TRUE(runToResult(*h, 5));
    ASSERT_TRUE(h->visible(DEFEAT));
    h->runFor(1.5);
    const eng::render::Image defeat = shot("screens_defeat");
    EXPECT_GT(coarseColours(defeat), 20);
}

} // namespace
