#include "tests/testkit/HeadlessEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Delays : ::testing::Test {
    testkit::HeadlessEngine h;
    eng::DelayQueue& delays = h.engine().delays();
    std::vector<std::string> ran;
    std::function<void()> note(std::string pName) {
        return [this, pName] { ran.push_back(pName); };
    }
};

TEST_F(Delays, RunByDueTimeThenSchedulingOrder) {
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
    eng::Disposable self;
    self = delays.after(0.1, [&] {
        ran.push_back("self");
        self.dispose();
        self.dispose();
    });
    // Dropping the handle does not cancel.
    (void)delays.after(0.1, note("dropped"));
    eng::Disposable later = delays.after(0.1, note("later"));
    delays.after(0.05, [&] { later.dispose(); });
    h.runFor(0.2);
    EXPECT_THAT(ran, ElementsAre("self", "dropped"));
    EXPECT_TRUE(cancelled.isDisposed());
    EXPECT_TRUE(self.isDisposed()) << "an action that ran reads as disposed";
}

TEST_F(Delays, TimeScaleZeroStopsScaledOnly) {
    delays.after(0.1, note("scaled"));
    delays.after(0.1, note("unscaled"), true);
    h.engine().time().setTimeScale(0);
    h.runFor(1.0);
    EXPECT_THAT(ran, ElementsAre("unscaled"));
    h.engine().time().setTimeScale(1);
    h.runFor(0.1);
    EXPECT_THAT(ran, ElementsAre("unscaled", "scaled"));
}

TEST_F(Delays, ZeroDelayScheduledInsideAnActionWaitsAFrame) {
    delays.after(0, [&] {
        ran.push_back("outer");
        delays.after(0, note("inner"));
    });
    h.runFrames(1);
    EXPECT_THAT(ran, ElementsAre("outer"));
    h.runFrames(1);
    EXPECT_THAT(ran, ElementsAre("outer", "inner"));
}

TEST_F(Delays, ExceptionInAnActionDoesNotStopTheOthers) {
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    delays.after(0, [] { throw std::runtime_error("bad"); });
    delays.after(0, note("after"));
    h.runFrames(1);
    eng::setLogSink({});
    EXPECT_THAT(ran, ElementsAre("after"));
}

} // namespace
