/*
 * Drives scene loading and unloading through a headless engine and compares the exact order of
 * what happened. The fixture registers two scenes whose builders add a probe and write a "built"
 * marker to the same journal. A test requests a load or unload, gets an operation back, runs
 * frames to carry it out, and then checks the operation, the journal and the list of loaded
 * scenes. Tests that care only about a later step clear the journal first.
 */
#include "tests/engine/core/Probe.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Starts with one loaded scene, "Untitled". Names that a test expects beside "A" and "B" come from
// there.
struct Scenes : ::testing::Test {
    Journal log; // outlives the engine, whose teardown still writes to it
    testkit::HeadlessEngine h;
    eng::SceneManager& scenes = h.engine().scenes();

    // The builders run later, during a load, so they capture the name pointer by value; it points
    // at a string literal and stays valid after the loop. Capturing this is sound because the
    // engine that holds the builders is a member of the fixture.
    Scenes() {
        eng::setLogSink([](eng::LogLevel, std::string_view) {});
        for (const char* name : {"A", "B"})
            scenes.registerScene(name, [this, name](eng::Scene& pScene) {
                eng::GameObject* root = pScene.createObject(std::string("root") + name);
                pScene.createObject("child", &root->transform());
                root->addComponent<Probe>(log, name);
                // Written as the builder's last act, after the probe was added. Finding "A.awake"
                // behind it in the journal shows that waking waits until the whole scene is built.
                log.push_back(std::string(name) + ".built");
            });
    }
    ~Scenes() override { eng::setLogSink({}); }
    // Lists scenes in load order. The persistent scene is not among them, even when it holds
    // objects.
    std::vector<std::string> loadedNames() {
        std::vector<std::string> out;
        for (int i = 0; i < scenes.loadedSceneCount(); ++i)
            out.push_back(scenes.loadedScene(i).name());
        return out;
    }
};

TEST_F(Scenes, LoadCompletesInALaterFrameAndAwakesAfterBuilding) {
    auto op = scenes.loadSceneAsync("A");
    EXPECT_FALSE(op->isDone());
    EXPECT_THAT(log, IsEmpty());
    h.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_THAT(log, ElementsAre("A.built", "A.awake", "A.onEnable", "A.start"));
    EXPECT_THAT(loadedNames(), ElementsAre("A")) << "the single load replaced the start scene";
    EXPECT_EQ(&scenes.activeScene(), scenes.sceneByName("A"));
    EXPECT_NE(scenes.findObject("rootA/child"), nullptr);
}

TEST_F(Scenes, LoadRequestedInsideAFrameWaitsForTheNextOne) {
    std::shared_ptr<eng::AsyncOperation> op;
    auto& trigger = h.create("trigger").addComponent<Probe>(log, "T");
    trigger.onUpdate = [&] {
        // The update hook runs in both frames. Without this check the second frame would request
        // another load and put an unfinished operation in op. The additive flag keeps the
        // trigger's own scene loaded.
        if (!op) op = scenes.loadSceneAsync("A", true);
    };
    h.runFrames(1);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    h.runFrames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, ActivationFlagHoldsTheLoadAtNinetyPercent) {
    auto op = scenes.loadSceneAsync("A", true);
    op->setAllowSceneActivation(false);
    // Has no hold of its own; it waits solely because the operation ahead of it is held.
    auto behind = scenes.loadSceneAsync("B", true);
    h.runFrames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(behind->isDone()) << "operations run in order";
    EXPECT_THAT(log, IsEmpty()) << "not built while held";
    op->setAllowSceneActivation(true);
    // Releasing the first load lets both finish in the same frame.
    h.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(behind->isDone());
    EXPECT_THAT(loadedNames(), ElementsAre("Untitled", "A", "B"));
}

TEST_F(Scenes, SingleLoadUnloadsOthersButKeepsPersistentObjects) {
    scenes.loadSceneAsync("A");
    h.runFrames(1);
    eng::GameObject& keeper = h.create("keeper");
    keeper.addComponent<Probe>(log, "K");
    eng::GameObject* child = scenes.findObject("rootA/child");
    // The survivor is a grandchild of rootA, so rootA, its child and the A probe all move to the
    // persistent scene.
    scenes.dontDestroyOnLoad(&h.create("survivor", child)); // moves its whole root
    eng::Ref<eng::GameObject> keeperRef(keeper);
    // Drops the entries from loading A and from waking the keeper, leaving just what the second
    // load causes.
    log.clear();
    scenes.loadSceneAsync("B");
    h.runFrames(1);
    EXPECT_FALSE(keeperRef);
    // The old scene is torn down before the new one is built. There is no "A." entry, because the
    // persistent probe is neither disabled nor destroyed.
    EXPECT_THAT(log,
                ElementsAre("K.onDisable", "K.onDestroy", "B.built", "B.awake", "B.onEnable", "B.start"));
    EXPECT_THAT(loadedNames(), ElementsAre("B"));
    EXPECT_NE(scenes.findObject("rootA/child/survivor"), nullptr);
    EXPECT_EQ(&scenes.findObject("rootA")->scene(), &scenes.persistentScene());
    EXPECT_EQ(scenes.findObjectsOfType<Probe>().size(), 2u) << "B's probe and the persistent A probe";
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    auto a = scenes.loadSceneAsync("A");
    h.runFrames(1);
    auto b = scenes.loadSceneAsync("B", true);
    h.runFrames(1);
    EXPECT_THAT(loadedNames(), ElementsAre("A", "B"));
    EXPECT_EQ(scenes.activeScene().name(), "A") << "additive loads do not take the active scene";
    log.clear();
    auto unload = scenes.unloadSceneAsync("A");
    h.runFrames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_TRUE(unload->error().empty());
    EXPECT_THAT(log, ElementsAre("A.onDisable", "A.onDestroy"));
    EXPECT_THAT(loadedNames(), ElementsAre("B"));
    // With the active scene unloaded, the remaining one takes over.
    EXPECT_EQ(scenes.activeScene().name(), "B");
    EXPECT_EQ(scenes.findObject("rootA"), nullptr);
}

// An unknown name fails at once, before a frame runs, while the unload errors are read after one.
// Unloading the last loaded scene is an error too, so "Untitled" stays.
TEST_F(Scenes, FailuresAreReportedOnTheOperation) {
    auto unknown = scenes.loadSceneAsync("Nowhere");
    EXPECT_TRUE(unknown->isDone());
    EXPECT_FALSE(unknown->error().empty());
    auto notLoaded = scenes.unloadSceneAsync("B");
    auto last = scenes.unloadSceneAsync("Untitled");
    h.runFrames(1);
    EXPECT_FALSE(notLoaded->error().empty());
    EXPECT_FALSE(last->error().empty());
    EXPECT_THAT(loadedNames(), ElementsAre("Untitled"));
}

// Both lookups, by type and by path, pass over an object that is switched off.
TEST_F(Scenes, FindObjectOfTypeSkipsInactiveObjects) {
    eng::GameObject& off = h.create("off");
    off.addComponent<Probe>(log, "Off");
    off.setActive(false);
    EXPECT_EQ(scenes.findObjectOfType<Probe>(), nullptr);
    auto& on = h.create("on").addComponent<Probe>(log, "On");
    EXPECT_EQ(scenes.findObjectOfType<Probe>(), &on);
    EXPECT_EQ(scenes.findObject("off"), nullptr);
}

} // namespace
