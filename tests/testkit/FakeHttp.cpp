/*
 * Plays back scripted replies through requests that move on one step with each poll(). The reply
 * is chosen when the request is made, so changing a rule later doesn't touch requests in flight.
 * post() notes its body and then takes the same path as get(). Finished requests leave mPending,
 * but the caller's shared pointer keeps their result readable.
 */
#include "tests/testkit/FakeHttp.h"

#include <algorithm>

FakeReply FakeReply::ok(std::string pBody, int pDelayPolls) {
    FakeReply r;
    r.body = std::move(pBody);
    r.delayPolls = pDelayPolls;
    return r;
}

FakeReply FakeReply::withStatus(int pStatus, std::string pBody) {
    FakeReply r;
    r.status = pStatus;
    r.body = std::move(pBody);
    return r;
}

FakeReply FakeReply::failure(std::string pError) {
    FakeReply r;
    r.networkError = true;
    r.error = std::move(pError);
    return r;
}

FakeReply FakeReply::hang() {
    FakeReply r;
    r.neverCompletes = true;
    return r;
}

class FakeHttp::Request final : public eng::HttpRequest {
public:
    // mPollsLeft is read from mReply, since pReply has been moved from by then. This relies on
    // mReply being declared first.
    Request(FakeReply pReply, size_t pMaxBodyBytes)
        : mReply(std::move(pReply)), mPollsLeft(mReply.delayPolls), mMaxBodyBytes(pMaxBodyBytes) {}

    [[nodiscard]] bool isDone() const override { return mDone; }
    [[nodiscard]] bool isNetworkError() const override { return mNetworkError; }
    [[nodiscard]] int statusCode() const override { return mStatus; }
    [[nodiscard]] const std::string& error() const override { return mError; }
    [[nodiscard]] const std::string& text() const override { return mBody; }

    // A finished request keeps its result. An aborted one has status 0 and no text, and stays in
    // mPending until the next poll.
    void abort() override {
        if (mDone) return;
        mDone = true;
        mNetworkError = true;
        mError = "aborted";
    }

    // One poll; true once the request is done.
    bool step() {
        if (mDone) return true;
        if (mReply.neverCompletes) return false;
        // With delayPolls 2, the first two polls return here and the third completes the request.
        if (mPollsLeft-- > 0) return false;
        mDone = true;
        if (mReply.networkError) {
            mNetworkError = true;
            mError = mReply.error.empty() ? "connection refused" : mReply.error;
            return true;
        }
        mStatus = mReply.status;
        // A body of exactly the limit passes. One above it keeps its status but leaves the text
        // empty.
        if (mReply.body.size() > mMaxBodyBytes) {
            mNetworkError = true;
            mError = "reply body larger than " + std::to_string(mMaxBodyBytes) + " bytes";
            return true;
        }
        mBody = mReply.body;
        if (mStatus < 200 || mStatus > 299) {
            mNetworkError = true;
            mError = "HTTP status " + std::to_string(mStatus);
        }
        return true;
    }

private:
    FakeReply mReply;
    int mPollsLeft;
    size_t mMaxBodyBytes;
    bool mDone = false;
    bool mNetworkError = false;
    int mStatus = 0;
    std::string mError;
    std::string mBody;
};

FakeHttp::FakeHttp() : mDefault(FakeReply::failure("no reply scripted")) {}

FakeHttp::~FakeHttp() = default;

FakeHttp& FakeHttp::setReply(const std::string& pUrl, FakeReply pReply) {
    mRules[pUrl] = std::move(pReply);
    return *this;
}

FakeHttp& FakeHttp::queueReply(FakeReply pReply) {
    mQueue.push_back(std::move(pReply));
    return *this;
}

FakeHttp& FakeHttp::setDefaultReply(FakeReply pReply) {
    mDefault = std::move(pReply);
    return *this;
}

// Only a queued reply is used up; rules and the default are copied out and serve again.
FakeReply FakeHttp::pick(const std::string& pUrl) {
    if (auto it = mRules.find(pUrl); it != mRules.end()) return it->second;
    // Without a '?', find gives npos and substr the whole URL, so this just repeats the failed
    // lookup.
    if (auto it = mRules.find(pUrl.substr(0, pUrl.find('?'))); it != mRules.end()) return it->second;
    if (!mQueue.empty()) {
        FakeReply reply = std::move(mQueue.front());
        mQueue.pop_front();
        return reply;
    }
    return mDefault;
}

std::shared_ptr<eng::HttpRequest> FakeHttp::get(const std::string& pUrl, const eng::HttpOptions& pOptions) {
    mUrls.push_back(pUrl);
    mLastOptions = pOptions;
    auto request = std::make_shared<Request>(pick(pUrl), pOptions.maxBodyBytes);
    mPending.push_back(request);
    return request;
}

std::shared_ptr<eng::HttpRequest> FakeHttp::post(const std::string& pUrl, const std::string& pBody,
                                                 const std::string& pContentType,
                                                 const eng::HttpOptions& pOptions) {
    mPosts.push_back({pUrl, pBody, pContentType});
    return get(pUrl, pOptions);
}

void FakeHttp::poll() {
    ++mPolls;
    // The predicate does the work: it steps each pending request once and drops those that are
    // done.
    std::erase_if(mPending, [](const std::shared_ptr<Request>& pRequest) { return pRequest->step(); });
}

size_t FakeHttp::inFlight() const {
    // Counted rather than taken from the size, because aborted requests may still be waiting in
    // mPending.
    return static_cast<size_t>(std::count_if(mPending.begin(), mPending.end(),
                                             [](const auto& pRequest) { return !pRequest->isDone(); }));
}
