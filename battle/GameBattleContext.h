// The battle context of the real game: the mission, mode and editor hand-over of the player data
// (GameData::instance), the equipped troops and reinforcement row of its roster, its unit catalogue and
// the game's formulas (LogicGeneral). Presentation goes to the engine's UI services: the back switch of
// BackService and named events through UiEvents (the controller hears its own "GoTo GamePlay" there).
// Tutorial hints and the camera have no screen yet and do nothing.
// Every call reads a few fields or scans the roster once. Without player data (a scene built before
// start-up) it answers an empty battle: no mission, no troops, an empty catalogue.
#pragma once

#include "battle/BattleContext.h"

namespace eng {
class Engine;
}
class GameData;

class GameBattleContext final : public BattleContext {
public:
    // pEngine is borrowed and outlives the context.
    explicit GameBattleContext(eng::Engine& pEngine) : mEngine(pEngine) {}

    [[nodiscard]] int levelToPlay() const override;
    [[nodiscard]] bool normalMode() const override;
    [[nodiscard]] const LevelData* levelToFight() override;
    [[nodiscard]] const LevelData* editorBlueTeam() override;
    [[nodiscard]] bool playingFromEditor() const override;
    void startGame() override;
    [[nodiscard]] std::vector<UnitGroupData> equippedTroops() const override;
    [[nodiscard]] int rowCallSupport() const override;
    [[nodiscard]] const BaseUnitDataManager& catalogue() const override;

    [[nodiscard]] int enemiesAdditionStrength() const override;
    [[nodiscard]] int unitStrength(int pRarity, int pUnitLevel) const override;
    [[nodiscard]] int boosterLevel(int pLevelToPlay) const override;

    // true force-enables the back action, false adds one disable.
    void setBackBtnEnable(bool pEnable) override;
    void sendUiEvent(std::string_view pName) override;

private:
    eng::Engine& mEngine;
};
