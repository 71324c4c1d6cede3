// The shipped soldier controller: the parameters and states the battle and
// the home board drive, walked through with the flag sequences they set.
#include "engine/anim/AnimatorState.h"

#include "engine/anim/ControllerLoader.h"
#include "engine/anim/StringHash.h"
#include "tests/engine/anim/AnimTestUtil.h"

#include <gtest/gtest.h>

namespace eng::anim {
namespace {

using test::RecordingSink;

// The trailing slash belongs to the constant, so tests append just a file name.
const std::string ANIM_DIR = std::string(VT_SOURCE_DIR) + "/assets/anim/";

// The controller is loaded once for the suite and shared as const. Each test builds its own
// AnimatorState on it, so flags and playback time set by one test do not reach the next. mSink is
// fresh as well, because gtest constructs a new fixture object per test, and that lets a test
// count events from zero.
class SoldierController : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadResult r = loadController(ANIM_DIR + "soldier.json");
        ASSERT_TRUE(r.ok()) << r.error;
        sController = r.controller;
    }
    static void TearDownTestSuite() { sController.reset(); }

    // Flags as the soldier sets them on spawn and on the home board.
    static void spawnFlags(AnimatorState& pA) {
        pA.setBool("pick_up", false);
        pA.setBool("attack", false);
        pA.setBool("die", false);
        pA.setBool("win", false);
        pA.setBool("relax", true);
        // Undoes the speed-up an attack may have left behind. skill_01 is not part of this set, so
        // a caller that raised it has to clear it separately.
        pA.setSpeed(1);
    }

    static std::shared_ptr<const Controller> sController;
    RecordingSink mSink;
};
std::shared_ptr<const Controller> SoldierController::sController;

// Parameters are looked up by name hash, as the id-based setters do. The check runs from this
// table to the controller: a missing or retyped entry fails, an additional parameter in the asset
// does not.
TEST_F(SoldierController, DefinesTheElevenParametersWithTheirTypes) {
    struct Expected {
        const char* name;
        ParamType type;
    };
    const Expected expected[] = {
        {"attack", ParamType::Bool},
        {"relax", ParamType::Bool},
        {"die", ParamType::Bool},
        {"win", ParamType::Bool},
        {"skill_01", ParamType::Int},
        {"pick_up", ParamType::Bool},
        {"atkType", ParamType::Float},
        {"idle_special", ParamType::Bool},
        {"attack_Blend", ParamType::Float},
        {"idle_Blend", ParamType::Float},
        {"idle_special_trigger", ParamType::Trigger},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const int i = sController->findParameterById(stringToHash(e.name));
        // A negative index means not found, so stop here before it is used as a subscript.
        ASSERT_GE(i, 0);
        EXPECT_EQ(sController->parameters[i].type, e.type);
    }
    for (const char* state :
         {"Idle", "Move", "Attack", "Die", "Win", "Skill", "PickUp", "IdleSpecial", "IdleFidget"})
        EXPECT_GE(sController->findState(state), 0) << state;
    EXPECT_EQ(sController->states[sController->defaultState].name, "Idle");
    for (const char* clip : {"attack", "attack_air"}) {
        const int c = sController->findClip(clip);
        ASSERT_GE(c, 0) << clip;
        // Exactly one event per clip is what makes "one shot per attack" hold in the battle test
        // below.
        ASSERT_EQ(sController->clips[c].events.size(), 1u) << clip;
        EXPECT_EQ(sController->clips[c].events[0].name, "fire");
    }
    // Other tests use these lengths as time steps, where a zero length would prove nothing.
    for (const char* clip : {"idle", "die", "skill"})
        EXPECT_GT(sController->clipLength(clip), 0.0f) << clip;
}

TEST_F(SoldierController, BattleCycleFiresOncePerAttackAndEndsInDeath) {
    AnimatorState a(sController);
    spawnFlags(a);
    a.update(0.02f, mSink);
    EXPECT_TRUE(a.isName("Idle"));

    a.setBool("relax", false); // walking to the target
    a.update(0.02f, mSink);
    EXPECT_TRUE(a.isName("Move"));

    // Three attacks of period 0.3 s with the 0.8 s clip: played at speed 0.8 / 0.3.
    const float period = 0.3f;
    const float clip = sController->clipLength("attack");
    for (int i = 0; i < 3; ++i) {
        a.setSpeed(clip / period);
        a.setBool("relax", false);
        a.setBool("attack", true);
        // 15 steps of 0.02 s make 0.3 s. At speed 0.8 / 0.3 that is 0.8 s of clip time, one full
        // pass, so the fire event is crossed once per attack.
        for (int s = 0; s < 15; ++s)
            a.update(0.02f, mSink);
        EXPECT_TRUE(a.isName("Attack"));
        a.setSpeed(1);
        a.setBool("relax", true);
        // relax goes up in the same step as attack goes down; with both down the soldier would
        // walk instead of idle.
        a.setBool("attack", false);
        a.update(0.02f, mSink);
        EXPECT_TRUE(a.isName("Idle"));
    }
    // Three attacks took 45 updates with the flag held, so the event is tied to clip time and not
    // to updates.
    EXPECT_EQ(mSink.count("fire"), 3);

    // An air target: the attack clip for it, same event.
    a.setFloat("atkType", 2);
    // relax is still true from the last round of the loop, so this also shows that attack wins
    // over it. atkType is set first, so the state picks its clip correctly on entry.
    a.setBool("attack", true);
    a.update(0.05f, mSink);
    EXPECT_EQ(a.currentClip().name, "attack_air");

    a.setBool("relax", false);
    a.setBool("attack", false);
    a.setBool("die", true);
    a.update(0.02f, mSink);
    EXPECT_TRUE(a.isName("Die"));
    a.setInt("skill_01", 1); // a special move cut short by death leaves its flag set
    // Five seconds with the skill flag raised: neither the end of the clip nor skill_01 may pull a
    // dead soldier out of Die.
    a.update(5.0f, mSink);
    EXPECT_TRUE(a.isName("Die"));

    spawnFlags(a); // back from the pool
    // spawnFlags leaves this one alone. Left at 1, it is the value that starts the Skill state in
    // the next test.
    a.setInt("skill_01", 0);
    a.update(0.02f, mSink);
    EXPECT_TRUE(a.isName("Idle"));
}

TEST_F(SoldierController, SpecialMoveAndVictory) {
    AnimatorState a(sController);
    spawnFlags(a);
    a.setBool("relax", false);
    a.update(0.1f, mSink);
    a.setInt("skill_01", 1);
    a.setBool("relax", false);
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("Skill"));
    // With the 0.1 s already played, this step goes past the end of the clip.
    a.update(sController->clipLength("skill"), mSink); // the move holds until its flag drops
    EXPECT_TRUE(a.isName("Skill"));
    a.setInt("skill_01", 0);
    a.setBool("relax", true);
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("Idle"));

    // relax is still true here, so win has to take precedence over idling.
    a.setBool("win", true);
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("Win"));
    a.update(10.0f, mSink);
    EXPECT_TRUE(a.isName("Win"));
}

TEST_F(SoldierController, HomeBoardPosesAndFidget) {
    AnimatorState a(sController);
    spawnFlags(a);
    a.update(0.1f, mSink);
    ASSERT_TRUE(a.isName("Idle"));
    // No blend parameter has been set, so the state reports the length of the plain idle clip.
    EXPECT_FLOAT_EQ(a.stateLength(), sController->clipLength("idle"));

    a.setBool("pick_up", true);
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("PickUp"));
    // relax stayed true throughout, so dropping pick_up is enough to return to Idle.
    a.setBool("pick_up", false);
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("Idle"));

    a.setTrigger(stringToHash("idle_special_trigger"));
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("IdleFidget"));
    a.update(sController->clipLength("idle_fidget"), mSink); // plays once, then idles
    EXPECT_TRUE(a.isName("Idle"));
    // The transition used the trigger up. Were it still set, the fidget would start again during
    // this step.
    a.update(5.0f, mSink);
    EXPECT_TRUE(a.isName("Idle"));

    a.setBool("idle_special", true); // showcase pose
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("IdleSpecial"));
    a.setBool("idle_special", false); // cleared at battle set-up
    a.setBool("relax", false);
    // Both flags fall together, and a single update must already end in Move.
    a.update(0.1f, mSink);
    EXPECT_TRUE(a.isName("Move"));
}

// The fixture controller has its own attack clip, 0.6 s instead of the 0.8 s of the shipped one,
// and a second clip selected by attack_Blend.
TEST_F(SoldierController, PerUnitOverrideSwapsTheAttackClip) {
    const LoadResult r =
        loadController(std::string(VT_SOURCE_DIR) + "/tests/engine/anim/fixtures/knifeman.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FLOAT_EQ(r.controller->clipLength("attack"), 0.6f);
    for (float blend : {1.0f, 0.0f}) {
        SCOPED_TRACE(blend);
        AnimatorState a(r.controller);
        RecordingSink sink;
        a.setFloat("attack_Blend", blend);
        a.setBool("attack", true);
        // One step covers the whole plain clip, so its hit is counted, while the special clip is
        // still short of 0.77 s.
        a.update(0.6f, sink);
        EXPECT_EQ(a.currentClip().name, blend > 0 ? "attack_special" : "attack");
        EXPECT_EQ(sink.count("fire"), blend > 0 ? 0 : 1); // the special strike hits at 0.77 s
        // The total is now 0.8 s, just 0.03 s past the special hit, so the update that enters
        // Attack must spend nearly all its time on the new clip. The plain strike must not have
        // fired a second time.
        a.update(0.2f, sink);
        EXPECT_EQ(sink.count("fire"), 1);
    }
}

} // namespace
} // namespace eng::anim
