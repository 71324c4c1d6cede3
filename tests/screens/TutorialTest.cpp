// The tutorial overlay: the start-game hand of mission 1, the reinforcement hint of mission 4 (shown
// once the button is ready, hidden on use and by the pause, shown again on resume, dropped when the
// battle is left first), and a lifted control put back where it was.
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "screens/TutorialView.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr const char* TUTORIAL = "TutorialCanvas/container";
constexpr const char* REINFORCEMENTS = "Canvas/GamePlay/boosters/Booster";

TutorialView& tutorial() {
    return *TutorialView::getInstance();
}

eng::Vec2 centre(GameHarness& pH, const char* pPath) {
    return eng::ui::findRect(*pH.find(pPath))->canvasRect().center();
}

// A mission-4 player with pReinforcements reinforcement boosters, in the battle, waiting for the tap.
void enterMissionFour(GameHarness& pH, int pReinforcements) {
    ASSERT_EQ(pH.bootError(), "");
    data().setLevelToPlay(4);
    data().boosterGroup().addBooster(0, pReinforcements);
    pH.reboot();
    standArmy(pH);
    startFromHome(pH);
    ASSERT_TRUE(pH.visible(PLAY));
}

} // namespace

TEST(Tutorial, MissionOneShowsTheStartHandUntilTheStart) {
    GameHarness h;
    standArmy(h);
    h.runFor(2.6);
    ASSERT_TRUE(h.visible(PLAY));
    EXPECT_TRUE(h.visible(TUTORIAL));
    EXPECT_TRUE(h.visible(std::string(TUTORIAL) + "/layer/effHand"));
    EXPECT_EQ(h.text(std::string(TUTORIAL) + "/layer/message"), "");
    EXPECT_EQ(tutorial().effHand->currentAnimation(0), "tap");
    // The hand takes no pointer: the tap reaches the start button under it.
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    EXPECT_FALSE(h.visible(TUTORIAL));
}

TEST(Tutorial, MissionFourPointsAtTheReadyReinforcementButton) {
    GameHarness h;
    enterMissionFour(h, 3);
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    h.runFor(0.5);
    EXPECT_FALSE(h.visible(TUTORIAL));
    h.runFor(0.6);
    ASSERT_TRUE(h.visible(TUTORIAL));
    EXPECT_EQ(h.text(std::string(TUTORIAL) + "/layer/message"),
              "DIFFICULT LEVEL, CALL REINFORCEMENTS TO HELP");
    h.runFrames(1);
    const eng::Vec2 hand = centre(h, "TutorialCanvas/container/layer/effHand");
    const eng::Vec2 button = centre(h, REINFORCEMENTS);
    EXPECT_NEAR(hand.x, button.x, 1);
    EXPECT_NEAR(hand.y, button.y, 1);
    EXPECT_EQ(tutorial().effHand->currentAnimation(0), "tap");
    EXPECT_TRUE(tutorial().effHand->isLooping(0));
    EXPECT_FALSE(tutorial().overlay->enabled());

    // Pausing hides it; resuming shows it again while the conditions hold.
    ASSERT_TRUE(clicked(h, at(PLAY, "btnPause")));
    EXPECT_FALSE(h.visible(TUTORIAL));
    h.pressEscape();
    EXPECT_TRUE(h.visible(TUTORIAL));

    // The hint lies over the button without taking the tap; using the booster hides it.
    ASSERT_TRUE(clicked(h, std::string(REINFORCEMENTS) + "/icon"));
    EXPECT_FALSE(h.visible(TUTORIAL));
    EXPECT_EQ(data().boosterGroup().getBoosterQuantityAtSlot(0), 2);
}

TEST(Tutorial, TheReinforcementHintNeedsTwoBoostersAndDiesWithTheBattle) {
    {
        SCOPED_TRACE("one reinforcement");
        GameHarness h;
        enterMissionFour(h, 1);
        ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
        h.runFor(2);
        EXPECT_FALSE(h.visible(TUTORIAL));
    }
    {
        SCOPED_TRACE("home before the check");
        GameHarness h;
        enterMissionFour(h, 3);
        ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
        ASSERT_TRUE(clicked(h, at(PLAY, "btnBackToHome")));
        h.runFor(2);
        EXPECT_FALSE(h.visible(TUTORIAL));
    }
    {
        SCOPED_TRACE("game over before the check");
        GameHarness h;
        enterMissionFour(h, 3);
        ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
        Events::instance().Raise(EventGameOver{});
        h.runFor(1.5);
        EXPECT_FALSE(h.visible(TUTORIAL));
    }
}

TEST(Tutorial, ALiftedControlGoesBackToItsParentIndexPlaceAndScale) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    data().setLevelToPlay(2); // at home, no overlay
    h.reboot();
    eng::GameObject& home = *h.find("Canvas/MenuHome");
    // Three buttons on the home view; the middle one is the recruit button.
    eng::GameObject* made[3] = {};
    const char* names[3] = {"probeShop", "probeRecruit", "probeFight"};
    int clicks[3] = {};
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& o = h.headless().create(names[i], &home);
        auto& r = o.addComponent<eng::ui::RectTransform>();
        r.setAnchors({0, 0}, {0, 0});
        r.anchoredPosition = {200.0f + 300.0f * static_cast<float>(i), 200};
        r.sizeDelta = {160, 90};
        o.addComponent<eng::ui::Image>("b_normal_1");
        o.addComponent<eng::ui::Button>().onClick.addForever([&clicks, i] { ++clicks[i]; });
        made[i] = &o;
    }
    eng::GameObject& recruit = *made[1];
    recruit.transform().setLocalScale({1.2f, 1.2f, 1});
    h.runFrames(1);
    const eng::Vec2 before = centre(h, "Canvas/MenuHome/probeRecruit");
    const int index = recruit.transform().siblingIndex();

    tutorial().showTutGetTroop(recruit);
    h.runFrames(1);
    EXPECT_TRUE(h.visible(TUTORIAL));
    EXPECT_EQ(h.text(std::string(TUTORIAL) + "/layer/message"),
              "IT'S TIME TO SPEND SOME TO GET MORE TROOPS!");
    EXPECT_TRUE(tutorial().overlay->enabled());
    EXPECT_EQ(recruit.parent(), h.find("TutorialCanvas/container/layer"));
    // It stays where it was on the screen, above the dimming: it alone takes the pointer.
    const eng::Vec2 lifted = centre(h, "TutorialCanvas/container/layer/probeRecruit");
    EXPECT_NEAR(lifted.x, before.x, 1);
    EXPECT_NEAR(lifted.y, before.y, 1);
    EXPECT_FALSE(h.click("Canvas/MenuHome/probeShop"));
    EXPECT_TRUE(clicked(h, "TutorialCanvas/container/layer/probeRecruit"));
    EXPECT_EQ(clicks[1], 1);

    tutorial().hideTut();
    h.runFrames(1);
    EXPECT_FALSE(h.visible(TUTORIAL));
    EXPECT_EQ(recruit.parent(), &home);
    EXPECT_EQ(recruit.transform().siblingIndex(), index);
    EXPECT_EQ(recruit.transform().localScale().x, 1);
    EXPECT_EQ(eng::ui::findRect(recruit)->anchoredPosition.x, 500);
    const eng::Vec2 after = centre(h, "Canvas/MenuHome/probeRecruit");
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_TRUE(clicked(h, "Canvas/MenuHome/probeShop"));
    tutorial().hideTut(); // nothing lifted: only hides

    // A second lifting step puts the first control back before it lifts its own.
    tutorial().showTutGetTroop(recruit);
    tutorial().showTutGetTroopPurchase(*made[2], *made[0]);
    EXPECT_EQ(recruit.parent(), &home);
    EXPECT_EQ(recruit.transform().siblingIndex(), index);
    EXPECT_EQ(made[2]->parent(), h.find("TutorialCanvas/container/layer"));
    h.runFrames(1);
    const eng::Vec2 hand = centre(h, "TutorialCanvas/container/layer/effHand");
    const eng::Vec2 shop = centre(h, "Canvas/MenuHome/probeShop");
    EXPECT_NEAR(hand.x, shop.x, 1);
    EXPECT_NEAR(hand.y, shop.y + 40, 1);
    tutorial().hideTut();
    EXPECT_EQ(made[2]->parent(), &home);
    EXPECT_EQ(made[2]->transform().siblingIndex(), 2 + home.transform().childCount() - 3);
}
