// HTTP GET and POST service. Requests never block the frame: the engine polls the
// service once per frame, and a request's state only changes inside poll().
// A non-2xx status is an error; bodies and headers are capped (a larger reply fails).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

struct HttpOptions {
    // Backstop only: callers that need a game-time limit count it themselves.
    // Zero or less keeps the default backstop rather than waiting forever.
    long timeoutSeconds = 120;
    // A reply with a larger body fails with an error and no body.
    size_t maxBodyBytes = 1 << 20;
    // A reply whose header lines add up to more fails the same way, and is read no further.
    size_t maxHeaderBytes = 64 << 10;
};

class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    [[nodiscard]] virtual bool isDone() const = 0;
    // The request failed: no connection, refused, time-out, body too large, or a non-2xx status.
    [[nodiscard]] virtual bool isNetworkError() const = 0;
    [[nodiscard]] virtual int statusCode() const = 0;
    [[nodiscard]] virtual const std::string& error() const = 0;
    [[nodiscard]] virtual const std::string& text() const = 0;
    // Stops a request still in flight; it then reads as done with an error.
    virtual void abort() = 0;
};

class Http {
public:
    virtual ~Http() = default;
    [[nodiscard]] virtual std::shared_ptr<HttpRequest> get(const std::string& pUrl,
                                                           const HttpOptions& pOptions = {}) = 0;
    // Sends pBody as the request's content, of type pContentType ("application/x-www-form-urlencoded").
    [[nodiscard]] virtual std::shared_ptr<HttpRequest> post(const std::string& pUrl, const std::string& pBody,
                                                            const std::string& pContentType,
                                                            const HttpOptions& pOptions = {}) = 0;
    // Advances every request in flight without waiting.
    virtual void poll() = 0;
};

} // namespace eng
