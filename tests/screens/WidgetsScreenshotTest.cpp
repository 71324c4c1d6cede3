// The settings view and a flying burst over the home view, drawn to build/screenshots and checked for
// what a player must see.
#include "data/GameReward.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "screens/RewardFx.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/ShotFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace screens_test;
using testkit::GameHarness;
using testkit::ScreenshotWindow;

namespace {

// Pixels near pColour inside the canvas box of the object at pPath (canvas y grows upwards).
int pixelsIn(const eng::render::Image& pImage, const eng::GameObject& pObject, int pR, int pG, int pB) {
    // rectOf takes a mutable object, so the const is cast away here. The box is in canvas units
    // and the match in image pixels, which leaves the conversion to pixelsNear.
    return testkit::pixelsNear(pImage, eng::ui::rectOf(const_cast<eng::GameObject&>(pObject)).canvasRect(),
                               pR, pG, pB);
}

class WidgetsShot : public GameShot {
protected:
    void SetUp() override {
        GameShot::SetUp();
        // The return ends SetUp alone; gtest leaves the test body out when the setup has skipped
        // or failed fatally.
        if (!ready()) return;
        data().setLevelToPlay(6);
        data().info().setCurrentGold(2000);
        data().info().setCurrentGem(100);
        // The level and both balances are written before the reboot, so the game under the camera
        // starts from them. A value set after it would meet views that are already built.
        rebootAndAttach();
        h->runFrames(2);
    }
};

TEST_F(WidgetsShot, SettingsView) {
    eng::ui::UiEvents::of(h->engine()).send("GoTo MenuSetting");
    h->runFrames(2);
    // One click turns the sound off while the music stays on, so a single shot holds both looks of
    // the switch.
    ASSERT_TRUE(clicked(*h, "Canvas/MenuSetting/panel/btnSound"));
    h->runFrames(2);
    const eng::render::Image image = shot("settings_view");
    EXPECT_LT(testkit::missingSpritePixels(image), 100);
    const eng::GameObject* on = h->find("Canvas/MenuSetting/panel/btnMusic");
    const eng::GameObject* off = h->find("Canvas/MenuSetting/panel/btnSound");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_GT(pixelsIn(image, *on, 0x52, 0xC4, 0x1A), 500) << "the on switch is green";
    EXPECT_GT(pixelsIn(image, *off, 0xFF, 0x51, 0x57), 500) << "the off switch is red";
    EXPECT_FALSE(h->visible("Canvas/TopBar/Bar"));
}

TEST_F(WidgetsShot, FlyingBurstOverHome) {
    // 3000 is the total after the reward: the 2000 from SetUp plus the 1000 that the burst
    // carries. The effect is then shown for gold that the data already holds.
    data().info().setCurrentGold(3000);
    auto reward = std::make_unique<GameReward>();
    reward->setRewardType(GameReward::GOLD).setRewardQuantity(1000);
    RewardFx::instance->showRewardFx(*reward);
    // The moment matters: at 0.8 s tokens must still be in flight and the counter short of its
    // end. A change to the flight or counting times may need another value here.
    h->runFor(0.8);
    const eng::render::Image image = shot("reward_burst");
    EXPECT_LT(testkit::missingSpritePixels(image), 100);
    // Coins in flight (the gold of the coin tokens) well outside the counter.
    const eng::GameObject* center = h->find("Canvas/TopBar/center");
    ASSERT_NE(center, nullptr);
    int coins = 0;
    const eng::GameObject* tokens = h->find("Canvas/TopBar/Tokens");
    for (int i = 0; i < tokens->transform().childCount(); ++i) {
        const eng::GameObject& t = tokens->transform().child(i).gameObject();
        // Counts tokens, not pixels: active ones with 60, 200 and 40 gold pixels in their boxes
        // add 1, 1 and 0, which makes 2.
        if (t.activeSelf()) coins += pixelsIn(image, t, 0xFF, 0xC9, 0x28) > 50 ? 1 : 0;
    }
    EXPECT_GE(coins, 3) << "tokens drawn mid-flight";
    const std::string text = h->text("Canvas/TopBar/Bar/btnGold/value").value_or("");
    EXPECT_NE(text, "3,000") << "the counter is still counting up";
}

} // namespace
