/*
 * Supplies the behaviour of the default services: an address to open is only logged, an HTTP call
 * gets a request that has already failed, and the version code is a build-time constant.
 */
#include "engine/core/Services.h"

#include "engine/core/Log.h"

namespace eng {

void LoggingUrlOpener::open(const std::string& pUrl) {
    logInfo("open url: " + pUrl);
}

namespace {
// Finished from construction, with status 0 and empty text, so a caller polling isDone() reaches
// its error path on the first check and abort() has nothing to cancel.
class FailedRequest final : public HttpRequest {
public:
    [[nodiscard]] bool isDone() const override { return true; }
    [[nodiscard]] bool isNetworkError() const override { return true; }
    [[nodiscard]] int statusCode() const override { return 0; }
    [[nodiscard]] const std::string& error() const override { return mError; }
    [[nodiscard]] const std::string& text() const override { return mText; }
    void abort() override {}

private:
    std::string mError = "offline: no HTTP service";
    std::string mText;
};
} // namespace

std::shared_ptr<HttpRequest> OfflineHttp::get(const std::string&, const HttpOptions&) {
    return std::make_shared<FailedRequest>();
}

std::shared_ptr<HttpRequest> OfflineHttp::post(const std::string&, const std::string&, const std::string&,
                                               const HttpOptions&) {
    return std::make_shared<FailedRequest>();
}

int NullNativeBridge::versionCode() {
    return VT_VERSION_CODE;
}

} // namespace eng
