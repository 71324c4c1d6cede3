// The battle road drawn: the battle screen with its bars and boosters over a running battle, the pause
// view over it, and the victory and defeat screens, each written to build/screenshots and checked for
// what a player must see (the views cover the field where their panels stand).
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/ShotFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace screens_test;
using testkit::GameHarness;
using testkit::ScreenshotWindow;

namespace {

// A box of the picture in pixels, rows top first.
struct Area {
    int x0, y0, x1, y1;
};

Area middleThird(const eng::render::Image& pImage) {
    return {pImage.width / 3, pImage.height / 3, pImage.width * 2 / 3, pImage.height * 2 / 3};
}

// The picture's pixels under a canvas box (canvas y grows upwards; the window is the reference size).
Area areaOf(const eng::render::Image& pImage, const eng::Rect& pBox) {
    return {static_cast<int>(pBox.xMin()), pImage.height - static_cast<int>(pBox.yMax()),
            static_cast<int>(pBox.xMax()), pImage.height - static_cast<int>(pBox.yMin())};
}

// Share of the pixels in pArea that are near pColor (within pTolerance per channel).
double shareNear(const eng::render::Image& pImage, Area pArea, std::array<int, 3> pColor, int pTolerance) {
    int hits = 0, total = 0;
    for (int y = std::max(0, pArea.y0); y < std::min(pImage.height, pArea.y1); y += 2)
        for (int x = std::max(0, pArea.x0); x < std::min(pImage.width, pArea.x1); x += 2) {
            const uint8_t* p = pImage.pixel(x, y);
            ++total;
            if (std::abs(p[0] - pColor[0]) <= pTolerance && std::abs(p[1] - pColor[1]) <= pTolerance &&
                std::abs(p[2] - pColor[2]) <= pTolerance)
                ++hits;
        }
    return total > 0 ? static_cast<double>(hits) / total : 0;
}

const eng::GameObject* childOf(const eng::GameObject& pParent, const char* pPath) {
    const eng::Transform* t = pParent.transform().find(pPath);
    return t != nullptr ? &t->gameObject() : nullptr;
}

const eng::Rect& boxOf(const eng::GameObject& pObject) {
    return eng::ui::rectOf(const_cast<eng::GameObject&>(pObject)).canvasRect();
}

// The shown booster buttons: each a box on the screen that holds its icon and cool-down cover and
// shows its count badge, side by side without touching.
void expectBoosterRow(const eng::GameObject& pRow, int pShown) {
    const eng::Rect screen{0, 0, 1280, 720};
    std::vector<eng::Rect> boxes;
    for (int i = 0; i < pRow.transform().childCount(); ++i) {
        const eng::GameObject& booster = pRow.transform().child(i).gameObject();
        if (!booster.activeInHierarchy()) continue;
        const eng::Rect& box = boxOf(booster);
        SCOPED_TRACE("booster " + std::to_string(boxes.size()));
        EXPECT_TRUE(testkit::insideRect(box, screen))
            << box.x << "," << box.y << " " << box.width << "x" << box.height;
        EXPECT_LE(box.height, 720 / 4) << "a button, not a wall";
        for (const char* part : {"icon", "loading"}) {
            const eng::GameObject* o = childOf(booster, part);
            ASSERT_NE(o, nullptr) << part;
            EXPECT_TRUE(testkit::insideRect(boxOf(*o), box)) << part << " spills out of its button";
        }
        const eng::GameObject* badge = childOf(booster, "badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->activeInHierarchy());
        EXPECT_TRUE(testkit::insideRect(boxOf(*badge), screen));
        for (const eng::Rect& other : boxes)
            EXPECT_FALSE(testkit::overlapRect(box, other)) << "boosters overlap";
        boxes.push_back(box);
    }
    EXPECT_EQ(static_cast<int>(boxes.size()), pShown);
}

// The result title: the middle of its ribbon is drawn in pRibbon and carries a white caption.
void expectTitle(const eng::render::Image& pImage, const eng::GameObject& pHeader,
                 std::array<int, 3> pRibbon) {
    const Area box = areaOf(pImage, boxOf(pHeader));
    const int w = (box.x1 - box.x0) / 4, h = (box.y1 - box.y0) / 4;
    const Area middle{box.x0 + w, box.y0 + h, box.x1 - w, box.y1 - h};
    EXPECT_GT(shareNear(pImage, middle, pRibbon, 40), 0.15) << "the ribbon's colour";
    EXPECT_GT(shareNear(pImage, middle, {0xFF, 0xFF, 0xFF}, 16), 0.03) << "a caption on the ribbon";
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

class ScreensShot : public GameShot {
protected:
    void SetUp() override {
        GameShot::SetUp();
        if (!ready()) return;
    }
    // A player at mission pLevel with a booster of each kind, on the battle screen before the tap.
    void enterBattle(int pLevel) {
        data().setLevelToPlay(pLevel);
        for (int slot = 0; slot < 3; ++slot)
            data().boosterGroup().addBooster(slot, 2);
        rebootAndAttach();
        standArmy(*h);
        startFromHome(*h);
        ASSERT_TRUE(h->visible(PLAY));
    }
};

TEST_F(ScreensShot, BattleScreenPauseAndVictory) {
    enterBattle(2);
    ASSERT_TRUE(clicked(*h, at(PLAY, "btnStart")));
    h->runFor(3);
    const eng::render::Image battle = shot("screens_battle_hud");
    EXPECT_GT(coarseColours(battle), 40) << "a field, figures and a HUD";
    EXPECT_LT(testkit::missingSpritePixels(battle), 100);
    const eng::GameObject* row = h->find(at(PLAY, "boosters"));
    ASSERT_NE(row, nullptr);
    expectBoosterRow(*row, 3);
    // The armies' bar splits into a blue and a red part while both sides stand.
    const eng::GameObject* bar = h->find(at(PLAY, "BattleInfoView/bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(shareNear(battle, areaOf(battle, boxOf(*bar)), {0x3D, 0xA5, 0xF5}, 48), 0.1) << "blue part";
    EXPECT_GT(shareNear(battle, areaOf(battle, boxOf(*bar)), {0xFF, 0x51, 0x57}, 48), 0.1) << "red part";

    ASSERT_TRUE(clicked(*h, at(PLAY, "btnPause")));
    h->runFor(0.5);
    const eng::render::Image pause = shot("screens_pause");
    // The pause panel covers the middle of the field.
    EXPECT_LT(shareNear(pause, middleThird(pause), {0x6D, 0xBE, 0x45}, 24),
              shareNear(battle, middleThird(battle), {0x6D, 0xBE, 0x45}, 24));
    EXPECT_LT(testkit::missingSpritePixels(pause), 100);
    // Every button lies inside the panel, apart from the others.
    const eng::GameObject* panel = h->find(at(PAUSE, "panel"));
    ASSERT_NE(panel, nullptr);
    std::vector<eng::Rect> buttons;
    for (const char* name : {"btnResume", "btnRetry", "btnQuit"}) {
        const eng::GameObject* button = childOf(*panel, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(testkit::insideRect(boxOf(*button), boxOf(*panel))) << name;
        for (const eng::Rect& other : buttons)
            EXPECT_FALSE(testkit::overlapRect(boxOf(*button), other)) << name;
        buttons.push_back(boxOf(*button));
    }
    ASSERT_TRUE(clicked(*h, at(PAUSE, "panel/btnResume")));

    ASSERT_TRUE(runToResult(*h));
    ASSERT_TRUE(h->visible(VICTORY));
    h->runFor(1.5); // the title's entrance
    const eng::render::Image victory = shot("screens_victory");
    EXPECT_GT(coarseColours(victory), 20);
    EXPECT_LT(testkit::missingSpritePixels(victory), 100);
    const eng::GameObject* header = h->find(at(VICTORY, "panel/headerAnimation"));
    ASSERT_NE(header, nullptr);
    expectTitle(victory, *header, {0x3D, 0xA5, 0xF5});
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
    EXPECT_LT(testkit::missingSpritePixels(defeat), 100);
    const eng::GameObject* header = h->find(at(DEFEAT, "panel/headerAnimation"));
    ASSERT_NE(header, nullptr);
    expectTitle(defeat, *header, {0xFF, 0x51, 0x57});
}

} // namespace
