// Small engine services and their defaults: opening web addresses, quitting the
// app, and the stand-ins the Engine starts with for HTTP (offline: every request
// fails at once) and the native bridge (knows no class).
#pragma once

#include "engine/services/Http.h"
#include "engine/services/NativeBridge.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& pUrl) = 0;
};

// Default: logs the address (no browser is started).
class LoggingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& pUrl) override;
};

// Fake: keeps every address asked for.
class RecordingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& pUrl) override { mOpened.push_back(pUrl); }
    [[nodiscard]] const std::vector<std::string>& opened() const { return mOpened; }

private:
    std::vector<std::string> mOpened;
};

class App {
public:
    virtual ~App() = default;
    // Asks the loop to end after the current frame.
    virtual void quit() = 0;
};

// Calls a function on quit (the Engine's default sets its quit flag).
class CallbackApp final : public App {
public:
    explicit CallbackApp(std::function<void()> pOnQuit) : mOnQuit(std::move(pOnQuit)) {}
    void quit() override {
        if (mOnQuit) mOnQuit();
    }

private:
    std::function<void()> mOnQuit;
};

// Every request is done at once with a network error.
class OfflineHttp final : public Http {
public:
    [[nodiscard]] std::shared_ptr<HttpRequest> get(const std::string& pUrl,
                                                   const HttpOptions& pOptions = {}) override;
    [[nodiscard]] std::shared_ptr<HttpRequest> post(const std::string& pUrl, const std::string& pBody,
                                                    const std::string& pContentType,
                                                    const HttpOptions& pOptions = {}) override;
    void poll() override {}
};

class NullNativeBridge final : public NativeBridge {
public:
    [[nodiscard]] bool findClass(const std::string&) override { return false; }
    std::optional<NativeValue> callStatic(const std::string&, const std::string&, const std::string&,
                                          const std::vector<NativeValue>&) override {
        return std::nullopt;
    }
    // The build's version code.
    [[nodiscard]] int versionCode() override;
};

} // namespace eng
