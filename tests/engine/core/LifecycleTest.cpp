/*
 * Checks when a component's hooks run as its object is created, switched, moved and destroyed. The
 * probes write "name.hook" entries to a shared Journal, and take() hands over the entries so far
 * and empties it, so the next expectation sees only what came later. awake and onEnable come at
 * once when a component becomes live, start waits for a frame, and destruction waits for the end
 * of one. Probes added without a final true leave their fixedUpdate, update and lateUpdate calls
 * out of the journal.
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

struct Lifecycle : ::testing::Test {
    Journal log; // outlives the engine, whose teardown still writes to it
    testkit::HeadlessEngine h;
    Journal take() { return std::exchange(log, {}); }
};

TEST_F(Lifecycle, ActivationCascadesParentFirstAndStartWaitsForTheFrame) {
    eng::GameObject& parent = h.create("parent");
    // Switched off before anything is added, since adding a probe to an active object would awake
    // it right away.
    parent.setActive(false);
    eng::GameObject& child = h.create("child", &parent);
    parent.addComponent<Probe>(log, "P1");
    parent.addComponent<Probe>(log, "P2");
    child.addComponent<Probe>(log, "C");
    EXPECT_THAT(log, IsEmpty()) << "no hook reaches an inactive object";
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_THAT(take(),
                ElementsAre("P1.awake", "P1.onEnable", "P2.awake", "P2.onEnable", "C.awake", "C.onEnable"));
    h.runFrames(1);
    EXPECT_THAT(take(), ElementsAre("P1.start", "P2.start", "C.start"));

    parent.setActive(false);
    EXPECT_THAT(take(), ElementsAre("P1.onDisable", "P2.onDisable", "C.onDisable"));
    parent.setActive(true);
    h.runFrames(1);
    EXPECT_THAT(take(), ElementsAre("P1.onEnable", "P2.onEnable", "C.onEnable"))
        << "awake and start run once";
}

TEST_F(Lifecycle, AddingToAnActiveObjectAwakesAtOnce) {
    eng::GameObject& obj = h.create("obj");
    auto& p = obj.addComponent<Probe>(log, "A", true);
    EXPECT_THAT(take(), ElementsAre("A.awake", "A.onEnable"));
    EXPECT_TRUE(p.isActiveAndEnabled());
    // The first frame lasts 16.7 ms, less than one 20 ms step, so no fixedUpdate appears.
    h.runFrames(1);
    EXPECT_THAT(take(), ElementsAre("A.start", "A.update", "A.lateUpdate"));
}

TEST_F(Lifecycle, DisabledComponentAndInactiveObjectGetNoCallbacks) {
    eng::GameObject& obj = h.create("obj");
    auto& off = obj.addComponent<Probe>(log, "Off", true);
    // The probe awoke when it was added but is disabled before any frame. Its start is therefore
    // still owed and comes in the first frame after it is enabled again.
    off.setEnabled(false);
    take();
    eng::GameObject& hidden = h.create("hidden");
    hidden.setActive(false);
    hidden.addComponent<Probe>(log, "Hidden", true);
    h.engine().sendApplicationPause(true);
    h.engine().sendApplicationFocus(false);
    obj.sendMessage("Hit");
    hidden.sendMessage("Hit");
    h.runFrames(3);
    EXPECT_THAT(log, IsEmpty());

    off.setEnabled(true);
    EXPECT_THAT(take(), ElementsAre("Off.onEnable")) << "awake already ran when it was added enabled";
    h.runFrames(1); // the fourth frame holds one fixed step
    EXPECT_THAT(take(), ElementsAre("Off.start", "Off.fixedUpdate", "Off.update", "Off.lateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDisabledAwakesWhenFirstEnabled) {
    eng::GameObject& obj = h.create("obj");
    // An inactive object keeps addComponent from awaking the probe before setEnabled(false)
    // reaches it. Activating the object then passes the disabled component by, and awake waits
    // until it is first enabled.
    obj.setActive(false);
    auto& p = obj.addComponent<Probe>(log, "A");
    p.setEnabled(false);
    obj.setActive(true);
    EXPECT_THAT(log, IsEmpty());
    p.setEnabled(true);
    EXPECT_THAT(take(), ElementsAre("A.awake", "A.onEnable"));
}

TEST_F(Lifecycle, StartRunsBeforeFirstUpdateOfObjectsMadeMidFrame) {
    eng::GameObject& spawner = h.create("spawner");
    auto& s = spawner.addComponent<Probe>(log, "S");
    s.onUpdate = [&] {
        // During an update frameCount already includes the running frame, so 2 means the second
        // one. L is made after that frame's starts and sits out the rest of it, then starts in the
        // third frame ahead of its fixed step.
        if (h.engine().time().frameCount() == 2) h.create("late").addComponent<Probe>(log, "L", true);
    };
    h.runFrames(1);
    take();
    h.runFrames(1);
    EXPECT_THAT(take(), ElementsAre("L.awake", "L.onEnable")) << "no update, no lateUpdate before start";
    h.runFrames(1);
    EXPECT_THAT(take(), ElementsAre("L.start", "L.fixedUpdate", "L.update", "L.lateUpdate"));
}

TEST_F(Lifecycle, ObjectMadeInAFixedStepStartsBeforeTheNextFixedStep) {
    int steps = 0;
    Journal* journal = &log;
    struct Spawner : eng::Component {
        std::function<void()> fn;
        void fixedUpdate() override { fn(); }
    };
    auto& sp = h.create("spawner").addComponent<Spawner>();
    sp.fn = [&] {
        // L is made in the first of the two steps and misses it. Starts are handled again before
        // the second step, so L gets one fixedUpdate and then the same frame's update and
        // lateUpdate.
        if (++steps == 1) h.create("late").addComponent<Probe>(*journal, "L", true);
    };
    h.engine().frame(0.05); // two fixed steps in one frame
    EXPECT_THAT(take(),
                ElementsAre("L.awake", "L.onEnable", "L.start", "L.fixedUpdate", "L.update", "L.lateUpdate"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    eng::GameObject& parent = h.create("parent");
    eng::GameObject& child = h.create("child", &parent);
    parent.addComponent<Probe>(log, "P", true);
    child.addComponent<Probe>(log, "C", true);
    // A Ref turns false once its object is deleted. The plain references parent and child must not
    // be used after that frame.
    eng::Ref<eng::GameObject> parentRef(parent);
    eng::Ref<eng::GameObject> childRef(child);
    auto& killer = h.create("killer").addComponent<Probe>(log, "K");
    // The killer is made last, so both updates have already run when it asks for the destruction.
    // The lateUpdate entries are what show that the doomed tree keeps running.
    killer.onUpdate = [&] { eng::destroy(parentRef.get()); };
    h.runFrames(1);
    EXPECT_FALSE(parentRef) << "deleted at the end of the frame";
    EXPECT_FALSE(childRef);
    // The destroyed tree still gets the rest of its frame, then onDisable, then onDestroy.
    Journal tail(log.end() - 8, log.end());
    // The end comes in two sweeps over the tree, first onDisable for parent and child, then
    // onDestroy for both.
    EXPECT_THAT(tail, ElementsAre("P.update", "C.update", "P.lateUpdate", "C.lateUpdate", "P.onDisable",
                                  "C.onDisable", "P.onDestroy", "C.onDestroy"));
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    eng::GameObject& obj = h.create("obj");
    auto& p = obj.addComponent<Probe>(log, "A");
    eng::Ref<Probe> ref(p);
    take();
    eng::destroy(&p);
    // Asking twice changes nothing: onDisable and onDestroy still appear once. The component had
    // not started yet, and it still gets start because it stays live until the frame ends.
    eng::destroy(&p);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    h.runFrames(1);
    EXPECT_THAT(take(), ElementsAre("A.start", "A.onDisable", "A.onDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.getComponent<Probe>(), nullptr);
    EXPECT_EQ(obj.componentCount(), 0);
}

TEST_F(Lifecycle, ObjectThatWasNeverActiveIsDestroyedWithoutHooks) {
    eng::GameObject& obj = h.create("obj");
    obj.setActive(false);
    obj.addComponent<Probe>(log, "A");
    // The probe never awoke, so it is deleted without onDisable or onDestroy.
    eng::destroy(&obj);
    h.runFrames(1);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Lifecycle, DeactivatingItselfInOnEnableStopsTheCascade) {
    eng::GameObject& obj = h.create("obj");
    obj.setActive(false);
    auto& first = obj.addComponent<Probe>(log, "A");
    obj.addComponent<Probe>(log, "B");
    h.create("child", &obj).addComponent<Probe>(log, "C");
    // Set while the object is inactive, since onEnable would otherwise run inside addComponent,
    // before this is in place. The nested setActive(false) disables A at once, and the outer
    // activation has to notice that on return and leave out B and the child.
    first.onEnableDo = [&] { obj.setActive(false); };
    obj.setActive(true);
    EXPECT_THAT(take(), ElementsAre("A.awake", "A.onEnable", "A.onDisable"));
    EXPECT_FALSE(first.isActiveAndEnabled());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    eng::GameObject& shelf = h.create("shelf");
    shelf.setActive(false);
    eng::GameObject& item = h.create("item");
    item.addComponent<Probe>(log, "I");
    take();
    // The item's own active flag stays on; the inactive parent alone turns it off. Once it has no
    // parent it is live again, and awake is not repeated.
    item.transform().setParent(&shelf.transform());
    EXPECT_THAT(take(), ElementsAre("I.onDisable"));
    item.transform().setParent(nullptr);
    EXPECT_THAT(take(), ElementsAre("I.onEnable"));
    EXPECT_EQ(&item.scene(), &shelf.scene());
}

TEST_F(Lifecycle, MessagesAndPlatformNoticesReachLiveComponents) {
    eng::GameObject& obj = h.create("obj");
    obj.addComponent<Probe>(log, "A");
    // B was live for a moment, so the take() below drops its awake, onEnable and onDisable. The
    // message and both notices are then delivered at once, with no frame in between.
    obj.addComponent<Probe>(log, "B").setEnabled(false);
    take();
    obj.sendMessage("Shoot");
    h.engine().sendApplicationPause(true);
    h.engine().sendApplicationFocus(true);
    EXPECT_THAT(take(), ElementsAre("A.msg:Shoot", "A.pause", "A.focus"));
}

TEST_F(Lifecycle, ANoticeSentFromAnUpdateReachesEveryLiveComponentAndTheUpdatePassGoesOn) {
    auto& a = h.create("a").addComponent<Probe>(log, "A", true);
    h.create("b").addComponent<Probe>(log, "B", true);
    h.create("c").addComponent<Probe>(log, "C", true);
    h.runFrames(1);
    bool sent = false;
    // The inner walk meets more components than the outer one holds: its list grows the walk stack.
    a.onUpdate = [&] {
        // The flag is set before the body runs, so the probes are made and the notice is sent only
        // on the first call.
        if (std::exchange(sent, true)) return;
        // These probes are live as soon as they are added, so the notice reaches them before their
        // start: 3 + 8 = 11 components get it. The outer pass must then resume at B, even if the
        // walk stack moved while growing.
        for (int i = 0; i < 8; ++i)
            h.create("d").addComponent<Probe>(log, std::string{'D', static_cast<char>('0' + i)});
        h.engine().sendApplicationFocus(true);
    };
    take();
    h.runFrames(1);
    Journal seen;
    // Leaves out the awake, onEnable and lateUpdate entries, so that only the nesting of the two
    // walks is compared.
    for (const std::string& e : log)
        if (e.ends_with(".update") || e.ends_with(".focus")) seen.push_back(e);
    EXPECT_THAT(seen, ElementsAre("A.update", "A.focus", "B.focus", "C.focus", "D0.focus", "D1.focus",
                                  "D2.focus", "D3.focus", "D4.focus", "D5.focus", "D6.focus", "D7.focus",
                                  "B.update", "C.update"));
}

TEST_F(Lifecycle, ComponentLookups) {
    struct Marker : eng::Component {};
    eng::GameObject& root = h.create("root");
    eng::GameObject& mid = h.create("mid", &root);
    eng::GameObject& leaf = h.create("leaf", &mid);
    // The leaf gets its Marker before mid does, so the result lists below prove hierarchy order
    // rather than the order of adding.
    auto& onLeaf = leaf.addComponent<Marker>();
    auto& onMid = mid.addComponent<Marker>();
    auto& onRoot = root.addComponent<Probe>(log, "R");
    mid.setActive(false);
    // Without true, inactive objects are left out: mid is off itself, and leaf is off through mid.
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), &onMid);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true), (std::vector<Marker*>{&onMid, &onLeaf}));
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), nullptr) << "leaf and mid are inactive";
    EXPECT_EQ(leaf.getComponentInParent<Marker>(true), &onLeaf);
    EXPECT_EQ(leaf.getComponentInParent<Probe>(), &onRoot) << "the active root still counts";
    mid.setActive(true);
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), &onLeaf) << "starts at the object itself";
    EXPECT_EQ(h.engine().scenes().findObjectsOfType<Marker>(), (std::vector<Marker*>{&onMid, &onLeaf}));
    EXPECT_EQ(h.engine().scenes().findObject("root/mid/leaf"), &leaf);
}

TEST_F(Lifecycle, EngineShutdownRunsDisableAndDestroy) {
    Journal shutdownLog;
    {
        // The inner scope ends this engine while shutdownLog still exists to receive the teardown
        // hooks.
        testkit::HeadlessEngine local;
        local.create("obj").addComponent<Probe>(shutdownLog, "A");
        local.engine().scenes().dontDestroyOnLoad(&local.create("kept"));
        local.engine().scenes().findObject("kept")->addComponent<Probe>(shutdownLog, "K");
    }
    // A gets both of its teardown hooks before K gets its first, so the ordinary scene object is
    // finished before the kept one.
    EXPECT_THAT(shutdownLog, ElementsAre("A.awake", "A.onEnable", "K.awake", "K.onEnable", "A.onDisable",
                                         "A.onDestroy", "K.onDisable", "K.onDestroy"));
}

} // namespace
