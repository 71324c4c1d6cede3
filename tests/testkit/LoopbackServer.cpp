#include "tests/testkit/LoopbackServer.h"

LoopbackServer::LoopbackServer(std::chrono::seconds pMaxLifetime)
    : mServer(std::make_unique<httplib::Server>()), mMaxLifetime(pMaxLifetime) {
    configure();
}

LoopbackServer::LoopbackServer(X509* pCert, EVP_PKEY* pKey, std::chrono::seconds pMaxLifetime)
    : mServer(std::make_unique<httplib::SSLServer>(pCert, pKey)), mTls(true), mMaxLifetime(pMaxLifetime) {
    configure();
}

void LoopbackServer::configure() {
    // Short socket time-outs keep stop() quick when a client holds a
    // connection open between requests.
    mServer->set_keep_alive_timeout(1);
    // A worker stays with its connection while the client keeps it alive, so
    // tests with many connections at once need more workers than the default.
    mServer->new_task_queue = [] { return new httplib::ThreadPool(32); };
    mServer->set_read_timeout(2);
    mServer->set_write_timeout(2);
    // Recorded before routing, so a client that has its reply can already see its request here.
    mServer->set_pre_routing_handler([this](const httplib::Request& pRequest, httplib::Response&) {
        std::lock_guard lock(mLogMutex);
        mTargets.push_back(pRequest.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() {
    stop();
}

LoopbackServer& LoopbackServer::onGet(const std::string& pPattern, Handler pHandler) {
    mServer->Get(pPattern, std::move(pHandler));
    return *this;
}

LoopbackServer& LoopbackServer::onPost(const std::string& pPattern, Handler pHandler) {
    mServer->Post(pPattern, std::move(pHandler));
    return *this;
}

bool LoopbackServer::start() {
    if (mListener.joinable()) return true;
    if (!mServer->is_valid()) return false;
    mPort = mServer->bind_to_any_port("127.0.0.1");
    if (mPort <= 0) return false;
    mListener = std::thread([this] { mServer->listen_after_bind(); });
    // stop() before the listener has marked itself running would be lost.
    for (int i = 0; i < 2000 && !mServer->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mWatchdog = std::thread([this] {
        std::unique_lock lock(mMutex);
        mStopping.wait_for(lock, mMaxLifetime, [this] { return mStopRequested; });
        mServer->stop();
    });
    return mServer->is_running();
}

void LoopbackServer::stop() {
    {
        std::lock_guard lock(mMutex);
        mStopRequested = true;
    }
    mStopping.notify_all();
    if (mWatchdog.joinable()) mWatchdog.join();
    mServer->stop();
    if (mListener.joinable()) mListener.join();
}

std::string LoopbackServer::url(const std::string& pPathAndQuery) const {
    return std::string(mTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort) + pPathAndQuery;
}

std::vector<std::string> LoopbackServer::targets() const {
    std::lock_guard lock(mLogMutex);
    return mTargets;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mLogMutex);
    return mTargets.size();
}
