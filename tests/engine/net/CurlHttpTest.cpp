/*
 * Runs the HTTP client against a real server on the loopback address and checks how each outcome
 * shows in the request object. A test calls get, which hands back a shared request at once, then
 * pumps poll until the request is done and reads its status, text and error. Transfers advance
 * inside poll, so a test that waits without polling would wait in vain; abort and destroying the
 * client are the other ways a request ends. Handlers run on the server's threads, and the gate is
 * how the fixture releases those it holds back.
 */
#include "engine/net/CurlHttp.h"

#include "tests/testkit/LoopbackServer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each test gets its own gate, server and client. Members are destroyed in reverse order, client
// first and gate last, so the declaration order below matters. Routes are registered in the
// constructor, before SetUp starts the server.
class CurlHttpTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, and the variables stay unset for the rest of the
    // process. The upper-case HTTP_PROXY is not in the list because libcurl does not read it.
    static void SetUpTestSuite() {
        // A proxy from the environment would take loopback requests elsewhere.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
    }

    CurlHttpTest() {
        mServer.onGet("/ok", [](const httplib::Request&, httplib::Response& pRes) {
            pRes.set_content("hello", "text/plain");
        });
        mServer.onGet("/empty", [](const httplib::Request&, httplib::Response& pRes) { pRes.status = 200; });
        mServer.onGet("/missing", [](const httplib::Request&, httplib::Response& pRes) {
            pRes.status = 404;
            pRes.set_content("no such thing", "text/plain");
        });
        mServer.onGet("/boom", [](const httplib::Request&, httplib::Response& pRes) {
            pRes.status = 500;
            pRes.set_content("server fault", "text/plain");
        });
        // httplib's set_redirect answers with status 302 unless told otherwise, which is the
        // status the table below expects.
        mServer.onGet("/moved",
                      [](const httplib::Request&, httplib::Response& pRes) { pRes.set_redirect("/ok"); });
        // httplib has already percent-decoded the parameter, so the reply shows what the server
        // understood, not the raw query text.
        mServer.onGet("/echo", [](const httplib::Request& pReq, httplib::Response& pRes) {
            pRes.set_content(pReq.get_param_value("data"), "text/plain");
        });
        mServer.onGet("/sized", [](const httplib::Request& pReq, httplib::Response& pRes) {
            pRes.set_content(std::string(std::stoul(pReq.get_param_value("n")), 'x'), "text/plain");
        });
        mServer.onGet("/chunked", [](const httplib::Request& pReq, httplib::Response& pRes) {
            // No length announced: the client only learns the size as bytes arrive.
            auto left = std::make_shared<size_t>(std::stoul(pReq.get_param_value("n")));
            // httplib calls the provider repeatedly after the route handler has returned, so the
            // remaining count lives in a shared_ptr held by the lambda; a reference to a local
            // would dangle.
            pRes.set_chunked_content_provider("text/plain", [left](size_t, httplib::DataSink& pSink) {
                if (*left == 0) {
                    pSink.done();
                    return true;
                }
                // Sends at most 4096 bytes a call: 100000 bytes go out as 24 full blocks and a
                // last one of 1696.
                const size_t n = std::min<size_t>(*left, 4096);
                const std::string block(n, 'y');
                *left -= n;
                return pSink.write(block.data(), block.size());
            });
        });
        mServer.onGet("/headers", [](const httplib::Request& pReq, httplib::Response& pRes) {
            const unsigned long count = std::stoul(pReq.get_param_value("n"));
            for (unsigned long i = 0; i < count; ++i)
                pRes.set_header("X-H" + std::to_string(i), "v");
            pRes.set_content("ok", "text/plain");
        });
        mServer.onGet("/slow", [](const httplib::Request&, httplib::Response& pRes) {
            std::this_thread::sleep_for(2s);
            pRes.set_content("late", "text/plain");
        });
        mServer.onGet("/gate",
                      [gate = mGate.get_future().share()](const httplib::Request&, httplib::Response& pRes) {
                          // The wait is bounded so that a handler cannot hang for good if the gate
                          // stays shut.
                          gate.wait_for(10s);
                          pRes.set_content("released", "text/plain");
                      });
    }

    ~CurlHttpTest() override {
        // Handlers still holding must let go before the server joins its threads.
        mGate.set_value();
    }

    // Started here and not in the constructor because ASSERT_TRUE needs a function returning void;
    // a failure here also skips the test body.
    void SetUp() override { ASSERT_TRUE(mServer.start()); }

    // Polls as a frame loop would, until the request is done (bounded).
    bool pollUntilDone(const eng::HttpRequest& pRequest, eng::CurlHttp& pHttp) {
        // The steady clock keeps the limit unaffected by changes to the system time.
        const auto deadline = Clock::now() + 10s;
        while (!pRequest.isDone() && Clock::now() < deadline) {
            pHttp.poll();
            std::this_thread::sleep_for(1ms);
        }
        // Reports the request's state, not whether time ran out, so a request finished by the last
        // poll still counts.
        return pRequest.isDone();
    }
    bool pollUntilDone(const eng::HttpRequest& pRequest) { return pollUntilDone(pRequest, mHttp); }

    // Fulfilled once, in the destructor. A test must not set it as well: the second set_value
    // would throw inside the destructor and end the process.
    std::promise<void> mGate;
    LoopbackServer mServer;
    // Declared after the server, so it closes its connections first.
    eng::CurlHttp mHttp;
};

// Any status outside success counts as an error here, yet the status code and the body stay
// readable.
TEST_F(CurlHttpTest, RepliesReadAsSuccessOrErrorByStatus) {
    struct Case {
        const char* name;
        const char* path;
        bool error;
        int status;
        const char* body;
        const char* errorPart;
    };
    const Case cases[] = {
        {"200 with a body", "/ok", false, 200, "hello", ""},
        {"200 with an empty body", "/empty", false, 200, "", ""},
        {"404 keeps its body", "/missing", true, 404, "no such thing", "404"},
        {"500 keeps its body", "/boom", true, 500, "server fault", "500"},
        {"a redirect is not followed", "/moved", true, 302, "", "302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = mHttp.get(mServer.url(c.path));
        EXPECT_FALSE(request->isDone()) << "state changes only inside poll()";
        ASSERT_TRUE(pollUntilDone(*request));
        EXPECT_EQ(request->isNetworkError(), c.error);
        EXPECT_EQ(request->statusCode(), c.status);
        EXPECT_EQ(request->text(), c.body);
        if (c.error) {
            EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
        } else {
            EXPECT_EQ(request->error(), "");
        }
    }
    // One fetch of /ok comes from the first case; following the redirect would have made it two.
    const auto targets = mServer.targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/ok"), 1) << "the redirect target was fetched";
    EXPECT_EQ(mHttp.inFlight(), 0u);
}

TEST_F(CurlHttpTest, QueryTextArrivesUnchanged) {
    // The escapes stand for a plus, a space, an ampersand, an equals sign and a two-byte UTF-8
    // letter. A client that unescaped them before sending would let the ampersand end the
    // parameter early, and the plus would be read as a space.
    const std::string pathAndQuery = "/echo?data=a%2Bb%20c%26d%3D%C3%A9&x=1";
    auto request = mHttp.get(mServer.url(pathAndQuery));
    ASSERT_TRUE(pollUntilDone(*request));
    ASSERT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->text(), "a+b c&d=\xC3\xA9");
    ASSERT_EQ(mServer.targets().size(), 1u);
    // The request target as the server received it, escapes included.
    EXPECT_EQ(mServer.targets()[0], pathAndQuery);
}

TEST_F(CurlHttpTest, ServerThatIsDownIsANetworkError) {
    // A server is started and destroyed just to learn a port number on which nothing listens any
    // more.
    int port = 0;
    {
        LoopbackServer gone;
        ASSERT_TRUE(gone.start());
        port = gone.port();
    }
    auto request = mHttp.get("http://127.0.0.1:" + std::to_string(port) + "/ok");
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_TRUE(request->isNetworkError());
    // No reply arrived, so there is no status to report, and 0 stands for that.
    EXPECT_EQ(request->statusCode(), 0);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->text(), "");
}

// The cap is inclusive: 1000 bytes pass a cap of 1000, and 1001 fail. A chunked reply announces no
// length, so there the client has to count the bytes as they come in.
TEST_F(CurlHttpTest, BodyIsCappedWhetherOrNotItsLengthIsAnnounced) {
    struct Case {
        const char* name;
        const char* path;
        size_t size;
        size_t cap;
        bool error;
    };
    const Case cases[] = {
        {"exactly the cap", "/sized", 1000, 1000, false},
        {"one byte over, length announced", "/sized", 1001, 1000, true},
        {"one byte over, chunked", "/chunked", 1001, 1000, true},
        {"far over, chunked", "/chunked", 100000, 1000, true},
        {"the default cap is 1 MiB", "/sized", (1u << 20) + 1, eng::HttpOptions{}.maxBodyBytes, true},
        {"1 MiB passes the default cap", "/chunked", 1u << 20, eng::HttpOptions{}.maxBodyBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::HttpOptions options;
        options.maxBodyBytes = c.cap;
        auto request = mHttp.get(mServer.url(std::string(c.path) + "?n=" + std::to_string(c.size)), options);
        ASSERT_TRUE(pollUntilDone(*request));
        EXPECT_EQ(request->isNetworkError(), c.error);
        if (c.error) {
            EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
            // The part received before the cap was hit is dropped, not handed out as a shortened
            // body.
            EXPECT_EQ(request->text(), "");
        } else {
            EXPECT_EQ(request->text().size(), c.size);
        }
    }
}

// Header lines such as "X-H0: v" take 9 to 13 bytes with their line ends. The 200 headers come to
// 2090 bytes, twice the small cap, and the 20000 to nearly 249 kB.
TEST_F(CurlHttpTest, HeadersAreCappedAsBodiesAre) {
    struct Case {
        const char* name;
        int headers;
        size_t cap;
        bool error;
    };
    const Case cases[] = {
        {"a few headers pass the default cap", 20, eng::HttpOptions{}.maxHeaderBytes, false},
        {"thousands of headers fail the default cap", 20000, eng::HttpOptions{}.maxHeaderBytes, true},
        {"a small cap", 200, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::HttpOptions options;
        options.maxHeaderBytes = c.cap;
        auto request = mHttp.get(mServer.url("/headers?n=" + std::to_string(c.headers)), options);
        ASSERT_TRUE(pollUntilDone(*request));
        EXPECT_EQ(request->isNetworkError(), c.error) << request->error();
        if (c.error) {
            // The word "headers" tells this failure from the body cap's message; the body here is
            // only two bytes.
            EXPECT_NE(request->error().find("headers larger than"), std::string::npos) << request->error();
            EXPECT_EQ(request->text(), "");
        } else {
            EXPECT_EQ(request->text(), "ok");
        }
    }
}

// A refused URL still yields a request, never null, which ends in an error through the same
// polling as others. Callers need no separate path for bad input.
TEST_F(CurlHttpTest, OnlyHttpUrlsAreFetched) {
    for (const char* url : {"", "not a url", "file:///etc/hostname", "ftp://127.0.0.1:1/x"}) {
        SCOPED_TRACE(url);
        auto request = mHttp.get(url);
        ASSERT_TRUE(pollUntilDone(*request));
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_EQ(request->text(), "");
        EXPECT_FALSE(request->error().empty());
    }
}

// A certificate nobody trusts, made fresh for the test.
struct SelfSigned {
    // Issuer and subject are the same name and the certificate is signed with its own key, which
    // makes it self-signed. It is valid for one hour from now. Signing comes last because the
    // signature covers the fields set before it.
    SelfSigned() : key(EVP_EC_gen("P-256")), cert(X509_new()) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // Points into the certificate, which keeps ownership, so it is not freed separately.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    // The certificate holds its own reference to the key, so both are released here, in either
    // order.
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // Both pointers are owned; a copy would free them a second time.
    SelfSigned(const SelfSigned&) = delete;
    SelfSigned& operator=(const SelfSigned&) = delete;
    EVP_PKEY* key;
    X509* cert;
};

TEST_F(CurlHttpTest, UntrustedCertificateIsRefused) {
    // Declared before the server that is given its pointers, so it is destroyed after it.
    SelfSigned identity;
    LoopbackServer tls(identity.cert, identity.key);
    tls.onGet("/ok", [](const httplib::Request&, httplib::Response& pRes) {
        pRes.set_content("hello", "text/plain");
    });
    ASSERT_TRUE(tls.start());
    {
        // The server itself works for a client that skips verification...
        httplib::SSLClient check("127.0.0.1", tls.port());
        check.enable_server_certificate_verification(false);
        auto reply = check.Get("/ok");
        // Without this proof that the server answers over TLS, the refusal below could just as
        // well come from a server that is broken.
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->body, "hello");
    }
    // ...and the service, which always verifies, refuses it.
    auto request = mHttp.get(tls.url("/ok"));
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->text(), "");
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

// Kept within the loopback server's listen backlog (5): more connections at
// once would wait for a TCP retry, about a second.
TEST_F(CurlHttpTest, ConcurrentRequestsEachGetTheirOwnReply) {
    std::vector<std::shared_ptr<eng::HttpRequest>> requests;
    for (int i = 0; i < 6; ++i)
        requests.push_back(mHttp.get(mServer.url("/echo?data=n" + std::to_string(i))));
    // One request nobody keeps: it must still finish and leave the service.
    (void)mHttp.get(mServer.url("/ok"));
    // Each poll advances all transfers of the client, so waiting for the first request moves the
    // others along too.
    for (auto& request : requests)
        ASSERT_TRUE(pollUntilDone(*request));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i]->isNetworkError()) << requests[i]->error();
        // Each request asked for its own text, so replies mixed up between transfers would show
        // here.
        EXPECT_EQ(requests[i]->text(), std::string("n").append(std::to_string(i)));
    }
    // The dropped request can no longer be asked whether it is done; the in-flight count falling
    // to zero is the only sign of its end.
    const auto deadline = Clock::now() + 10s;
    while (mHttp.inFlight() > 0 && Clock::now() < deadline)
        mHttp.poll();
    EXPECT_EQ(mHttp.inFlight(), 0u);
}

// The frame never waits on the network: while a reply is held for 2 s, every
// poll returns at once and other requests complete.
TEST_F(CurlHttpTest, PollNeverWaitsForASlowServer) {
    auto slow = mHttp.get(mServer.url("/slow"));
    auto quick = mHttp.get(mServer.url("/ok"));
    int polls = 0;
    // Stays -1 until the quick request is first seen done, so that only the first sighting is
    // recorded.
    int pollsWhenQuickDone = -1;
    auto longest = Clock::duration::zero();
    const auto deadline = Clock::now() + 10s;
    while (!slow->isDone() && Clock::now() < deadline) {
        const auto before = Clock::now();
        mHttp.poll();
        // Times the poll alone; the sleep below is left out.
        longest = std::max(longest, Clock::now() - before);
        ++polls;
        if (quick->isDone() && pollsWhenQuickDone < 0) pollsWhenQuickDone = polls;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(slow->isDone());
    EXPECT_FALSE(slow->isNetworkError()) << slow->error();
    EXPECT_EQ(slow->text(), "late");
    // With 1 ms sleeps, two seconds allow up to about 2000 polls; 200 leaves room for a machine
    // that sleeps longer than asked.
    EXPECT_GT(polls, 200) << "polls blocked while the reply was held";
    EXPECT_LT(longest, 50ms);
    ASSERT_GT(pollsWhenQuickDone, 0);
    // The slow reply takes 2 s, so half the polls is roughly the first second.
    EXPECT_LT(pollsWhenQuickDone, polls / 2) << "a quick request waited behind the slow one";
}

TEST_F(CurlHttpTest, AbortStopsATransferAndKeepsItsErrorAfterward) {
    auto request = mHttp.get(mServer.url("/gate"));
    // Enough polls to get the transfer going; the gated handler keeps it from finishing.
    for (int i = 0; i < 20; ++i)
        mHttp.poll();
    ASSERT_FALSE(request->isDone());
    request->abort();
    // Checked with no poll in between: abort takes effect within the call, and the request leaves
    // the service at once.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(mHttp.inFlight(), 0u);
    // Later polls and a second abort must not replace the first error.
    for (int i = 0; i < 5; ++i)
        mHttp.poll();
    request->abort();
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(request->text(), "");

    // Aborting a finished request changes nothing.
    auto done = mHttp.get(mServer.url("/ok"));
    ASSERT_TRUE(pollUntilDone(*done));
    done->abort();
    EXPECT_FALSE(done->isNetworkError());
    EXPECT_EQ(done->text(), "hello");
}

TEST_F(CurlHttpTest, DestroyingTheServiceEndsRequestsInFlight) {
    std::shared_ptr<eng::HttpRequest> held;
    // No poll follows its get, so the service is destroyed before this transfer had a chance to
    // run.
    std::shared_ptr<eng::HttpRequest> unstarted;
    {
        // A client of its own, so that the closing brace destroys it while the test still holds
        // both requests and the server is still up.
        eng::CurlHttp http;
        held = http.get(mServer.url("/gate"));
        for (int i = 0; i < 20; ++i)
            http.poll();
        unstarted = http.get(mServer.url("/ok"));
        ASSERT_FALSE(held->isDone());
    }
    // Both requests outlive the service, which must have marked them finished with an error;
    // otherwise a caller would wait for them forever.
    for (const auto& request : {held, unstarted}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_FALSE(request->error().empty());
        request->abort(); // must not reach the destroyed service
    }
}

} // namespace
