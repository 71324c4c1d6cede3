/*
 * Fills the troop popup and carries out its two buttons. setData stores the cell and writes the
 * labels; a click reads the cell's troop anew, so a cell emptied in the meantime makes it do
 * nothing. The info button leaves its selection in TroopInfoView for the next screen, and the
 * barrack button changes the roster first and the board after it.
 */
#include "screens/UnitQuickCommand.h"

#include "battle/UnitEquippment.h"
#include "battle/UnitSlotPlacement.h"
#include "data/BaseUnitData.h"
#include "data/GameData.h"
#include "data/SlotData.h"
#include "data/SlotManager.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "screens/GameUI.h"

#include <string>

namespace {
SlotManager* roster() {
    GameData* d = GameData::isDataReady() ? GameData::instance() : nullptr;
    return d != nullptr ? d->slotManager() : nullptr;
}
} // namespace

void UnitQuickCommand::setData(UnitSlotPlacement& pPlacment) {
    placement = &pPlacment;
    const SlotData* troop = pPlacment.slotData();
    if (troop == nullptr) return;
    if (eng::ui::Text* level = unitLevelView.get()) level->setText(std::to_string(troop->unitLevel()));
    const SlotManager* r = roster();
    const BaseUnitData* unit = r != nullptr ? r->baseUnitData(troop->unitId()) : nullptr;
    // An unknown unit or a roster that is not ready clears the name, so the last troop's name does
    // not stay beside the new level.
    if (eng::ui::Text* name = unitNameView.get()) name->setText(unit != nullptr ? unit->name : std::string());
}

void UnitQuickCommand::hide() {
    gameObject().setActive(false);
}

void UnitQuickCommand::onClickInfo() {
    const UnitSlotPlacement* cell = placement.get();
    if (cell == nullptr || cell->slotData() == nullptr) return;
    // The selection is set before the event goes out, so the info screen can read it as it opens.
    TroopInfoView::selectedUnit = cell->slotData()->unitId();
    TroopInfoView::selectLevel = cell->slotData()->unitLevel();
    hide();
    eng::ui::UiEvents::of(gameObject().engine()).send("GoTo MenuTroopInfo");
}

void UnitQuickCommand::onClickMoveToBarrack() {
    UnitSlotPlacement* cell = placement.get();
    SlotManager* r = roster();
    if (cell == nullptr || cell->slotData() == nullptr || r == nullptr) return;
    // The board moves the troop only once the roster has accepted it; a refusal leaves the popup
    // open.
    if (r->moveUnitToBarrack(cell->slotData())) {
        if (UnitEquippment* board = unitEquippment.get()) board->moveUnitToBarrack(*cell);
        hide();
    } else {
        (void)GameUI::showPopupInfo("NOT ENOUGH SPACE!",
                                    "PLEASE MAKE SURE YOU HAVE ENOUGH SPACE\nIN THE BARRACK", "", {}, false);
    }
}
