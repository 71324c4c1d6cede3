// Once warm, a frame's walks over the components (fixedUpdate, update, lateUpdate, the platform notices,
// a walk started from inside a hook) and its frame hooks must not touch the heap, nor must the delayed
// actions, handles and routines a game starts every frame, nor objects going inactive and active again,
// nor components starting a few at a time after a long queue of starts.
// Counts global operator new calls.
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
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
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

// Every frame: a few delayed actions that capture a Ref (some cancelled, some running), a handle with a
// dispose action, a routine that waits and ends, and a child tree switched off and on.
class Churner : public Cloneable<Churner> {
public:
    int ran = 0, disposed = 0, routinesDone = 0;
    Ref<GameObject> tree;

protected:
    void update() override {
        Ref<GameObject> self(&gameObject());
        for (int i = 0; i < 4; ++i) {
            Disposable d = delay(0.01 * i, [this, self] {
                if (self) ++ran;
            });
            if (i == 3) d.dispose();
        }
        Disposable::create([this, self] { ++disposed; }).dispose();
        (void)startRoutine(waitAndEnd(this, 0.05));
        if (GameObject* t = tree.get()) {
            t->setActive(false);
            t->setActive(true);
        }
    }
    static Routine waitAndEnd(Churner* pSelf, double pSeconds) {
        co_await seconds(pSeconds);
        co_await nextFrame();
        ++pSelf->routinesDone;
    }
};

TEST(EngineAllocation, DelaysHandlesRoutinesAndActivationOfAWarmFrameAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    testkit::HeadlessEngine h;
    Churner& churner = h.create("churner").addComponent<Churner>();
    GameObject& tree = h.create("tree");
    for (int i = 0; i < 6; ++i)
        h.create("branch", &tree).addComponent<Ticker>();
    churner.tree = &tree;
    h.runFrames(30);
    const int ran0 = churner.ran, disposed0 = churner.disposed, done0 = churner.routinesDone;

    const long before = testkit::allocationCount();
    h.runFrames(120);
    const long made = testkit::allocationCount() - before;

    EXPECT_EQ(made, 0);
    EXPECT_EQ(churner.ran - ran0, 3 * 120);
    EXPECT_EQ(churner.disposed - disposed0, 120);
    EXPECT_EQ(churner.routinesDone - done0, 120);
    EXPECT_LE(h.engine().delays().pendingCount(), 4 * 5);
}

// Pooled copies: many start at once when the pool is made, and copies that stayed inactive start a few a
// frame later on. The start queue and its spare trade places each run, and both have room.
TEST(EngineAllocation, StartsAfterALongerQueueAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    testkit::HeadlessEngine h;
    for (int i = 0; i < 300; ++i)
        h.create("copy").addComponent<Ticker>();
    std::vector<GameObject*> idle;
    for (int i = 0; i < 10; ++i) {
        GameObject& o = h.create("idle copy");
        o.addComponent<Ticker>();
        o.setActive(false);
        idle.push_back(&o);
    }
    h.runFrames(10);

    const long before = testkit::allocationCount();
    for (GameObject* o : idle) {
        o->setActive(true);
        h.runFrames(2);
    }
    const long made = testkit::allocationCount() - before;

    EXPECT_EQ(made, 0);
    gCalls = 0;
    h.runFrames(1);
    EXPECT_GE(gCalls, 2 * 310) << "every copy runs";
}

} // namespace
