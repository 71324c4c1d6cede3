/*
 * Each start event writes its mode into the current GameData while being constructed, before any
 * listener runs.
 */
#include "data/GameEvents.h"

#include "data/GameData.h"

EventStartNormalGame::EventStartNormalGame() {
    if (GameData* data = GameData::instance()) data->setCurrentGameMode(GameData::GAME_MODE::NORMAL);
}

EventStartPvpGame::EventStartPvpGame() {
    if (GameData* data = GameData::instance()) data->setCurrentGameMode(GameData::GAME_MODE::PVP);
}
