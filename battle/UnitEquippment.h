// UnitEquippment: the home army board. It stands the roster's cell troops on the 25 cells as blue soldiers
// of the battle controller (the soldiers that fight), lets the pointer pick a troop up, drag it and drop it
// to move, swap or merge it (a merge is saved), places a barrack troop in deploy mode, runs the merge
// tutorial of mission 2 and marks troops that have a merge partner. The screens above this layer are
// reached through Hooks (tutorial hand, level-up popup, back).
// Cost per frame: one ray against the cell layer while a troop is dragged, and the home idle of the
// standing soldiers while no battle runs. A reload walks the roster and the cells once.
// Not here: the troop popup (screens/UnitQuickCommand) and the pointer wiring (the home screen).
#pragma once

#include "battle/PoolManager.h"
#include "battle/UnitSlotPlacement.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Particle.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"

#include <functional>
#include <vector>

class EventDeployUnit;
class SlotData;
class SoldierManager;

class UnitEquippment final : public eng::Component {
public:
    // What the board asks of the screens; each may be empty.
    struct Hooks {
        // False when the tutorial overlay is not up yet: the board asks again next frame.
        std::function<bool(const eng::Transform&, const eng::Transform&)> showTutMerge;
        std::function<void()> hideTut;
        std::function<void(int)> showUnitLevelUp;
        std::function<void()> back;
    };

    // Marker effect looks: none, main (a partner is on the board), main and sub 1 (a possible merge of the
    // held or deployed troop), all three (the merge target under the dragged troop).
    enum class FxLook { Hidden, Partner, Candidate, Target };

    static constexpr float HOLD_SECONDS = 0.5f;
    static constexpr float DRAG_PIXELS = 10.0f;
    static constexpr float PLACE_FX_SECONDS = 1.5f;

    eng::Ref<eng::GameObject> fxContainer; // parent of the effects
    eng::Ref<SoldierManager> soldierManager;
    // The 25 cells; index i is cell id i + 1.
    std::vector<eng::Ref<UnitSlotPlacement>> placements;
    // List pools (first element the template) of merge bursts and merge markers.
    std::vector<eng::Ref<eng::render::ParticleEmitter>> mergeFxList;
    std::vector<eng::Ref<eng::render::ParticleEmitter>> mergeHighLightList;
    // The place effect template (the asset collection's placeFxPrefab).
    eng::Ref<eng::GameObject> placeFxPrefab;
    Hooks hooks;

    // The board of the current game scene, or null.
    [[nodiscard]] static UnitEquippment* instance() { return sInstance.get(); }

    void loadUnits();
    // Clears every cell and stands the roster's cell troops again (loadUnits' first two steps).
    void standUnits();
    void updateHighlightState();
    // The home screen's pointer press (true) and release (false).
    void handleMouseAction(bool pPressed);
    void place(UnitSlotPlacement* pSlot);
    void deployUnit(SlotData* pSlotData, UnitSlotPlacement& pPlacement);
    void handleEventDeployUnit(const EventDeployUnit& pEvent);
    void moveUnitToBarrack(UnitSlotPlacement& pPlacement);
    void setHighLightFxVisible(bool pVisible);
    eng::GameObject* createMergeHighlightFx(UnitSlotPlacement& pPlacement);
    void showPlaceFx(eng::Vec3 pPosition);
    // The cell under the pointer, or null.
    [[nodiscard]] UnitSlotPlacement* checkHit() const;
    void startTestBattle();
    // Plays or stops the particle effect on pFx and on its first and second child.
    static void visibleFx(eng::GameObject* pFx, bool pMainFx, bool pSubFx1, bool pSubFx2);
    static void showLook(eng::GameObject* pFx, FxLook pLook);
    [[nodiscard]] static FxLook lookOf(const eng::GameObject* pFx);

    // Cell by id 1..25, or null.
    [[nodiscard]] UnitSlotPlacement* placement(int pSlotId) const;
    [[nodiscard]] UnitSlotPlacement* currentSelected() const { return mCurrentSelected.get(); }
    [[nodiscard]] UnitSlotPlacement* currentHighlight() const { return mCurrentHighlight.get(); }
    [[nodiscard]] bool mouseDown() const { return mMouseDown; }
    [[nodiscard]] bool dragging() const { return mDragging; }
    [[nodiscard]] bool runningTutMerge() const { return mRunningTutMerge; }
    [[nodiscard]] SlotData* deploySlotData() const { return mDeploySlotData; }
    [[nodiscard]] int layerMask() const { return mLayerMask; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void onUiEvent(std::string_view pName);
    void freeMergeFx();
    void freeHighlightFx();
    // Shows each partner's marker as pLook (made first when pCreate) and hides every other marked cell's.
    void showOnly(const std::vector<UnitSlotPlacement*>& pPartners, FxLook pLook, bool pCreate);
    [[nodiscard]] int levelToPlay() const;
    [[nodiscard]] eng::Transform* fxParent() const;
    void tryShowTutMerge();
    [[nodiscard]] bool battleRuns() const;

    static inline eng::Ref<UnitEquippment> sInstance;

    eng::Ref<UnitSlotPlacement> mLastSelected;
    eng::Ref<UnitSlotPlacement> mCurrentSelected;
    eng::Ref<UnitSlotPlacement> mCurrentHighlight;
    PoolRef<eng::GameObject> mPlaceFxPool;
    int mLayerMask = 0;
    bool mMouseDown = false;
    double mTMouseDown = 0;
    bool mDragging = false;
    bool mSuggestFxShown = false;
    bool mRunningTutMerge = false;
    bool mTutMergePending = false; // the tutorial runs and its hand is not shown yet
    eng::Vec2 mLastMouseDownPosition{};
    SlotData* mDeploySlotData = nullptr;
    eng::ui::Subscription mUiEvents;
    EventSubscription mDeployEvent;
};
