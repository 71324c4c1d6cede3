#include "engine/net/CurlHttp.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

// Seconds a transfer may take when the caller asks for no limit at all: a
// hung server must not hold a handle for the life of the process.
constexpr long DEFAULT_TIMEOUT_SECONDS = 120;

bool initCurlOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // Never paired with curl_global_cleanup: other code in the process may
        // still use curl, and the OS reclaims it at exit.
        ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ok) logError("http: curl could not be initialised; every request will fail");
    });
    return ok;
}

class Transfers;

class CurlRequest final : public HttpRequest {
public:
    CurlRequest(size_t pMaxBodyBytes, size_t pMaxHeaderBytes)
        : mMaxBodyBytes(pMaxBodyBytes), mMaxHeaderBytes(pMaxHeaderBytes) {
        mErrorBuffer[0] = '\0';
    }
    ~CurlRequest() override {
        if (mHeaders) curl_slist_free_all(mHeaders);
    }
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    [[nodiscard]] bool isDone() const override { return mDone; }
    [[nodiscard]] bool isNetworkError() const override { return mNetworkError; }
    [[nodiscard]] int statusCode() const override { return mStatus; }
    [[nodiscard]] const std::string& error() const override { return mError; }
    [[nodiscard]] const std::string& text() const override { return mBody; }
    void abort() override;

    void fail(std::string pError) {
        mDone = true;
        mNetworkError = true;
        mError = std::move(pError);
    }

    static size_t onWrite(char* pData, size_t pSize, size_t pCount, void* pUser) {
        auto* self = static_cast<CurlRequest*>(pUser);
        const size_t n = pSize * pCount;
        if (n > self->mMaxBodyBytes - self->mBody.size()) {
            // Returning short makes curl abort the transfer with a write error.
            self->mTooLarge = true;
            return 0;
        }
        self->mBody.append(pData, n);
        return n;
    }

    // Counts the header bytes only: curl keeps what it needs of them itself.
    static size_t onHeader(char* /*pData*/, size_t pSize, size_t pCount, void* pUser) {
        auto* self = static_cast<CurlRequest*>(pUser);
        const size_t n = pSize * pCount;
        if (n > self->mMaxHeaderBytes - self->mHeaderBytes) {
            self->mHeadersTooLarge = true;
            return 0;
        }
        self->mHeaderBytes += n;
        return n;
    }

    void finish(CURLcode pResult) {
        long status = 0;
        curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &status);
        mStatus = static_cast<int>(status);
        mDone = true;
        if (mHeadersTooLarge) {
            mBody.clear();
            fail("reply headers larger than " + std::to_string(mMaxHeaderBytes) + " bytes");
        } else if (mTooLarge || pResult == CURLE_FILESIZE_EXCEEDED) {
            mBody.clear();
            fail("reply body larger than " + std::to_string(mMaxBodyBytes) + " bytes");
        } else if (pResult != CURLE_OK) {
            // A partial body is not a reply.
            mBody.clear();
            fail(mErrorBuffer[0] != '\0' ? std::string(mErrorBuffer)
                                         : std::string(curl_easy_strerror(pResult)));
        } else if (mStatus < 200 || mStatus > 299) {
            std::string text = "HTTP status " + std::to_string(mStatus);
            if (mStatus >= 300 && mStatus <= 399) text += " (redirects are not followed)";
            fail(std::move(text));
        }
    }

    CURL* mEasy = nullptr;
    Transfers* mOwner = nullptr;
    // Request headers of a POST; curl reads them until the transfer ends.
    curl_slist* mHeaders = nullptr;
    char mErrorBuffer[CURL_ERROR_SIZE];

private:
    size_t mMaxBodyBytes;
    size_t mMaxHeaderBytes;
    size_t mHeaderBytes = 0;
    bool mTooLarge = false;
    bool mHeadersTooLarge = false;
    bool mDone = false;
    bool mNetworkError = false;
    int mStatus = 0;
    std::string mError;
    std::string mBody;
};

// The multi handle and every transfer on it. Requests point back here while in
// flight so that abort() can take their handle off; the pointer is cleared
// when the transfer ends or the service goes away.
class Transfers {
public:
    Transfers() {
        if (initCurlOnce()) mMulti = curl_multi_init();
    }

    ~Transfers() {
        for (auto& [easy, request] : mActive) {
            release(*request);
            request->fail("HTTP service shut down");
        }
        mActive.clear();
        if (mMulti) curl_multi_cleanup(mMulti);
    }

    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    // pBody null: a GET; else a POST of the body.
    std::shared_ptr<HttpRequest> start(const std::string& pUrl, const HttpOptions& pOptions,
                                       const std::string* pBody = nullptr,
                                       const std::string& pContentType = {}) {
        auto request = std::make_shared<CurlRequest>(pOptions.maxBodyBytes, pOptions.maxHeaderBytes);
        CURL* easy = mMulti ? curl_easy_init() : nullptr;
        if (!easy) {
            mNotStarted.push_back(request);
            return request;
        }
        const long timeout = pOptions.timeoutSeconds > 0 ? pOptions.timeoutSeconds : DEFAULT_TIMEOUT_SECONDS;
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, pUrl.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        if (pBody) {
            // Size first: COPYPOSTFIELDS copies that many bytes, so the body may hold NULs.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(pBody->size()));
            ok = ok && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, pBody->c_str()) == CURLE_OK;
            const std::string type = "Content-Type: " + pContentType;
            request->mHeaders = curl_slist_append(nullptr, type.c_str());
            // No "Expect: 100-continue" round trip before the body.
            if (curl_slist* more =
                    request->mHeaders ? curl_slist_append(request->mHeaders, "Expect:") : nullptr) {
                request->mHeaders = more;
            }
            ok = ok && request->mHeaders &&
                 curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->mHeaders) == CURLE_OK;
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // No signals: the default resolver would otherwise use SIGALRM for time-outs.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeout);
        // Refuses early a reply that announces a larger length; the write
        // callback catches the rest. Zero would mean "no limit" to curl.
        if (pOptions.maxBodyBytes > 0) {
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(pOptions.maxBodyBytes));
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlRequest::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->mErrorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
        if (!ok || curl_multi_add_handle(mMulti, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            mNotStarted.push_back(request);
            return request;
        }
        request->mEasy = easy;
        request->mOwner = this;
        mActive.emplace(easy, request);
        return request;
    }

    void poll() {
        // Failures found at start are reported here, so that state only
        // changes inside poll(), as for every other request.
        for (auto& request : mNotStarted) {
            if (!request->isDone()) request->fail("HTTP request could not be started");
        }
        mNotStarted.clear();
        if (mActive.empty()) return;

        int running = 0;
        const CURLMcode rc = curl_multi_perform(mMulti, &running);
        if (rc != CURLM_OK && !mReportedMultiError) {
            mReportedMultiError = true;
            logError(std::string("http: ") + curl_multi_strerror(rc));
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(mMulti, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Read the message before the handle goes: removing it frees the message.
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            auto it = mActive.find(easy);
            if (it == mActive.end()) continue;
            std::shared_ptr<CurlRequest> request = it->second;
            request->finish(result);
            detach(*request);
        }
    }

    // Takes a transfer off the multi handle; the request keeps its state.
    void detach(CurlRequest& pRequest) {
        CURL* easy = pRequest.mEasy;
        release(pRequest);
        mActive.erase(easy);
    }

    [[nodiscard]] size_t inFlight() const { return mActive.size() + mNotStarted.size(); }

private:
    void release(CurlRequest& pRequest) {
        curl_multi_remove_handle(mMulti, pRequest.mEasy);
        curl_easy_cleanup(pRequest.mEasy);
        pRequest.mEasy = nullptr;
        pRequest.mOwner = nullptr;
    }

    CURLM* mMulti = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<CurlRequest>> mActive;
    std::vector<std::shared_ptr<CurlRequest>> mNotStarted;
    bool mReportedMultiError = false;
};

void CurlRequest::abort() {
    if (mDone) return;
    if (mOwner) mOwner->detach(*this);
    fail("aborted");
}

} // namespace

struct CurlHttp::Impl {
    Transfers transfers;
};

CurlHttp::CurlHttp() : mImpl(std::make_unique<Impl>()) {}

CurlHttp::~CurlHttp() = default;

std::shared_ptr<HttpRequest> CurlHttp::get(const std::string& pUrl, const HttpOptions& pOptions) {
    return mImpl->transfers.start(pUrl, pOptions);
}

std::shared_ptr<HttpRequest> CurlHttp::post(const std::string& pUrl, const std::string& pBody,
                                            const std::string& pContentType, const HttpOptions& pOptions) {
    return mImpl->transfers.start(pUrl, pOptions, &pBody, pContentType);
}

void CurlHttp::poll() {
    mImpl->transfers.poll();
}

size_t CurlHttp::inFlight() const {
    return mImpl->transfers.inFlight();
}

} // namespace eng
