// Clip events: every crossing fires once, whatever the step size and speed.
#include "engine/anim/AnimatorState.h"

#include "tests/engine/anim/AnimTestUtil.h"

#include <gtest/gtest.h>

namespace eng::anim {
namespace {

using test::RecordingSink;

// One state playing a 1 s clip with events at its start, middle and end.
std::shared_ptr<const Controller> clipController(bool pLoop) {
    // The text is joined from pieces because only the loop flag varies. The events are listed in
    // reverse order on purpose: the tests expect them in order of time. In a looping clip "end" at
    // 1.0 and "start" at 0.0 fall on the same instant, and "end" of the old pass has to come
    // before "start" of the new one.
    return test::mustParse(std::string(R"({
      "clips": [{"name": "c", "length": 1.0, "loop": )") +
                           (pLoop ? "true" : "false") + R"(,
                 "events": [{"time": 1.0, "name": "end"}, {"time": 0.5, "name": "mid"}, {"time": 0.0, "name": "start"}]}],
      "states": [{"name": "S", "clip": "c"}]
    })");
}

// One playback run. The distance played is speed * dt * steps in seconds of the 1 s clip, for
// example 4 * 0.01 * 65 = 2.6 loops, and the expected names depend on that distance and not on how
// it is cut into steps.
struct EventCase {
    const char* name;
    bool loop;
    float speed;
    float dt;
    int steps;
    std::vector<std::string> expected;
};

TEST(AnimatorEvents, FireOnceAtEachCrossing) {
    const std::vector<std::string> onePass = {"start", "mid", "end"};
    // Events met between 0 and 2.6 loops: three in each of the two full loops, then "start" at 2.0
    // and "mid" at 2.5.
    const std::vector<std::string> twoAndHalfLoops = {"start", "mid", "end",   "start",
                                                      "mid",   "end", "start", "mid"};
    // An event counts as crossed only once time moves past it. Six half steps stop exactly at 3.0,
    // so the third "end" is still pending and the list is the same as for 2.6 loops. A one-shot
    // clip does give its "end", since the steps in those cases go on beyond 1.0.
    const EventCase cases[] = {
        {"small steps through a one-shot clip", false, 1.0f, 0.1f, 15, onePass},
        {"one big step through a one-shot clip", false, 1.0f, 5.0f, 1, onePass},
        {"one-shot clip held at its end fires nothing more", false, 1.0f, 0.7f, 10, onePass},
        {"steps landing exactly on event times", false, 1.0f, 0.25f, 8, onePass},
        {"several loops crossed in one step", true, 1.0f, 2.6f, 1, twoAndHalfLoops},
        {"several loops in one step at speed 10", true, 10.0f, 0.26f, 1, twoAndHalfLoops},
        {"loops in half steps ending on the loop seam", true, 1.0f, 0.5f, 6, twoAndHalfLoops},
        {"fast playback in small steps", true, 4.0f, 0.01f, 65, twoAndHalfLoops},
        {"speed 0 never moves", true, 0.0f, 1.0f, 10, {}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh animator and sink for each case, so neither playback time nor recorded names
        // carry over.
        AnimatorState animator(clipController(c.loop));
        animator.setSpeed(c.speed);
        RecordingSink sink;
        for (int i = 0; i < c.steps; ++i)
            animator.update(c.dt, sink);
        // Compares the whole sequence, so a lost, doubled or swapped event fails alike.
        EXPECT_EQ(sink.names(), c.expected);
    }
}

TEST(AnimatorEvents, CallbackSeesTheEventsOwnTime) {
    AnimatorState animator(clipController(true));
    RecordingSink sink;
    // With the animator attached, the sink can note its time and state at the moment of each
    // callback.
    sink.animator = &animator;
    animator.update(1.7f, sink);
    // Must stop the test on failure, because the loop below indexes five hits.
    ASSERT_EQ(sink.hits.size(), 5u);
    // During a callback the animator reports the time of the event, not the 1.7 where the step
    // ends. The two entries of 1.0 are "end" of the first loop and "start" of the second; the time
    // keeps counting loops instead of wrapping to 0.
    const float times[] = {0.0f, 0.5f, 1.0f, 1.0f, 1.5f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(sink.hits[i].time, times[i]) << i;
    // Once update() has returned, the time is that of the full step again.
    EXPECT_NEAR(animator.normalizedTime(), 1.7f, 1e-5f);
}

TEST(AnimatorEvents, SpeedZeroPausesAndResumesWithoutLossOrRepeat) {
    AnimatorState animator(clipController(false));
    RecordingSink sink;
    animator.update(0.4f, sink);
    animator.setSpeed(0.0f);
    for (int i = 0; i < 10; ++i)
        animator.update(0.5f, sink);
    // 0.4 s passed "start" only, and the ten paused updates neither repeat it nor reach "mid" at
    // 0.5.
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"start"}));
    EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-6f);
    animator.setSpeed(1.0f);
    // Goes on from 0.4 to beyond the end of the clip, crossing 0.5 and 1.0 but not 0 again.
    animator.update(1.0f, sink);
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"start", "mid", "end"}));
    animator.setSpeed(-3.0f); // clamps to 0
    EXPECT_EQ(animator.speed(), 0.0f);
}

TEST(AnimatorEvents, BadTimeStepsDoNothing) {
    AnimatorState animator(clipController(true));
    RecordingSink sink;
    // Each bad step has to leave the time at exactly 0 and even the event at time 0 unfired. An
    // infinite step would have no last event on a looping clip, so it cannot be played out.
    animator.update(-1.0f, sink);
    animator.update(std::numeric_limits<float>::quiet_NaN(), sink);
    animator.update(std::numeric_limits<float>::infinity(), sink);
    EXPECT_TRUE(sink.hits.empty());
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
}

// An attack clip sped up to fit a short period, stepped at a coarse frame
// rate: exactly one "fire" per attack, none lost, none doubled.
TEST(AnimatorEvents, SpedUpAttackFiresOncePerSwing) {
    // The attack clip does not loop and fires at 0.9. At speed 1/0.3 that point comes 0.27 s into
    // the 0.3 s swing, close to the end, where a coarse frame could easily miss it.
    auto controller = test::mustParse(R"({
      "parameters": [{"name": "attack", "type": "bool"}],
      "clips": [{"name": "idle", "length": 1, "loop": true},
                {"name": "attack", "length": 1.0, "events": [{"time": 0.9, "name": "fire"}]}],
      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Attack", "clip": "attack"}],
      "transitions": [
        {"from": "Idle", "to": "Attack", "conditions": [{"param": "attack", "op": "true"}]},
        {"from": "Attack", "to": "Idle", "conditions": [{"param": "attack", "op": "false"}]}]
    })");
    // The frame times range from many updates per swing to one: a frame of 0.3 s at speed 1/0.3
    // plays the full 1.0 s of the clip in a single update.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.3f}) {
        SCOPED_TRACE(frame);
        AnimatorState animator(controller);
        RecordingSink sink;
        const float period = 0.3f; // clip 1.0 s fitted into 0.3 s: speed 1/0.3
        for (int attack = 0; attack < 5; ++attack) {
            animator.setSpeed(1.0f / period);
            animator.setBool("attack", true);
            for (float t = 0; t < period; t += frame)
                animator.update(frame, sink);
            animator.setSpeed(1.0f);
            animator.setBool("attack", false);
            // This update lets the animator see the flag as false and go back to Idle. Without it
            // the flag would return to true unnoticed, the one-shot clip would stay held at its
            // end and the next swing would not fire.
            animator.update(frame, sink);
        }
        EXPECT_EQ(sink.count("fire"), 5);
    }
}

TEST(AnimatorEvents, SinkThatJumpsStateDropsTheRestOfTheUpdate) {
    auto controller = test::mustParse(R"({
      "clips": [{"name": "a", "length": 1, "loop": true,
                 "events": [{"time": 0.2, "name": "jump"}, {"time": 0.6, "name": "late"}]},
                {"name": "b", "length": 1, "events": [{"time": 0, "name": "b_start"}]}],
      "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}]
    })");
    AnimatorState animator(controller);
    // Records the event first and then switches state from inside the callback, so the change
    // happens while update() is in the middle of its step.
    struct JumpSink : RecordingSink {
        AnimatorState* target = nullptr;
        void onAnimationEvent(std::string_view pName) override {
            RecordingSink::onAnimationEvent(pName);
            if (pName == "jump") target->play("B");
        }
    } sink;
    sink.target = &animator;
    // The jump comes at 0.2 of a 3 s step. The remaining 2.8 s are neither played in A, where
    // "late" would follow, nor handed on to B.
    animator.update(3.0f, sink);
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"jump"}));
    EXPECT_TRUE(animator.isName("B"));
    // B waits at exactly 0, and its own event at time 0 fires only when the next update moves on
    // from there.
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    animator.update(0.1f, sink);
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"jump", "b_start"}));
}

TEST(AnimatorEvents, AParameterSetByAHandlerIsHeardInTheSameUpdate) {
    auto controller = test::mustParse(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "clips": [{"name": "a", "length": 1, "loop": true, "events": [{"time": 0.5, "name": "go"}]},
                {"name": "b", "length": 1}],
      "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "go", "op": "true"}]}]
    })");
    AnimatorState animator(controller);
    // Sets the parameter that the transition out of A waits for, from inside the callback.
    struct SettingSink : RecordingSink {
        AnimatorState* target = nullptr;
        void onAnimationEvent(std::string_view pName) override {
            RecordingSink::onAnimationEvent(pName);
            target->setBool("go", true);
        }
    } sink;
    sink.target = &animator;
    // Stops at 0.4, short of the event at 0.5, so nothing has set the parameter yet.
    animator.update(0.4f, sink);
    EXPECT_TRUE(animator.isName("A"));
    animator.update(0.2f, sink); // crosses 0.5 and ends short of any exit time
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"go"}));
    // The conditions have to be tested again after the event, since the parameter was still false
    // when the step began.
    EXPECT_TRUE(animator.isName("B"));
}

TEST(AnimatorEvents, LongLoopsKeepFiringOnTime) {
    AnimatorState animator(clipController(true));
    RecordingSink sink;
    for (int i = 0; i < 3600 * 60; ++i)
        animator.update(1.0f / 60.0f, sink); // an hour of idling
    // 216000 steps of 1/60 s make 3600 loops. Adding up a rounded step can leave the last event on
    // either side of the end, hence the tolerance of one.
    EXPECT_NEAR(sink.count("mid"), 3600, 1);
    // A loop's "start" fires as soon as it is entered and its "end" only when it is left, so
    // "start" leads by one.
    EXPECT_NEAR(sink.count("start"), sink.count("end") + 1, 1);
}

} // namespace
} // namespace eng::anim
