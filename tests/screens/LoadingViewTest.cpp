// The loading overlay: the processing notice, the way home waiting for the map scene, and game time.
#include "screens/LoadingView.h"
#include "data/GameInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace screens_test;
using testkit::GameHarness;

namespace {
constexpr const char* PROCESSING = "LoadingCanvas/viewContainer/processingHub";
constexpr const char* LOADING_HUB = "LoadingCanvas/viewContainer/loadingHub";

LoadingView& overlay(GameHarness& pH) {
    return *pH.find("LoadingCanvas")->getComponent<LoadingView>();
}
} // namespace

TEST(LoadingOverlay, TheProcessingNoticeShowsItsMessageAndHidesTheWholeOverlay) {
    GameHarness h;
    ASSERT_TRUE(h.visible(LOADING_HUB)); // the first battle's message is up
    Events::instance().Raise(EventProcessingVisibility(true, "BUYING..."));
    EXPECT_TRUE(h.visible(PROCESSING));
    EXPECT_FALSE(h.visible(LOADING_HUB));
    EXPECT_EQ(h.text(std::string(PROCESSING) + "/message"), "BUYING...");
    Events::instance().Raise(EventProcessingVisibility(false, "ignored"));
    EXPECT_FALSE(h.visible(LOADING));
    EXPECT_EQ(h.text(std::string(PROCESSING) + "/message"), "BUYING...");
    // The battle's own timer still ends its message and enters the battle.
    h.runFor(2.6);
    EXPECT_TRUE(h.visible(PLAY));
}

TEST(LoadingOverlay, GoingHomeWaitsForTheMapSceneThenAnnouncesInTheSameFrame) {
    GameHarness h;
    h.recordBusEvent<EventHomeAppear>("home");
    h.runFor(2.6);
    ASSERT_TRUE(h.visible(PLAY));
    BackgroundLoader& loader = *h.engine().scenes().findObjectOfType<BackgroundLoader>();
    Events::instance().Raise(EventGameOver{});
    eng::ui::UiEvents::of(h.engine()).send("EVENT_QUIT_GAME");
    loader.isLoading = true; // the map scene is still coming
    h.runFor(4);
    EXPECT_TRUE(h.visible(LOADING));
    EXPECT_EQ(h.text(LOADING_TEXT), "GOING HOME. PLEASE WAIT...");
    EXPECT_EQ(countOf(h.busEvents(), "home"), 0);
    loader.isLoading = false;
    h.runFrames(1);
    EXPECT_EQ(countOf(h.busEvents(), "home"), 1);
    EXPECT_FALSE(h.visible(LOADING));

    // "GoTo MenuHome" without a battle before it does nothing here.
    eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
    EXPECT_FALSE(h.visible(LOADING));
    h.runFor(3);
    EXPECT_EQ(countOf(h.busEvents(), "home"), 1);
}

TEST(LoadingOverlay, AtTimeScaleZeroTheSpinnerStandsAndTheMessageStays) {
    GameHarness h;
    const float start = overlay(h).iconRz;
    h.runFor(1);
    const float angle = overlay(h).iconRz;
    EXPECT_NEAR(angle - start, -270.0f, 1.0f); // clockwise, 270 degrees a second
    h.engine().time().setTimeScale(0);
    h.runFor(5);
    EXPECT_FLOAT_EQ(overlay(h).iconRz, angle);
    EXPECT_TRUE(h.visible(LOADING));
    EXPECT_FALSE(h.visible(PLAY));
    h.engine().time().setTimeScale(1);
    h.runFor(1.6);
    EXPECT_TRUE(h.visible(PLAY));
    EXPECT_LT(overlay(h).iconRz, angle);
    // The spinners show the angle.
    const eng::Vec3 up = h.find("LoadingCanvas/viewContainer/loadingHub/icon")->transform().localRotation() *
                         eng::Vec3{0, 1, 0};
    const float rad = overlay(h).iconRz * 3.14159265f / 180.0f;
    EXPECT_NEAR(up.x, -std::sin(rad), 1e-3f);
    EXPECT_NEAR(up.y, std::cos(rad), 1e-3f);
}

TEST(LoadingOverlay, ASecondMessageReplacesTheTextAndEachTimerEndsWithTheFlagsOfItsMoment) {
    GameHarness h;
    data().setLevelToPlay(2);
    h.reboot();
    h.runFor(1);
    Events::instance().Raise(EventStartNormalGame{});
    h.runFor(1);
    Events::instance().Raise(EventStartPvpGame{});
    EXPECT_EQ(h.text(LOADING_TEXT), "LOOKING FOR TROUBLE. PLEASE WAIT...");
    // The first timer ends the pending play: into the battle, 2.5 s after the first message.
    h.runFor(1.6);
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo GamePlay"), 1);
    EXPECT_FALSE(h.visible(LOADING));
    // The second finds nothing pending.
    h.runFor(1.5);
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo GamePlay"), 1);
    EXPECT_FALSE(h.visible(LOADING));
}
