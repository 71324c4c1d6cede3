// The arena as a test profile has it. In play nothing makes a server account or
// the arena group; a test profile does both: it moves the player past the
// arena's unlock mission, reboots, puts the engine on real HTTP to the given
// game server, gives the player a server account and attaches the group made by
// its factory under id 8 (free in the player data's table, used by no stored
// profile). Test code only.
#pragma once

#include "tests/testkit/GameHarness.h"

#include <functional>
#include <string>

class PvpBattleGroup;

namespace testkit {

struct ArenaProfileOptions {
    int accountId = 5;
    std::string userName = "ME";
    int level = 12; // the arena opens after mission 11
};

inline constexpr int ARENA_GROUP_ID = 8;

PvpBattleGroup& makeArenaProfile(GameHarness& pHarness, const std::string& pServerBase,
                                 const ArenaProfileOptions& pOptions = {});

// Runs frames (sleeping a millisecond between them, so the loopback server's threads answer) until
// pDone holds; false after pMaxFrames.
bool pumpUntil(GameHarness& pHarness, const std::function<bool()>& pDone, int pMaxFrames = 3000);
// Runs pSeconds of game time, 0.1 ms of real time between frames.
void pumpFor(GameHarness& pHarness, double pSeconds);

} // namespace testkit
