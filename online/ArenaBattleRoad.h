// The way from the arena's Fight into an arena battle: the play is paid with a
// ticket or, when none can be used, with gold; the battle then fights the
// current opponent's army over GameData::pvpLevel, behind the loading overlay
// that EventStartPvpGame brings up. Nothing is taken without an opponent to
// fight. Main thread only.
#pragma once

#include <memory>
#include <string>

class GameData;
class PvpBattleGroup;

class ArenaBattleRoad {
public:
    enum class Fight { STARTED, NO_OPPONENT, CANNOT_PAY };

    // The arena group of the player data, when it holds one.
    [[nodiscard]] static PvpBattleGroup* group();
    // Puts pGroup into pData's tree (loaded); the group is then GameData::pvpBattleGroup.
    static PvpBattleGroup& attach(GameData& pData, std::unique_ptr<PvpBattleGroup> pGroup);

    // "FIGHT" while a ticket can be used (tickets left and a running season), else the gold price.
    [[nodiscard]] static std::string fightCaption(const PvpBattleGroup& pGroup);
    // Checks the opponent, takes a ticket or the price, then starts the battle.
    static Fight fight(PvpBattleGroup& pGroup, GameData& pData);
};
