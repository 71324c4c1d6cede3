/*
 * Pins down what one engine frame does: the order of its phases, how elapsed time becomes fixed
 * steps of 20 ms, which components are called and in what order, and how queued input becomes
 * visible. The tests that run frames build their own HeadlessEngine, whose runFrames and runFor go
 * by sixtieths of a second, while frame(seconds) takes a length by hand. Components and hooks
 * append names to a vector that the test then compares. Components reach it through a raw pointer
 * that must be set before the next frame, since start and update write through it unchecked.
 */
#include "tests/testkit/HeadlessEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

using ::testing::ElementsAre;

namespace {

struct Recorder : eng::Component {
    std::vector<std::string>* out = nullptr;
    // fixedUpdate counts up here and update moves the count into fixedPerFrame, leaving one entry
    // per frame. This relies on a frame's fixed steps all coming before its update.
    int fixedThisFrame = 0;
    std::vector<int> fixedPerFrame;
    void start() override { out->push_back("start"); }
    void fixedUpdate() override {
        out->push_back("fixedUpdate");
        ++fixedThisFrame;
        // Inside a fixed step deltaTime is the step's 0.02 s, whatever the length of the frame
        // around it.
        EXPECT_FLOAT_EQ(engineTime().deltaTime(), 0.02f);
    }
    void update() override {
        out->push_back("update");
        fixedPerFrame.push_back(std::exchange(fixedThisFrame, 0));
    }
    void lateUpdate() override { out->push_back("lateUpdate"); }
    eng::Time& engineTime() { return gameObject().engine().time(); }
};

TEST(FrameTest, PhasesRunInOrder) {
    testkit::HeadlessEngine h;
    eng::Engine& e = h.engine();
    std::vector<std::string> out;
    auto& rec = h.create("rec").addComponent<Recorder>();
    rec.out = &out;
    std::vector<eng::Disposable> hooks;
    // Registered in exactly the reverse of the order they must run in, so a frame that followed
    // registration instead of the stage would fail.
    for (auto [stage, name] : {std::pair{eng::FrameStage::FrameEnd, "FrameEnd"},
                               {eng::FrameStage::Render, "Render"},
                               {eng::FrameStage::Crowd, "Crowd"},
                               {eng::FrameStage::Animate, "Animate"},
                               {eng::FrameStage::Tweens, "Tweens"},
                               {eng::FrameStage::PreUpdate, "PreUpdate"},
                               {eng::FrameStage::FixedCrowd, "FixedCrowd"},
                               {eng::FrameStage::PhysicsContacts, "PhysicsContacts"},
                               {eng::FrameStage::PhysicsStep, "PhysicsStep"}})
        hooks.push_back(
            e.addFrameHook(stage, [&out, name = std::string(name)](float) { out.push_back(name); }));
    struct Routed : eng::Component {
        std::vector<std::string>* out = nullptr;
        eng::Routine run() {
            for (;;) {
                // The wait comes before the push, so startRoutine itself adds nothing and the
                // frame's routine phase adds one entry.
                co_await eng::nextFrame();
                out->push_back("routine");
            }
        }
    };
    auto& routed = h.create("routed").addComponent<Routed>();
    routed.out = &out;
    routed.startRoutine(routed.run());
    // A delay of 0 does not run on the spot: it waits for the delay phase of the next frame, after
    // the routines.
    e.delays().after(0, [&] { out.push_back("delay"); });
    // 0.02 s holds exactly one fixed step, so each fixed phase shows up once.
    e.frame(0.02);
    EXPECT_THAT(out, ElementsAre("start", "fixedUpdate", "PhysicsStep", "PhysicsContacts", "FixedCrowd",
                                 "PreUpdate", "update", "routine", "delay", "Tweens", "Animate", "Crowd",
                                 "lateUpdate", "Render", "FrameEnd"));
}

TEST(FrameTest, FixedStepsOfTwentyMillisecondsAtSixtyFrames) {
    testkit::HeadlessEngine h;
    std::vector<std::string> out;
    auto& rec = h.create("rec").addComponent<Recorder>();
    rec.out = &out;
    h.runFrames(6);
    // The frames end at 16.7, 33.3, 50, 66.7, 83.3 and 100 ms. The steps due by then are 0, 1, 2,
    // 3, 4 and 5, so the first frame has none and the others one each.
    EXPECT_THAT(rec.fixedPerFrame, ElementsAre(0, 1, 1, 1, 1, 1));
    h.runFrames(54);
    EXPECT_EQ(h.engine().time().fixedStepCount(), 50);
    EXPECT_DOUBLE_EQ(h.engine().time().fixedTime(), 1.0);
    EXPECT_DOUBLE_EQ(h.engine().time().time(), 1.0);
    h.runFor(3600);
    EXPECT_EQ(h.engine().time().fixedStepCount(), 50 + 3600 * 50) << "integer ticks: no drift over an hour";
}

// A started step counts as a whole one, so 0.021 s gives 2 and 1e-7 s gives 1, while zero,
// negative and NaN give 0. Rounding up must not turn float error into an extra step: 2.0f stays at
// 100 and 0.02f at 1.
TEST(FrameTest, DurationsInWholeFixedSteps) {
    struct Case {
        float seconds;
        int steps;
    } cases[] = {
        {2.0f, 100}, // a float sum of 0.02 from 2.0 reaches 0 only at the 101st step
        {0.7f, 35},  {1.5f, 75}, {0.02f, 1}, {0.021f, 2},
        {1e-7f, 1},  {0.0f, 0},  {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(eng::Time::fixedStepsIn(c.seconds), c.steps);
    }
    // A duration with more steps than an int can hold is capped at the largest int instead of
    // overflowing.
    EXPECT_EQ(eng::Time::fixedStepsIn(std::numeric_limits<float>::max()), std::numeric_limits<int>::max());
    // The loop below goes up to 86400 s, where neighbouring floats lie about 0.008 s apart. That
    // is still less than one 0.02 s step, so two different counts never share a float.
    EXPECT_EQ(eng::Time::secondsOfFixedSteps(100), 2.0f);
    // Whole steps survive the trip through seconds, over a day of steps.
    for (int64_t n = 0; n <= 50 * 86400; n += 997)
        ASSERT_EQ(eng::Time::fixedStepsIn(eng::Time::secondsOfFixedSteps(n)), n);
}

// countDown and countUp must end on a whole step count although only a float is kept between
// calls. 0.75 s is 37.5 steps and so ends at the 38th. 2.0 s ends at the 100th, where plain
// subtraction is still slightly above zero and needs a 101st.
TEST(FrameTest, TimersInSecondsCountWholeSteps) {
    struct Case {
        float seconds;
        int steps, floatSumSteps;
    } cases[] = {{2.0f, 100, 101}, {0.7f, 35, 36}, {1.5f, 75, 76}, {0.75f, 38, 38}, {123.45f, 6173, 6173}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        float down = c.seconds, up = 0.0f, sum = c.seconds;
        int downAt = 0, upAt = 0, sumAt = 0;
        // The five spare steps leave room for the plain float sum, which ends up to one step late.
        // Each guard stops its timer after the crossing, so the recorded index is the first one.
        for (int i = 1; i <= c.steps + 5; ++i) {
            if (down > 0 && (down = eng::Time::countDown(down, 0.02f)) <= 0) downAt = i;
            if (up < c.seconds && (up = eng::Time::countUp(up, 0.02f)) >= c.seconds) upAt = i;
            if (sum > 0 && (sum -= 0.02f) <= 0) sumAt = i;
        }
        EXPECT_EQ(downAt, c.steps);
        EXPECT_EQ(upAt, c.steps);
        EXPECT_EQ(sumAt, c.floatSumSteps) << "what a float sum does";
    }
    // A longer dt counts its own steps.
    EXPECT_EQ(eng::Time::countDown(2.0f, 0.1f), eng::Time::secondsOfFixedSteps(95));
    // A finished timer goes on below zero instead of stopping there, so a test for its end must be
    // <= 0 and not == 0.
    EXPECT_EQ(eng::Time::countDown(0.0f, 0.02f), -0.02f);
}

TEST(FrameTest, TimeScaleZeroStopsFixedStepsButNotUnscaledTime) {
    testkit::HeadlessEngine h;
    int physics = 0;
    eng::Disposable hook = h.engine().addFrameHook(eng::FrameStage::PhysicsStep, [&](float) { ++physics; });
    // Scale 0 holds back the scaled clock and with it the fixed steps, while frames and the
    // unscaled clock go on. At scale 2, one unscaled second is two scaled ones: 2 / 0.02 = 100
    // steps.
    h.engine().time().setTimeScale(0);
    h.runFor(1.0);
    EXPECT_EQ(physics, 0);
    EXPECT_EQ(h.engine().time().time(), 0.0);
    EXPECT_FLOAT_EQ(h.engine().time().deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(h.engine().time().unscaledTime(), 1.0);
    h.engine().time().setTimeScale(2);
    h.runFor(1.0);
    EXPECT_EQ(physics, 100);
    // Fixed steps go on during this last second, but the disposed hook is no longer called, so the
    // count stays at 100.
    hook.dispose();
    h.runFor(1.0);
    EXPECT_EQ(physics, 100);
}

TEST(FrameTest, LongFrameIsCappedForScaledTime) {
    testkit::HeadlessEngine h;
    h.engine().frame(5.0); // a stall
    // Scaled time takes at most a third of a second from this frame. 0.333 / 0.02 = 16.7, so 16
    // steps run instead of the 250 that 5 s would need.
    EXPECT_NEAR(h.engine().time().time(), 1.0 / 3.0, 1e-9);
    EXPECT_EQ(h.engine().time().fixedStepCount(), 16);
    EXPECT_DOUBLE_EQ(h.engine().time().unscaledTime(), 5.0);
}

TEST(FrameTest, HookDisposedFromInsideItselfAndHooksAddedDuringAPass) {
    testkit::HeadlessEngine h;
    std::vector<std::string> out;
    eng::Disposable once;
    // The hook still reads its captures after disposing itself, so the engine must keep the
    // callable alive until it returns. A hook added during a pass waits for the next one, hence a
    // single "added" in two frames. Its handle is dropped at once and it still runs, so losing a
    // handle does not unregister a hook.
    once = h.engine().addFrameHook(eng::FrameStage::Animate, [&](float) {
        out.push_back("once");
        once.dispose();
        h.engine().addFrameHook(eng::FrameStage::Animate, [&](float) { out.push_back("added"); });
    });
    h.runFrames(2);
    EXPECT_THAT(out, ElementsAre("once", "added"));
}

struct Tag : eng::Component {
    std::vector<std::string>* out = nullptr;
    std::string name;
    void update() override { out->push_back(name); }
};

// The components' list is kept between frames; each change made between two frames must show in the
// order of the next frame's calls, and nothing removed may be called.
TEST(FrameTest, UpdateOrderFollowsChangesMadeBetweenFrames) {
    using Obj = eng::GameObject&;
    using Out = std::vector<std::string>&;
    struct Case {
        const char* what;
        std::function<void(Obj, Obj, Obj, Out)> change;
        std::vector<std::string> order;
    };
    // Calls follow the hierarchy, a parent before its children and siblings by index: with c moved
    // under a, c runs after a and before b.
    const std::vector<Case> cases = {
        {"nothing", [](Obj, Obj, Obj, Out) {}, {"a", "b", "c"}},
        {"sibling order", [](Obj, Obj, Obj c, Out) { c.transform().setSiblingIndex(0); }, {"c", "a", "b"}},
        {"re-parented",
         [](Obj a, Obj, Obj c, Out) { c.transform().setParent(&a.transform()); },
         {"a", "c", "b"}},
        {"object inactive", [](Obj, Obj b, Obj, Out) { b.setActive(false); }, {"a", "c"}},
        {"component disabled",
         [](Obj, Obj b, Obj, Out) { b.getComponent<Tag>()->setEnabled(false); },
         {"a", "c"}},
        {"destroyed", [](Obj a, Obj, Obj, Out) { eng::destroy(&a); }, {"b", "c"}},
        {"component added",
         [](Obj a, Obj, Obj, Out out) {
             Tag& t = a.addComponent<Tag>();
             t.out = &out;
             t.name = "a2";
         },
         {"a", "a2", "b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        testkit::HeadlessEngine h;
        std::vector<std::string> out;
        eng::GameObject* objects[3];
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, static_cast<char>('a' + i));
            objects[i] = &h.create(name);
            Tag& t = objects[i]->addComponent<Tag>();
            t.out = &out;
            t.name = name;
        }
        // These frames start the tags and fill the kept list, so the change has to act on a list
        // that already exists.
        h.runFrames(2);
        k.change(*objects[0], *objects[1], *objects[2], out);
        h.runFrames(1); // starts what was added, deletes what was destroyed
        out.clear();
        h.runFrames(1);
        EXPECT_EQ(out, k.order);
    }
}

// A component that declares only some frame hooks gets those and still starts; the others pass it by,
// also after the live list was rebuilt.
TEST(FrameTest, DeclaredFrameHooksAreTheOnlyOnesCalled) {
    // Inherits overrides of all three frame hooks from Recorder, so only the returned mask can
    // keep one from being called.
    struct Partial : Recorder {
        explicit Partial(uint8_t pHooks) : hooks(pHooks) {}
        uint8_t hooks;
        [[nodiscard]] uint8_t frameHooks() const override { return hooks; }
    };
    struct Case {
        uint8_t hooks;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {eng::Component::ALL_FRAME_HOOKS, {"start", "fixedUpdate", "update", "lateUpdate"}},
        {eng::Component::UPDATE, {"start", "update"}},
        {eng::Component::FIXED_UPDATE | eng::Component::LATE_UPDATE, {"start", "fixedUpdate", "lateUpdate"}},
        {eng::Component::NO_FRAME_HOOKS, {"start"}},
    };
    // The kinds of call made.
    auto kinds = [](const std::vector<std::string>& pOut) {
        return std::set<std::string>(pOut.begin(), pOut.end());
    };
    for (const Case& k : cases) {
        testkit::HeadlessEngine h;
        std::vector<std::string> out;
        eng::GameObject& o = h.create("o");
        auto& rec = o.addComponent<Partial>(k.hooks);
        rec.out = &out;
        // Four frames last 66.7 ms and hold three fixed steps, so each declared hook gets at least
        // one call. Comparing sets then leaves the differing counts out.
        h.runFrames(4);
        EXPECT_EQ(kinds(out), kinds(k.calls)) << int(k.hooks);
        // start has already run and is not repeated after the object comes back, so the second
        // check leaves out the first entry of calls.
        o.setActive(false);
        o.setActive(true);
        out.clear();
        h.runFrames(4);
        EXPECT_EQ(kinds(out), kinds({k.calls.begin() + 1, k.calls.end()})) << int(k.hooks);
    }
}

TEST(HeadlessRunnerTest, RunsAtSixtyFramesAndAdvancesTheVirtualClock) {
    testkit::HeadlessEngine h;
    const int64_t wall = h.clock().wallMillis();
    const int64_t boot = h.clock().bootMillis();
    h.runFor(1.0);
    EXPECT_EQ(h.runner().framesRun(), 60);
    EXPECT_EQ(h.engine().time().frameCount(), 60);
    EXPECT_DOUBLE_EQ(h.engine().time().unscaledTime(), 1.0);
    // A frame lasts 16.67 ms. A clock that added whole milliseconds per frame would show 960 or
    // 1020 here, so the fraction has to be carried over.
    EXPECT_EQ(h.clock().wallMillis() - wall, 1000);
    EXPECT_EQ(h.clock().bootMillis() - boot, 1000);

    int frames = 0;
    eng::Disposable hook = h.engine().addFrameHook(eng::FrameStage::PreUpdate, [&](float) { ++frames; });
    EXPECT_TRUE(h.runUntil([&] { return frames == 10; }, 100));
    EXPECT_EQ(frames, 10);
    // A condition that never holds uses up the whole limit, so exactly 5 more frames run.
    EXPECT_FALSE(h.runUntil([] { return false; }, 5));
    EXPECT_EQ(frames, 15);
}

TEST(InputTest, EventsApplyAtTheNextFrameForOneFrame) {
    testkit::HeadlessEngine h;
    eng::Input& in = h.engine().input();
    in.pushPointer({100, 50});
    // Pushed events wait until the next frame applies them, so nothing shows right after the push.
    // A press and release applied in the same frame both leave their one-frame mark, although the
    // button itself ends up released.
    in.pushButton(eng::MouseButton::Left, true, 2);
    in.pushButton(eng::MouseButton::Left, false);
    in.pushKey(eng::Key::Escape, true);
    EXPECT_FALSE(in.buttonDown(eng::MouseButton::Left));
    h.runFrames(1);
    EXPECT_EQ(in.pointerPosition(), (eng::Vec2{100, 50}));
    EXPECT_TRUE(in.buttonDown(eng::MouseButton::Left)) << "a click pushed in one go still shows";
    EXPECT_TRUE(in.buttonUp(eng::MouseButton::Left));
    EXPECT_FALSE(in.button(eng::MouseButton::Left));
    EXPECT_EQ(in.clickCount(eng::MouseButton::Left), 2);
    EXPECT_TRUE(in.backPressed());
    h.runFrames(1);
    EXPECT_FALSE(in.buttonDown(eng::MouseButton::Left));
    EXPECT_FALSE(in.backPressed());
    EXPECT_TRUE(in.key(eng::Key::Escape)) << "held until released";
}

} // namespace
