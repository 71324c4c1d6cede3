// The arena against a loopback game server: the real game booted headless, a
// test profile with a server account and the arena group, and replies built
// from a few parameters.
#pragma once

#include "data/GameData.h"
#include "engine/net/CurlHttp.h"
#include "framework/KConfig.h"
#include "online/ArenaBattleRoad.h"
#include "online/PvpBattleGroup.h"
#include "tests/testkit/ArenaProfile.h"
#include "tests/testkit/ArenaServer.h"
#include "tests/testkit/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace arena_test {

// A season reply: pvp_id pId, the countdowns, one milestone row of 10, rank tiers 1-1 and 2-3.
inline std::string seasonReply(int pId, long pStartIn, long pEndIn, int pRank = 4) {
    return R"({"code":"0","ver_code":1,"result":{"pvp_id":")" + std::to_string(pId) + R"(","rank":")" +
           std::to_string(pRank) + R"(","score":"120","start_in":)" + std::to_string(pStartIn) +
           R"(,"end_in":)" + std::to_string(pEndIn) +
           R"(,"milestone_rewards":[{"milestone":"10"}],"rewards":[{"milestone":"1","reward":{"gem":"100"}},)"
           R"({"milestone":"3","reward":{"gem":"50"}}]}})";
}

// A found opponent with the points atk_win 12, atk_lost 6, def_win 9, def_lost 4.
inline std::string opponentReply(int pId, const std::string& pName, const std::string& pArmy) {
    return R"({"code":"0","ver_code":"1","result":{"victory_point":{"atk_win":"12","atk_lost":"6","def_win":"9",)"
           R"("def_lost":"4"},"opponent":{"id":")" +
           std::to_string(pId) + R"(","name":")" + pName + R"(","rank":"3","score":"900","data":")" + pArmy +
           R"("}}})";
}

inline std::string claimReply(int pClaimed, int pRank, int pGems) {
    return R"({"code":"0","result":{"claimed":")" + std::to_string(pClaimed) + R"(","rank":")" +
           std::to_string(pRank) + R"(","reward":{"gem":")" + std::to_string(pGems) + R"("}}})";
}

class ArenaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_EQ(h.bootError(), "");
    }
    void TearDown() override { KConfig::setServerBase(""); }

    PvpBattleGroup& profile(const testkit::ArenaProfileOptions& pOptions = {}) {
        mArena = &testkit::makeArenaProfile(h, server.base(), pOptions);
        return *mArena;
    }
    PvpBattleGroup& arena() { return *mArena; }
    // After a reboot: the engine on real HTTP again and the arena group attached to the loaded profile.
    PvpBattleGroup& reattach() {
        h.engine().setHttp(std::make_unique<eng::CurlHttp>());
        KConfig::setServerBase(server.base());
        return ArenaBattleRoad::attach(data(), PvpBattleGroup::createData(testkit::ARENA_GROUP_ID));
    }
    GameData& data() { return *GameData::instance(); }

    // Sends a forced season request answered by pBody and waits until its reply is handled.
    ::testing::AssertionResult season(const std::string& pBody) {
        server.answer("get_event", pBody);
        const size_t before = server.count("get_event");
        arena().requestEventNow();
        return waitFor([&] { return server.count("get_event") > before && !arena().isFetchingEvent(); },
                       "the season reply");
    }
    ::testing::AssertionResult waitFor(const std::function<bool()>& pDone, const char* pWhat) {
        if (testkit::pumpUntil(h, pDone)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no " << pWhat;
    }
    // Lets replies still on their way arrive.
    void settle(double pSeconds = 1) {
        (void)testkit::pumpUntil(
            h, [] { return false; }, static_cast<int>(pSeconds * 60));
    }

    testkit::ArenaServer server;
    testkit::GameHarness h;

    PvpBattleGroup* mArena = nullptr;
};

} // namespace arena_test
