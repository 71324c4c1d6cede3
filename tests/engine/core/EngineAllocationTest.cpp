// Once warm, a frame's walks over the components (fixedUpdate, update, lateUpdate, the platform notices,
// a walk started from inside a hook) and its frame hooks must not touch the heap. Counts global operator
// new calls.
#include "engine/core/GameObject.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

int gCalls = 0;

class Ticker : public Cloneable<Ticker> {
public:
    bool notify = false; // sends a focus notice from its update, a walk inside the update walk
    int focus = 0;

protected:
    void fixedUpdate() override { ++gCalls; }
    void update() override {
        ++gCalls;
        if (notify) Engine::current().sendApplicationFocus(true);
    }
    void lateUpdate() override { ++gCalls; }
    void onApplicationFocus(bool) override { ++focus; }
};

TEST(EngineAllocation, FramesOfAWarmSceneAllocateNothing) {
    testkit::HeadlessEngine h;
    Engine& engine = h.engine();
    for (int i = 0; i < 200; ++i) {
        GameObject& o = h.create("unit");
        o.addComponent<Ticker>();
        GameObject& child = h.create("part", &o);
        child.addComponent<Ticker>();
        if (i % 3 == 0) child.addComponent<Ticker>().setEnabled(false);
    }
    Ticker& notifier = h.create("notifier").addComponent<Ticker>();
    notifier.notify = true;
    int fixedSteps = 0, renders = 0;
    const Disposable step = engine.addFrameHook(FrameStage::PhysicsStep, [&](float) { ++fixedSteps; });
    const Disposable render = engine.addFrameHook(FrameStage::Render, [&](float) { ++renders; });
    h.runFrames(10);
    gCalls = fixedSteps = renders = notifier.focus = 0;

    const long before = testkit::allocationCount();
    h.runFrames(120);
    engine.sendApplicationPause(true);
    engine.sendApplicationPause(false);
    const long made = testkit::allocationCount() - before;

    EXPECT_EQ(made, 0);
    // Every live ticker (not the disabled ones) in every pass.
    EXPECT_NEAR(fixedSteps, 100, 1);
    EXPECT_EQ(renders, 120);
    EXPECT_EQ(gCalls, 401 * (fixedSteps + 2 * 120));
    EXPECT_EQ(notifier.focus, 120);
}

} // namespace
