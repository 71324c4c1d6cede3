// What the battle controller reads from the player's data and asks of the screens around it: the
// mission to fight, the equipped roster, the unit catalogue, the formulas of troop strength and booster
// level, and the presentation pokes (back button, tutorial hints, camera, named UI events). The game
// scene installs the implementation over the player data; the headless battle harness installs its own
// over a roster it is given. Every call is a few field reads or a short table scan.
// Not here: the battle's own rules (cells, formations, boosters, the result), which are SoldierManager's.
#pragma once

#include "data/BaseUnitData.h"
#include "data/LevelData.h"

#include <string_view>
#include <vector>

class BattleContext {
public:
    virtual ~BattleContext() = default;

    // --- Player data ---------------------------------------------------------------------------------
    // The mission counter (1 or more).
    [[nodiscard]] virtual int levelToPlay() const = 0;
    // False for any mode but the normal campaign (the arena fights its opponent's army unchanged).
    [[nodiscard]] virtual bool normalMode() const = 0;
    // The enemy army to fight: the editor's red team when set, else the mission of the mode; null when
    // there is none.
    [[nodiscard]] virtual const LevelData* levelToFight() = 0;
    // The editor's blue team when a test battle set one, else null.
    [[nodiscard]] virtual const LevelData* editorBlueTeam() { return nullptr; }
    [[nodiscard]] virtual bool playingFromEditor() const { return false; }
    // Clears the just-won and just-played flags at battle set-up.
    virtual void startGame() {}
    // The equipped troops in roster order (cell = slotId, unit id, unit level), only those standing on
    // a cell (slotId above 0).
    [[nodiscard]] virtual std::vector<UnitGroupData> equippedTroops() const = 0;
    // The row (1-based) of the rearmost occupied cell, 1 for an empty board; reinforcements stand in the
    // two rows behind it.
    [[nodiscard]] virtual int rowCallSupport() const = 0;
    [[nodiscard]] virtual const BaseUnitDataManager& catalogue() const = 0;

    // --- Formulas ------------------------------------------------------------------------------------
    [[nodiscard]] virtual int enemiesAdditionStrength() const = 0;
    [[nodiscard]] virtual int unitStrength(int pRarity, int pUnitLevel) const = 0;
    [[nodiscard]] virtual int boosterLevel(int pLevelToPlay) const = 0;

    // --- Presentation --------------------------------------------------------------------------------
    virtual void setBackBtnEnable(bool pEnable) { (void)pEnable; }
    virtual void showTutStartGame() {}
    virtual void hideTut() {}
    virtual void switchCamToGame() {}
    virtual void switchCamToHome() {}
    // Sends a named UI event ("GoTo GameVictory", ...) to every subscriber, the controller included.
    virtual void sendUiEvent(std::string_view pName) = 0;
};
