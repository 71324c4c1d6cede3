// UnitQuickCommand: the small popup of a troop standing on a home cell: its level and unit name, a button
// for the troop's info screen and one that moves the troop to the barrack ("NOT ENOUGH SPACE!" when the
// barrack is full). TroopInfoView holds the troop the info screen shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Subscription.h"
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

// The home screen's part of the board: it hands pointer presses that no widget takes, and releases, to
// the board, and shows the troop popup above a tapped cell ("EVENT_SHOW_TROPP_OPTION"; an event without a
// cell as source is ignored) until "EVENT_HIDE_TROPP_OPTION". Runs only while its view is shown.
class HomeBoardInput final : public eng::Component {
public:
    eng::Ref<UnitQuickCommand> quickCommand;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void onUiEvent(std::string_view pName, eng::GameObject* pSource);

    eng::ui::Subscription mUiEvents;
};
