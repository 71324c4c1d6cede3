// An HTTP (or HTTPS) server on 127.0.0.1 for tests that play the game server or the time
// service. It binds port 0 (the kernel picks a free port, read back with
// port()), serves on its own threads, and stops in its destructor or when its
// lifetime runs out, whichever comes first, so a forgotten server cannot hang
// a test run. Handlers run on the server's threads: a handler that shares
// state with the test must lock it.
//
// Handlers are set before start(); cpp-httplib does not allow adding them
// while it serves. Its listen backlog is 5: a burst of more simultaneous
// connections is served, but the excess waits for a TCP retry (about 1 s).
// Test code only.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // pMaxLifetime: the server stops by itself after this long.
    explicit LoopbackServer(std::chrono::seconds pMaxLifetime = std::chrono::seconds(60));
    // Serves HTTPS with this certificate and key (the server takes its own references).
    LoopbackServer(X509* pCert, EVP_PKEY* pKey, std::chrono::seconds pMaxLifetime = std::chrono::seconds(60));
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Answers GET requests whose path matches pPattern (a regular expression, as cpp-httplib takes it).
    LoopbackServer& onGet(const std::string& pPattern, Handler pHandler);
    // The same for POST requests.
    LoopbackServer& onPost(const std::string& pPattern, Handler pHandler);

    // Binds and starts serving; false when no port could be bound.
    [[nodiscard]] bool start();
    // Stops serving and joins the threads; the destructor calls it.
    void stop();

    [[nodiscard]] int port() const { return mPort; }
    // "http://127.0.0.1:<port>" (or https) followed by pPathAndQuery, used as it stands.
    [[nodiscard]] std::string url(const std::string& pPathAndQuery) const;

    // Request targets (path and raw query) in arrival order.
    [[nodiscard]] std::vector<std::string> targets() const;
    [[nodiscard]] size_t requestCount() const;

private:
    void configure();

    std::unique_ptr<httplib::Server> mServer;
    bool mTls = false;
    std::chrono::seconds mMaxLifetime;
    int mPort = -1;
    std::thread mListener;
    std::thread mWatchdog;
    std::mutex mMutex;
    std::condition_variable mStopping;
    bool mStopRequested = false;
    mutable std::mutex mLogMutex;
    std::vector<std::string> mTargets;
};
