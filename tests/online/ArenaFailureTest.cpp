// The arena while the game server fails: down, slow, answering 500, garbage or
// a reply above the client's size cap. Over ten minutes of game time a screen
// asks for the season every frame (and forced, and the rankings, every second):
// frames go on, the requests stay bounded by their throttles, nothing is held
// from a failed reply, and a battle can still be started afterwards.
#include "data/GameEvents.h"
#include "engine/net/CurlHttp.h"
#include "framework/Events.h"
#include "tests/online/ArenaFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace arena_test;

namespace {

// Counts the arena's requests by name ("get_event", ...) as they leave the game.
class CountingHttp final : public eng::Http {
public:
    explicit CountingHttp(std::shared_ptr<std::map<std::string, int>> pCounts)
        : mCounts(std::move(pCounts)) {}
    std::shared_ptr<eng::HttpRequest> get(const std::string& pUrl,
                                          const eng::HttpOptions& pOptions) override {
        const size_t from = pUrl.find("/pvp/");
        const size_t to = pUrl.find(".php");
        if (from != std::string::npos && to != std::string::npos)
            ++(*mCounts)[pUrl.substr(from + 5, to - from - 5)];
        return mInner.get(pUrl, pOptions);
    }
    std::shared_ptr<eng::HttpRequest> post(const std::string& pUrl, const std::string& pBody,
                                           const std::string& pContentType,
                                           const eng::HttpOptions& pOptions) override {
        return mInner.post(pUrl, pBody, pContentType, pOptions);
    }
    void poll() override { mInner.poll(); }

private:
    eng::CurlHttp mInner;
    std::shared_ptr<std::map<std::string, int>> mCounts;
};

enum class Failure { DOWN, SLOW, ERROR_500, GARBAGE, TOO_LARGE };

struct FailureCase {
    const char* name;
    Failure failure;
};

class ArenaServerFailure : public ArenaFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ArenaServerFailure, FramesGoOnAndRequestsStayBounded) {
    std::string base = server.base();
    std::unique_ptr<testkit::ArenaServer> gone;
    testkit::ArenaServer::Reply reply;
    switch (GetParam().failure) {
    case Failure::DOWN:
        gone = std::make_unique<testkit::ArenaServer>();
        ASSERT_TRUE(gone->start());
        base = gone->base();
        gone.reset();
        break;
    case Failure::SLOW:
        reply = {seasonReply(7, 0, 86400), 200, std::chrono::milliseconds(3000)};
        break;
    case Failure::ERROR_500:
        reply = {seasonReply(7, 0, 86400), 500};
        break;
    case Failure::GARBAGE:
        reply = {"<html><body>502 Bad Gateway</body></html>"};
        break;
    case Failure::TOO_LARGE:
        reply = {R"({"code":"0","pad":")" + std::string(2 << 20, 'x') + R"("})"};
        break;
    }
    for (const char* name : {"get_event", "get_toprank", "get_leaderboard", "claim_reward", "find_opponent"})
        server.script(name, {reply});

    mArena = &testkit::makeArenaProfile(h, base);
    PvpBattleGroup& a = arena();
    auto counts = std::make_shared<std::map<std::string, int>>();
    h.engine().setHttp(std::make_unique<CountingHttp>(counts));

    const int64_t framesBefore = h.engine().time().frameCount();
    constexpr int MINUTES = 10;
    for (int second = 0; second < MINUTES * 60; ++second) {
        // The arena tab at a countdown of 0: a forced season request and the rankings once a second.
        (void)a.executeGetEvent(true);
        (void)a.executeGetTopRank();
        (void)a.executeGetLeaderboard();
        for (int frame = 0; frame < 60; ++frame) {
            (void)a.executeGetEvent(false); // the home screen showing its level
            testkit::pumpFor(h, 1.0 / 60);
        }
    }
    EXPECT_EQ(h.engine().time().frameCount() - framesBefore, MINUTES * 60 * 60);

    // At most one forced season request per FORCED_EVENT_INTERVAL and one ranking request per 20 s.
    const int bound = static_cast<int>(MINUTES * 60 / BHBattleEvent::FORCED_EVENT_INTERVAL) + 1;
    std::map<std::string, int>& sent = *counts;
    EXPECT_GE(sent["get_event"], 2);
    EXPECT_LE(sent["get_event"], bound);
    EXPECT_LE(sent["get_toprank"], MINUTES * 60 / 20 + 1);
    EXPECT_LE(sent["get_leaderboard"], MINUTES * 60 / 20 + 1);
    EXPECT_EQ(sent["claim_reward"], 0);
    EXPECT_EQ(sent["find_opponent"], 0);
    EXPECT_EQ(sent["post_score"], 0);
    EXPECT_FALSE(a.hasEvent());
    EXPECT_FALSE(a.canFight());
    EXPECT_EQ(a.getTicketStatus(), "20/20");

    // Still playable: a normal battle starts from home.
    Events::instance().Raise(EventStartNormalGame{});
    h.runFor(2.6);
    EXPECT_TRUE(h.visible("Canvas/GamePlay"));
}

INSTANTIATE_TEST_SUITE_P(Arena, ArenaServerFailure,
                         ::testing::Values(FailureCase{"Down", Failure::DOWN},
                                           FailureCase{"Slow", Failure::SLOW},
                                           FailureCase{"Answering500", Failure::ERROR_500},
                                           FailureCase{"AnsweringGarbage", Failure::GARBAGE},
                                           FailureCase{"AnsweringAboveTheCap", Failure::TOO_LARGE}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

} // namespace
