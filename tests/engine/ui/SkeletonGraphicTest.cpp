// The skeletal figure stand-in over data given in the test: events crossed once per run, completions,
// queued animations with delays, loops and skins.
#include "engine/ui/SkeletonGraphic.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Drives a SkeletonGraphic over a small JSON set and compares what its callbacks report with the
// expected order. The fixture subscribes two callbacks that append to one log, so the order
// between events and completions is checked as well as their number. Four of its tests call
// advance themselves with chosen steps, and one leaves the stepping to the engine's frames. The
// catalogue tests need no figure: one feeds damaged text to the parser, the other loads the
// catalogue of a headless engine whose data it does not replace.
constexpr const char* SKELETONS = R"({"skeletons": {"chest": {"skins": ["1", "3"], "animations": {
    "openStart": {"length": 1.0, "events": [{"name": "showOff", "time": 0.6}, {"name": "begin", "time": 0}]},
    "idle": {"length": 0.5, "loop": true, "events": [{"name": "tick", "time": 0.25}]}}}}})";

class SkeletonTest : public ::testing::Test {
protected:
    // The JSON goes in before the figure is created, so it is in place whenever the figure's data
    // is looked up.
    void SetUp() override {
        f.h.resources().set("ui/skeletons.json", SKELETONS);
        auto& o = f.add("chest", uitest::Box{});
        figure = &o.addComponent<eng::ui::SkeletonGraphic>("chest");
        // The name arrives as a string_view, which does not own its text, so it is copied into a
        // string before it is kept.
        subs.push_back(figure->onEvent.add(
            [this](int, std::string_view e) { log.push_back("event " + std::string(e)); }));
        subs.push_back(figure->onComplete.add(
            [this](int, std::string_view a) { log.push_back("done " + std::string(a)); }));
    }
    uitest::UiFixture f;
    eng::ui::SkeletonGraphic* figure = nullptr;
    std::vector<std::string> log;
    // Members are destroyed in reverse order: the subscriptions go first, then the log their
    // callbacks write to, and the engine behind the figure last.
    std::vector<eng::ui::Subscription> subs;
};

TEST_F(SkeletonTest, AOneShotFiresItsEventsOnceCompletesAndHoldsItsLastPose) {
    ASSERT_TRUE(figure->setAnimation(0, "openStart", false));
    // The data lists showOff before begin, yet begin at time 0 is logged alone: times decide what
    // fires, not the order in the file.
    figure->advance(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"event begin"}));
    figure->advance(0.1f); // reaches 0.6 exactly: the event fires with the step that crosses it
    figure->advance(0.1f);
    // This step would take the track from 0.7 to 2.7; it completes once and holds at the length,
    // 1.
    figure->advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"event begin", "event showOff", "done openStart"}));
    EXPECT_EQ(figure->currentAnimation(0), "openStart");
    EXPECT_FLOAT_EQ(figure->trackTime(0), 1);
}

TEST_F(SkeletonTest, ALoopCompletesEveryRunAndALongStepCrossesSeveral) {
    ASSERT_TRUE(figure->setAnimation(0, "idle", true));
    // 1.1 over a length of 0.5 is two full runs with 0.1 left. The ticks at 0.25 and 0.75 are
    // crossed; the next one, at 1.25, is not.
    figure->advance(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"event tick", "done idle", "event tick", "done idle"}));
    EXPECT_NEAR(figure->trackTime(0), 0.1f, 1e-4f);
}

TEST_F(SkeletonTest, QueuedAnimationsFollowAfterTheirDelay) {
    ASSERT_TRUE(figure->addAnimation(0, "openStart", false)); // an empty track plays at once
    ASSERT_TRUE(figure->addAnimation(0, "idle", true, 0.5f));
    // idle is due at 1.0 + 0.5 = 1.5, so at 1.2 the finished openStart is still the current one.
    // The next step reaches 1.6, which is 0.1 into idle.
    figure->advance(1.2f);
    EXPECT_EQ(figure->currentAnimation(0), "openStart");
    figure->advance(0.4f);
    EXPECT_EQ(figure->currentAnimation(0), "idle");
    EXPECT_NEAR(figure->trackTime(0), 0.1f, 1e-4f);
    EXPECT_EQ(figure->queuedCount(0), 0u);
    // setAnimation drops the queue.
    figure->addAnimation(0, "openStart", false);
    figure->setAnimation(0, "idle", true);
    EXPECT_EQ(figure->queuedCount(0), 0u);
}

TEST_F(SkeletonTest, UnknownNamesChangeNothingAndACallbackMayReplaceTheAnimation) {
    EXPECT_FALSE(figure->setAnimation(0, "fly", false));
    // A known name does not help here: track 7 itself is refused.
    EXPECT_FALSE(figure->setAnimation(7, "idle", false));
    EXPECT_FALSE(figure->setSkin("2"));
    EXPECT_TRUE(figure->setSkin("3"));
    EXPECT_EQ(figure->skin(), "3");
    EXPECT_EQ(figure->currentAnimation(0), "");
    // This listener starts a new animation while advance is still inside the step that finished
    // the old one.
    subs.push_back(figure->onComplete.add([this](int pTrack, std::string_view a) {
        if (a == "openStart") figure->setAnimation(pTrack, "idle", true);
    }));
    figure->setAnimation(0, "openStart", false);
    // openStart ends at 1.0, so 0.3 of this step is left over when idle takes its place.
    figure->advance(1.3f);
    EXPECT_EQ(figure->currentAnimation(0), "idle");
    EXPECT_FLOAT_EQ(figure->trackTime(0), 0); // the rest of that step is not carried over
}

TEST_F(SkeletonTest, TheFigureStepsWithTheEngineFrame) {
    figure->setAnimation(0, "idle", true);
    // There is no advance call: one idle length of engine frames must finish exactly one run.
    f.h.runFor(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "done idle"), 1);
}

TEST(SkeletonCatalogTest, DamagedDataNamesTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The cases go one level deeper each time, from the root to a skeleton, an animation and an
    // event, and each message carries the path down to the field.
    const Case cases[] = {
        {"[]", "\"skeletons\": expected an object of skeletons"},
        {R"({"skeletons": {"a": {}}})", "skeletons.a.animations: expected an object"},
        {R"({"skeletons": {"a": {"animations": {"x": {"length": 0}}}}})",
         "skeletons.a.animations.x.length: expected a number above 0"},
        {R"({"skeletons": {"a": {"animations": {"x": {"length": 1, "events": [{}]}}}}})",
         "skeletons.a.animations.x.events: each event needs a name"},
    };
    for (const Case& c : cases) {
        std::map<std::string, eng::ui::SkeletonData, std::less<>> out;
        std::string error;
        EXPECT_FALSE(eng::ui::SkeletonCatalog::parse(c.text, out, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(SkeletonCatalogTest, TheShippedFiguresLoad) {
    testkit::HeadlessEngine h;
    const auto& catalog = eng::ui::SkeletonCatalog::of(h.engine());
    EXPECT_EQ(catalog.error(), "");
    const eng::ui::SkeletonData* chest = catalog.find("chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->animations.contains("openStart"));
    EXPECT_EQ(chest->animations.at("openStart").events.at(0).name, "showOff");
}

} // namespace
