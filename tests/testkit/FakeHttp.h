// A scripted eng::Http for unit tests of code that makes requests (the clock,
// fetch tasks). Replies are scripted per URL or queued in order; each can wait
// a number of polls, fail as a network error, carry a status and a body, or
// never complete. Every requested URL is recorded, and every posted body. Like the real service, a
// request's state changes only inside poll() (or by abort()), a non-2xx
// status is an error that keeps its body, and a body over the request's
// maxBodyBytes fails.
//
// Matching, first hit wins: a rule for the exact URL, a rule for the URL
// without its query ("?..."), the next queued reply, the default reply. The
// default is a network error, so an unscripted request fails loudly.
#pragma once

#include "engine/services/Http.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FakeReply {
    int status = 200;
    std::string body;
    // A failure before any reply (refused, unreachable): status 0, no body.
    bool networkError = false;
    // Error text of a network error; empty gives "connection refused".
    std::string error;
    // Polls that pass before the reply arrives: 0 completes at the first poll.
    int delayPolls = 0;
    // The request stays in flight until aborted.
    bool neverCompletes = false;

    static FakeReply ok(std::string pBody, int pDelayPolls = 0);
    static FakeReply withStatus(int pStatus, std::string pBody = {});
    static FakeReply failure(std::string pError = {});
    static FakeReply hang();
};

class FakeHttp final : public eng::Http {
public:
    FakeHttp();
    ~FakeHttp() override;

    // Every later request of pUrl (exact, or without its query) gets pReply.
    FakeHttp& setReply(const std::string& pUrl, FakeReply pReply);
    // One reply for the next request that no URL rule matches.
    FakeHttp& queueReply(FakeReply pReply);
    // For requests that nothing else matches.
    FakeHttp& setDefaultReply(FakeReply pReply);

    [[nodiscard]] std::shared_ptr<eng::HttpRequest> get(const std::string& pUrl,
                                                        const eng::HttpOptions& pOptions = {}) override;
    // Matched as a GET of the same URL.
    [[nodiscard]] std::shared_ptr<eng::HttpRequest> post(const std::string& pUrl, const std::string& pBody,
                                                         const std::string& pContentType,
                                                         const eng::HttpOptions& pOptions = {}) override;
    void poll() override;

    struct Post {
        std::string url;
        std::string body;
        std::string contentType;
        bool operator==(const Post&) const = default;
    };
    // POST requests, in order; their URLs are in requestedUrls() too.
    [[nodiscard]] const std::vector<Post>& posts() const { return mPosts; }

    // URLs requested, in order.
    [[nodiscard]] const std::vector<std::string>& requestedUrls() const { return mUrls; }
    [[nodiscard]] const eng::HttpOptions& lastOptions() const { return mLastOptions; }
    [[nodiscard]] size_t inFlight() const;
    [[nodiscard]] int pollCount() const { return mPolls; }
    void clearRequests() {
        mUrls.clear();
        mPosts.clear();
    }

private:
    class Request;
    FakeReply pick(const std::string& pUrl);

    std::map<std::string, FakeReply> mRules;
    std::deque<FakeReply> mQueue;
    FakeReply mDefault;
    std::vector<std::shared_ptr<Request>> mPending;
    std::vector<std::string> mUrls;
    std::vector<Post> mPosts;
    eng::HttpOptions mLastOptions;
    int mPolls = 0;
};
