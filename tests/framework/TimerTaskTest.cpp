// Persistent countdown timers on the virtual device clock: boot-clock and
// service-clock counting, wall-clock changes, restarts on the same data
// folder (with and without a reboot between them), and the ticker.
#include "framework/DataSaver.h"
#include "tests/framework/FrameworkHarness.h"
#include "tests/framework/TestStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using fw_test::Harness;

// A remain of 0 is a finish on time; a negative one tells how many seconds late the finish was
// noticed.
struct Finish {
    int calls = 0;
    int64_t remain = 0;
    double atBootSeconds = 0;
};

// Records each finish with the boot clock at that moment.
void listenTo(TimerTask& pTimer, Finish& pFinish, const eng::VirtualDeviceClock& pClock) {
    // The listener holds references to the record and the clock, so both must stay alive for as
    // long as the timer can still finish.
    pTimer.setTaskFinishListener([&pFinish, &pClock](TimerTask&, int64_t pRemain) {
        ++pFinish.calls;
        pFinish.remain = pRemain;
        pFinish.atBootSeconds = static_cast<double>(pClock.bootMillis()) / 1000.0;
    });
}

// Time is counted in whole seconds: after 59.5 s, 59 have been taken off and 1 is left. The finish
// must come once, and the five seconds run afterwards must not repeat it.
TEST(TimerTaskTest, SixtySecondTimerFinishesAtSixtyBootSecondsOnTheBootClock) {
    Harness h;
    KGame& game = h.boot();
    TimerTask timer(0, &game, false);
    Finish finish;
    listenTo(timer, finish, h.clock());
    const double startBoot = static_cast<double>(h.clock().bootMillis()) / 1000.0;
    ASSERT_TRUE(timer.start(60));
    EXPECT_TRUE(timer.isRunning());
    h.runFor(59.5);
    EXPECT_EQ(finish.calls, 0);
    EXPECT_EQ(timer.getRemainSeconds(), 1);
    h.runFor(1.0);
    EXPECT_EQ(finish.calls, 1);
    EXPECT_EQ(finish.remain, 0);
    // The tolerance of 0.05 s is three frames at 60 a second.
    EXPECT_NEAR(finish.atBootSeconds - startBoot, 60.0, 0.05);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getTaskDurationSeconds(), 60);
    h.runFor(5);
    EXPECT_EQ(finish.calls, 1);
    // A finished timer takes itself off the ticker's list, so it costs nothing until it is started
    // again.
    EXPECT_TRUE(game.getTimerTaskManager()->getTasks().empty());
}

// One row of the table below: which clock the timer counts on, and how far the wall clock jumps
// halfway through.
struct WallChange {
    const char* name;
    bool serviceClock;
    int64_t wallShiftMillis;
};

class TimerWallClockTest : public ::testing::TestWithParam<WallChange> {};

// Setting the wall clock while focused, or a daylight-saving jump, moves neither clock the timers count on.
TEST_P(TimerWallClockTest, WallClockChangeWhileFocusedFinishesNothingEarly) {
    const WallChange& change = GetParam();
    // An empty address leaves the game without a service clock, so the timer has to count on the
    // boot clock.
    Harness h(change.serviceClock ? Harness::TIME_URL : "");
    if (change.serviceClock) h.http().setReply(Harness::TIME_URL, FakeReply::ok("01/15/2024 13:45:10"));
    KGame& game = h.boot();
    h.runFrames(2);
    // Makes sure the row really runs on the clock it names; otherwise the service rows could pass
    // on the boot clock.
    ASSERT_EQ(game.getTimeManager()->isServerTimeFetched(), change.serviceClock);
    TimerTask timer(0, &game, false);
    Finish finish;
    listenTo(timer, finish, h.clock());
    timer.start(120);
    h.runFor(30);
    // The jump comes 30 s into the 120 s, and 60 s more leave 30. A timer that counted wall time
    // would be finished by a jump forward and have over an hour left after a jump back.
    h.clock().advanceWallMillis(change.wallShiftMillis);
    h.runFor(60);
    EXPECT_EQ(finish.calls, 0);
    EXPECT_NEAR(static_cast<double>(timer.getRemainSeconds()), 30.0, 1.0);
    h.runFor(31);
    EXPECT_EQ(finish.calls, 1);
    // The last run ends at 121 s, so the overshoot can't be more than a second.
    EXPECT_GE(finish.remain, -1);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TimerWallClockTest,
                         ::testing::Values(WallChange{"BootClockWallSetBackAnHour", false, -3'600'000},
                                           WallChange{"BootClockWallSetForwardAnHour", false, 3'600'000},
                                           WallChange{"ServiceClockWallSetBackAnHour", true, -3'600'000},
                                           WallChange{"ServiceClockWallSetForwardAnHour", true, 3'600'000}),
                         [](const ::testing::TestParamInfo<WallChange>& pInfo) {
                             // GoogleTest adds this to the test's name, so names must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(pInfo.param.name);
                         });

// A player tree holding one timer, stored in a preferences file.
class SavedTimerTree {
public:
    SavedTimerTree(eng::Prefs& pPrefs, KGame& pGame)
        : mSaver(OneKeyDataSaver::create("gS", PrefFileData::create(pPrefs))), mRoot(0) {
        // The cipher must be in place before the load below, because the stored text was written
        // through it.
        mSaver->setDataEncryption(testing_store::profileCipher());
        timer = mRoot.addData(std::make_unique<TimerTask>(3, &pGame, false));
        mRoot.setKey("g0");
        mRoot.setDataSaver(mSaver.get());
        // Loading is enough to bring a saved timer back: it is running and on the ticker's list
        // without a call to start.
        mRoot.load();
    }
    void save() { mRoot.save(); }
    TimerTask* timer;

private:
    // The order of these two members matters. Members are destroyed in reverse, so the tree goes
    // first and never outlives the saver it points to.
    std::unique_ptr<OneKeyDataSaver> mSaver;
    DataGroup mRoot;
};

class TimerRestartTest : public ::testing::Test {
protected:
    TimerRestartTest() {
        // The process id and the test's name keep runs side by side, and tests within a run, from
        // sharing a preferences file.
        mFolder = std::filesystem::temp_directory_path() /
                  ("vt_timer_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    // Runs after a failed check too, so the folder does not stay behind for a later run.
    ~TimerRestartTest() override { std::filesystem::remove_all(mFolder); }

    [[nodiscard]] std::string prefsPath() const { return (mFolder / "prefs.json").string(); }

    // What the second run needs to know about the first. It is copied out before the first harness
    // is destroyed, so the new clocks can be set relative to it.
    struct Closing {
        int64_t wallMillis;
        int64_t bootMillis;
        int64_t remain;
    };
    // First run: a 600 s timer started, 10 s played, the tree saved; the game then closes.
    Closing firstRun() {
        // The harness is local, so returning ends this game and its clocks. Only the preferences
        // file reaches the next run.
        Harness h;
        h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefsPath()));
        KGame& game = h.boot();
        SavedTimerTree tree(h.engine().prefs(), game);
        tree.timer->start(600);
        h.runFor(10);
        EXPECT_NEAR(static_cast<double>(tree.timer->getRemainSeconds()), 590.0, 1.0);
        tree.save();
        return {h.clock().wallMillis(), h.clock().bootMillis(), tree.timer->getRemainSeconds()};
    }

    std::filesystem::path mFolder;
};

TEST_F(TimerRestartTest, TimerThatRanOutWhileClosedCallsItsListenerOnceAtTheFirstTick) {
    const Closing closed = firstRun();
    Harness h;
    h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefsPath()));
    // An hour passes with the game closed.
    h.clock().setWallMillis(closed.wallMillis + 3'600'000);
    // Both clocks move by the same hour, which is what a device that stayed on would show. With
    // about 590 s left at closing, the first tick finds 590 - 3601, or about -3011.
    h.clock().setBootMillis(closed.bootMillis + 3'600'000);
    KGame& game = h.boot();
    SavedTimerTree tree(h.engine().prefs(), game);
    Finish finish;
    // The listener is not part of the saved data. It has to be attached after loading and before
    // the first tick, or the finish would go unheard.
    listenTo(*tree.timer, finish, h.clock());
    ASSERT_TRUE(tree.timer->isRunning());
    ASSERT_EQ(game.getTimerTaskManager()->getTasks().size(), 1u);
    // The ticker's first tick comes once a second of frames has accumulated.
    h.runFor(1.1);
    EXPECT_EQ(finish.calls, 1);
    // Counted from the last tick of the first run, up to a second before it closed.
    EXPECT_NEAR(static_cast<double>(finish.remain), static_cast<double>(closed.remain - 3601), 1.0);
    EXPECT_LT(finish.remain, 0);
    h.runFor(5);
    EXPECT_EQ(finish.calls, 1);
}

TEST_F(TimerRestartTest, RebootBetweenRunsCountsTheTimeSinceTheReboot) {
    const Closing closed = firstRun();
    Harness h;
    h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefsPath()));
    h.clock().setWallMillis(closed.wallMillis + 600'000);
    // The boot clock restarts at 5 s, so after 1.1 s of play it reads 6 whole seconds. With 590 s
    // left at closing the timer shows 584, then 574 ten seconds later. The 600 s of wall time
    // between the runs are not taken off.
    h.clock().reboot(5'000);
    KGame& game = h.boot();
    SavedTimerTree tree(h.engine().prefs(), game);
    Finish finish;
    listenTo(*tree.timer, finish, h.clock());
    h.runFor(1.1);
    // Not the negative difference of the two boot readings: the 6 s since the reboot.
    EXPECT_EQ(tree.timer->getRemainSeconds(), closed.remain - 6);
    EXPECT_EQ(finish.calls, 0);
    h.runFor(10);
    EXPECT_EQ(tree.timer->getRemainSeconds(), closed.remain - 16);
}

// A tick costs one second of the accumulator, and a frame makes one tick at the most. A long frame
// is therefore worked off over the frames after it, not in a burst.
TEST(TimerTaskManagerTest, AccumulatorGrowsOnlyWithTimersAndTicksOncePerFrame) {
    Harness h;
    KGame& game = h.boot();
    TimerTaskManager& ticker = *game.getTimerTaskManager();
    h.runFor(3);
    EXPECT_EQ(ticker.secondsElapsed(), 0.0f);

    TimerTask timer(0, &game, false);
    timer.start(100);
    // One frame of 2.5 s: one tick, 1.5 s carried over.
    h.clock().advanceMillis(2'500);
    // The device clocks and the frame time are separate inputs, so both are moved by 2.5 s here.
    h.engine().frame(2.5);
    EXPECT_FLOAT_EQ(ticker.secondsElapsed(), 1.5f);
    // One tick took off 2 s: the timer counts the whole seconds the boot clock moved, not the
    // number of ticks.
    EXPECT_EQ(timer.getRemainSeconds(), 98);
    // A frame of no length still ticks, because 1.5 s were left over; that brings the rest down to
    // 0.5.
    h.engine().frame(0);
    EXPECT_FLOAT_EQ(ticker.secondsElapsed(), 0.5f);
}

TEST(TimerTaskTest, FirstValidServiceReadingRebasesOnWhatIsLeft) {
    Harness h(Harness::TIME_URL);
    FakeReply late = FakeReply::ok("01/15/2024 13:45:10");
    // At 60 polls a second the reply comes after about 3 s, while the timer is already running on
    // the boot clock.
    late.delayPolls = 3 * 60;
    h.http().setReply(Harness::TIME_URL, late);
    KGame& game = h.boot();
    TimerTask timer(0, &game, false);
    timer.start(100);
    h.runFor(5);
    ASSERT_TRUE(game.getTimeManager()->isServerTimeFetched());
    // The rebasing tick took serverRemain from remain, then counted its second on the boot clock only.
    const int64_t remainAt5 = timer.getRemainSeconds();
    // With 95 s left on the boot clock the service value is 96. Fifteen seconds later both must
    // read 81, which is 96 - 15.
    EXPECT_EQ(timer.getServerRemainSeconds(), remainAt5 + 1);
    h.runFor(15);
    // From here the service clock counts, from the rebased value.
    EXPECT_EQ(timer.getRemainSeconds(), remainAt5 + 1 - 15);
    EXPECT_EQ(timer.getServerRemainSeconds(), timer.getRemainSeconds());
}

TEST(TimerTaskTest, TicksMarkDirtyWhileStartPassAndStopSaveAtOnce) {
    Harness h;
    KGame& game = h.boot();
    auto saver = OneKeyDataSaver::create("gS", TempFileData::create());
    DataGroup root(0);
    TimerTask* timer = root.addData(std::make_unique<TimerTask>(0, &game, false));
    root.setKey("g0");
    root.setDataSaver(saver.get());
    Finish finish;
    listenTo(*timer, finish, h.clock());

    timer->start(50);
    // The same key is read with two different defaults. The results can agree only if the value is
    // really stored, so this proves that start has saved.
    EXPECT_EQ(saver->getStringValue("g0.0.0", ""), saver->getStringValue("g0.0.0", "x"));
    const std::string atStart = saver->getFullDataContent();
    h.runFor(3);
    // Three ticks leave the stored text as it was and only mark the field as changed, so a running
    // timer doesn't cause a save each second.
    EXPECT_EQ(saver->getFullDataContent(), atStart);
    EXPECT_TRUE(timer->getDataById(TimerTask::LOCAL_REMAIN_SECONDS)->isDataChanged());

    timer->passSeconds(10);
    EXPECT_NE(saver->getFullDataContent(), atStart);
    EXPECT_FALSE(timer->getDataById(TimerTask::LOCAL_REMAIN_SECONDS)->isDataChanged());
    // Passing beyond the end finishes at once, with the overshoot.
    timer->passSeconds(100);
    EXPECT_EQ(finish.calls, 1);
    // Of 50 s, 3 were played and 10 passed, which leaves 37. Passing 100 more overshoots by about
    // 63.
    EXPECT_LT(finish.remain, -50);
    EXPECT_FALSE(timer->isRunning());

    timer->start(20);
    timer->stop();
    h.runFor(30);
    EXPECT_EQ(finish.calls, 1);
    // A stopped timer calls no listener but keeps the duration it was started with.
    EXPECT_EQ(timer->getTaskDurationSeconds(), 20);
}

TEST(TimerTaskTest, ListenerMayRestartItsTimerAndDestroyedTimersLeaveTheTicker) {
    Harness h;
    KGame& game = h.boot();
    TimerTask repeating(0, &game, false);
    int rounds = 0;
    repeating.setTaskFinishListener([&](TimerTask& pTask, int64_t) {
        // The restart happens inside the finish call, so the timer must already count as finished
        // there, and its own cleanup must not cancel the new run. Three rounds of 2 s fit in the
        // 10 s below.
        if (++rounds < 3) pTask.start(2);
    });
    repeating.start(2);
    auto dropped = std::make_unique<TimerTask>(1, &game, false);
    dropped->start(100);
    EXPECT_EQ(game.getTimerTaskManager()->getTasks().size(), 2u);
    // The destructor must take a running timer off the list, or the ticker would keep a pointer to
    // freed memory.
    dropped.reset();
    EXPECT_EQ(game.getTimerTaskManager()->getTasks().size(), 1u);
    h.runFor(10);
    EXPECT_EQ(rounds, 3);
}

TEST(TimerTaskTest, OnlineOnlyTimerCountsTicksAndTimeScaleCheckGivesBack) {
    Harness h;
    KGame& game = h.boot();
    TimerTask ticks(0, &game, true);
    ticks.start(10);
    h.clock().advanceMillis(3'600'000); // the clocks jump; an online-only timer counts ticks only
    // The extra hundredth makes sure the third whole second falls inside the run despite rounding
    // of the frame times.
    h.runFor(3.01);
    EXPECT_EQ(ticks.getRemainSeconds(), 7);

    TimerTask paused(1, &game, false);
    paused.checkTimeScale = true;
    paused.start(10);
    // With a time scale of 0 the device clocks still run for 5 s. A timer that checks the scale
    // gets those seconds back and stays at 10.
    h.engine().time().setTimeScale(0);
    h.runFor(5);
    EXPECT_EQ(paused.getRemainSeconds(), 10);
}

} // namespace
