// The scripted fake stands in for the real service in the clock and fetch
// task tests, so it must keep the same contract.
#include "tests/testkit/FakeHttp.h"

#include <gtest/gtest.h>

namespace {

// Counts the polls a request needs. The cap of 1000 makes a request that never finishes fail an
// expectation instead of hanging the run; one that is already done gives 0.
int pollsUntilDone(FakeHttp& pHttp, const eng::HttpRequest& pRequest) {
    int polls = 0;
    while (!pRequest.isDone() && polls < 1000) {
        pHttp.poll();
        ++polls;
    }
    return polls;
}

TEST(FakeHttp, RepliesArriveAfterTheirDelayInPolls) {
    FakeHttp http;
    http.setReply("http://t/time", FakeReply::ok("11/05/2024 10:00:00", 3));
    auto request = http.get("http://t/time");
    EXPECT_FALSE(request->isDone()) << "state changes only inside poll()";
    // With a delay of 3, three polls leave the request pending and the fourth delivers it.
    EXPECT_EQ(pollsUntilDone(http, *request), 4);
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->text(), "11/05/2024 10:00:00");
}

TEST(FakeHttp, FailuresReadLikeTheRealService) {
    struct Case {
        const char* name;
        FakeReply reply;
        int status;
        const char* body;
        const char* error;
    };
    // One byte over the default cap. The expected error text spells the cap out as 1048576, so
    // changing the default means changing that row too.
    FakeReply big = FakeReply::ok(std::string(eng::HttpOptions{}.maxBodyBytes + 1, 'x'));
    // An HTTP error status counts as a network error but keeps its status and body, while a body
    // over the cap keeps status 200 and loses its text.
    const Case cases[] = {
        {"network error", FakeReply::failure(), 0, "", "connection refused"},
        {"named network error", FakeReply::failure("timed out"), 0, "", "timed out"},
        {"404 keeps its body", FakeReply::withStatus(404, "gone"), 404, "gone", "HTTP status 404"},
        {"body over the cap", big, 200, "", "reply body larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttp http;
        http.queueReply(c.reply);
        auto request = http.get("http://t/x");
        pollsUntilDone(http, *request);
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_EQ(request->statusCode(), c.status);
        EXPECT_EQ(request->text(), c.body);
        EXPECT_EQ(request->error(), c.error);
    }
}

TEST(FakeHttp, MatchesExactUrlThenPathThenQueueThenDefault) {
    FakeHttp http;
    http.setReply("http://s/api?data=1", FakeReply::ok("exact"))
        .setReply("http://s/api", FakeReply::ok("path"))
        .queueReply(FakeReply::ok("first"))
        .queueReply(FakeReply::ok("second"));
    const char* urls[] = {"http://s/api?data=1", "http://s/api?data=2", "http://s/other",
                          "http://s/api",        "http://s/other",      "http://s/other"};
    // The "?data=2" URL has no exact entry and falls back to its path. A scripted path takes
    // nothing from the queue, so the three "/other" requests get "first", "second" and then the
    // failing default with its empty text.
    const char* expected[] = {"exact", "path", "first", "path", "second", ""};
    std::vector<std::shared_ptr<eng::HttpRequest>> requests;
    for (const char* url : urls)
        requests.push_back(http.get(url));
    http.poll();
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        ASSERT_TRUE(requests[i]->isDone());
        EXPECT_EQ(requests[i]->text(), expected[i]);
    }
    EXPECT_TRUE(requests.back()->isNetworkError()) << "an unscripted request must fail";
    EXPECT_EQ(http.requestedUrls(), std::vector<std::string>(std::begin(urls), std::end(urls)));
}

TEST(FakeHttp, HangingRequestStaysInFlightUntilAborted) {
    FakeHttp http;
    http.setDefaultReply(FakeReply::hang());
    auto request = http.get("http://t/never");
    for (int i = 0; i < 100; ++i)
        http.poll();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(http.inFlight(), 1u);
    // Unlike a reply, an abort takes effect at once: no poll follows it before the checks.
    request->abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(http.inFlight(), 0u);
}

} // namespace
