// The real HTTP service: GET and POST requests on libcurl's multi interface, driven by
// poll() once per frame. poll() never waits: it lets curl do whatever socket
// work is ready and reads finished transfers, so a slow or silent server costs
// the frame nothing. One instance per process is enough; it shares
// connections between requests. Main thread only.
//
// What it does not do: follow redirects (a 3xx reply is an error), speak any
// scheme but http and https, or relax TLS verification.
#pragma once

#include "engine/services/Http.h"

#include <memory>

namespace eng {

class CurlHttp final : public Http {
public:
    CurlHttp();
    // Transfers still in flight are stopped and read as done with an error.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    [[nodiscard]] std::shared_ptr<HttpRequest> get(const std::string& pUrl,
                                                   const HttpOptions& pOptions = {}) override;
    [[nodiscard]] std::shared_ptr<HttpRequest> post(const std::string& pUrl, const std::string& pBody,
                                                    const std::string& pContentType,
                                                    const HttpOptions& pOptions = {}) override;
    void poll() override;

    // Requests started and not yet finished.
    [[nodiscard]] size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace eng
