// The battle context of the real game: the mission, mode and editor hand-over of the player data
// (GameData::instance), the equipped troops and reinforcement row of its roster, its unit catalogue and
// the game's formulas (LogicGeneral). Presentation goes to the engine's UI services: the back switch of
// BackService and named events through UiEvents (the controller hears its own "GoTo GamePlay" there);
// the tutorial hints through the hooks the game scene installs (the tutorial overlay is a screen, above
// this layer); the camera poses through the scene's CamController.
// Every call reads a few fields or scans the roster once. Without player data (a scene built before
// start-up) it answers an empty battle: no mission, no troops, an empty catalogue.
#pragma once

#include "battle/BattleContext.h"

#include <functional>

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

    // The tutorial's start-game step and its hiding; either may be empty.
    void setTutorialHooks(std::function<void()> pShowStartGame, std::function<void()> pHide) {
        mShowTutStartGame = std::move(pShowStartGame);
        mHideTut = std::move(pHide);
    }
    void showTutStartGame() override {
        if (mShowTutStartGame) mShowTutStartGame();
    }
    void hideTut() override {
        if (mHideTut) mHideTut();
    }

    // true force-enables the back action, false adds one disable.
    void setBackBtnEnable(bool pEnable) override;
    // The scene's camera controller poses the camera; nothing without one.
    void switchCamToGame() override;
    void switchCamToHome() override;
    void sendUiEvent(std::string_view pName) override;

private:
    eng::Engine& mEngine;
    std::function<void()> mShowTutStartGame;
    std::function<void()> mHideTut;
};
