/*
 * Runs small coroutines on a component and checks when they advance, what ends them and whether
 * their frames are freed. The test starts a routine, lets the headless engine run frames or
 * simulated time, and then reads a tracker that the routine writes through a reference. That
 * tracker has to outlive the engine, since a routine still suspended at teardown is destroyed
 * along with it.
 */
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

// Counts how far a routine got and whether its frame was destroyed.
struct Tracker {
    int steps = 0;
    bool frameGone = false;
};
// A local of this type inside a coroutine is destroyed when the body returns, when it throws, or
// when the suspended frame is destroyed, so the flag records all three endings.
struct FrameGuard {
    Tracker* t;
    ~FrameGuard() { t->frameGone = true; }
};

struct Runner : eng::Component {
    eng::Routine everyFrame(Tracker& t) {
        FrameGuard guard{&t};
        for (;;) {
            ++t.steps;
            co_await eng::nextFrame();
        }
    }
    eng::Routine afterSeconds(Tracker& t, double s, bool realtime) {
        FrameGuard guard{&t};
        if (realtime)
            co_await eng::secondsRealtime(s);
        else
            co_await eng::seconds(s);
        ++t.steps;
    }
    // Needs self to be set before its second step. The first wait makes that possible:
    // startRoutine returns at that point, and the test stores the handle before it runs a frame.
    eng::Routine stopsItself(Tracker& t) {
        FrameGuard guard{&t};
        ++t.steps;
        co_await eng::nextFrame();
        stopRoutine(self);
        ++t.steps; // the current step finishes; no later one runs
        co_await eng::nextFrame();
        ++t.steps;
    }
    // Has no frame guard, so frameGone stays false here and in waitOp; only steps tells how far
    // they got.
    eng::Routine waitFor(Tracker& t, std::function<bool()> pred) {
        co_await eng::until(std::move(pred));
        ++t.steps;
    }
    eng::Routine waitOp(Tracker& t, std::shared_ptr<eng::AsyncOperation> o) {
        co_await eng::op(std::move(o));
        ++t.steps;
    }
    eng::Routine throws(Tracker& t) {
        FrameGuard guard{&t};
        co_await eng::nextFrame();
        throw std::runtime_error("boom");
    }
    eng::RoutineHandle self;
};

struct Routines : ::testing::Test {
    // Trackers outlive the engine: its teardown destroys routine frames that write to them.
    Tracker t;
    Tracker other;
    testkit::HeadlessEngine h;
    eng::GameObject& obj = h.create("obj");
    Runner& r = obj.addComponent<Runner>();
};

TEST_F(Routines, RunAtOnceThenOncePerFrame) {
    r.startRoutine(r.everyFrame(t));
    EXPECT_EQ(t.steps, 1) << "runs up to its first wait inside startRoutine";
    h.runFrames(3);
    // One step inside startRoutine plus one for each of the three frames.
    EXPECT_EQ(t.steps, 4);
}

TEST(RoutineStop, StopsWhenTheOwnerIsDisabledOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject&, Runner&)> stop;
    };
    const Case cases[] = {
        {"component disabled", [](eng::GameObject&, Runner& pR) { pR.setEnabled(false); }},
        {"object deactivated", [](eng::GameObject& pO, Runner&) { pO.setActive(false); }},
        {"parent deactivated", [](eng::GameObject& pO, Runner&) { pO.parent()->setActive(false); }},
        {"object destroyed", [](eng::GameObject& pO, Runner&) { eng::destroy(&pO); }},
        {"component destroyed", [](eng::GameObject&, Runner& pR) { eng::destroy(&pR); }},
        {"stopAllRoutines", [](eng::GameObject&, Runner& pR) { pR.stopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine, so it is destroyed after it and a late frame guard still has
        // a tracker to write to.
        Tracker t;
        testkit::HeadlessEngine h;
        eng::GameObject& obj = h.create("obj", &h.create("parent"));
        Runner& runner = obj.addComponent<Runner>();
        runner.startRoutine(runner.everyFrame(t));
        h.runFrames(1);
        c.stop(obj, runner);
        h.runFrames(1); // a destroyed owner still gets this frame's routine phase
        const int stepsAfter = t.steps;
        h.runFrames(3);
        EXPECT_EQ(t.steps, stepsAfter);
        // At most one step at the start, one in the first frame and one in the frame after the
        // stop.
        EXPECT_LE(t.steps, 3);
        EXPECT_TRUE(t.frameGone) << "the coroutine frame is destroyed";
        EXPECT_EQ(h.engine().routines().count(), 0);
    }
}

// Two routines wait the same half second, one on scaled and one on real time. With the time scale
// at zero, two seconds finish only the real one. The scaled wait then still needs its full 0.5: it
// holds at 0.45 and ends by 0.55.
TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZero) {
    Tracker& real = other;
    r.startRoutine(r.afterSeconds(t, 0.5, false));
    r.startRoutine(r.afterSeconds(real, 0.5, true));
    h.engine().time().setTimeScale(0);
    h.runFor(2.0);
    EXPECT_EQ(t.steps, 0);
    EXPECT_EQ(real.steps, 1);
    h.engine().time().setTimeScale(1);
    h.runFor(0.45);
    EXPECT_EQ(t.steps, 0);
    h.runFor(0.1);
    EXPECT_EQ(t.steps, 1);
}

TEST_F(Routines, StoppingItselfEndsAfterTheCurrentStep) {
    r.self = r.startRoutine(r.stopsItself(t));
    h.runFrames(3);
    // The first step runs at the start and the second in the first frame; the increment after the
    // last wait is never reached.
    EXPECT_EQ(t.steps, 2);
    EXPECT_TRUE(t.frameGone);
    EXPECT_FALSE(h.engine().routines().isRunning(r.self));
    r.stopRoutine(r.self); // already gone: harmless
}

TEST_F(Routines, UntilAndOperationWaits) {
    bool flag = false;
    r.startRoutine(r.waitFor(t, [&] { return flag; }));
    h.engine().scenes().registerScene("S", [](eng::Scene&) {});
    auto load = h.engine().scenes().loadSceneAsync("S", true);
    // Holds the load back, so the routine waiting on it cannot finish during the three frames
    // below.
    load->setAllowSceneActivation(false);
    r.startRoutine(r.waitOp(other, load));
    h.runFrames(3);
    EXPECT_EQ(t.steps, 0);
    EXPECT_EQ(other.steps, 0);
    flag = true;
    load->setAllowSceneActivation(true);
    // One frame is enough for the load to finish and for the routine waiting on it to notice.
    h.runFrames(1);
    EXPECT_EQ(t.steps, 1);
    EXPECT_EQ(other.steps, 1);
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    // Mutes the log while a routine throws. The sink is set by a free function and not on this
    // engine, so it is cleared again afterwards.
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    r.startRoutine(r.throws(t));
    r.startRoutine(r.everyFrame(other));
    h.runFrames(2);
    eng::setLogSink({});
    EXPECT_TRUE(t.frameGone);
    // The other routine keeps its full count: one step at the start and one in each of the two
    // frames.
    EXPECT_EQ(other.steps, 3);
}

TEST_F(Routines, StartOnAnInactiveComponentIsRefused) {
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    r.setEnabled(false);
    const eng::RoutineHandle handle = r.startRoutine(r.everyFrame(t));
    eng::setLogSink({});
    EXPECT_FALSE(handle.isValid());
    // A routine that is accepted takes its first step inside startRoutine, so zero steps shows the
    // body never began.
    EXPECT_EQ(t.steps, 0);
}

} // namespace
