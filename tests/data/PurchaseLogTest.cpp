// The purchase log against a loopback game server, its line format in any
// locale, and the account record's helpers.
#include "data/GameData.h"
#include "data/IAPPackManager.h"
#include "data/InfoGroup.h"
#include "data/LogInfoGroup.h"
#include "data/UserData.h"
#include "engine/net/CurlHttp.h"
#include "framework/KConfig.h"
#include "sdk/StoreStandIn.h"
#include "tests/data/PlayerFixture.h"
#include "tests/testkit/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using playertest::PlayerFixture;

// The server handler is registered on exactly this path, so a request sent to another path never
// shows up in received.
constexpr const char* LOG_PATH = "/vt/vt_api/api/iap_log.php";

// Date and product are fixed, so tests tell lines apart by order id and can write the expected
// text out in full.
PurchaseInfoLog line(const char* pOrder, float pPrice = 0.99f) {
    StoreResult purchase;
    purchase.orderId = pOrder;
    purchase.orderDateMillis = 1577836800000;
    purchase.productId = "p.gems1";
    return PurchaseInfoLog::create().pick(purchase).pick(pPrice);
}

// Decimal comma for C++ streams.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups digits by three: a stream using this locale prints 1577836800000 as 1.577.836.800.000
    // and 0.99 as 0,99.
    std::string do_grouping() const override { return "\3"; }
};

TEST(PurchaseLineTest, TheLineKeepsItsPointInACommaLocale) {
    testkit::HeadlessEngine h;
    const std::string expected = "X1;1577836800000;p.gems1;0.99;0"; // no player data: mission 0
    EXPECT_EQ(line("X1").toInfo(), expected);
    // The locale owns the facet and deletes it, so the new needs no matching delete. Built from a
    // single facet, it has no name, which is why the C locale is switched separately below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Installed locales differ between machines, so the first name that works is taken. If none
    // does, the C locale stays as it was and the C++ stream locale alone is tested.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    const std::string inComma = line("X1").toInfo();
    // The half millisecond forces a decimal point into the text; a whole number would not show
    // which one is used.
    const std::string date = PurchaseInfoLog::formatOrderDate(1577836800000.5);
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
    EXPECT_EQ(inComma, expected);
    EXPECT_EQ(date, "1577836800000.5");
    EXPECT_EQ(line("X2", 1234.5f).toInfo(), "X2;1577836800000;p.gems1;1234.50;0");
}

// What the loopback server answers to the log endpoint.
enum class Reply { Ack, Refuse, NoCode, Garbage, Error500, Hold };

// The handler runs on the server's threads while the test drives frames, so mutex guards received,
// mode and gateOpen. byLine is filled without the lock and must therefore be set before the test's
// first request.
class PurchaseLogTest : public PlayerFixture {
protected:
    static void SetUpTestSuite() {
        // curl reads these variables, and a proxy named there could swallow the loopback requests.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
    }
    void SetUp() override {
        PlayerFixture::SetUp();
        // Replaces the engine's HTTP client with a real one, so that requests travel over a socket
        // to the server below.
        h.engine().setHttp(std::make_unique<eng::CurlHttp>());
        server.onGet(LOG_PATH, [this](const httplib::Request& pReq, httplib::Response& pRes) {
            const std::string value = pReq.get_param_value("data");
            Reply reply;
            {
                std::unique_lock lock(mutex);
                // Stored before the reply is chosen, so a held request already counts in sent()
                // and waitForRequests() can see it.
                received.push_back(value);
                reply = replyFor(value);
                if (reply == Reply::Hold) {
                    // Waiting releases the mutex, so other requests and sent() go on meanwhile.
                    // The five-second limit keeps a test that never opens the gate from hanging;
                    // either way the held line is then acknowledged.
                    gate.wait_for(lock, std::chrono::seconds(5), [this] { return gateOpen; });
                    reply = Reply::Ack;
                }
            }
            switch (reply) {
            case Reply::Ack:
            case Reply::Hold:
                pRes.set_content(R"({"code":"0"})", "application/json");
                break;
            case Reply::Refuse:
                pRes.set_content(R"({"code":"1"})", "application/json");
                break;
            case Reply::NoCode:
                pRes.set_content(R"({"result":"ok"})", "application/json");
                break;
            case Reply::Garbage:
                pRes.set_content("<html>busy</html>", "text/html");
                break;
            case Reply::Error500:
                pRes.status = 500;
                // The body alone would pass as an acknowledgement, so this case shows that the
                // status counts too.
                pRes.set_content(R"({"code":"0"})", "application/json");
                break;
            }
        });
        ASSERT_TRUE(server.start());
        KConfig::setServerBase(server.url(""));
    }
    void TearDown() override {
        // Opened first, or a handler still holding a reply could keep the server busy for up to
        // five seconds.
        openGate();
        KConfig::setServerBase("");
        PlayerFixture::TearDown();
        h.engine().setHttp(nullptr); // closes the kept connections, so the server stops at once
        server.stop();
    }
    // Lines that contain one of the keys get its answer; the rest get mode.
    Reply replyFor(const std::string& pValue) const {
        // The first matching key wins, so the order of byLine matters if a value contains several
        // keys.
        for (const auto& [key, reply] : byLine)
            if (pValue.find(key) != std::string::npos) return reply;
        return mode;
    }
    void setMode(Reply pMode) {
        std::lock_guard lock(mutex);
        mode = pMode;
    }
    void openGate() {
        {
            std::lock_guard lock(mutex);
            // Set under the lock so that a handler between its check and its wait cannot miss the
            // change. The gate stays open for the rest of the test.
            gateOpen = true;
        }
        gate.notify_all();
    }
    std::vector<std::string> sent() {
        std::lock_guard lock(mutex);
        return received;
    }
    // Frames with real time for the server, until nothing is under way.
    void settle() {
        // Frames let the game take in replies, and the sleep gives the server threads time to
        // produce them. The round limit turns a lost reply into a failure at the assertion below,
        // which leaves settle() but not the calling test.
        for (int i = 0; i < 5000 && data->logInfo().inFlight() > 0; ++i) {
            h.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(data->logInfo().inFlight(), 0u);
    }
    // Waits for requests to arrive, not for their replies, so unlike settle() it can finish while
    // one is held.
    bool waitForRequests(size_t pCount) {
        for (int i = 0; i < 5000 && sent().size() < pCount; ++i) {
            h.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return sent().size() >= pCount;
    }
    // A cleared line leaves its slot behind as an empty string, so {""} means one free slot rather
    // than an empty list.
    std::vector<std::string> queue() { return data->logInfo().iapLogs().getValues(); }

    LoopbackServer server{std::chrono::seconds(60)};
    std::mutex mutex;
    std::condition_variable gate;
    bool gateOpen = false;
    Reply mode = Reply::Ack;
    std::vector<std::pair<std::string, Reply>> byLine;
    std::vector<std::string> received;
};

TEST_F(PurchaseLogTest, ABoughtPackSendsItsLineAndTheAcknowledgedLineIsCleared) {
    data->setLevelToPlay(12);
    // Scripted before the purchase is requested, so the outcome is ready when the store is asked.
    StoreStandIn::of(h.engine()).script({StoreOutcome::Success, "X1", 1577836800000, {}});
    ASSERT_TRUE(data->iapPackManager().requestPurchase(*data->iapPackManager().getPack(1), {}));
    h.runFrames(1);
    settle();
    // The upload is "0;" followed by the stored line, whose last field is the level set above, 12.
    EXPECT_EQ(sent(), std::vector<std::string>{"0;X1;1577836800000;com.kestrix.vantrel.gems_small;0.99;12"});
    EXPECT_EQ(queue(), std::vector<std::string>{""});
    // An empty slot is stored as nothing: no line comes back.
    for (const std::string& stored : dropAndBoot().logInfo().iapLogs().getValues())
        EXPECT_EQ(stored, "") << "the clearing is saved";
}

TEST_F(PurchaseLogTest, TheUploadValueIsTheSameInACommaLocale) {
    data->setLevelToPlay(12);
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    // Recording happens in the comma locale; the frames that finish the request run after both
    // locales are restored.
    data->logInfo().recordIapLog(line("X1"));
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
    settle();
    EXPECT_EQ(sent(), std::vector<std::string>{"0;X1;1577836800000;p.gems1;0.99;12"});
}

TEST_F(PurchaseLogTest, OnlyACodeZeroReplyClearsTheLine) {
    struct Case {
        const char* name;
        Reply reply;
        bool cleared;
    };
    const Case cases[] = {{"code 0", Reply::Ack, true},
                          {"code 1", Reply::Refuse, false},
                          {"no code", Reply::NoCode, false},
                          {"not JSON", Reply::Garbage, false},
                          {"status 500", Reply::Error500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMode(c.reply);
        // Lines refused in earlier cases would otherwise stay queued and be sent again, breaking
        // the count of one new request. It also puts this case's line in slot 0, which is checked
        // below.
        data->logInfo().iapLogs().clearValue();
        const size_t before = sent().size();
        data->logInfo().recordIapLog(line(c.name));
        settle();
        EXPECT_EQ(sent().size(), before + 1);
        EXPECT_EQ(queue().at(0).empty(), c.cleared);
    }
}

TEST_F(PurchaseLogTest, AServerThatIsDownKeepsTheLinesAndARestartSendsThemAgain) {
    {
        // Started just to obtain a real address; once the block ends, nothing answers there.
        LoopbackServer gone;
        ASSERT_TRUE(gone.start());
        KConfig::setServerBase(gone.url(""));
    }
    data->logInfo().recordIapLog(line("A"));
    data->logInfo().recordIapLog(line("B"));
    settle();
    ASSERT_EQ(queue().size(), 2u);
    EXPECT_FALSE(queue()[0].empty());
    EXPECT_FALSE(queue()[1].empty());

    // Nothing is retried by itself; the start-up push sends both once the server is back.
    KConfig::setServerBase(server.url(""));
    h.runFrames(10);
    EXPECT_TRUE(sent().empty());
    // Refusing keeps both lines queued through this restart, so the next one has something left to
    // send. dropAndBoot() does not save, so the lines come back only because recording them
    // already stored them.
    setMode(Reply::Refuse);
    dropAndBoot();
    settle();
    EXPECT_EQ(sent().size(), 2u);
    ASSERT_EQ(queue().size(), 2u);
    EXPECT_EQ(queue()[0].substr(0, 2), "A;");
    setMode(Reply::Ack);
    reboot();
    settle();
    EXPECT_EQ(queue(), (std::vector<std::string>{"", ""}));
}

TEST_F(PurchaseLogTest, ALineUnderWayIsNotSentAgain) {
    byLine = {{"SLOW", Reply::Hold}};
    data->logInfo().recordIapLog(line("SLOW"));
    // SLOW must have reached the server before NEXT is recorded, or the second push would not meet
    // a line under way.
    ASSERT_TRUE(waitForRequests(1));
    data->logInfo().recordIapLog(line("NEXT")); // pushes again while SLOW waits for its reply
    ASSERT_TRUE(waitForRequests(2));
    // Extra frames give a repeated request for SLOW the chance to show up; it would make three
    // requests instead of two.
    h.runFrames(5);
    openGate();
    settle();
    const std::vector<std::string> all = sent();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0].find("SLOW"), std::string::npos);
    EXPECT_NE(all[1].find("NEXT"), std::string::npos);
    EXPECT_EQ(queue(), (std::vector<std::string>{"", ""}));
}

TEST_F(PurchaseLogTest, AnOldReplyDoesNotClearTheLineNowInItsSlot) {
    byLine = {{"OLD", Reply::Hold}, {"NEW", Reply::Refuse}};
    LogInfoGroup& log = data->logInfo();
    log.recordIapLog(line("OLD"));
    ASSERT_TRUE(waitForRequests(1));
    // The slot is freed and taken by another line while OLD's reply is still coming.
    log.iapLogs().setValueAt(0, "");
    // NEW takes the freed slot 0, so OLD's late code 0 refers to a slot that now holds another
    // line. NEW itself is refused, so if its line vanished, OLD's reply would be the cause.
    log.recordIapLog(line("NEW"));
    ASSERT_TRUE(waitForRequests(2));
    openGate();
    settle();
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_NE(queue()[0].find("NEW"), std::string::npos);
}

TEST_F(PurchaseLogTest, ValuesAreEncodedOnceAndFreeSlotsAreReusedFromTheFront) {
    setMode(Reply::Refuse);
    LogInfoGroup& log = data->logInfo();
    // Slot 0 is free and slot 1 taken, so the recorded line must land in front of the existing one
    // instead of in a third slot. Recording pushes the whole queue, hence two requests.
    log.iapLogs().addValue("").addValue("0;A;1;p;1.00;1");
    PurchaseInfoLog spaced = line("B C");
    log.recordIapLog(spaced);
    settle();
    EXPECT_EQ(queue(), (std::vector<std::string>{spaced.toInfo(), "0;A;1;p;1.00;1"}));
    std::vector<std::string> all = sent();
    std::sort(all.begin(), all.end()); // the two requests race
    EXPECT_EQ(all, (std::vector<std::string>{"0;0;A;1;p;1.00;1", "0;" + spaced.toInfo()}))
        << "the server reads the space back as a space";
    bool encodedOnce = false;
    for (const std::string& target : server.targets())
        encodedOnce = encodedOnce || target.find("B%20C") != std::string::npos;
    EXPECT_TRUE(encodedOnce);
}

TEST_F(PurchaseLogTest, OfflineNothingIsSentAndTheLinesWait) {
    // An empty server base puts the log offline; the line is still stored at once, as it survives
    // a restart without a save.
    KConfig::setServerBase("");
    data->logInfo().recordIapLog(line("A"));
    h.runFrames(5);
    EXPECT_EQ(data->logInfo().inFlight(), 0u);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(dropAndBoot().logInfo().iapLogs().count(), 1);
}

class UserDataTest : public PlayerFixture {};

TEST_F(UserDataTest, ShortNamesAndHyphensInSavedNames) {
    UserData& user = data->userData();
    // A name must be shorter than the limit to stay whole. With limit 8, seven letters are kept,
    // while eight become five letters plus three dots; with limit 3 just the dots remain.
    const std::tuple<const char*, int, const char*> names[] = {
        {"abcdefgh", 8, "abcde..."}, {"abcdefg", 8, "abcdefg"}, {"", 8, ""}, {"abc", 3, "..."}};
    for (const auto& [name, max, shown] : names) {
        SCOPED_TRACE(name);
        user.userName().setValue(name);
        EXPECT_EQ(user.getUserShortName(max), shown);
    }
    user.userName().setValue("red-fox-7");
    user.setUserId(0);
    // Hyphens in the name come back as underscores after saving and loading.
    EXPECT_EQ(reboot().userData().getUserName(), "red_fox_7");
}

TEST_F(UserDataTest, TheAccountFlowsSendNothingAndSettleTheCallback) {
    UserData& user = data->userData();
    int called = 0;
    user.checkToCreateUser(
        "", "", false, [&] { ++called; }, false);
    EXPECT_EQ(called, 0) << "no social id anywhere: the callback waits";
    user.checkToCreateUser(
        "g123", "", true, [&] { ++called; }, false);
    // With a social id the callback runs at once. The count is 1, not 2, so the callback left
    // waiting by the first call does not run as well.
    EXPECT_EQ(called, 1);
    user.callUserCreateCallback();
    EXPECT_EQ(called, 1) << "run once";

    user.checkToCreateUser(
        "", "", false, [&] { ++called; }, false);
    // The reply is handed in directly, as no request goes out. It stores the account id, given as
    // text, and releases the waiting callback.
    user.onUserCreateResult(std::string(R"({"code":"0","result":{"accountId":"77"}})"));
    EXPECT_EQ(user.getAccountId(), 77);
    EXPECT_TRUE(user.isUserCreated());
    EXPECT_EQ(called, 2);
    user.onAccountUpdateResult(std::string("not json"));
    EXPECT_EQ(user.getAccountId(), 77);
    // An id of -1 clears the account: 77 becomes 0, and this holds after a restart without a save.
    user.onAccountUpdateResult(std::string(R"({"code":"0","result":{"accountId":"-1"}})"));
    EXPECT_EQ(dropAndBoot().userData().getAccountId(), 0) << "reset and saved";
}

} // namespace
