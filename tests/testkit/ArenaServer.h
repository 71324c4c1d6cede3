// A loopback game server for the arena's seven requests ("get_event",
// "get_leaderboard", "get_toprank", "claim_reward", "find_opponent",
// "post_score", "get_log", each at /vt/vt_api/api/pvp/<name>.php). Each request
// takes the next reply scripted for its name, the last one repeating; a name
// with no script answers an empty body. A reply can be held for a while (a slow
// server) or carry an error status. The data texts received are recorded per
// name. Test code only.
#pragma once

#include "tests/testkit/LoopbackServer.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

class ArenaServer {
public:
    struct Reply {
        std::string body;
        int status = 200;
        std::chrono::milliseconds hold{0};
    };

    explicit ArenaServer(std::chrono::seconds pMaxLifetime = std::chrono::seconds(120))
        : mServer(pMaxLifetime) {
        mServer.onGet(R"(/vt/vt_api/api/pvp/(\w+)\.php)", [this](const httplib::Request& pReq,
                                                                 httplib::Response& pRes) {
            Reply reply;
            {
                std::lock_guard lock(mMutex);
                const std::string name = pReq.matches[1];
                mData[name].push_back(pReq.has_param("data") ? pReq.get_param_value("data") : "<none>");
                auto& replies = mScripts[name];
                size_t& next = mNext[name];
                if (!replies.empty()) {
                    reply = replies[std::min(next, replies.size() - 1)];
                    ++next;
                }
            }
            if (reply.hold.count() > 0) std::this_thread::sleep_for(reply.hold);
            pRes.status = reply.status;
            pRes.set_content(reply.body, "application/json");
        });
    }

    [[nodiscard]] bool start() { return mServer.start(); }
    // The server base the game's endpoints are built on.
    [[nodiscard]] std::string base() const { return mServer.url(""); }

    // The replies of pName from now on, in turn; the last one repeats.
    void script(const std::string& pName, std::vector<Reply> pReplies) {
        std::lock_guard lock(mMutex);
        mScripts[pName] = std::move(pReplies);
        mNext[pName] = 0;
    }
    void answer(const std::string& pName, std::string pBody) { script(pName, {{std::move(pBody)}}); }

    // The data texts pName received, in order.
    [[nodiscard]] std::vector<std::string> data(const std::string& pName) const {
        std::lock_guard lock(mMutex);
        const auto it = mData.find(pName);
        return it == mData.end() ? std::vector<std::string>{} : it->second;
    }
    [[nodiscard]] size_t count(const std::string& pName) const { return data(pName).size(); }
    [[nodiscard]] size_t total() const { return mServer.requestCount(); }

private:
    LoopbackServer mServer;
    mutable std::mutex mMutex;
    std::map<std::string, std::vector<Reply>> mScripts;
    std::map<std::string, size_t> mNext;
    std::map<std::string, std::vector<std::string>> mData;
};

} // namespace testkit
