// GamePlayView: the battle HUD. It names the fight (the mission, or the two players of an arena battle,
// in plain text), waits for the start tap, offers one BoosterView per booster slot the player holds, with
// counts and cool-downs, shows both sides' remaining soldiers, and gives the pause button (the back
// action) and the home button. It drives the battle controller only through bus events
// (EventPrepareForBattle, EventStartBattle, EventUseBooster) and "EVENT_QUIT_GAME". Its subscriptions are
// made on the first entry and end with the object. On a mission 4 with two or more reinforcements the
// tutorial points at the reinforcement button once it is ready; that check is dropped when the battle
// ends, is quit or retried, or the view hides. Horizontal drags over the screen move the battle camera's
// rig (GamePlayDragSurface passes the view the drag notices).
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"
#include "screens/BaseView.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng
class BattleInfoView;
class BoosterView;
class EventUpdateLevelHp;
class HpInfoView;

class GamePlayView final : public BaseView {
public:
    static constexpr int BOOSTER_SLOTS = 3;
    static constexpr float BOOSTER_START_CD[BOOSTER_SLOTS] = {1, 2, 3};
    static constexpr int TUTORIAL_LEVEL = 4;

    // The two players of an arena battle, as the arena knows them (empty name: none).
    struct ArenaPlayer {
        std::optional<std::string> name;
        std::string id = "0";
    };
    struct ArenaPlayers {
        ArenaPlayer own, opponent;
    };

    eng::Ref<eng::GameObject> normalHub, pvpHub;
    eng::Ref<eng::ui::Button> btnBackToHome, btnPause, btnStart;
    eng::Ref<eng::ui::Text> levelViewer, leftName, rightName;
    eng::Ref<HpInfoView> leftHp, rightHp;
    eng::Ref<BattleInfoView> battleInfoView;
    eng::Ref<eng::GameObject> tTapToStart;
    // Element 0 is the template (under the booster row).
    std::vector<eng::Ref<BoosterView>> poolBooster;
    eng::Ref<eng::GameObject> gamePlayCheatView;
    bool canPressToStart = false;
    bool pretendingPause = false;
    bool eventReg = false;
    eng::Vec2 startDragPosition{};
    // Where the arena's names come from; without it neither player has an account ("PLAYER_0").
    std::function<ArenaPlayers()> arenaPlayers;

    // How many times a battle was entered through this screen in the process; a result screen pays once
    // per entry.
    [[nodiscard]] static int battleEntries() { return sBattleEntries; }

    void viewTouchStart();
    void onClickStart();
    void onClickPause();
    void onClickBackToHome();
    void onClickBooster(BoosterView& pView);
    void checkToShowBoosterView();
    void updateHp(const EventUpdateLevelHp& pEvent);
    // Camera drag: pPosition in window pixels.
    void onBeginDrag(eng::Vec2 pPosition);
    void onDrag(eng::Vec2 pPosition);
    void onEndDrag();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void subscribe();
    void onUiEvent(std::string_view pName);
    void cancelBoosterCheck() { mBoosterCheck.dispose(); }
    void setUpBoosters();

    static inline int sBattleEntries = 0;
    std::vector<EventSubscription> mBus;
    eng::ui::Subscription mUiEvents;
    // One click listener per pool element, replaced when the element is set up again.
    std::vector<eng::ui::Subscription> mBoosterClicks;
    eng::Disposable mBoosterCheck;
};

// The battle screen's surface for drags: on the view's object, so a drag that starts anywhere on the screen
// (the full-screen start button included) reaches it; passes the notices to the view.
class GamePlayDragSurface final : public eng::Cloneable<GamePlayDragSurface, eng::ui::PointerTarget> {
public:
    GamePlayDragSurface() = default;
    GamePlayDragSurface(const GamePlayDragSurface&) = default;
    void remapRefs(const eng::RefRemap& pMap) override;

    eng::Ref<GamePlayView> view;

    [[nodiscard]] bool handlesDrag() const override { return true; }
    void beginDrag(const eng::ui::PointerEvent& pEvent) override;
    void drag(const eng::ui::PointerEvent& pEvent) override;
    void endDrag(const eng::ui::PointerEvent& pEvent) override;
};
