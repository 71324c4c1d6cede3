// The bootstrap component, the native helper calls, pools of scene
// components, delayed actions and saving a group over frames.
#include "framework/DataGroup.h"
#include "framework/Extend.h"
#include "framework/KNative.h"
#include "framework/RxUtils.h"
#include "tests/framework/FrameworkHarness.h"
#include "tests/framework/TestStore.h"
#include "tests/testkit/FakeNativeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fw_test::Harness;

// Several recorders write to one log, so the log shows the order in which the game calls them. The
// log is held by pointer and must outlive the recorder.
class Recorder : public IUpdateHander {
public:
    Recorder(std::string pName, std::vector<std::string>& pLog) : mName(std::move(pName)), mLog(&pLog) {}
    void onManagedUpdated(float pSecondsElapsed) override {
        mLog->push_back(mName);
        lastElapsed = pSecondsElapsed;
        // Leaves the list from inside the update call, while the game is still walking through its
        // handlers.
        if (game && unregisterSelf) game->unregisterUpdateHandler(this);
    }
    float lastElapsed = -1;
    KGame* game = nullptr;
    bool unregisterSelf = false;

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

// Set-up is repeated directly and by switching the component off and on. Neither may replace a
// manager or send the time request again.
TEST(KGameTest, SetUpTwiceOrEnablingAgainInitialisesOnceWithOneTimeRequest) {
    Harness h(Harness::TIME_URL);
    // The reply is put in place before boot, and it never arrives, so the request stays unanswered
    // for the whole test.
    h.http().setReply(Harness::TIME_URL, FakeReply::hang());
    KGame& game = h.boot();
    TimeManager* clock = game.getTimeManager();
    TimerTaskManager* ticker = game.getTimerTaskManager();
    game.setUp();
    game.setEnabled(false);
    game.setEnabled(true);
    h.runFrames(3);
    // Equal pointers show that the managers made by the first set-up are still in use.
    EXPECT_EQ(game.getTimeManager(), clock);
    EXPECT_EQ(game.getTimerTaskManager(), ticker);
    EXPECT_EQ(h.http().requestedUrls(), std::vector<std::string>{Harness::TIME_URL});
    EXPECT_EQ(&KGame::Instance(), &game);
    EXPECT_EQ(h.engine().time().targetFrameRate(), 60);
}

// The harness is not booted here, so no KGame exists when Instance() is first called. The one it
// makes is already initialised on return.
TEST(KGameTest, InstanceInASceneWithoutOneCreatesAnObjectNamedKGame) {
    Harness h;
    KGame& game = KGame::Instance();
    EXPECT_EQ(game.gameObject().name(), "KGame");
    EXPECT_TRUE(game.isInitialized());
    EXPECT_EQ(&KGame::Instance(), &game);
    // A destroyed instance is replaced by the next one found or made.
    eng::destroy(&game.gameObject());
    // A frame runs between the destroy call and the next lookup, so Instance() no longer finds the
    // old object.
    h.runFrames(1);
    KGame& second = KGame::Instance();
    EXPECT_NE(KGame::existingInstance(), nullptr);
    EXPECT_TRUE(second.isInitialized());
}

TEST(KGameTest, HandlersRunLastRegisteredFirstWithUnscaledTime) {
    Harness h;
    KGame& game = h.boot();
    std::vector<std::string> log;
    Recorder first("first", log);
    Recorder second("second", log);
    Recorder third("third", log);
    game.registerUpdateHandler(&first);
    game.registerUpdateHandler(&second);
    game.registerUpdateHandler(&third);
    // A null handler is not stored; the final count of zero depends on that.
    game.registerUpdateHandler(nullptr);
    // The middle one leaves during its own call: the one before it is still called.
    second.game = &game;
    second.unregisterSelf = true;
    // Game time stands still, yet the handlers must go on running and receive the real frame
    // length.
    h.engine().time().setTimeScale(0);
    h.runFrames(2);
    // Frame one calls all three from last to first, and second removes itself on the way. Frame
    // two is left with third and first.
    EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first", "third", "first"}));
    EXPECT_NEAR(first.lastElapsed, 1.0f / 60, 1e-4);
    game.unregisterUpdateHandler(&first);
    game.unregisterUpdateHandler(&third);
    // Three were registered: second removed itself and the other two have just been removed.
    EXPECT_EQ(game.updateHandlerCount(), 0u);
}

TEST(KGameTest, FocusBeforeInitialisationIsIgnoredAndAfterItResyncs) {
    Harness h;
    eng::GameObject& object = h.headless().create("Off");
    // The object is switched off before the component is added, so KGame does not initialise and
    // has no clock to sync when the focus calls come.
    object.setActive(false);
    KGame& idle = object.addComponent<KGame>();
    idle.onApplicationFocus(false);
    idle.onApplicationFocus(true);
    EXPECT_FALSE(idle.isInitialized());

    KGame& game = h.boot();
    // Losing focus marks local time as no longer synced, since the clock may change while the app
    // is away. Regaining it syncs again.
    h.engine().sendApplicationFocus(false);
    EXPECT_FALSE(game.getTimeManager()->isLocalTimeSynced());
    h.engine().sendApplicationFocus(true);
    EXPECT_TRUE(game.getTimeManager()->isLocalTimeSynced());
}

// Covers the static calls, which find the current instance themselves, including what they do once
// that instance is gone.
TEST(KGameTest, ClassWideEventsForwardToTheInstancesDispatcher) {
    struct Ping : kestrix::GameEvent {};
    Harness h;
    KGame& game = h.boot();
    int pings = 0;
    EventSubscription token = KGame::AddListener<Ping>([&](const Ping&) { ++pings; });
    KGame::RaiseEvent(Ping{});
    EXPECT_EQ(pings, 1);
    KGame::RemoveListener(token);
    KGame::RaiseEvent(Ping{});
    EXPECT_EQ(pings, 1);
    // This subscription is left open on purpose, so that its token outlives the game it was made
    // with.
    EventSubscription again = KGame::AddListener<Ping>([&](const Ping&) { ++pings; });
    // Destroys the component alone, not its game object.
    eng::destroy(&game);
    h.runFrames(1);
    // existingInstance() only looks, whereas Instance() would make a new game here.
    EXPECT_EQ(KGame::existingInstance(), nullptr);
    KGame::RemoveListener(again); // no instance: nothing to remove from
}

TEST(DontDestroyObjectTest, ObjectMovesToThePersistentSceneWhenStarted) {
    Harness h;
    eng::GameObject& object = h.headless().create("Keeper");
    object.addComponent<DontDestroyObject>();
    // The move happens when the component starts, so a frame has to run before the scene is
    // checked.
    h.runFrames(1);
    EXPECT_EQ(&object.scene(), &h.engine().scenes().persistentScene());
}

TEST(KNativeTest, CallsReachTheHelperByNameAndSignature) {
    Harness h;
    auto fake = std::make_unique<FakeNativeBridge>();
    // Taken before the pointer is moved into the engine, so the test can still reach the bridge
    // once the engine owns it.
    FakeNativeBridge& bridge = *fake;
    h.engine().setNativeBridge(std::move(fake));
    bridge.setInstalled("com.other.app", true);
    bridge.setVersionCode(42);
    bridge.setBootMillis(123'456);

    EXPECT_FALSE(KNative::isAppInstalled("com.kestrix.vantrel"));
    EXPECT_TRUE(KNative::isAppInstalled("com.other.app"));
    // The ampersand in the id is percent-encoded as %26, so it cannot be read as a separator in
    // the link.
    EXPECT_EQ(KNative::getMarketLink("com.a&b"), "https://store.example/app/com.a%26b");
    EXPECT_TRUE(KNative::isOnline());
    EXPECT_EQ(KNative::getMillisSinceBoot(), 123'456);
    KNative::showToast("saved");
    EXPECT_EQ(KNative::getVersionCode(), 42);
    EXPECT_EQ(bridge.toasts(), std::vector<std::string>{"saved"});
    // The helper is set up once per process, not once per call.
    EXPECT_LE(bridge.callCount("config"), 1);
    EXPECT_TRUE(KNative::adr_initialized);

    bridge.reboot(2'000);
    // The value is lower than the one read before, so the boot time is asked for afresh on each
    // call and not kept.
    EXPECT_EQ(KNative::getMillisSinceBoot(), 2'000);
}

// Each call has its own fallback when the helper class is absent. Only the boot time has another
// source, the device clock.
TEST(KNativeTest, WithoutTheHelperTheBootClockIsTheDeviceClock) {
    Harness h;
    auto fake = std::make_unique<FakeNativeBridge>();
    FakeNativeBridge& bridge = *fake;
    h.engine().setNativeBridge(std::move(fake));
    bridge.setHelperClassPresent(false);
    h.clock().setBootMillis(77'000);
    EXPECT_EQ(KNative::getMillisSinceBoot(), 77'000);
    EXPECT_EQ(KNative::getMarketLink("x"), "");
    EXPECT_FALSE(KNative::isOnline());
    // The helper's absence is not remembered: once the class is there, the next call uses it and
    // no longer the device clock.
    bridge.setHelperClassPresent(true);
    EXPECT_EQ(KNative::getMillisSinceBoot(), FakeNativeBridge::DEFAULT_BOOT_MILLIS);
}

// An empty component that can be cloned. The pools need a type to hold, and the save tests use it
// as the component that runs their routine.
class Token : public eng::Cloneable<Token> {};

TEST(ExtendPoolTest, FreeTemplateIsNeverHandedOutAndClonesAreNamedBySize) {
    Harness h;
    eng::GameObject& prefab = h.headless().createTemplate("Coin");
    // The pool starts with the template as its only element, and obtain appends each clone it
    // makes.
    std::vector<eng::Ref<Token>> pool{&prefab.addComponent<Token>()};
    eng::GameObject& parent = h.headless().create("Tray");

    Token* a = Extend::obtain(pool, &parent.transform());
    ASSERT_NE(a, nullptr);
    // The suffix is the pool size with the new clone counted in: the template is 1, so the first
    // clone is 2.
    EXPECT_EQ(a->gameObject().name(), "Coin_2");
    // One clone shown: the next is the second clone, suffix 3.
    Token* b = Extend::obtain(pool, &parent.transform());
    EXPECT_EQ(b->gameObject().name(), "Coin_3");
    EXPECT_EQ(pool.size(), 3u);

    a->transform().setLocalPosition({4, 5, 6});
    Extend::setActive(a, false);
    EXPECT_FALSE(Extend::activeSelf(a));
    Token* again = Extend::obtain(pool, &parent.transform(), "ignored");
    // The hidden clone is used again instead of a third being made. It comes back active and with
    // its local position reset, so x is 0 and no longer 4.
    EXPECT_EQ(again, a);
    EXPECT_TRUE(Extend::activeSelf(again));
    EXPECT_EQ(Extend::localPosition(*again).x, 0.0f);
    EXPECT_EQ(again->transform().parent(), &parent.transform());

    Extend::freeAll(pool);
    for (const auto& item : pool)
        EXPECT_FALSE(item->gameObject().activeSelf());
    Token* named = Extend::obtain(pool, &parent.transform());
    // Everything in the pool is now inactive, the template at the front included, yet the first
    // clone is returned: being inactive does not make a free template available.
    EXPECT_EQ(named, a);
}

// Here the template is an ordinary object in the scene under a parent, so it can itself be used as
// the first item.
TEST(ExtendPoolTest, PlacedTemplateIsHandedOutFirstAndParentDefaultsToItsOwn) {
    Harness h;
    eng::GameObject& parent = h.headless().create("Row");
    parent.transform().setPosition({10, 0, 0});
    eng::GameObject& placed = h.headless().create("Slot", &parent);
    std::vector<eng::Ref<Token>> pool{&placed.addComponent<Token>()};
    // obtain looks for inactive items, so the template has to be switched off to count as free.
    placed.setActive(false);
    EXPECT_EQ(Extend::obtain(pool), pool.front().get());
    // The template is in use now, so a clone is made. A null parent means the template's own
    // parent, and a given name replaces the numbered one.
    Token* clone = Extend::obtain(pool, nullptr, "Extra");
    EXPECT_EQ(clone->gameObject().name(), "Extra");
    EXPECT_EQ(clone->transform().parent(), &parent.transform());
    // The parent stands at x = 10 and the clone has no offset of its own, so its world position is
    // 10 as well.
    EXPECT_FLOAT_EQ(Extend::position(*clone).x, 10.0f);

    std::vector<eng::Ref<Token>> empty;
    // Without a first element there is nothing to clone.
    EXPECT_EQ(Extend::obtain(empty), nullptr);
}

TEST(RxUtilsTest, ActionDelayWaitsInGameTimeAndCanBeCancelled) {
    Harness h;
    std::vector<int64_t> calls;
    // The returned handle is dropped here and the action still runs: cancelling takes an explicit
    // dispose.
    RxUtils::actionDelay(0.5f, [&](int64_t pValue) { calls.push_back(pValue); });
    eng::Disposable cancelled = RxUtils::actionDelay(0.5f, [&](int64_t) { calls.push_back(99); });
    cancelled.dispose();
    h.engine().time().setTimeScale(0);
    // Two seconds pass with game time stopped, four times the delay, and the action must not have
    // run.
    h.runFor(2.0);
    EXPECT_TRUE(calls.empty());
    h.engine().time().setTimeScale(1);
    h.runFor(0.6);
    // The callback receives 0. The missing 99 shows that the disposed action never ran.
    EXPECT_EQ(calls, std::vector<int64_t>{0});
}

TEST(SaveSyncTest, DirtyChildrenAreSavedOneAFrameThenCommittedOnce) {
    // Child saves do not commit by themselves here, so the routine's own commit shows.
    struct CommitOff {
        CommitOff() { FunData::setCommitEnable(false); }
        // The commit switch is shared by all data nodes, so it has to be on again for later tests
        // however this one ends.
        ~CommitOff() { FunData::setCommitEnable(true); }
    } commitOff;
    Harness h;
    testing_store::Store store;
    testing_store::ProfileTree tree;
    tree.attachAndLoad(*store.saver);
    // Saves everything once, so that the two changes below are the only dirty values.
    tree.save();
    const int commitsBefore = store.file->commits;
    // A change deep in a nested group counts as that group being dirty.
    tree.wallet->gold->setValue(7);
    tree.name->setValue("RENAMED");
    auto& component = h.headless().create("Saver").addComponent<Token>();

    // The first dirty child is saved within this call, the second one frame later, and the commit
    // follows in the frame after that.
    tree.saveSync(component);
    EXPECT_FALSE(tree.wallet->gold->isDataChanged());
    EXPECT_TRUE(tree.name->isDataChanged());
    h.runFrames(1);
    EXPECT_FALSE(tree.name->isDataChanged());
    EXPECT_EQ(store.file->commits, commitsBefore);
    h.runFrames(1);
    EXPECT_EQ(store.file->commits, commitsBefore + 1);

    // Built from the file's content alone, so the values read back must have reached the file and
    // not just the first store's memory.
    testing_store::Store second(store.file->content);
    testing_store::ProfileTree reloaded;
    reloaded.attachAndLoad(*second.saver);
    EXPECT_EQ(reloaded.wallet->gold->getValue(), 7);
    EXPECT_EQ(reloaded.name->getValue(), "RENAMED");
}

TEST(SaveSyncTest, CleanTreeCommitsNothing) {
    Harness h;
    testing_store::Store store;
    testing_store::ProfileTree tree;
    tree.attachAndLoad(*store.saver);
    tree.save();
    const int commitsBefore = store.file->commits;
    tree.saveSync(h.headless().create("Saver").addComponent<Token>());
    // One frame more than the routine needed above to save two children and commit.
    h.runFrames(3);
    EXPECT_EQ(store.file->commits, commitsBefore);
}

TEST(SaveSyncTest, GroupDroppedMidwayEndsTheRoutine) {
    Harness h;
    testing_store::Store store;
    auto tree = std::make_unique<testing_store::ProfileTree>();
    tree->attachAndLoad(*store.saver);
    tree->wallet->gold->setValue(1);
    tree->name->setValue("A");
    eng::GameObject& host = h.headless().create("Saver");
    auto& component = host.addComponent<Token>();
    const int routinesBefore = h.engine().routines().count();
    tree->saveSync(component);
    EXPECT_EQ(h.engine().routines().count(), routinesBefore + 1);
    // Counted after saveSync because commits are switched on in this test, so the first child's
    // save may already have made one.
    const int commitsBefore = store.file->commits;
    // The name is still unsaved, so the routine is waiting for its next frame when its tree
    // disappears. The component that runs it stays alive.
    tree.reset();
    h.runFrames(3); // must not touch the dropped tree (the sanitizer build catches a use after free)
    EXPECT_EQ(h.engine().routines().count(), routinesBefore);
    EXPECT_EQ(store.file->commits, commitsBefore);
}

} // namespace
