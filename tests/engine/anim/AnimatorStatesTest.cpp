// Parameters and transitions: conditions, triggers, any-state and exit-time
// transitions, clip choice by a float parameter.
#include "engine/anim/AnimatorState.h"

#include "engine/anim/StringHash.h"
#include "tests/engine/anim/AnimTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace eng::anim {
namespace {

using test::RecordingSink;

// Builds small controllers from JSON text, sets parameters on a fresh AnimatorState and checks
// which state, clip and time the following updates lead to. Setting a parameter only stores it;
// the switch comes in update(), so the tests set first and step second. A step that switches state
// without an exit time is played in full in the new state, and the expected times rest on that.
// This fragment is a bare member without braces, to be joined into a larger document; its defaults
// 2 and 0.5 are what the comparisons below are measured against.
constexpr const char* PARAMS = R"("parameters": [
    {"name": "b", "type": "bool"}, {"name": "i", "type": "int", "default": 2},
    {"name": "f", "type": "float", "default": 0.5}, {"name": "t", "type": "trigger"}])";

// States A and B (1 s loops); one transition A -> B with the given condition.
std::shared_ptr<const Controller> oneCondition(const std::string& pCondition) {
    // pCondition is pasted between the brackets of the condition list, so it may hold several
    // conditions separated by commas. A is listed first and no default state is named, so playback
    // starts there.
    return test::mustParse(std::string("{") + PARAMS + R"(,
      "clips": [{"name": "c", "length": 1, "loop": true}],
      "states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "c"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [)" +
                           pCondition + "]}]}");
}

TEST(AnimatorStates, ConditionsCompareEachParameterType) {
    struct Case {
        const char* name;
        const char* condition;
        // Runs on the fresh animator before its only update.
        std::function<void(AnimatorState&)> set;
        bool switches;
    };
    // Leaves the defaults in place: b false, i 2, f 0.5 and t not set.
    auto none = [](AnimatorState&) {};
    // Equal values are tried on purpose: 2 > 2 and 0.5 > 0.5 must not switch, while 3 and 0.51 do.
    // A trigger condition has no "op", as being set is the only thing to test. In the last case b
    // holds but i is still 2, so one true condition out of two is not enough.
    const Case cases[] = {
        {"bool true, unset", R"({"param": "b", "op": "true"})", none, false},
        {"bool true, set", R"({"param": "b", "op": "true"})", [](AnimatorState& a) { a.setBool("b", true); },
         true},
        {"bool false, unset", R"({"param": "b", "op": "false"})", none, true},
        {"int == default", R"({"param": "i", "op": "==", "value": 2})", none, true},
        {"int == other", R"({"param": "i", "op": "==", "value": 1})", none, false},
        {"int != set", R"({"param": "i", "op": "!=", "value": 2})",
         [](AnimatorState& a) { a.setInt("i", 3); }, true},
        {"int > equal", R"({"param": "i", "op": ">", "value": 2})", none, false},
        {"int > above", R"({"param": "i", "op": ">", "value": 2})",
         [](AnimatorState& a) { a.setInt("i", 3); }, true},
        {"int < below", R"({"param": "i", "op": "<", "value": 0})",
         [](AnimatorState& a) { a.setInt("i", -1); }, true},
        {"float > equal", R"({"param": "f", "op": ">", "value": 0.5})", none, false},
        {"float > above", R"({"param": "f", "op": ">", "value": 0.5})",
         [](AnimatorState& a) { a.setFloat("f", 0.51f); }, true},
        {"float < below", R"({"param": "f", "op": "<", "value": 0.5})",
         [](AnimatorState& a) { a.setFloat("f", 0.4f); }, true},
        {"trigger unset", R"({"param": "t"})", none, false},
        {"trigger set", R"({"param": "t"})", [](AnimatorState& a) { a.setTrigger("t"); }, true},
        {"trigger set then reset", R"({"param": "t"})",
         [](AnimatorState& a) {
             // Set and withdrawn before any update, so no transition gets to see it.
             a.setTrigger("t");
             a.resetTrigger("t");
         },
         false},
        {"every condition must hold",
         R"({"param": "b", "op": "true"}, {"param": "i", "op": "==", "value": 3})",
         [](AnimatorState& a) { a.setBool("b", true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorState animator(oneCondition(c.condition));
        NullEventSink sink;
        c.set(animator);
        // The transition has no exit time, so the length of the step does not matter and the
        // condition alone decides.
        animator.update(0.1f, sink);
        EXPECT_EQ(animator.stateName(), c.switches ? "B" : "A");
    }
}

TEST(AnimatorStates, TriggerIsConsumedOnceAndWaitsUntilUsed) {
    // B plays a 0.5 s one-shot clip and leaves at its end without a condition, while A leaves only
    // on the trigger. Each return to A therefore shows whether a trigger is still waiting.
    auto controller = test::mustParse(std::string("{") + PARAMS + R"(,
      "clips": [{"name": "c", "length": 1, "loop": true}, {"name": "once", "length": 0.5}],
      "states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "once"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "t"}]},
                      {"from": "B", "to": "A", "exitTime": 1}]})");
    AnimatorState animator(controller);
    NullEventSink sink;
    const int t = stringToHash("t");
    animator.setTrigger(t);
    // A takes the trigger at once and the whole step is played in B, which is now at 0.1 s.
    animator.update(0.1f, sink);
    EXPECT_TRUE(animator.isName("B"));
    // Taking the transition used the trigger up. getBool() reads a trigger as well as a bool.
    EXPECT_FALSE(animator.getBool(t));
    animator.setTrigger(t);       // set while in B, which does not test it: kept
    animator.update(0.45f, sink); // B ends at 0.5 s, back to A, which takes the trigger at once
    // 0.1 + 0.45 = 0.55 s, so B ends with 0.05 s to spare. The waiting trigger leads from A
    // straight back to B, within the same update.
    EXPECT_TRUE(animator.isName("B"));
    EXPECT_FALSE(animator.getBool(t));
    // B was entered again with 0.05 s, so this step ends it once more, and this time no trigger is
    // waiting in A.
    animator.update(0.5f, sink);
    EXPECT_TRUE(animator.isName("A"));
    // A long step shows that the trigger was good for one switch and does not come back.
    animator.update(2.0f, sink);
    EXPECT_TRUE(animator.isName("A"));
}

// Idle and Run, reachable from each other; Die from any state.
std::shared_ptr<const Controller> anyStateController(bool pToSelf) {
    // "die" is a bool and stays true after the switch, so the condition of the any-state
    // transition keeps holding inside Die. pToSelf decides whether that restarts Die on each
    // update.
    return test::mustParse(std::string(R"({
      "parameters": [{"name": "die", "type": "bool"}, {"name": "run", "type": "bool"}],
      "clips": [{"name": "c", "length": 1, "loop": true}, {"name": "d", "length": 1}],
      "states": [{"name": "Idle", "clip": "c"}, {"name": "Run", "clip": "c"}, {"name": "Die", "clip": "d"}],
      "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"param": "run", "op": "true"}]},
        {"from": "Run", "to": "Idle", "conditions": [{"param": "run", "op": "false"}]},
        {"from": "*", "to": "Die", "toSelf": )") +
                           (pToSelf ? "true" : "false") + R"(,
         "conditions": [{"param": "die", "op": "true"}]}]})");
}

TEST(AnimatorStates, AnyStateTransitionLeavesEveryStateFirst) {
    // Runs once from each ordinary state, since the any-state transition has to work from both.
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "from Run" : "from Idle");
        AnimatorState animator(anyStateController(false));
        NullEventSink sink;
        animator.setBool("run", running);
        animator.update(0.2f, sink);
        EXPECT_EQ(animator.stateName(), running ? "Run" : "Idle");
        animator.setBool("die", true);
        animator.setBool("run", !running); // the state's own transition would also apply
        animator.update(0.2f, sink);
        EXPECT_EQ(animator.stateName(), "Die");
        // Die starts from 0 and gets the whole step: 0.2 s of its 1 s clip.
        EXPECT_NEAR(animator.normalizedTime(), 0.2f, 1e-6f);
        animator.update(0.2f, sink); // no restart of the state it is in
        EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-6f);
    }
    // With toSelf the second update enters Die again, so its time is 0.2 and not the 0.4 seen
    // above.
    AnimatorState restarting(anyStateController(true));
    NullEventSink sink;
    restarting.setBool("die", true);
    restarting.update(0.2f, sink);
    restarting.update(0.2f, sink);
    EXPECT_TRUE(restarting.isName("Die"));
    EXPECT_NEAR(restarting.normalizedTime(), 0.2f, 1e-6f);
}

TEST(AnimatorStates, ExitTimeCarriesTheRestOfTheStepIntoTheNextState) {
    // Exit times count in passes of the clip: 1.0 is the end of A, and 2.5 is the middle of the
    // third loop of B. B and C share one clip, so only the state name tells them apart.
    auto controller = test::mustParse(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "clips": [{"name": "a", "length": 2, "events": [{"time": 1, "name": "a_end"}]},
                {"name": "b", "length": 1, "loop": true, "events": [{"time": 0.25, "name": "b_hit"}]}],
      "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}, {"name": "C", "clip": "b"}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 1.0},
                      {"from": "B", "to": "C", "exitTime": 2.5, "conditions": [{"param": "go", "op": "true"}]}]
    })");
    AnimatorState animator(controller);
    RecordingSink sink;
    // Lets the sink note which state was active at each event.
    sink.animator = &animator;
    animator.update(2.5f, sink); // A is 2 s long; 0.5 s left for B
    EXPECT_TRUE(animator.isName("B"));
    // The 0.5 s left over are half of B's 1 s loop, enough to pass b_hit at 0.25.
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
    ASSERT_EQ(sink.names(), (std::vector<std::string>{"a_end", "b_hit"}));
    // The event at the end of A is delivered while A is still the current state, although the
    // update finishes in B.
    EXPECT_EQ(sink.hits[0].state, "A");

    // Takes B from 0.5 to 3.5 loops, past its exit time, but "go" is still false and B keeps
    // looping.
    animator.update(3.0f, sink); // exit time past 1 waits for its condition
    EXPECT_TRUE(animator.isName("B"));
    animator.setBool("go", true);
    animator.update(0.1f, sink); // already past 2.5: leaves at once
    EXPECT_TRUE(animator.isName("C"));
    // Leaving at once costs no time, so C gets the whole 0.1 s step.
    EXPECT_NEAR(animator.normalizedTime(), 0.1f, 1e-5f);
}

TEST(AnimatorStates, ZeroExitTimeLoopIsCappedPerUpdate) {
    // Neither transition uses up any time or waits for a condition, so a loop that switched for as
    // long as it could would not end. The cap on switches per update is what stops it.
    auto controller = test::mustParse(R"({
      "clips": [{"name": "c", "length": 1, "loop": true, "events": [{"time": 0, "name": "enter"}]}],
      "states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "c"}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 0}, {"from": "B", "to": "A", "exitTime": 0}]
    })");
    AnimatorState animator(controller);
    RecordingSink sink;
    animator.update(0.1f, sink);       // must return
    EXPECT_TRUE(animator.isName("A")); // 8 switches: back in A
    // Only the state left after the last switch is played. The states passed through on the way
    // took no time and fire nothing.
    EXPECT_EQ(sink.count("enter"), 1);
}

TEST(AnimatorStates, FloatParameterPicksTheNearestClip) {
    // The clips differ in length and have differently named events, so a test can tell which one
    // is playing from the time as well as from the events.
    auto controller = test::mustParse(R"({
      "parameters": [{"name": "atkType", "type": "float"}],
      "clips": [{"name": "low", "length": 1, "loop": true, "events": [{"time": 0.5, "name": "low"}]},
                {"name": "high", "length": 2, "loop": true, "events": [{"time": 0.5, "name": "high"}]}],
      "states": [{"name": "Attack", "select": "atkType",
                  "motions": [{"threshold": 0, "clip": "low"}, {"threshold": 2, "clip": "high"}]}]
    })");
    struct Case {
        float value;
        const char* clip;
    };
    // The border lies halfway between the thresholds 0 and 2. 1.0 is equally far from both and
    // goes to "low"; 1.1 is 1.1 from one and 0.9 from the other and goes to "high". Values outside
    // the range take the clip at that end.
    for (Case c : {Case{0, "low"}, Case{0.9f, "low"}, Case{1.0f, "low"}, Case{1.1f, "high"}, Case{7, "high"},
                   Case{-3, "low"}}) {
        SCOPED_TRACE(c.value);
        AnimatorState animator(controller);
        NullEventSink sink;
        animator.setFloat("atkType", c.value);
        animator.update(0.01f, sink);
        EXPECT_EQ(animator.currentClip().name, c.clip);
    }
    // A change mid-state keeps the normalized time and plays on in the new clip.
    AnimatorState animator(controller);
    RecordingSink sink;
    animator.update(0.25f, sink); // low: 0.25
    animator.setFloat("atkType", 2);
    animator.update(0.5f, sink); // high is 2 s: 0.25 -> 0.5, its event at 0.5 not yet
    // 0.5 s of a 2 s clip is a quarter, added to the 0.25 kept from "low". With the old length it
    // would have been 0.75.
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(animator.stateLength(), 2.0f);
    // The time stands exactly on the event without having passed it, and the event of "low" at the
    // same place no longer counts.
    EXPECT_TRUE(sink.hits.empty());
    // Moves on by 0.05 to 0.55 and so crosses the event of the new clip.
    animator.update(0.1f, sink);
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"high"}));
}

TEST(AnimatorStates, ParametersByIdMatchTheirNameHash) {
    // Needed only for its parameter list and a state to start in; the condition is not put to the
    // test here.
    auto controller = oneCondition(R"({"param": "b", "op": "true"})");
    for (const Parameter& p : controller->parameters)
        EXPECT_EQ(p.id, stringToHash(p.name)) << p.name;
    // Checked at compile time, so a change to the hash breaks the build and not just a run. Ids
    // are signed, and both constants exceed the int range, hence the casts.
    static_assert(stringToHash("") == static_cast<int>(2166136261u));
    static_assert(stringToHash("a") == static_cast<int>(0xe40c292cu));
    // Case has to matter, since controllers use "attack" for a parameter or clip beside a state
    // called "Attack".
    static_assert(stringToHash("attack") != stringToHash("Attack"));

    AnimatorState animator(controller);
    animator.setInt(stringToHash("i"), 7);
    // Set by name but read back by id below, which shows that both ways reach the same value.
    animator.setFloat("f", 1.5f);
    animator.setBool(stringToHash("b"), true);
    EXPECT_EQ(animator.getInt(stringToHash("i")), 7);
    EXPECT_EQ(animator.getFloat(stringToHash("f")), 1.5f);
    EXPECT_TRUE(animator.getBool(stringToHash("b")));
    // Still A although b is true and would lead to B: no update has run since it was set.
    EXPECT_EQ(animator.stateNameHash(), stringToHash("A"));
}

TEST(AnimatorStates, UnknownParametersAndWrongTypesAreIgnored) {
    // The transition out of A needs b, so if one of the calls below set b by mistake, the last
    // update would show it.
    AnimatorState animator(oneCondition(R"({"param": "b", "op": "true"})"));
    NullEventSink sink;
    animator.setBool("nope", true);
    animator.setBool(12345, true);
    animator.setInt("nope", 1);
    animator.setFloat(stringToHash("nope"), 1);
    animator.setTrigger("nope");
    animator.resetTrigger(99);
    // From here on the names exist but have another type. The value is dropped, not converted.
    animator.setFloat("b", 1.0f); // b is a bool
    animator.setInt("b", 1);
    animator.setTrigger("b");
    animator.setBool("i", true); // i is an int
    EXPECT_FALSE(animator.hasParameter(stringToHash("nope")));
    EXPECT_FALSE(animator.getBool(stringToHash("nope")));
    EXPECT_EQ(animator.getInt(stringToHash("nope")), 0);
    // Reading with the wrong type gives 0, as for an unknown name.
    EXPECT_EQ(animator.getFloat(stringToHash("b")), 0.0f);
    EXPECT_EQ(animator.getInt(stringToHash("i")), 2);
    // An unknown state is reported by the return value and leaves the current one playing.
    EXPECT_FALSE(animator.play("Nope"));
    animator.update(0.1f, sink);
    // The float, int and trigger calls on b all had no effect, or this update would have switched
    // to B.
    EXPECT_TRUE(animator.isName("A"));
}

TEST(AnimatorStates, ResetRestoresDefaultsForReuse) {
    AnimatorState animator(oneCondition(R"({"param": "b", "op": "true"})"));
    NullEventSink sink;
    animator.setBool("b", true);
    animator.setInt("i", 9);
    // No transition here tests t, so the trigger is still pending when reset() comes and has to be
    // cleared by it.
    animator.setTrigger("t");
    animator.setSpeed(3);
    animator.update(0.5f, sink);
    // Confirms that the animator has left its starting state, so the checks after reset() mean
    // something.
    ASSERT_TRUE(animator.isName("B"));
    animator.reset();
    EXPECT_TRUE(animator.isName("A"));
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    EXPECT_EQ(animator.speed(), 1.0f);
    EXPECT_FALSE(animator.getBool(stringToHash("b")));
    EXPECT_FALSE(animator.getBool(stringToHash("t")));
    EXPECT_EQ(animator.getInt(stringToHash("i")), 2);
    EXPECT_EQ(animator.getFloat(stringToHash("f")), 0.5f);
    // A reset animator can be used again at once. The second argument is the normalized time to
    // start from, and it takes effect without an update.
    EXPECT_TRUE(animator.play("B", 0.75f));
    EXPECT_NEAR(animator.normalizedTime(), 0.75f, 1e-6f);
}

} // namespace
} // namespace eng::anim
