/*
 * Checks the engine's delayed actions, the move-only-style Action wrapper that holds a callable,
 * and the Disposable handle that cancels one. Delays are scheduled on the engine's queue and run
 * while the host advances frames, on scaled or unscaled time; tests record what ran and compare
 * the order. Captured shared_ptr tokens reveal through their use count when a callable is copied
 * or released.
 */
#include "engine/core/Action.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// h must stay declared before delays, which is a reference taken from it during construction.
struct Delays : ::testing::Test {
    testkit::HeadlessEngine h;
    eng::DelayQueue& delays = h.engine().delays();
    std::vector<std::string> ran;
    std::function<void()> note(std::string pName) {
        return [this, pName] { ran.push_back(pName); };
    }
};

TEST_F(Delays, RunByDueTimeThenSchedulingOrder) {
    // Scheduled first but due last, so due time has to outrank scheduling order; the three ties
    // then run in the order they were added.
    delays.after(0.10, note("late"));
    delays.after(0.05, note("first"));
    delays.after(0.05, note("second"));
    delays.after(0.05, note("third"));
    h.runFor(0.05);
    EXPECT_THAT(ran, ElementsAre("first", "second", "third"));
    h.runFor(0.05);
    EXPECT_THAT(ran, ElementsAre("first", "second", "third", "late"));
    EXPECT_EQ(delays.pendingCount(), 0);
}

TEST_F(Delays, DisposeBeforeTwiceAndFromInside) {
    eng::Disposable cancelled = delays.after(0.1, note("cancelled"));
    cancelled.dispose();
    cancelled.dispose();
    // Declared before it is assigned so that the action can capture it by reference and dispose
    // its own handle while running.
    eng::Disposable self;
    self = delays.after(0.1, [&] {
        ran.push_back("self");
        self.dispose();
        self.dispose();
    });
    // Dropping the handle does not cancel.
    (void)delays.after(0.1, note("dropped"));
    eng::Disposable later = delays.after(0.1, note("later"));
    // Due at 0.05, this runs before later's 0.1 and cancels it while it is waiting in the queue.
    delays.after(0.05, [&] { later.dispose(); });
    h.runFor(0.2);
    EXPECT_THAT(ran, ElementsAre("self", "dropped"));
    EXPECT_TRUE(cancelled.isDisposed());
    EXPECT_TRUE(self.isDisposed()) << "an action that ran reads as disposed";
}

TEST_F(Delays, TimeScaleZeroStopsScaledOnly) {
    delays.after(0.1, note("scaled"));
    // The third argument selects unscaled time.
    delays.after(0.1, note("unscaled"), true);
    h.engine().time().setTimeScale(0);
    h.runFor(1.0);
    EXPECT_THAT(ran, ElementsAre("unscaled"));
    h.engine().time().setTimeScale(1);
    // The paused second did not count towards the scaled delay, which still needs its full 0.1 s.
    h.runFor(0.1);
    EXPECT_THAT(ran, ElementsAre("unscaled", "scaled"));
}

TEST_F(Delays, ZeroDelayScheduledInsideAnActionWaitsAFrame) {
    delays.after(0, [&] {
        ran.push_back("outer");
        // Already due when it is added, yet it must wait for the next frame. Otherwise an action
        // that reschedules itself with zero delay would keep the frame from ending.
        delays.after(0, note("inner"));
    });
    h.runFrames(1);
    EXPECT_THAT(ran, ElementsAre("outer"));
    h.runFrames(1);
    EXPECT_THAT(ran, ElementsAre("outer", "inner"));
}

TEST_F(Delays, ExceptionInAnActionDoesNotStopTheOthers) {
    // Swallows the log output of the throwing action; the sink is removed again before the check.
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    delays.after(0, [] { throw std::runtime_error("bad"); });
    delays.after(0, note("after"));
    h.runFrames(1);
    eng::setLogSink({});
    EXPECT_THAT(ran, ElementsAre("after"));
}

TEST_F(Delays, ManyInterleavedRunInDueThenSchedulingOrderWhileSlotsAreReused) {
    // Pseudo-random delays on a coarse grid (many ties), some cancelled, some scheduling more from
    // inside their action, so slots are freed and taken again while the queue runs. Every action must
    // run in the first frame that reaches its due time, and the whole run in (due, scheduling) order.
    const eng::Time& time = h.engine().time();
    // One frame at 60 per second, the upper bound for how late an action may run.
    const int64_t frameNanos = eng::Time::NANOS_PER_SECOND / 60;
    struct Run {
        int64_t due, at;
        int id;
    };
    std::vector<Run> runs;
    std::vector<int> cancelled;
    uint32_t seed = 12345;
    // The multiplication wraps modulo 2^32, which is defined for unsigned values. The shift drops
    // the low bits, whose pattern repeats quickly in such a generator. The fixed seed makes each
    // run the same.
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    int made = 0;
    // A std::function and not auto, because the lambda calls itself through the captured variable.
    std::function<void()> schedule = [&] {
        const double seconds = static_cast<double>(1 + next() % 6) * 0.01;
        // The test's own idea of the due time, for example a draw of 3 gives 0.03 s, or 30,000,000
        // ns after the current scaled time.
        const int64_t due = time.scaledNanos() + std::llround(seconds * eng::Time::NANOS_PER_SECOND);
        const int id = made++;
        // due and id are captured by value since they are locals of this call; the rest outlives
        // the queue's run and is captured by reference.
        eng::Disposable d = delays.after(seconds, [&, due, id] {
            runs.push_back({due, time.scaledNanos(), id});
            // Adds work from inside a running action, where slots are being freed. The limit on
            // made keeps these chains finite.
            if (id % 5 == 0 && made < 600) schedule();
        });
        // Cancels ids 3, 10, 17 and so on straight after scheduling. Id 10 would also have
        // scheduled another action, but being cancelled it must not.
        if (id % 7 == 3) {
            d.dispose();
            cancelled.push_back(id);
        }
    };
    for (int frame = 0; frame < 40; ++frame) {
        for (int i = 0; i < 6; ++i)
            schedule();
        h.runFrames(1);
    }
    // The longest delay is 0.06 s, under four frames, so ten more leave room for chained actions
    // to finish.
    h.runFrames(10);
    EXPECT_EQ(delays.pendingCount(), 0);
    // Each action either ran or was cancelled, so none got lost when slots were reused.
    EXPECT_EQ(runs.size() + cancelled.size(), static_cast<size_t>(made));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].id % 7 == 3, false) << "cancelled action " << runs[i].id << " ran";
        EXPECT_GE(runs[i].at, runs[i].due) << "action " << runs[i].id << " ran early";
        EXPECT_LT(runs[i].at - runs[i].due, frameNanos) << "action " << runs[i].id << " ran late";
        if (i > 0) {
            const Run& a = runs[i - 1];
            const Run& b = runs[i];
            // Both comparisons are strict, so an action that ran twice in a row would fail here as
            // well.
            EXPECT_TRUE(a.due < b.due || (a.due == b.due && a.id < b.id))
                << "action " << a.id << " ran before " << b.id;
        }
    }
}

TEST_F(Delays, ClearDropsEveryActionAndItsCapturesAndTheQueueWorksOn) {
    auto token = std::make_shared<int>(0);
    // Even rounds use unscaled time and odd ones scaled, so clear has to empty both kinds.
    for (int i = 0; i < 10; ++i)
        delays.after(
            0.05 * i, [token, this] { ran.push_back("cleared"); }, i % 2 == 0);
    // Ten captures plus the local token; scheduling must leave no further copy behind.
    EXPECT_EQ(token.use_count(), 11);
    delays.clear();
    EXPECT_EQ(token.use_count(), 1) << "the dropped actions' captures are released";
    EXPECT_EQ(delays.pendingCount(), 0);
    delays.after(0, note("after clear"));
    // Runs well past 0.45 s, the latest cleared delay, so a survivor would show up in ran.
    h.runFor(1.0);
    EXPECT_THAT(ran, ElementsAre("after clear"));
}

TEST(ActionTest, SmallAndLargeCallablesRunAndReleaseTheirCapturesOnce) {
    auto token = std::make_shared<int>(0);
    // The 200-byte array makes the second callable much larger than the first, and the value in
    // its last element shows that the whole of it survived the moves.
    std::array<char, 200> big{};
    big[199] = 7;
    int calls = 0;
    {
        eng::Action small([token, &calls] { ++calls; });
        eng::Action large([token, big, &calls] { calls += big[199]; });
        EXPECT_EQ(token.use_count(), 3);
        eng::Action movedSmall = std::move(small);
        eng::Action movedLarge = std::move(large);
        EXPECT_FALSE(small);
        EXPECT_FALSE(large);
        EXPECT_EQ(token.use_count(), 3) << "a move neither copies nor drops the captures";
        movedSmall();
        movedLarge();
        movedSmall = std::move(movedLarge); // the old small one is dropped
        // Assigning over movedSmall destroyed its callable and with it one token; the local and
        // the large callable's copy remain.
        EXPECT_EQ(token.use_count(), 2);
        movedSmall();
    }
    // One call of the small callable, then two of the large one, before and after its second move.
    EXPECT_EQ(calls, 1 + 7 + 7);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(ActionTest, EmptyFunctionsMakeAnEmptyAction) {
    // An empty std::function must make the Action itself test as empty, not wrap something that
    // only fails when called.
    EXPECT_FALSE(eng::Action(std::function<void()>{}));
    void (*none)() = nullptr;
    EXPECT_FALSE(eng::Action(none));
    EXPECT_FALSE(eng::Action());
    EXPECT_THROW(eng::Action()(), std::bad_function_call);
    int calls = 0;
    eng::Action wrapped(std::function<void()>([&calls] { ++calls; }));
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(calls, 1);
}

TEST(DisposableTest, CopiesShareOneStateAndTheDisposeActionRunsOnce) {
    auto token = std::make_shared<int>(0);
    int calls = 0;
    eng::Disposable a = eng::Disposable::create([token, &calls] { ++calls; });
    eng::Disposable b = a;
    eng::Disposable c;
    c = b;
    // Self-assignment must not release the state the handle still shares.
    c = c;
    EXPECT_FALSE(c.isDisposed());
    // Disposing through one copy is seen by the others, so the call on a below does nothing more.
    b.dispose();
    a.dispose();
    EXPECT_TRUE(a.isDisposed() && b.isDisposed() && c.isDisposed());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(token.use_count(), 1) << "the action is dropped once it ran";

    // Dropping every copy runs nothing and releases the captures.
    {
        // The sole handle goes out of scope without dispose, so calls must stay at 1 while the
        // token is released.
        eng::Disposable d = eng::Disposable::create([token, &calls] { ++calls; });
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
