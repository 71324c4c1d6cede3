// The trusted clock: the service's date texts, duration texts, reply
// handling and sale seasons, focus resynchronisation, and a loopback time
// service over real HTTP.
#include "engine/net/CurlHttp.h"
#include "tests/framework/FrameworkHarness.h"
#include "tests/testkit/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

using fw_test::Harness;
using namespace std::chrono;

// The expected field counts only for rows that parse; failing rows leave it empty and are compared
// with the minimum date.
struct ParseCase {
    const char* text;
    bool parses;
    LocalDateTime expected;
};

// The device offset passed below is 3600 s. A text with its own offset is converted: 13:30:45 at
// +07:00 is 06:30:45 UTC and so 07:30:45 on the device, and 02:00 at -05:00 is 07:00 UTC and so
// 08:00. A text without an offset is taken as it stands. Matching is strict: a missing leading
// zero, a doubled space or a space at either end fails.
TEST(TimeHelperTest, ServiceDateTextsParseByTheFirstPatternThatMatches) {
    const std::vector<ParseCase> cases = {
        {"08/15/2024 08:30:45", true, makeLocalDateTime(2024, 8, 15, 8, 30, 45)},
        // An hour past 12 fails the 12-hour pattern and reads with the 24-hour one.
        {"08/15/2024 13:30:45", true, makeLocalDateTime(2024, 8, 15, 13, 30, 45)},
        {"08/15/2024 00:10:00", true, makeLocalDateTime(2024, 8, 15, 0, 10, 0)},
        {"08/15/2024 01:30:45 PM", true, makeLocalDateTime(2024, 8, 15, 13, 30, 45)},
        {"08/15/2024 12:05:00 AM", true, makeLocalDateTime(2024, 8, 15, 0, 5, 0)},
        {"08/15/2024 12:05:00 pm", true, makeLocalDateTime(2024, 8, 15, 12, 5, 0)},
        // Given at UTC+7, read on a device at UTC+1.
        {"08/15/2024 01:30:45 PM +07:00", true, makeLocalDateTime(2024, 8, 15, 7, 30, 45)},
        {"01/01/2024 02:00:00 AM -05:00", true, makeLocalDateTime(2024, 1, 1, 8, 0, 0)},
        {"08/15/2024 08:30", true, makeLocalDateTime(2024, 8, 15, 8, 30, 0)},
        {"08/15/2024 23:59", true, makeLocalDateTime(2024, 8, 15, 23, 59, 0)},
        {"02/29/2024 10:00:00", true, makeLocalDateTime(2024, 2, 29, 10, 0, 0)},
        {"8/15/2024 08:30:45", false, {}},
        {"08/15/2024  08:30:45", false, {}},
        {" 08/15/2024 08:30:45", false, {}},
        {"08/15/2024 08:30:45 ", false, {}},
        {"08/15/2024 24:00:00", false, {}},
        {"13/01/2024 10:00:00", false, {}},
        {"02/29/2023 10:00:00", false, {}},
        {"15/08/2024 10:00:00", false, {}},
        {"2024-08-15T08:30:45Z", false, {}},
        {"08/15/2024 01:30:45 XM", false, {}},
        {"08/15/2024 01:30:45 PM 07:00", false, {}},
        {"", false, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        LocalDateTime parsed;
        EXPECT_EQ(TimeHelper::TryParse(c.text, parsed, 3600), c.parses);
        // A failed parse must still write its output, so a caller that overlooks the false result
        // finds the minimum date there.
        EXPECT_EQ(parsed, c.parses ? c.expected : TimeHelper::minDate());
    }
}

TEST(TimeHelperTest, DurationTexts) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // The flag asks for full padding: 75 s gives "1:15" without it and "01:15" with it. The day
    // format keeps two digits even without the flag, as 61 s gives "01:01". Whole days are split
    // off first: 50 h and 61 s is 2 days, 2 h, 1 min and 1 s. A negative duration gives empty
    // text.
    const std::vector<Case> cases = {
        {TimeHelper::FormatHHMMss(59, false), "59"},
        {TimeHelper::FormatHHMMss(75, false), "1:15"},
        {TimeHelper::FormatHHMMss(3725, true), "01:02:05"},
        {TimeHelper::FormatHHMMss(0, true), "00:00:00"},
        {TimeHelper::FormatHHMMss(-3, false), ""},
        {TimeHelper::FormatMMss(75, true), "01:15"},
        {TimeHelper::FormatMMss(5, false), "5"},
        {TimeHelper::FormatDayHHMMss(25 * 3600.0f, false), "1 day 01:00:00"},
        {TimeHelper::FormatDayHHMMss(50 * 3600.0f + 61, false), "2 days 02:01:01"},
        {TimeHelper::FormatDayHHMMss(61, false), "01:01"},
        {TimeHelper::FormatHHMMssMs(1.5f, false), "01:500"},
        {TimeHelper::FormatHMs(3725, false), "1h2m5s"},
        {TimeHelper::FormatHMs(65, false), "1m5s"},
        {TimeHelper::FormatHMsFull(61, false), "1 Minute 1 Second"},
        {TimeHelper::FormatHMsFull(7322, false), "2 Hours 2 Minutes 2 Seconds"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillMindNight(makeLocalDateTime(2024, 3, 1, 23, 0, 0)), 3600.0);
    // A rest that is still positive gives one round and the full period. An overshoot of 25 s
    // needs three rounds of 10 s to get back above zero, and -25 + 30 leaves 5.
    EXPECT_EQ(TimeHelper::CalcModSeconds(10, 5), (std::pair<int, float>{1, 10.0f}));
    EXPECT_EQ(TimeHelper::CalcModSeconds(10, -25), (std::pair<int, float>{3, 5.0f}));
    // The date is read as UTC and counted from the start of 1970, with no shift for the device's
    // zone.
    EXPECT_EQ(TimeExtension::ConvertToTimestamp(makeLocalDateTime(2017, 1, 1)), 1'483'228'800);
}

constexpr const char* NOVEMBER_REPLY = "11/20/2024 10:00:00";

// Service seconds count from the start of 2017, so 2017-01-02 00:00:00 is 86400 and an earlier
// date is negative. Expected values are computed here from that same zero.
int64_t secondsSinceDayZero(LocalDateTime pTime) {
    return duration_cast<seconds>(pTime - makeLocalDateTime(2017, 1, 1)).count();
}

TEST(TimeManagerTest, GoodReplyMakesTheServiceClockValidAndItAdvancesOnTheBootClock) {
    Harness h(Harness::TIME_URL);
    h.http().setReply(Harness::TIME_URL, FakeReply::ok(NOVEMBER_REPLY));
    KGame& game = h.boot();
    TimeManager& clock = *game.getTimeManager();
    // Zero is the answer while no reply has been accepted, so callers can't take it for a real
    // time.
    EXPECT_EQ(clock.getCurrentServerSeconds(), 0);
    h.runFrames(2);
    ASSERT_TRUE(clock.isServerTimeFetched());
    const int64_t expected = secondsSinceDayZero(makeLocalDateTime(2024, 11, 20, 10, 0, 0));
    EXPECT_EQ(clock.getCurrentServerSeconds(), expected);
    // The offset is kept to show later that a wall clock change moves getNow and getNowLocal
    // together, unlike the service seconds.
    const auto offset = clock.getNow() - clock.getNowLocal();
    EXPECT_NEAR(
        static_cast<double>(duration_cast<seconds>(clock.getNow().time_since_epoch()).count()),
        static_cast<double>(
            duration_cast<seconds>(makeLocalDateTime(2024, 11, 20, 10, 0, 0).time_since_epoch()).count()),
        1.0);
    // Setting the wall clock back moves neither the service clock nor the boot clock.
    const int64_t boot = clock.getSecondsSinceBoot();
    h.clock().advanceWallMillis(-3'600'000);
    EXPECT_EQ(clock.getCurrentServerSeconds(), expected);
    EXPECT_EQ(clock.getSecondsSinceBoot(), boot);
    h.runFor(10);
    EXPECT_EQ(clock.getCurrentServerSeconds(), expected + 10);
    // getNow stays the wall clock plus the offset taken at the reply.
    EXPECT_EQ(clock.getNow() - clock.getNowLocal(), offset);
    // Once the clock is valid, further reads send nothing, even after the wall clock change.
    EXPECT_EQ(h.http().requestedUrls().size(), 1u);
}

// The three queued replies are used up in order: one that is delayed and not a date, one that is
// empty, one that is good. Only the third makes the clock valid, and each of the first two starts
// a wait before the next request.
TEST(TimeManagerTest, OneRequestWhileLoadingAndUnparsableRepliesLeaveTheBootClock) {
    Harness h(Harness::TIME_URL);
    h.http().queueReply(FakeReply::ok("not a date", 5));
    h.http().queueReply(FakeReply::ok(""));
    h.http().queueReply(FakeReply::ok(NOVEMBER_REPLY));
    KGame& game = h.boot();
    TimeManager& clock = *game.getTimeManager();
    // The first reply is held back for 5 polls, so these reads fall while the request is still
    // loading and must not send more.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(clock.getCurrentServerSeconds(), 0);
    EXPECT_EQ(h.http().requestedUrls().size(), 1u);
    // Eight frames outlast the 5-poll delay, so the first reply has been handled and refused by
    // now.
    h.runFrames(8);
    EXPECT_FALSE(clock.isServerTimeFetched());
    EXPECT_GT(clock.getSecondsSinceBoot(), 0);
    // A read asks again only once the back-off wait is over: the empty reply after 1 s, then a good one 2 s
    // later.
    EXPECT_EQ(clock.getCurrentServerSeconds(), 0);
    EXPECT_EQ(h.http().requestedUrls().size(), 1u);
    h.runFor(1.0);
    // With the wait over, this read sends the second request. It still returns 0, because the
    // answer is only taken in the frames that follow.
    EXPECT_EQ(clock.getCurrentServerSeconds(), 0);
    h.runFrames(2);
    EXPECT_FALSE(clock.isServerTimeFetched());
    EXPECT_EQ(h.http().requestedUrls().size(), 2u);
    h.runFor(2.0);
    // The second failure doubled the wait to 2 s, so this read sends the third request.
    EXPECT_EQ(clock.getCurrentServerSeconds(), 0);
    h.runFrames(2);
    EXPECT_TRUE(clock.isServerTimeFetched());
    EXPECT_EQ(h.http().requestedUrls().size(), 3u);
}

// The accepted years run from 2020 to 2100 inclusive. The last second of 2019 and the first of
// 2101 are refused, while the first second of 2020 and a time on the last day of 2100 are taken.
// These refused texts are well-formed dates, so it is the year check and not the parser that stops
// them.
TEST(TimeManagerTest, ImplausibleYearsAreFailedReplies) {
    // Year 9999 would finish every running timer and raise a new day; year 1 gives negative seconds.
    for (const char* reply :
         {"01/01/9999 10:00:00", "01/01/0001 10:00:00", "12/31/2019 23:59:59", "01/01/2101 00:00:00"}) {
        SCOPED_TRACE(reply);
        Harness h(Harness::TIME_URL);
        h.http().setReply(Harness::TIME_URL, FakeReply::ok(reply));
        int dates = 0;
        // The hook would accept a date, since the count is above zero after the increment. An
        // invalid clock therefore can't be blamed on the hook, and a count of 0 proves it was not
        // called.
        TimeManager::setServerDateHook([&](const TimeManager::ServerDate&) { return ++dates > 0; });
        KGame& game = h.boot();
        h.runFrames(2);
        EXPECT_FALSE(game.getTimeManager()->isServerTimeFetched());
        EXPECT_EQ(game.getTimeManager()->getCurrentServerSeconds(), 0);
        EXPECT_EQ(dates, 0) << "the game never hears of the date";
    }
    for (const char* reply : {"01/01/2020 00:00:00", "12/31/2100 10:00:00"}) {
        SCOPED_TRACE(reply);
        Harness h(Harness::TIME_URL);
        h.http().setReply(Harness::TIME_URL, FakeReply::ok(reply));
        KGame& game = h.boot();
        h.runFrames(2);
        EXPECT_TRUE(game.getTimeManager()->isServerTimeFetched());
        EXPECT_GT(game.getTimeManager()->getCurrentServerSeconds(), 0);
    }
}

TEST(TimeManagerTest, FailedRequestsBackOffDoublingUpToAMinute) {
    Harness h(Harness::TIME_URL);
    h.http().setReply(Harness::TIME_URL, FakeReply::failure());
    KGame& game = h.boot();
    TimeManager& clock = *game.getTimeManager();
    // Something reads the service clock every frame, as timers do; record when each request goes out.
    std::vector<int64_t> sentAt;
    // At 60 frames a second this is 300 s of virtual time. The clock is read before each frame
    // runs, so a request that is due goes out within about a frame of its wait ending.
    for (int frame = 0; frame < 60 * 300; ++frame) {
        (void)clock.getCurrentServerSeconds();
        if (h.http().requestedUrls().size() > sentAt.size()) sentAt.push_back(h.clock().bootMillis());
        h.runFrames(1);
    }
    // Sent at 0, then 1, 2, 4, 8, 16, 32 s after each failure, then every minute: 10 in five minutes.
    ASSERT_EQ(sentAt.size(), 10u);
    // The first six waits add up to 63 s, and the three of a minute put the tenth request at about
    // 243 s. The next would be due near 303 s, past the end of the loop.
    const int64_t waits[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000};
    for (size_t i = 1; i < sentAt.size(); ++i) {
        SCOPED_TRACE(i);
        // The 60 ms of tolerance cover a few frames of about 17 ms: one or more to deliver the
        // failure, and one until the next read.
        EXPECT_NEAR(static_cast<double>(sentAt[i] - sentAt[i - 1]), static_cast<double>(waits[i - 1]), 60.0);
    }
}

// The season follows the month of the reply, not the device's date. November has its own, December
// and January share one, February has another, and March has none, which must arrive as an empty
// optional.
TEST(TimeManagerTest, EachReplySetsTheSaleSeasonByTheServicesMonth) {
    struct Case {
        const char* reply;
        std::optional<int> season;
    };
    const std::vector<Case> cases = {{"11/02/2024 10:00:00", TimeManager::BLACK_FRIDAY},
                                     {"12/24/2024 10:00:00", TimeManager::NEW_YEAR},
                                     {"01/24/2025 10:00:00", TimeManager::NEW_YEAR},
                                     {"02/10/2025 10:00:00", TimeManager::LUNAR_NEW_YEAR},
                                     {"03/10/2025 10:00:00", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Harness h(Harness::TIME_URL);
        h.http().setReply(Harness::TIME_URL, FakeReply::ok(c.reply));
        std::vector<TimeManager::ServerDate> seen;
        TimeManager::setServerDateHook([&](const TimeManager::ServerDate& pDate) {
            seen.push_back(pDate);
            return true;
        });
        KGame& game = h.boot();
        h.runFrames(2);
        // This has to stop the test on a wrong count, because the next check reads the first
        // element.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].saleEventType, c.season);
        EXPECT_TRUE(game.getTimeManager()->isServerTimeFetched());
    }
}

// The date parses and its year is accepted, but the hook returns false. The clock may become valid
// only after the hook has taken the date, so it still reads 0.
TEST(TimeManagerTest, ReplyThePlayerDataCannotTakeLeavesTheServiceClockInvalid) {
    Harness h(Harness::TIME_URL);
    h.http().setReply(Harness::TIME_URL, FakeReply::ok(NOVEMBER_REPLY));
    TimeManager::setServerDateHook([](const TimeManager::ServerDate&) { return false; });
    KGame& game = h.boot();
    h.runFrames(2);
    EXPECT_FALSE(game.getTimeManager()->isServerTimeFetched());
    EXPECT_EQ(game.getTimeManager()->getCurrentServerSeconds(), 0);
}

// Time away from the game can't be trusted to either reading, so losing focus drops both.
// Regaining it restores the local one at once, before a frame runs, while the service clock has to
// wait for a new reply.
TEST(TimeManagerTest, FocusLossInvalidatesBothAndRegainingResyncs) {
    Harness h(Harness::TIME_URL);
    h.http().setReply(Harness::TIME_URL, FakeReply::ok(NOVEMBER_REPLY));
    KGame& game = h.boot();
    TimeManager& clock = *game.getTimeManager();
    h.runFrames(2);
    ASSERT_TRUE(clock.isServerTimeFetched());
    h.engine().sendApplicationFocus(false);
    EXPECT_FALSE(clock.isLocalTimeSynced());
    EXPECT_FALSE(clock.isServerTimeFetched());
    h.engine().sendApplicationFocus(true);
    EXPECT_TRUE(clock.isLocalTimeSynced());
    EXPECT_EQ(clock.getCurrentServerSeconds(), 0);
    // The second request is out by now although no frame has run; its reply is taken in the frames
    // below.
    EXPECT_EQ(h.http().requestedUrls().size(), 2u);
    h.runFrames(2);
    EXPECT_TRUE(clock.isServerTimeFetched());
}

// Without an address the service clock reads 0 for good, and callers are left with boot seconds.
// These are whole seconds rounded down: 2500 ms gives 2.
TEST(TimeManagerTest, NoAddressSendsNothingAndStaysOnTheBootClock) {
    Harness h;
    KGame& game = h.boot();
    h.runFor(2);
    EXPECT_EQ(game.getTimeManager()->getCurrentServerSeconds(), 0);
    EXPECT_TRUE(h.http().requestedUrls().empty());
    EXPECT_EQ(game.getTimeManager()->getSecondsSinceBoot(), h.clock().bootMillis() / 1000);
}

// These tests use the real HTTP client against a server in the same process, so they also cover
// the transfer, which the fake replies skip.
class LoopbackTimeServiceTest : public ::testing::Test {
protected:
    // This changes the environment of the whole process, including tests that run later.
    // HTTP_PROXY is not in the list because libcurl reads that one in lower case only.
    static void SetUpTestSuite() {
        // A proxy from the environment would take loopback requests elsewhere.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
    }
    // The handlers are registered before the server starts, so no request can arrive before its
    // answer exists.
    LoopbackTimeServiceTest() {
        mServer.onGet("/now", [](const httplib::Request&, httplib::Response& pRes) {
            pRes.set_content("11/20/2024 01:45:10 PM", "text/plain");
        });
        // The text is a proper HTTP date but not in a pattern the game reads. The transfer
        // succeeds and only the parsing fails.
        mServer.onGet("/garbled", [](const httplib::Request&, httplib::Response& pRes) {
            pRes.set_content("Wed, 20 Nov 2024 13:45:10 GMT", "text/plain");
        });
        // A fatal assertion can't be used in a constructor, because it returns from the function
        // with a value-less return that constructors don't allow in GoogleTest's form.
        EXPECT_TRUE(mServer.start());
    }
    ~LoopbackTimeServiceTest() override { mServer.stop(); }

    // Frames until the time request is answered, giving the loopback server real time.
    static void waitForReply(Harness& pHarness, TimeManager& pClock) {
        // The virtual clock moves with the frames, but the server answers in real time, hence the
        // sleep. The loop gives up after 5000 rounds, at least 5 s, without reporting a failure,
        // so callers must check the outcome themselves.
        for (int i = 0; i < 5000 && pClock.getServerTimeFetchTask().isLoading(); ++i) {
            pHarness.runFrames(1);
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

    LoopbackServer mServer{std::chrono::seconds(30)};
};

TEST_F(LoopbackTimeServiceTest, ClockBecomesValidFromTheService) {
    // The second argument puts the real client in place of the fake one, so the harness's canned
    // replies play no part here.
    Harness h(mServer.url("/now"), std::make_unique<eng::CurlHttp>());
    KGame& game = h.boot();
    TimeManager& clock = *game.getTimeManager();
    waitForReply(h, clock);
    ASSERT_TRUE(clock.isServerTimeFetched());
    EXPECT_EQ(clock.getCurrentServerSeconds(),
              secondsSinceDayZero(makeLocalDateTime(2024, 11, 20, 13, 45, 10)));
    // Comparing the full list also proves that a single request was enough.
    EXPECT_EQ(mServer.targets(), std::vector<std::string>{"/now"});
}

TEST_F(LoopbackTimeServiceTest, UnparsableReplyLeavesTheBootClock) {
    Harness h(mServer.url("/garbled"), std::make_unique<eng::CurlHttp>());
    KGame& game = h.boot();
    TimeManager& clock = *game.getTimeManager();
    waitForReply(h, clock);
    // The task state speaks for the transfer alone. A finished fetch does not mean a valid clock,
    // so code that needs the time must ask isServerTimeFetched.
    EXPECT_EQ(clock.getServerTimeFetchTask().getState(), FetchTask::SUCCESSED);
    EXPECT_FALSE(clock.isServerTimeFetched());
    EXPECT_EQ(clock.getSecondsSinceBoot(), h.clock().bootMillis() / 1000);
}

} // namespace
