// UnitQuickCommand: the small popup of a troop standing on a home cell: its level and unit name, a button
// for the troop's info screen and one that moves the troop to the barrack ("NOT ENOUGH SPACE!" when the
// barrack is full). TroopInfoView holds the troop the info screen shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UnitEquippment;
class UnitSlotPlacement;

// The selection of the troop info screen.
struct TroopInfoView {
    static inline int selectedUnit = 0; // unit id
    static inline int selectLevel = 0;
};

class UnitQuickCommand final : public eng::Component {
public:
    eng::Ref<UnitEquippment> unitEquippment;
    eng::Ref<UnitSlotPlacement> placement;
    eng::Ref<eng::ui::Text> unitLevelView;
    eng::Ref<eng::ui::Text> unitNameView;

    void setData(UnitSlotPlacement& pPlacment);
    void onClickInfo();
    void onClickMoveToBarrack();
    void hide();
};
