// Helpers of the screen tests: the real game booted headless (GameHarness) on a fresh data folder, the
// player's army stood on its cells as the home board will stand it, and the road into and through a
// battle worked by clicks and the events the home screen sends.
#pragma once

#include "battle/BattleContext.h"
#include "battle/SoldierManager.h"
#include "battle/UnitEquippment.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/InfoGroup.h"
#include "data/PlayerGroups.h"
#include "data/SlotManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/BackService.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameBattle.h"
#include "tests/testkit/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace screens_test {

inline constexpr const char* PLAY = "Canvas/GamePlay";
inline constexpr const char* PAUSE = "Canvas/GamePause";
inline constexpr const char* VICTORY = "Canvas/GameVictory";
inline constexpr const char* DEFEAT = "Canvas/GameDefeat";
inline constexpr const char* LOADING = "LoadingCanvas/viewContainer";
inline constexpr const char* LOADING_TEXT = "LoadingCanvas/viewContainer/loadingHub/message";

inline int countOf(const std::vector<std::string>& pEvents, std::string_view pName) {
    return static_cast<int>(std::count(pEvents.begin(), pEvents.end(), pName));
}

inline std::string at(const char* pView, const std::string& pPath) {
    return std::string(pView) + "/" + pPath;
}

inline GameData& data() {
    return *GameData::instance();
}

inline int gold() {
    return data().info().currentGold();
}

inline SoldierManager& manager(testkit::GameHarness& pH) {
    return *pH.engine().scenes().findObjectOfType<SoldierManager>();
}

inline eng::ui::BackService& backs(testkit::GameHarness& pH) {
    return eng::ui::BackService::of(pH.engine());
}

// The roster's troops on their cells, stood afresh by the home board.
inline void standArmy(testkit::GameHarness& pH) {
    (void)pH;
    UnitEquippment* board = UnitEquippment::instance();
    ASSERT_NE(board, nullptr);
    board->loadUnits();
}

// Clears the roster's cells and the board (an army that loses at once).
inline void emptyBoard() {
    SlotManager& roster = *data().slotManager();
    while (!roster.slots().empty())
        ASSERT_TRUE(roster.moveUnitToBarrack(roster.slots().front()));
    if (UnitEquippment* board = UnitEquippment::instance()) board->loadUnits();
}

// A click by path, failing with the harness's reason.
inline ::testing::AssertionResult clicked(testkit::GameHarness& pH, const std::string& pPath) {
    const testkit::UiResult r = pH.click(pPath);
    if (r) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.error;
}

// From the home screen: the Fight button's event, then the overlay's 2.5 s.
inline void startFromHome(testkit::GameHarness& pH) {
    Events::instance().Raise(EventStartNormalGame{});
    pH.runFor(2.6);
}

// Runs until a result view shows; false after pMaxSeconds.
inline bool runToResult(testkit::GameHarness& pH, double pMaxSeconds = 300) {
    return pH.runUntil([&] { return pH.visible(VICTORY) || pH.visible(DEFEAT); },
                       static_cast<int>(pMaxSeconds * 60));
}

} // namespace screens_test
