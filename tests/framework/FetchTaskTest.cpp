// Fetch tasks: request texts, one request in flight, the game-time time-out,
// replies and failures over the scripted and the real HTTP service, the
// endpoint table, the address settings and the JSON reply reader.
#include "engine/net/CurlHttp.h"
#include "engine/net/UrlEncode.h"
#include "framework/GameEncryption.h"
#include "framework/Settings.h"
#include "tests/framework/FrameworkHarness.h"
#include "tests/framework/TestStore.h"
#include "tests/testkit/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using fw_test::Harness;

// The scripted tests use this text both as the task's address and as the key of the scripted
// reply, so the two cannot drift apart. The loopback tests take their addresses from the local
// server instead.
constexpr const char* API = "http://game.test/vt/vt_api/api/pvp/get_event.php";

// Keeps one entry for each callback in order of arrival, where null stands for a failed fetch and
// an empty text for an empty reply. The listener holds a pointer to this object, so it must not
// move and must outlive the task; the tests declare it before the task so that it is destroyed
// after it.
struct Results {
    std::vector<std::optional<std::string>> got;
    FetchTask::ResultListener listener() {
        return [this](const std::optional<std::string>& pResult) { got.push_back(pResult); };
    }
};

// The address is checked straight after sendData, with no frame run in between, so this also pins
// that the request starts inside the call and not in the next frame.
TEST(FetchTaskTest, QueryTextsAreEncodedNamesAndValues) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        // The text expected after the bare address; null means that sendData must refuse the
        // values and start no request.
        std::optional<std::string> query;
    };
    // A single value travels under the name "data", while a longer list is read as name, value,
    // name, value. Names are encoded as well as values: in "id&x" the "&" becomes %26, as it would
    // otherwise start a new pair, and a space becomes %20.
    const std::vector<Case> cases = {
        {"no values: the bare address", {}, ""},
        {"one value", {"abc"}, "?data=abc"},
        {"pairs", {"a", "1", "b", "2"}, "?a=1&b=2"},
        {"reserved characters are encoded", {"id&x", "a#b;c,d e=f"}, "?id%26x=a%23b%3Bc%2Cd%20e%3Df"},
        {"unreserved stay", {"-._~AZaz09"}, "?data=-._~AZaz09"},
        {"UTF-8 bytes", {"\xC3\xA9"}, "?data=%C3%A9"},
        {"odd pairs are refused", {"a", "1", "b"}, std::nullopt},
    };
    Harness h;
    KGame& game = h.boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one harness, so the record is emptied first and each case sees just its
        // own request.
        h.http().clearRequests();
        Results results;
        auto task = FetchTask::create(&game, results.listener(), nullptr);
        task->setAddress(API);
        EXPECT_EQ(task->sendData(c.values), c.query.has_value());
        if (c.query) {
            EXPECT_EQ(h.http().requestedUrls(), std::vector<std::string>{API + *c.query});
        } else {
            // A refused list must leave no partial request behind: with "a", "1", "b" the valid
            // first pair is not sent either.
            EXPECT_TRUE(h.http().requestedUrls().empty());
        }
    }
}

// The pairing and encoding rules are those of the query texts, but the address stays bare and the
// text goes into the body.
TEST(FetchTaskTest, PostedFormsCarryTheValuesInTheBody) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::optional<std::string> body;
    };
    // In "a#b=c d+" the space becomes %20 and the plus becomes %2B. A form reader takes a bare "+"
    // for a space, so leaving it as it is would change the value.
    const std::vector<Case> cases = {
        {"no values: an empty form", {}, ""},
        {"one value is the field data", {"abc"}, "data=abc"},
        {"pairs", {"a", "1", "b", "2"}, "a=1&b=2"},
        {"reserved characters are encoded", {"id&x", "a#b=c d+"}, "id%26x=a%23b%3Dc%20d%2B"},
        {"odd pairs are refused", {"a", "1", "b"}, std::nullopt},
    };
    Harness h;
    KGame& game = h.boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.http().clearRequests();
        // There is no listener because no frame is run here: just the request as it was issued
        // matters, and the task is dropped at the end of each round.
        auto task = FetchTask::create(&game, nullptr, nullptr);
        task->setAddress(API);
        EXPECT_EQ(task->fetchResultPost(c.values), c.body.has_value());
        if (c.body) {
            // The comparison covers address, body and content type together, since a server needs
            // the form type to split the body into fields.
            const FakeHttp::Post expected{API, *c.body, "application/x-www-form-urlencoded"};
            EXPECT_EQ(h.http().posts(), std::vector<FakeHttp::Post>{expected});
        } else {
            EXPECT_TRUE(h.http().posts().empty());
        }
    }
}

// sendData and fetchResultPost occupy the same single slot, so each is refused while the other is
// loading, and both report through the same listener and state.
TEST(FetchTaskTest, APostSharesTheOneRequestInFlightAndItsReplyPath) {
    Harness h;
    KGame& game = h.boot();
    h.http().setReply(API, FakeReply::ok("posted", 1));
    Results results;
    auto task = FetchTask::create(&game, results.listener(), nullptr);
    EXPECT_FALSE(task->fetchResultPost({"x"})) << "no address";
    task->setAddress(API);
    ASSERT_TRUE(task->sendData({"first"}));
    EXPECT_FALSE(task->fetchResultPost({"x"})) << "a send is in flight";
    h.runFrames(5);
    // The five frames were enough for the first reply, which frees the task; the scripted reply
    // stays in place and answers the post too.
    ASSERT_TRUE(task->fetchResultPost({"x"}));
    EXPECT_FALSE(task->sendData({"second"})) << "a post is in flight";
    EXPECT_TRUE(task->isLoading());
    h.runFrames(5);
    EXPECT_EQ(results.got,
              (std::vector<std::optional<std::string>>{std::string("posted"), std::string("posted")}));
    EXPECT_EQ(task->getState(), FetchTask::SUCCESSED);

    // The new reply replaces the earlier one for this address. The task has succeeded twice by
    // now, so this also shows that an old success does not hide a later failure.
    h.http().setReply(API, FakeReply::withStatus(500, "fault"));
    ASSERT_TRUE(task->fetchResultPost({"y"}));
    h.runFrames(5);
    // The two earlier results are still in the list, so the failure is the last entry.
    EXPECT_EQ(results.got.back(), std::nullopt);
    EXPECT_EQ(task->getState(), FetchTask::NETWORK_ERROR);
}

TEST(FetchTaskTest, CipheredValuesAreEncodedAfterEnciphering) {
    Harness h;
    KGame& game = h.boot();
    auto cipher = GameEncryption::create(testing_store::shippedSettings().linkKeyTable);
    auto task = FetchTask::create(&game, nullptr, cipher);
    task->setAddress(API);
    // Base64 output holds "+", "/" and "=", which must be encoded.
    const std::string value = "{\"id\":\"~~>>~~\"}";
    ASSERT_TRUE(task->sendData({value}));
    // The expectation enciphers the value a second time, so it holds only while the same key table
    // and text give the same output. Encoding has to come last: enciphering an already encoded
    // text would leave the cipher's own "+", "/" and "=" bare in the address.
    EXPECT_EQ(h.http().requestedUrls().at(0),
              std::string(API) + "?data=" + eng::percentEncode(cipher->encryptValue(value)));
}

// Follows one task through refusal, loading, success and reuse. The listener must stay silent
// until frames run, because callers may not expect to be called back from inside sendData.
TEST(FetchTaskTest, OneRequestInFlightAndTheCallbackComesOnceInALaterFrame) {
    Harness h;
    KGame& game = h.boot();
    h.http().setReply(API, FakeReply::ok("{\"code\":\"0\"}", 2));
    Results results;
    auto task = FetchTask::create(&game, results.listener(), nullptr);
    EXPECT_FALSE(task->sendData()); // no address yet
    task->setAddress(API);
    EXPECT_TRUE(task->sendData({"first"}));
    EXPECT_TRUE(task->isLoading());
    // Refusing a second send must not disturb the first: its reply still arrives below, and
    // "second" does not appear among the requested addresses.
    EXPECT_FALSE(task->sendData({"second"}));
    EXPECT_TRUE(results.got.empty());
    h.runFrames(5);
    // More frames were run than the reply needed, so a size of exactly one shows that the callback
    // is not repeated in the frames after it.
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_EQ(results.got[0], std::optional<std::string>("{\"code\":\"0\"}"));
    EXPECT_EQ(task->getState(), FetchTask::SUCCESSED);
    // Neither the send without an address nor the one refused while loading has reached the HTTP
    // service.
    EXPECT_EQ(h.http().requestedUrls(), std::vector<std::string>{std::string(API) + "?data=first"});
    // The task is reused for the next send.
    EXPECT_TRUE(task->sendData({"third"}));
    h.runFrames(5);
    EXPECT_EQ(results.got.size(), 2u);
}

TEST(FetchTaskTest, RepliesAndFailuresReachTheCallback) {
    struct Case {
        const char* name;
        FakeReply reply;
        // An empty std::string and null are different outcomes here: a 200 reply without a body is
        // a success with an empty text, while an error status gives null even though its reply
        // carries a body.
        std::optional<std::string> result;
        int state;
    };
    const std::vector<Case> cases = {
        {"an empty body is the empty text", FakeReply::ok(""), std::string(), FetchTask::SUCCESSED},
        {"an error status is a failure", FakeReply::withStatus(500, "server fault"), std::nullopt,
         FetchTask::NETWORK_ERROR},
        {"not found", FakeReply::withStatus(404, "missing"), std::nullopt, FetchTask::NETWORK_ERROR},
        {"no connection", FakeReply::failure(), std::nullopt, FetchTask::NETWORK_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so no reply, request or task state is carried over from
        // the case before.
        Harness h;
        KGame& game = h.boot();
        h.http().setReply(API, c.reply);
        Results results;
        auto task = FetchTask::create(&game, results.listener(), nullptr);
        task->setAddress(API);
        ASSERT_TRUE(task->sendData());
        h.runFrames(3);
        ASSERT_EQ(results.got.size(), 1u);
        EXPECT_EQ(results.got[0], c.result);
        EXPECT_EQ(task->getState(), c.state);
    }
}

// The limit lies between 14.9 and 15.2 seconds of game time, and the 60 seconds spent at time
// scale zero must not count towards it. A limit measured in real or unscaled time would fail the
// fetch during the pause.
TEST(FetchTaskTest, TimeOutCountsGameTimeAndNeverFiresWhilePaused) {
    Harness h;
    KGame& game = h.boot();
    h.http().setReply(API, FakeReply::hang());
    Results results;
    auto task = FetchTask::create(&game, results.listener(), nullptr);
    task->setAddress(API);
    ASSERT_TRUE(task->sendData());
    h.engine().time().setTimeScale(0);
    h.runFor(60);
    EXPECT_TRUE(task->isLoading());
    h.engine().time().setTimeScale(1);
    // Stops just short of the limit; the next 0.3 seconds bring the total to 15.2 and carry it
    // over. The margins leave room for the size of a frame step.
    h.runFor(14.9);
    EXPECT_TRUE(task->isLoading());
    EXPECT_TRUE(results.got.empty());
    h.runFor(0.3);
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_EQ(results.got[0], std::nullopt);
    EXPECT_EQ(task->getState(), FetchTask::NETWORK_ERROR);
    // The scripted request would hang for good, so the time-out has to withdraw it from the
    // service as well as report the failure.
    EXPECT_EQ(h.http().inFlight(), 0u);
}

// A reply that arrives with a good status still counts as failed when the cipher cannot read it;
// the listener gets null and not the raw text.
TEST(FetchTaskTest, ReplyThatDoesNotDecipherIsAFailure) {
    Harness h;
    KGame& game = h.boot();
    auto cipher = GameEncryption::create(testing_store::shippedSettings().linkKeyTable);
    // Queued replies are used in order, one for each send: the first cannot be deciphered, the
    // second can. The second send shows that a bad reply does not leave the task stuck.
    h.http().queueReply(FakeReply::ok("not base64!"));
    h.http().queueReply(FakeReply::ok(cipher->encryptValue("{\"code\":\"0\"}")));
    Results results;
    auto task = FetchTask::create(&game, results.listener(), cipher);
    task->setAddress(API);
    ASSERT_TRUE(task->sendData());
    h.runFrames(2);
    ASSERT_TRUE(task->sendData());
    h.runFrames(2);
    ASSERT_EQ(results.got.size(), 2u);
    EXPECT_EQ(results.got[0], std::nullopt);
    EXPECT_EQ(results.got[1], std::optional<std::string>("{\"code\":\"0\"}"));
}

TEST(FetchTaskTest, DroppingATaskOrItsHostCancelsTheRequest) {
    Harness h;
    KGame& game = h.boot();
    h.http().setReply(API, FakeReply::hang());
    // Both tasks below count into the same variable, so the final value of 1 also proves that
    // neither cancelled request called back later.
    int calls = 0;
    auto task = FetchTask::create(
        &game, [&](const std::optional<std::string>&) { ++calls; }, nullptr);
    task->setAddress(API);
    ASSERT_TRUE(task->sendData());
    // The request is still hanging here. Dropping the task must take it back from the service, or
    // a late reply would call a listener whose owner may be gone.
    task.reset();
    h.runFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.http().inFlight(), 0u);

    // A host disabled mid-request leaves the task failed and free to send again.
    auto kept = FetchTask::create(
        &game, [&](const std::optional<std::string>&) { ++calls; }, nullptr);
    kept->setAddress(API);
    ASSERT_TRUE(kept->sendData());
    // The state is read without running a frame, so disabling the host has to fail the task and
    // cancel its request at once. The listener is not told of this failure.
    game.setEnabled(false);
    EXPECT_EQ(kept->getState(), FetchTask::NETWORK_ERROR);
    EXPECT_EQ(h.http().inFlight(), 0u);
    EXPECT_FALSE(kept->sendData()); // nothing runs the routine while the host is off
    game.setEnabled(true);
    // Replaces the hanging reply, so that the send after the host is enabled again can finish.
    h.http().setReply(API, FakeReply::ok("back"));
    EXPECT_TRUE(kept->sendData());
    h.runFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST(FetchTaskTest, CheatedSendsAnswerNullAtOnceUnlessSentAnyway) {
    Harness h;
    KGame& game = h.boot();
    h.http().setReply(API, FakeReply::ok("ok"));
    // The flag is class-wide and the harness clears it when it is built, so it must be set after
    // that. The harness clears it again on destruction, which keeps it from leaking into other
    // tests.
    FetchTask::mCheated = true;
    Results results;
    auto task = FetchTask::create(&game, results.listener(), nullptr);
    task->setAddress(API);
    EXPECT_TRUE(task->sendData());
    // No frame has run yet, so the null comes from inside sendData, which still returns true. This
    // is the one path in these tests where the listener is called before the send returns.
    EXPECT_EQ(results.got, std::vector<std::optional<std::string>>{std::nullopt});
    EXPECT_TRUE(h.http().requestedUrls().empty());
    // Sending anyway lifts the short cut for this task while the class-wide flag stays set.
    task->setSendAnyway(true);
    EXPECT_TRUE(task->sendData());
    h.runFrames(2);
    EXPECT_EQ(results.got.back(), std::optional<std::string>("ok"));
}

// Runs fetches over the real libcurl service against an HTTP server in the same process, so
// encoding, status codes and threading are checked against an independent reader. Replies take
// real time here, so the tests alternate frames with short sleeps.
class LoopbackFetchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // libcurl takes its proxy from these variables and could send the local requests to it.
        // The upper-case HTTP_PROXY is left out because libcurl does not read it.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
    }
    LoopbackFetchTest() {
        // The server library has already decoded the parameter, so the reply is the value as a
        // real server would see it.
        mServer.onGet("/echo", [](const httplib::Request& pReq, httplib::Response& pRes) {
            pRes.set_content(pReq.get_param_value("data"), "text/plain");
        });
        mServer.onGet("/empty", [](const httplib::Request&, httplib::Response& pRes) { pRes.status = 200; });
        // The form's fields as the server reads them, with the content type it was sent as.
        mServer.onPost("/form", [](const httplib::Request& pReq, httplib::Response& pRes) {
            // A field that was not sent reads as an empty text, so the reply has the shape
            // type|data|b with an empty place for the missing one.
            pRes.set_content(pReq.get_header_value("Content-Type") + "|" + pReq.get_param_value("data") +
                                 "|" + pReq.get_param_value("b"),
                             "text/plain");
        });
        mServer.onGet("/boom", [](const httplib::Request&, httplib::Response& pRes) {
            pRes.status = 500;
            pRes.set_content("server fault", "text/plain");
        });
        // Holds its reply until the test opens the gate, 2 s at most.
        mServer.onGet("/held", [this](const httplib::Request&, httplib::Response& pRes) {
            std::unique_lock<std::mutex> lock(mGateMutex);
            // The condition is tested before waiting and after each wake-up, so a gate that was
            // opened early is not missed. The reply text tells the test whether the gate or the
            // two seconds ended the wait.
            mGate.wait_for(lock, std::chrono::seconds(2), [this] { return mGateOpen; });
            pRes.set_content(mGateOpen ? "released" : "held 2 s", "text/plain");
        });
        // A constructor cannot use the ASSERT macros, since they return from the function; a
        // failed start is recorded and the test goes on to fail.
        EXPECT_TRUE(mServer.start());
    }
    ~LoopbackFetchTest() override {
        // The gate is opened first so that a handler still waiting does not hold up the stop for
        // its full two seconds. Stopping here matters too: mServer is declared first and so
        // destroyed last, after the mutex and condition its handler uses.
        openGate();
        mServer.stop();
    }
    void openGate() {
        {
            // The flag changes under the lock, so the handler cannot test it, find it closed and
            // then miss the notification before it starts to wait. The lock is released before the
            // notification, so the woken thread need not wait for it.
            std::lock_guard<std::mutex> lock(mGateMutex);
            mGateOpen = true;
        }
        mGate.notify_all();
    }

    // Sends and runs frames (with real time for the server) until the callback came.
    static std::vector<std::optional<std::string>> fetch(Harness& pHarness, const std::string& pAddress,
                                                         const std::vector<std::string>& pValues) {
        Results results;
        auto task = FetchTask::create(&pHarness.boot(), results.listener(), nullptr);
        task->setAddress(pAddress);
        EXPECT_TRUE(task->sendData(pValues));
        // At most 5000 rounds of at least 1 ms each, so the server has some five seconds. If
        // nothing arrives the list stays empty and the caller's comparison fails instead of the
        // test hanging.
        for (int i = 0; i < 5000 && results.got.empty(); ++i) {
            pHarness.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return results.got;
    }

    LoopbackServer mServer{std::chrono::seconds(30)};
    std::mutex mGateMutex;
    std::condition_variable mGate;
    // Written by the test thread and read by the server's thread, so it is touched only under
    // mGateMutex.
    bool mGateOpen = false;
};

TEST_F(LoopbackFetchTest, ServerReadsEncodedValuesBackUnchanged) {
    // With a real service given, the harness has no scripted one, so h.http() must not be called
    // in these tests.
    Harness h({}, std::make_unique<eng::CurlHttp>());
    // Sent without encoding, this value would be cut at the "&" to "order=7", the "#" would end
    // the query and the "+" would come back as a space.
    const std::string value = "order=7&note=a#b; c,d+e/%";
    EXPECT_EQ(fetch(h, mServer.url("/echo"), {value}), std::vector<std::optional<std::string>>{value});
    EXPECT_EQ(fetch(h, mServer.url("/empty"), {}), std::vector<std::optional<std::string>>{std::string()});
}

TEST_F(LoopbackFetchTest, ServerErrorOrServerDownGivesNull) {
    Harness h({}, std::make_unique<eng::CurlHttp>());
    EXPECT_EQ(fetch(h, mServer.url("/boom"), {}), std::vector<std::optional<std::string>>{std::nullopt});
    std::string downAddress;
    {
        // Starting a server and letting it go out of scope gives a well-formed local address at
        // which nothing listens any more, so the fetch fails to connect.
        LoopbackServer gone;
        ASSERT_TRUE(gone.start());
        downAddress = gone.url("/echo");
    }
    EXPECT_EQ(fetch(h, downAddress, {"x"}), std::vector<std::optional<std::string>>{std::nullopt});
}

TEST_F(LoopbackFetchTest, ServerReadsPostedFormsBackUnchanged) {
    Harness h({}, std::make_unique<eng::CurlHttp>());
    const std::string value = "order=7&note=a#b; c,d+e/%";
    // A lone value arrives as "data" and leaves the last place empty. The pairs hold no "data"
    // field, so the middle place is empty and the value of "b" comes last.
    for (const auto& [values, reply] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{value}, "application/x-www-form-urlencoded|" + value + "|"},
             {{"a", "1", "b", value}, "application/x-www-form-urlencoded||" + value},
         }) {
        Results results;
        auto task = FetchTask::create(&h.boot(), results.listener(), nullptr);
        task->setAddress(mServer.url("/form"));
        ASSERT_TRUE(task->fetchResultPost(values));
        // The same bounded wait as in fetch, repeated here because fetch sends with sendData and
        // not as a form.
        for (int i = 0; i < 5000 && results.got.empty(); ++i) {
            h.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(results.got, std::vector<std::optional<std::string>>{reply});
    }
}

TEST_F(LoopbackFetchTest, FramesGoOnWhileTheServerHoldsItsReply) {
    Harness h({}, std::make_unique<eng::CurlHttp>());
    Results results;
    auto task = FetchTask::create(&h.boot(), results.listener(), nullptr);
    task->setAddress(mServer.url("/held"));
    ASSERT_TRUE(task->sendData());
    // A frame that waited on the network would let the server's 2 s run out in these frames.
    h.runFrames(100);
    // No frames ran before these, so the count is exactly 100 and no frame was lost while the
    // request was pending.
    EXPECT_EQ(h.engine().time().frameCount(), 100);
    EXPECT_TRUE(task->isLoading());
    EXPECT_TRUE(results.got.empty());
    openGate();
    for (int i = 0; i < 5000 && results.got.empty(); ++i) {
        h.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A reply of "held 2 s" would mean that the frames had blocked until the handler gave up
    // waiting for the gate.
    EXPECT_EQ(results.got, std::vector<std::optional<std::string>>{std::string("released")});
}

TEST(KConfigTest, EndpointsAreEmptyOfflineAndJoinTheConfiguredBase) {
    // This test has no harness, so it resets the class-wide settings itself, before and after. The
    // checks in between are EXPECTs, which let the test reach the reset at the end even when one
    // fails.
    fw_test::resetFrameworkConfig();
    // Without a base an endpoint is wholly empty and not a bare path, so callers can test for
    // emptiness to know that they are offline.
    EXPECT_EQ(KConfig::API_PVP_GET_EVENT(), "");
    EXPECT_EQ(KConfig::API_IAP_LOG(), "");
    std::string error;
    auto settings = Settings::parse(R"({"profileKeyTable":[],"backupKeyTable":[],"linkKeyTable":[]})", error);
    EXPECT_FALSE(settings); // key tables still required
    Settings configured = testing_store::shippedSettings();
    EXPECT_EQ(configured.gameServerBase, "");
    EXPECT_EQ(configured.timeServiceAddress, "");
    // The base ends in a slash, and the joined addresses below hold exactly one slash at the seam.
    configured.gameServerBase = "http://127.0.0.1:8080/";
    configured.timeServiceAddress = "http://127.0.0.1:8081/now";
    KConfig::configure(configured);
    EXPECT_EQ(KConfig::API_PVP_GET_EVENT(), "http://127.0.0.1:8080/vt/vt_api/api/pvp/get_event.php");
    EXPECT_EQ(KConfig::API_CREATE_ACCOUNT(), "http://127.0.0.1:8080/vt/vt_api/api/user/update_account.php");
    EXPECT_EQ(KConfig::timeServiceAddress(), "http://127.0.0.1:8081/now");
    EXPECT_NE(KConfig::linkKeyTable(), nullptr);
    fw_test::resetFrameworkConfig();
}

TEST(SettingsAddressTest, AddressesMustBeHttpTextsOrEmpty) {
    // The shipped settings serve as a complete and valid document, so the one member changed in
    // each case decides the outcome.
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/assets/settings.json");
    nlohmann::json base = nlohmann::json::parse(in);
    struct Case {
        const char* member;
        nlohmann::json value;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"gameServerBase", "https://game.example", true},
        {"timeServiceAddress", "http://time.example/now", true},
        {"gameServerBase", "", true},
        {"gameServerBase", "ftp://game.example", false},
        {"timeServiceAddress", "file:///etc/passwd", false},
        {"timeServiceAddress", 12, false},
        {"marketLinkPattern", "https://store.example/{0}", true},
        {"marketLinkPattern", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
        nlohmann::json doc = base;
        doc[c.member] = c.value;
        std::string error;
        const auto settings = Settings::parse(doc.dump(), error);
        EXPECT_EQ(settings.has_value(), c.ok);
        if (!c.ok) {
            // The error text must name the offending member, which also shows that the document
            // was refused for the intended reason.
            EXPECT_NE(error.find(c.member), std::string::npos) << error;
        }
    }
}

struct Reply {
    std::string code;
    int count = 0;
};
// The JSON library finds this by the type's namespace, so it must stay beside Reply. A missing
// member takes its default, but value() throws when the member has another type or the document is
// not an object.
void from_json(const nlohmann::json& pJson, Reply& pReply) {
    pReply.code = pJson.value("code", std::string("-1"));
    pReply.count = pJson.value("count", 0);
}

TEST(UtilsTest, ParserJsonGivesNullForAnythingButAReadableRecord) {
    // A failed fetch hands its listener null, and this overload lets that result go straight to
    // the parser without a check first.
    EXPECT_EQ(Utils::parserJson<Reply>(std::optional<std::string>()), std::nullopt);
    // The first three are not complete JSON. The list, the number and the text in "count" are
    // valid JSON, but from_json throws on them, and that has to end as null too.
    for (const char* bad : {"", "not json", "{\"code\":", "[1,2]", "{\"count\":\"many\"}", "42"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Utils::parserJson<Reply>(std::string_view(bad)).has_value());
    }
    const auto reply = Utils::parserJson<Reply>(std::string_view(R"({"code":"0","count":3,"extra":true})"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, "0");
    EXPECT_EQ(reply->count, 3);
    // An empty object is readable and gives the defaults, so a code of "-1" means that the reply
    // carried none, as opposed to null for an unreadable one.
    EXPECT_EQ(Utils::parserJson<Reply>(std::string_view("{}"))->code, "-1");
}

TEST(UtilsTest, FormatStringReplacesNumberedPlaceholders) {
    EXPECT_EQ(Utils::formatString("{0}_{1}", {"Coin", "3"}), "Coin_3");
    EXPECT_EQ(Utils::formatString("{1}{0}{1}", {"a", "b"}), "bab");
    // Doubled braces give literal ones, so "{{0}}" becomes "{0}" and is not filled in. "{2}" has
    // no value in a list of one, and "{x}" is not a number, so both stay as written.
    EXPECT_EQ(Utils::formatString("{{0}} {2} {x}", {"a"}), "{0} {2} {x}");
}

} // namespace
