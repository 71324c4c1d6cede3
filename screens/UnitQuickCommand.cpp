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
    if (eng::ui::Text* name = unitNameView.get()) name->setText(unit != nullptr ? unit->name : std::string());
}

void UnitQuickCommand::hide() {
    gameObject().setActive(false);
}

void UnitQuickCommand::onClickInfo() {
    const UnitSlotPlacement* cell = placement.get();
    if (cell == nullptr || cell->slotData() == nullptr) return;
    TroopInfoView::selectedUnit = cell->slotData()->unitId();
    TroopInfoView::selectLevel = cell->slotData()->unitLevel();
    hide();
    eng::ui::UiEvents::of(gameObject().engine()).send("GoTo MenuTroopInfo");
}

void UnitQuickCommand::onClickMoveToBarrack() {
    UnitSlotPlacement* cell = placement.get();
    SlotManager* r = roster();
    if (cell == nullptr || cell->slotData() == nullptr || r == nullptr) return;
    if (r->moveUnitToBarrack(cell->slotData())) {
        if (UnitEquippment* board = unitEquippment.get()) board->moveUnitToBarrack(*cell);
        hide();
    } else {
        (void)GameUI::showPopupInfo("NOT ENOUGH SPACE!",
                                    "PLEASE MAKE SURE YOU HAVE ENOUGH SPACE\nIN THE BARRACK", "", {}, false);
    }
}

void HomeBoardInput::onEnable() {
    eng::Ref<HomeBoardInput> self(this);
    mUiEvents =
        eng::ui::UiEvents::of(gameObject().engine()).subscribe([self](const eng::ui::UiEvent& pEvent) {
            if (HomeBoardInput* input = self.get()) input->onUiEvent(pEvent.name, pEvent.source);
        });
}

void HomeBoardInput::onDisable() {
    mUiEvents.reset();
    if (UnitQuickCommand* popup = quickCommand.get()) popup->hide();
}

void HomeBoardInput::update() {
    UnitEquippment* board = UnitEquippment::instance();
    if (board == nullptr) return;
    const eng::Input& input = gameObject().engine().input();
    // A press on a widget (the troop popup's buttons, say) is the widget's, not the board's.
    if (input.buttonDown(eng::MouseButton::Left) &&
        eng::ui::UiSystem::of(gameObject().engine()).raycast(input.pointerPosition()) == nullptr)
        board->handleMouseAction(true);
    if (input.buttonUp(eng::MouseButton::Left)) board->handleMouseAction(false);
}

void HomeBoardInput::onUiEvent(std::string_view pName, eng::GameObject* pSource) {
    UnitQuickCommand* popup = quickCommand.get();
    if (popup == nullptr) return;
    if (pName == "EVENT_HIDE_TROPP_OPTION") {
        popup->hide();
        return;
    }
    if (pName != "EVENT_SHOW_TROPP_OPTION") return;
    UnitSlotPlacement* cell = pSource != nullptr ? pSource->getComponent<UnitSlotPlacement>() : nullptr;
    if (cell == nullptr || !cell->hasTroop()) return;
    popup->unitEquippment = UnitEquippment::instance();
    popup->gameObject().setActive(true);
    popup->setData(*cell);
    // Above the cell: its point on screen, in the canvas units of the popup's canvas.
    eng::Engine& engine = gameObject().engine();
    const eng::Camera* cam = eng::Camera::main(engine);
    eng::ui::Canvas* canvas = popup->gameObject().getComponentInParent<eng::ui::Canvas>();
    if (cam == nullptr || canvas == nullptr) return;
    const eng::Vec3 v = cam->worldToViewportPoint(cell->position() + eng::Vec3{0, 1.6f, 0});
    const eng::Vec2 size = canvas->canvasSize();
    eng::ui::RectTransform& rect = eng::ui::rectOf(popup->gameObject());
    rect.setAnchors({0, 0}, {0, 0});
    rect.anchoredPosition = {v.x * size.x, v.y * size.y};
}
