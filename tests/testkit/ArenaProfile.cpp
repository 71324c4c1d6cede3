/*
 * Sets up a booted game as an arena player on a given server and runs its frames while real HTTP
 * replies arrive. makeArenaProfile stores the level before the reboot; the HTTP client, server
 * address and account follow it, on the restarted game. The pumps sleep briefly between frames to
 * give transfers real time.
 */
#include "tests/testkit/ArenaProfile.h"

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/net/CurlHttp.h"
#include "framework/KConfig.h"
#include "online/ArenaBattleRoad.h"
#include "online/PvpBattleGroup.h"

#include <chrono>
#include <thread>

namespace testkit {

PvpBattleGroup& makeArenaProfile(GameHarness& pHarness, const std::string& pServerBase,
                                 const ArenaProfileOptions& pOptions) {
    GameData::instance()->setLevelToPlay(pOptions.level);
    pHarness.reboot();
    pHarness.engine().setHttp(std::make_unique<eng::CurlHttp>());
    KConfig::setServerBase(pServerBase);
    GameData& data = *GameData::instance();
    data.userData().setUserId(pOptions.accountId);
    data.userData().userName().setValue(pOptions.userName);
    return ArenaBattleRoad::attach(data, PvpBattleGroup::createData(ARENA_GROUP_ID));
}

bool pumpUntil(GameHarness& pHarness, const std::function<bool()>& pDone, int pMaxFrames) {
    for (int i = 0; i < pMaxFrames; ++i) {
        if (pDone()) return true;
        pHarness.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Looks once more, since the last frame may have met the condition.
    return pDone();
}

void pumpFor(GameHarness& pHarness, double pSeconds) {
    // Rounds to whole frames at 60 a second: 0.33 s gives 19.8 + 0.5, cut to 20.
    const int frames = static_cast<int>(pSeconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        pHarness.runFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

} // namespace testkit
