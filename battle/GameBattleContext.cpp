/*
 * Answers the battle's questions from the player data and passes its requests on to the engine.
 * Queries that depend on player data look it up on each call through data() or roster() and fall
 * back to a neutral value when it is not ready, while the editor's armies are read from static
 * fields and need no player data. No player data or camera pointer is kept between calls, which
 * lets the context exist before either does.
 */
#include "battle/GameBattleContext.h"

#include "battle/CamController.h"
#include "data/GameData.h"
#include "data/LogicGeneral.h"
#include "data/SlotData.h"
#include "data/SlotManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/BackService.h"
#include "engine/ui/UiEvents.h"

namespace {
// Readiness is tested before instance() is called; callers must handle null.
GameData* data() {
    return GameData::isDataReady() ? GameData::instance() : nullptr;
}

SlotManager* roster() {
    GameData* d = data();
    return d != nullptr ? d->slotManager() : nullptr;
}

// The editor's hand-over armies count as set once they hold troops (clearing them empties them).
const LevelData* editorTeam(const LevelData& pTeam) {
    // The result points into the static hand-over army, not at a copy: clearing that army empties
    // what the caller holds.
    return pTeam.data.empty() ? nullptr : &pTeam;
}
} // namespace

int GameBattleContext::levelToPlay() const {
    return data() != nullptr ? LogicGeneral::levelToPlay() : 1;
}

bool GameBattleContext::normalMode() const {
    const GameData* d = data();
    return d == nullptr || d->currentGameMode() == GameData::GAME_MODE::NORMAL;
}

const LevelData* GameBattleContext::levelToFight() {
    // The editor's red army comes first and replaces the mission's level, even without player
    // data.
    if (const LevelData* red = editorTeam(GameData::teamRed)) return red;
    GameData* d = data();
    return d != nullptr ? d->currentLevelData() : nullptr;
}

const LevelData* GameBattleContext::editorBlueTeam() {
    return editorTeam(GameData::teamBlue);
}

bool GameBattleContext::playingFromEditor() const {
    return GameData::playingFromEditor;
}

void GameBattleContext::startGame() {
    if (GameData* d = data()) d->startGame();
}

std::vector<UnitGroupData> GameBattleContext::equippedTroops() const {
    std::vector<UnitGroupData> troops;
    const SlotManager* r = roster();
    if (r == nullptr) return troops;
    // Slots are taken in index order, and one without a positive slot id and unit id is skipped.
    // Three equipped slots, the middle one with unit id 0, give two groups.
    for (int i = 0; i < r->totalSlotEquipped(); ++i) {
        const SlotData* slot = r->getSlotByIndex(i);
        if (slot != nullptr && slot->slotId() > 0 && slot->unitId() > 0)
            troops.push_back(
                LogicGeneral::createGroupData(slot->unitId(), slot->unitLevel(), slot->slotId()));
    }
    return troops;
}

int GameBattleContext::rowCallSupport() const {
    const SlotManager* r = roster();
    return r != nullptr ? r->getRowCallSupport() : 1;
}

const BaseUnitDataManager& GameBattleContext::catalogue() const {
    if (GameData* d = data()) return d->unitManager();
    // Static because the function returns a reference, which has to stay valid after the call.
    static const BaseUnitDataManager empty;
    return empty;
}

int GameBattleContext::enemiesAdditionStrength() const {
    return data() != nullptr ? LogicGeneral::caclEnemiesAdditionStrength() : 0;
}

int GameBattleContext::unitStrength(int pRarity, int pUnitLevel) const {
    return LogicGeneral::calcUnitStrength(pRarity, pUnitLevel);
}

int GameBattleContext::boosterLevel(int pLevelToPlay) const {
    return LogicGeneral::calcBoosterLevel(pLevelToPlay);
}

void GameBattleContext::setBackBtnEnable(bool pEnable) {
    eng::ui::BackService& back = eng::ui::BackService::of(mEngine);
    if (pEnable)
        back.forceEnable();
    else
        back.setBackEnable(false);
}

void GameBattleContext::sendUiEvent(std::string_view pName) {
    eng::ui::UiEvents::of(mEngine).send(pName);
}

void GameBattleContext::switchCamToGame() {
    // The controller is searched for on each call, as a pointer kept here could outlive its scene.
    if (CamController* cam = mEngine.scenes().findObjectOfType<CamController>()) cam->switchToGame();
}

void GameBattleContext::switchCamToHome() {
    if (CamController* cam = mEngine.scenes().findObjectOfType<CamController>()) cam->switchToHome();
}
