// The Animator component on a headless engine: clip events as messages, frame-hook versus manual
// stepping, controllers loaded and shared through the engine's resources, resets on deactivation.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace eng;

// Drives Animator components through whole engine frames and through direct updates, and reads the
// outcome from their state and from the messages their objects receive. The fixture registers this
// controller as an in-memory asset, and its helper builds objects whose listener writes into one
// list shared by the fixture. Event times are fractions of the clip, so "fire" at 0.5 of a 0.1 s
// clip comes 0.05 s into each pass. Combo has no transition leading to it, so a test reaches it
// with play().
constexpr const char* TEST_CONTROLLER = R"({
  "parameters": [ {"name": "attack", "type": "bool"}, {"name": "power", "type": "float", "default": 0.5} ],
  "clips": [ {"name": "idle", "length": 1.0, "loop": true},
             {"name": "attack", "length": 0.1, "loop": true, "events": [ {"time": 0.5, "name": "fire"} ]},
             {"name": "combo", "length": 1.0, "events": [ {"time": 0.2, "name": "first"}, {"time": 0.6, "name": "second"} ]} ],
  "states": [ {"name": "Idle", "clip": "idle"}, {"name": "Attack", "clip": "attack"}, {"name": "Combo", "clip": "combo"} ],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [ {"param": "attack", "op": "true"} ]},
    {"from": "Attack", "to": "Idle", "conditions": [ {"param": "attack", "op": "false"} ]} ]
})";

// Records the messages its object receives.
class Ears : public Component {
public:
    // Only the address is kept, so the vector must live for as long as messages can arrive.
    explicit Ears(std::vector<std::string>& pHeard) : mHeard(&pHeard) {}
    // Optional reaction, run after the name is recorded, so a message that deactivates the object
    // still shows up in the list.
    std::function<void(std::string_view)> react;
    void onMessage(std::string_view pName) override {
        mHeard->emplace_back(pName);
        if (react) react(pName);
    }

private:
    std::vector<std::string>* mHeard;
};

// Gives each test its own engine and an empty message list. Objects made by animated() all write
// into that list, so a test that counts messages should have just one such object firing.
struct AnimatorComponent : ::testing::Test {
    testkit::HeadlessEngine headless;
    std::vector<std::string> heard;

    AnimatorComponent() { headless.resources().set("anim/test.json", TEST_CONTROLLER); }

    // Adds the listener after the controller is set. The load is checked with EXPECT_TRUE because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    Animator& animated(const std::string& pName) {
        GameObject& o = headless.create(pName);
        auto& animator = o.addComponent<Animator>();
        EXPECT_TRUE(animator.setControllerAsset("anim/test.json"));
        o.addComponent<Ears>(heard);
        return animator;
    }
};

TEST_F(AnimatorComponent, ClipEventsReachTheLiveComponentsOfTheObject) {
    Animator& animator = animated("soldier");
    // A disabled component on the same object hears nothing.
    std::vector<std::string> deaf;
    animator.gameObject().addComponent<Ears>(deaf).setEnabled(false);
    animator.setBool("attack", true);
    headless.runFrames(60); // one second: ten passes of the 0.1 s attack clip
    EXPECT_TRUE(animator.currentStateInfo().isName("Attack"));
    // The passes fire at 0.05, 0.15 and so on up to 0.95 s. The last one lies well inside the
    // second, so rounding in 60 added frame times cannot change the count.
    EXPECT_EQ(heard, std::vector<std::string>(10, "fire"));
    EXPECT_TRUE(deaf.empty());
}

TEST_F(AnimatorComponent, TheFrameStepsOnlyAnimatorsThatAreNotManualLiveAndScaled) {
    Animator& framed = animated("framed");
    Animator& manual = animated("manual");
    manual.setManualUpdate(true);
    Animator& disabled = animated("disabled");
    disabled.setEnabled(false);
    headless.runFrames(30);
    // 30 frames make 0.5 s of the 1 s idle clip. The tolerance covers the rounding of the added
    // frame times, while the two animators below were not stepped at all and must read exactly 0.
    EXPECT_NEAR(framed.currentStateInfo().normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(manual.currentStateInfo().normalizedTime, 0.0f);
    EXPECT_EQ(disabled.currentStateInfo().normalizedTime, 0.0f);

    // The owner steps a manual animator, e.g. once per physics step.
    for (int i = 0; i < 5; ++i)
        manual.update(0.02f);
    // Five steps of 0.02 s on the 1 s idle clip; the 30 frames before contributed nothing.
    EXPECT_NEAR(manual.currentStateInfo().normalizedTime, 0.1f, 1e-5f);
    disabled.update(0.5f); // no callback or motion reaches a disabled animator
    EXPECT_EQ(disabled.currentStateInfo().normalizedTime, 0.0f);

    // The frames still run but carry no scaled time, so the framed animator has to stay at the 0.5
    // it reached above.
    headless.engine().time().setTimeScale(0);
    headless.runFrames(30);
    EXPECT_NEAR(framed.currentStateInfo().normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorComponent, AManualAnimatorSteppedEachPhysicsStepMissesNoSwing) {
    Animator& animator = animated("shooter");
    animator.setManualUpdate(true);
    animator.setBool("attack", true);
    // Hooking the physics stage steps the animator by the fixed step instead of the frame time.
    // The lambda holds a reference to the animator, so the hook is disposed before the test ends.
    Disposable hook =
        headless.engine().addFrameHook(FrameStage::PhysicsStep, [&](float pDt) { animator.update(pDt); });
    headless.runFrames(60); // 50 physics steps of 0.02 s
    // 50 steps of 0.02 s make one second, which is ten passes of the 0.1 s clip with one event
    // each.
    EXPECT_EQ(heard.size(), 10u);
    hook.dispose();
}

TEST_F(AnimatorComponent, AnEventHandlerThatDeactivatesTheObjectEndsTheUpdate) {
    Animator& animator = animated("combo");
    animator.setManualUpdate(true);
    ASSERT_TRUE(animator.play("Combo"));
    // Deactivates from inside the callback, while update() is still walking through the events of
    // its step.
    animator.gameObject().getComponent<Ears>()->react = [&](std::string_view) {
        animator.gameObject().setActive(false);
    };
    animator.update(1.0f); // crosses both events in one update
    // The step runs from 0 to 1.0 and would meet "first" at 0.2 and "second" at 0.6; the
    // deactivation in between drops the second.
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST_F(AnimatorComponent, DeactivationResetsStateParametersAndSpeed) {
    Animator& animator = animated("pooled");
    animator.setBool("attack", true);
    animator.setFloat("power", 2);
    animator.setSpeed(3);
    headless.runFrames(2);
    // Makes sure there is something to reset; otherwise the Idle check below would pass without
    // proving anything.
    ASSERT_TRUE(animator.currentStateInfo().isName("Attack"));
    animator.gameObject().setActive(false);
    animator.gameObject().setActive(true);
    EXPECT_TRUE(animator.currentStateInfo().isName("Idle"));
    EXPECT_FALSE(animator.getBool("attack"));
    // Back to the default in the controller file, not to 0.
    EXPECT_FLOAT_EQ(animator.getFloat("power"), 0.5f);
    EXPECT_FLOAT_EQ(animator.speed(), 1.0f);
}

TEST_F(AnimatorComponent, ControllersAreLoadedOnceAndShared) {
    Animator& a = animated("a");
    Animator& b = animated("b");
    // Compares addresses: both animators must refer to the same loaded object, not to equal
    // copies.
    EXPECT_EQ(&a.controller(), &b.controller());
    EXPECT_FLOAT_EQ(a.controller().clipLength("attack"), 0.1f);

    // Clones copy the controller and the parameters and are stepped on their own.
    GameObject* clone = instantiate(a.gameObject());
    auto* copy = clone->getComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->controller(), &a.controller());
    // a, b and the clone, which is registered with the system without any call from here.
    EXPECT_EQ(AnimatorSystem::of(headless.engine()).animatorCount(), 3u);
    headless.runFrames(6);
    // Six frames are 0.1 s of the 1 s idle clip, counted from the clone's own start.
    EXPECT_NEAR(copy->currentStateInfo().normalizedTime, 0.1f, 1e-4f);
}

TEST_F(AnimatorComponent, OverridesFindTheirBaseInsideTheAssetsOnly) {
    // The base path is taken from the directory of the override: anim/units/../test.json is the
    // anim/test.json set by the fixture. The file changes only the attack length, so idle keeps
    // its 1.0 s.
    headless.resources().set("anim/units/fast.json",
                             R"({"base": "../test.json", "clips": [ {"name": "attack", "length": 0.05} ]})");
    // Two steps up from anim/units reach the asset root; the third one leaves it.
    headless.resources().set("anim/units/escape.json", R"({"base": "../../../secret.json"})");
    GameObject& o = headless.create("unit");
    auto& animator = o.addComponent<Animator>();
    ASSERT_TRUE(animator.setControllerAsset("anim/units/fast.json"));
    EXPECT_FLOAT_EQ(animator.controller().clipLength("attack"), 0.05f);
    EXPECT_FLOAT_EQ(animator.controller().clipLength("idle"), 1.0f);

    struct Case {
        const char* asset;
        const char* errorPart;
    };
    const Case cases[] = {
        {"anim/units/escape.json", "leaves the assets"},
        {"anim/missing.json", "no such asset"},
        {"../assets/anim/soldier.json", "no such asset"},
    };
    // The same animator is used throughout and still holds the fast controller when the loop
    // begins, so the first case also shows that a failed load drops the previous controller.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        EXPECT_FALSE(animator.setControllerAsset(c.asset));
        EXPECT_FALSE(animator.hasController());
        // setControllerAsset() returns only a bool; the reason is read from the system, which
        // reports the error under the same asset name.
        EXPECT_NE(AnimatorSystem::of(headless.engine()).controller(c.asset).error.find(c.errorPart),
                  std::string::npos);
        // Without a controller everything is a harmless no-op.
        animator.setBool("attack", true);
        EXPECT_FALSE(animator.getBool("attack"));
        EXPECT_FALSE(animator.play("Idle"));
        animator.update(1);
    }
}

TEST_F(AnimatorComponent, TheShippedSoldierControllerStartsInIdle) {
    GameObject& o = headless.create("soldier");
    auto& animator = o.addComponent<Animator>();
    ASSERT_TRUE(animator.setControllerAsset("anim/soldier.json"));
    const AnimatorStateInfo info = animator.currentStateInfo();
    EXPECT_TRUE(info.isName("Idle"));
    EXPECT_EQ(info.nameHash, anim::stringToHash("Idle"));
    // The state is called "Idle" and its clip "idle"; lookups by name respect case, so the two are
    // not interchangeable.
    EXPECT_FLOAT_EQ(info.length, animator.controller().clipLength("idle"));
    EXPECT_GT(animator.controller().clipLength("attack"), 0.0f);
}

} // namespace
