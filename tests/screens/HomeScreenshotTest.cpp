// The home screen drawn: a new player's first look (level 1, under the first battle's overlay, which is
// lifted away for the picture) and a player at level 16 with every button, written to build/screenshots.
#include "data/CasinoGroup.h"
#include "data/GameEvents.h"
#include "data/InfoGroup.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/TimerTask.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/ShotFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace screens_test;
using testkit::ScreenshotWindow;

namespace {

// Children of Canvas/MenuHome that must all show at level 16. The last two are not buttons, but
// they must keep clear of the others as well.
constexpr const char* BUTTONS[] = {"btnCasino", "btnDailyGift", "btnShop",    "btnRecruitCamp",  "btnSetting",
                                   "btnFight",  "btnArena",     "btnBarrack", "missionProgress", "levelView"};

// Pixels near the primary buttons' green inside the object's box.
int greenPixels(const eng::render::Image& pImage, const eng::GameObject& pObject) {
    const eng::Rect& box = eng::ui::rectOf(const_cast<eng::GameObject&>(pObject)).canvasRect();
    int n = 0;
    for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x) {
            // Canvas y counts from the bottom and image rows from the top, so y is flipped: in a
            // picture 720 high, y 0 reads row 719 and y 719 reads row 0. One canvas unit is taken
            // as one pixel, and the box must lie inside the picture.
            const uint8_t* p = pImage.pixel(x, pImage.height - 1 - y);
            // Green has to be bright and clearly ahead of red and blue: (90, 180, 60) counts,
            // while white fails because its channels are equal.
            if (p[1] > 120 && p[1] > p[0] + 40 && p[1] > p[2] + 60) ++n;
        }
    return n;
}

class HomeShot : public GameShot {
protected:
    void SetUp() override {
        GameShot::SetUp();
        if (!ready()) return;
    }
    // Draws the game as it is after half a second and saves it.
    eng::render::Image settledShot(const std::string& pName) {
        // Attaching happens here, after the test has set its data and done any reboot, so the
        // picture is of the game now running.
        attach();
        h->runFor(0.5);
        return shot(pName);
    }
};

} // namespace

TEST_F(HomeShot, LevelOneShowsTheBoardAndTheLevelOnly) {
    h->find(LOADING)->setActive(false);
    const eng::render::Image image = settledShot("home_level_1");
    EXPECT_LT(testkit::missingSpritePixels(image), 100);
    EXPECT_TRUE(h->visible("Canvas/MenuHome/levelView"));
    EXPECT_FALSE(h->visible("Canvas/MenuHome/btnFight"));
}

TEST_F(HomeShot, LevelSixteenShowsEveryButtonOnTheScreenApart) {
    data().setLevelToPlay(16);
    // Two equal troops can merge. The first brings up the barrack button, and the pair gives it
    // the badge checked at the end.
    ASSERT_NE(data().slotManager()->addUnitToBarrack(1, 1, true), nullptr);
    ASSERT_NE(data().slotManager()->addUnitToBarrack(1, 1, true), nullptr);
    h->reboot();
    ASSERT_EQ(h->bootError(), "");
    // The free spin used and a bundle offer running: both countdowns show.
    data().casino().StartFreeSpinCountdown();
    (void)data().info().bundlePackTimer().start(5400);
    // The home view redraws the countdowns on these events, so they follow the timer starts; 5400
    // seconds is an offer with an hour and a half left.
    Events::instance().Raise(EventSpinNoti{});
    Events::instance().Raise(EventUpdatePromotionState{});
    const eng::render::Image image = settledShot("home_level_16");
    EXPECT_LT(testkit::missingSpritePixels(image), 100);
    const eng::Rect screen{0, 0, 1280, 720};
    std::vector<std::pair<std::string, eng::Rect>> boxes;
    for (const char* name : BUTTONS) {
        SCOPED_TRACE(name);
        const eng::GameObject* o = h->find(std::string("Canvas/MenuHome/") + name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
        const eng::Rect box = eng::ui::rectOf(const_cast<eng::GameObject&>(*o)).canvasRect();
        EXPECT_TRUE(box.xMin() >= 0 && box.yMin() >= 0 && box.xMax() <= screen.xMax() &&
                    box.yMax() <= screen.yMax());
        // Each box is compared with those before it, so every pair is tested once: 45 pairs for
        // ten names. The comparisons are strict, so boxes that only share an edge, such as 0 to
        // 100 and 100 to 200, do not overlap.
        for (const auto& [otherName, other] : boxes)
            EXPECT_FALSE(box.xMin() < other.xMax() && other.xMin() < box.xMax() &&
                         box.yMin() < other.yMax() && other.yMin() < box.yMax())
                << "overlaps " << otherName;
        boxes.emplace_back(name, box);
    }
    EXPECT_GT(greenPixels(image, *h->find("Canvas/MenuHome/btnFight")), 3000) << "the big green Fight button";
    EXPECT_TRUE(h->visible("Canvas/MenuHome/btnBarrack/notif"));
}
