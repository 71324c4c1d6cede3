/*
 * Runs the board on which the player arranges troops before a battle. It fills the cells from the
 * saved slots, marks groups that can merge, and turns pointer input into a tap, move, swap, merge
 * or deployment. A press picks a troop, update turns a long or far press into a drag and follows
 * it over the cells, and place settles the result on release. mCurrentSelected and
 * mCurrentHighlight carry the troop's own cell and the cell aimed at between these steps. A set
 * mDeploySlotData makes the next press deploy instead of pick.
 */
#include "battle/UnitEquippment.h"

#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "battle/UnitSlotPlacement.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/LogicGeneral.h"
#include "data/SlotData.h"
#include "data/SlotManager.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Particle.h"
#include "engine/ui/UiEvents.h"
#include "framework/Extend.h"

#include <string>

namespace {
GameData* playerData() {
    return GameData::isDataReady() ? GameData::instance() : nullptr;
}

// Null until the game data is ready, so callers check it each time instead of keeping the pointer.
SlotManager* roster() {
    GameData* d = playerData();
    return d != nullptr ? d->slotManager() : nullptr;
}

// Slot ids, not indices: the merge tutorial has the player drag the troop of cell 8 onto cell 2.
constexpr int TUT_TARGET_CELL = 2;
constexpr int TUT_PICK_CELL = 8;

void setEmitter(eng::GameObject& pObject, bool pOn) {
    if (auto* emitter = pObject.getComponent<eng::render::ParticleEmitter>()) emitter->setEnabled(pOn);
}
bool emitterOn(const eng::GameObject& pObject) {
    const auto* emitter = pObject.getComponent<eng::render::ParticleEmitter>();
    return emitter != nullptr && emitter->enabled();
}
} // namespace

void UnitEquippment::start() {
    sInstance = this;
    eng::Engine& engine = gameObject().engine();
    const int layer = eng::PhysicsScene::of(engine).layers().layerIndex("UnitSlotPlacement");
    // With no such layer the mask stays 0 and selects no layer, which also avoids shifting by a
    // negative number.
    mLayerMask = layer >= 0 ? 1 << layer : 0;
    SlotManager* r = roster();
    for (size_t i = 0; i < placements.size(); ++i)
        if (UnitSlotPlacement* p = placements[i].get()) {
            // Slot ids start at 1, so placements[0] is slot 1. placement() does the reverse, and
            // the order of the list must match the saved slot ids.
            const int id = static_cast<int>(i) + 1;
            p->setSlotId(id);
            p->setUnitLevelRequirement(r != nullptr ? r->getSlotLevelRequirement(id) : 0);
        }
    loadUnits();
    // The callback holds a Ref and looks it up on each event, instead of capturing this, so an
    // event that comes after the board is gone does nothing.
    eng::Ref<UnitEquippment> self(this);
    mUiEvents = eng::ui::UiEvents::of(engine).subscribe([self](const eng::ui::UiEvent& pEvent) {
        if (UnitEquippment* board = self.get()) board->onUiEvent(pEvent.name);
    });
    mDeployEvent = Events::instance().AddListener(this, &UnitEquippment::handleEventDeployUnit);
}

void UnitEquippment::onDestroy() {
    mUiEvents.reset();
    mDeployEvent = {};
    // Another board may have started and taken over sInstance by now; only its current holder may
    // clear it.
    if (sInstance.get() == this) sInstance = nullptr;
}

eng::Transform* UnitEquippment::fxParent() const {
    eng::GameObject* container = fxContainer.get();
    return container != nullptr ? &container->transform() : nullptr;
}

int UnitEquippment::levelToPlay() const {
    const GameData* d = playerData();
    return d != nullptr ? d->levelToPlay() : 1;
}

bool UnitEquippment::battleRuns() const {
    const SoldierManager* m = soldierManager.get();
    return m != nullptr && m->gameState() != GAME_STATE::IDLE;
}

UnitSlotPlacement* UnitEquippment::placement(int pSlotId) const {
    // Ids below 1 or past the last cell give null, and so does a cell whose reference is empty, so
    // callers need just one check.
    if (pSlotId < 1 || static_cast<size_t>(pSlotId) > placements.size()) return nullptr;
    return placements[static_cast<size_t>(pSlotId - 1)].get();
}

// The board is rebuilt on returning home and after a deployment, whose event deployUnit sends
// itself. Entering the battle gives the merge and highlight effects back.
void UnitEquippment::onUiEvent(std::string_view pName) {
    if (pName == "GoTo MenuHome") {
        loadUnits();
        if (GameData::playingFromEditor)
            (void)gameObject().engine().scenes().loadSceneAsync("WorldEditor", true);
    } else if (pName == "EVENT_DEPLOY_TROOP") {
        loadUnits();
    } else if (pName == "GoTo GamePlay") {
        freeMergeFx();
        freeHighlightFx();
    }
}

// Cells let go of their units before the manager frees all soldiers, and only then are the troops
// set up again. Without a roster the board is left empty.
void UnitEquippment::standUnits() {
    SoldierManager* m = soldierManager.get();
    for (const eng::Ref<UnitSlotPlacement>& ref : placements)
        if (UnitSlotPlacement* p = ref.get()) p->setUpUnits(nullptr, m);
    if (m != nullptr) m->freeAll();
    SlotManager* r = roster();
    if (r == nullptr) return;
    // Only a slot id above 0 places a troop on the board; an id beyond the last cell is skipped by
    // placement().
    for (SlotData* troop : r->slots())
        if (troop != nullptr && troop->slotId() > 0)
            if (UnitSlotPlacement* p = placement(troop->slotId())) p->setUpUnits(troop, m);
}

// Rebuilds units, locks, tutorial state and highlights, in that order: the highlights depend on
// which cells hold troops and which are interactive.
void UnitEquippment::loadUnits() {
    standUnits();
    const int level = levelToPlay();
    const SlotManager* r = roster();
    // The merge tutorial runs at level 2 for as long as the highest level of unit 1 is still 1, so
    // a player who has already merged that unit does not see it.
    mRunningTutMerge = level == 2 && r != nullptr && r->getMaxLevelOfUnit(1) == 1;
    for (const eng::Ref<UnitSlotPlacement>& ref : placements)
        if (UnitSlotPlacement* p = ref.get()) {
            p->setOriginalColor(level < p->unitLevelRequirement() ? eng::render::CellLook::Locked
                                                                  : eng::render::CellLook::Open);
            // During the tutorial only the cell to pick from reacts. The target cell opens once
            // the troop is in hand, and the others after the merge.
            p->setInteractive(!mRunningTutMerge || p->slotId() == TUT_PICK_CELL);
        }
    mTutMergePending = mRunningTutMerge;
    tryShowTutMerge();
    updateHighlightState();
}

void UnitEquippment::tryShowTutMerge() {
    // A missing hook leaves the request pending, and update tries again before the battle.
    if (!mTutMergePending || !hooks.showTutMerge) return;
    UnitSlotPlacement* target = placement(TUT_TARGET_CELL);
    UnitSlotPlacement* pick = placement(TUT_PICK_CELL);
    if (target == nullptr || pick == nullptr) {
        mTutMergePending = false;
        return;
    }
    // The hook returns whether it could show the tutorial; false keeps the request pending for
    // another try.
    mTutMergePending = !hooks.showTutMerge(target->transform(), pick->transform());
}

void UnitEquippment::freeMergeFx() {
    Extend::freeAll(mergeFxList);
}

void UnitEquippment::freeHighlightFx() {
    Extend::freeAll(mergeHighLightList);
}

// Numbers the groups of troops that can merge and gives their cells a highlight. Cells holding A,
// B, A, C, B get the markers 1, 2, 1, 0, 2, where 0 means no partner.
void UnitEquippment::updateHighlightState() {
    // The effects are given back first, and the cells then forget them below, so no cell keeps a
    // pointer to an effect that may be handed to another.
    freeMergeFx();
    freeHighlightFx();
    for (const eng::Ref<UnitSlotPlacement>& ref : placements)
        if (UnitSlotPlacement* p = ref.get()) {
            p->setMergeSlotMarker(0);
            p->setHighlightFx(nullptr);
        }
    int count = 0;
    for (const eng::Ref<UnitSlotPlacement>& cRef : placements) {
        UnitSlotPlacement* c = cRef.get();
        // A marked cell already belongs to a group; starting from it again would give the same
        // group a second number.
        if (c == nullptr || c->mergeSlotMarker() != 0 || !c->hasTroop()) continue;
        bool found = false;
        for (const eng::Ref<UnitSlotPlacement>& pRef : placements) {
            UnitSlotPlacement* p = pRef.get();
            if (p == nullptr || p == c || !p->hasTroop() || !p->slotData()->canMergeWith(*c->slotData()))
                continue;
            // The number goes up only at the first partner, so troops without one use up no
            // number.
            if (!found) ++count;
            found = true;
            p->setMergeSlotMarker(count);
        }
        if (found) c->setMergeSlotMarker(count);
    }
    for (const eng::Ref<UnitSlotPlacement>& ref : placements) {
        UnitSlotPlacement* p = ref.get();
        if (p == nullptr || p->mergeSlotMarker() <= 0) continue;
        // The tutorial's target is not interactive yet but must still be marked, as it shows where
        // to drop the troop.
        if (p->interactive() || (mRunningTutMerge && p->slotId() == TUT_TARGET_CELL))
            showLook(createMergeHighlightFx(*p), FxLook::Partner);
    }
}

// The effect stays in mergeHighLightList and the cell only points to it. Null means none could be
// obtained, which showLook accepts.
eng::GameObject* UnitEquippment::createMergeHighlightFx(UnitSlotPlacement& pPlacement) {
    eng::render::ParticleEmitter* fx = Extend::obtain(mergeHighLightList, fxParent());
    if (fx == nullptr) return nullptr;
    fx->transform().setPosition(pPlacement.position());
    pPlacement.setHighlightFx(&fx->gameObject());
    return &fx->gameObject();
}

// The look lies in three emitters: one on the object itself and one on each of its first two
// children. Children or emitters that are missing are skipped.
void UnitEquippment::visibleFx(eng::GameObject* pFx, bool pMainFx, bool pSubFx1, bool pSubFx2) {
    if (pFx == nullptr) return;
    setEmitter(*pFx, pMainFx);
    eng::Transform& t = pFx->transform();
    if (t.childCount() > 0) setEmitter(t.child(0).gameObject(), pSubFx1);
    if (t.childCount() > 1) setEmitter(t.child(1).gameObject(), pSubFx2);
}

void UnitEquippment::showLook(eng::GameObject* pFx, FxLook pLook) {
    // Each look adds to the one before: Partner uses the main emitter, Candidate adds the first
    // child, and Target adds the second.
    visibleFx(pFx, pLook != FxLook::Hidden, pLook == FxLook::Candidate || pLook == FxLook::Target,
              pLook == FxLook::Target);
}

UnitEquippment::FxLook UnitEquippment::lookOf(const eng::GameObject* pFx) {
    // Reads the look back from the emitters, as showLook set them. An inactive effect counts as
    // hidden whatever its emitters say.
    if (pFx == nullptr || !pFx->activeInHierarchy() || !emitterOn(*pFx)) return FxLook::Hidden;
    const eng::Transform& t = pFx->transform();
    const bool sub1 = t.childCount() > 0 && emitterOn(t.child(0).gameObject());
    const bool sub2 = t.childCount() > 1 && emitterOn(t.child(1).gameObject());
    return sub2 ? FxLook::Target : sub1 ? FxLook::Candidate : FxLook::Partner;
}

UnitSlotPlacement* UnitEquippment::checkHit() const {
    eng::Engine& engine = gameObject().engine();
    const eng::Camera* cam = eng::Camera::main(engine);
    if (cam == nullptr) return nullptr;
    const eng::Input& input = engine.input();
    const eng::Vec2 screen = input.screenSize();
    if (screen.x <= 0 || screen.y <= 0) return nullptr;
    const eng::Vec2 pointer = input.pointerPosition();
    // The camera takes the pointer as a fraction of the screen: x = 480 on a width of 1920 becomes
    // 0.25. The check above prevents a division by zero.
    const eng::Camera::Ray ray = cam->viewportPointToRay({pointer.x / screen.x, pointer.y / screen.y});
    eng::RaycastHit hit;
    // The mask limits the ray to the cells' own layer, so units standing on a cell cannot block it
    // unless they share that layer.
    if (!eng::PhysicsScene::of(engine).raycast(ray.origin, ray.direction, hit,
                                               std::numeric_limits<float>::infinity(),
                                               static_cast<uint32_t>(mLayerMask)))
        return nullptr;
    eng::GameObject* object = hit.gameObject();
    return object != nullptr ? object->getComponent<UnitSlotPlacement>() : nullptr;
}

// Hides every marked effect, then gives the listed cells pLook. pCreate is for deployment, where a
// troop can match the incoming one without having a partner on the board, and so has no effect
// yet.
void UnitEquippment::showOnly(const std::vector<UnitSlotPlacement*>& pPartners, FxLook pLook, bool pCreate) {
    for (const eng::Ref<UnitSlotPlacement>& ref : placements) {
        UnitSlotPlacement* p = ref.get();
        if (p == nullptr || p->highlightFx() == nullptr || p->mergeSlotMarker() <= 0) continue;
        showLook(p->highlightFx(), FxLook::Hidden);
    }
    for (UnitSlotPlacement* p : pPartners) {
        if (p->highlightFx() == nullptr && pCreate) (void)createMergeHighlightFx(*p);
        // A partner without an effect (one the merge tutorial leaves unmarked) shows nothing.
        if (p->highlightFx() != nullptr) showLook(p->highlightFx(), pLook);
    }
}

void UnitEquippment::handleMouseAction(bool pPressed) {
    if (!pPressed) {
        UnitSlotPlacement* picked = mCurrentSelected.get();
        if (picked == nullptr) return;
        // Released before the hold or the distance made it a drag: a tap, which asks for the troop popup.
        const bool tap = !mDragging;
        // The tap was read before this call because place clears mDragging. On a tap the
        // highlighted cell is still the troop's own, so the troop just goes back.
        place(mCurrentHighlight.get());
        if (tap)
            eng::ui::UiEvents::of(gameObject().engine())
                .send("EVENT_SHOW_TROPP_OPTION", &picked->gameObject());
        return;
    }
    // A troop already in hand keeps it; a second press changes nothing.
    if (mMouseDown || mDragging) return;
    eng::Engine& engine = gameObject().engine();
    mLastMouseDownPosition = engine.input().pointerPosition();
    UnitSlotPlacement* cell = checkHit();
    // A press beside the board counts as a release: a troop still selected is put down, and with
    // none nothing happens.
    if (cell == nullptr) {
        handleMouseAction(false);
        return;
    }
    if (!cell->interactive()) return;
    // A waiting deployment comes before picking, so a press on an occupied cell deploys there
    // instead of lifting its troop.
    if (mDeploySlotData != nullptr) {
        deployUnit(mDeploySlotData, *cell);
        return;
    }
    if (!cell->hasTroop()) return;
    mLastSelected = cell;
    mCurrentSelected = cell;
    // The drag starts over the troop's own cell, so a release before reaching another cell returns
    // it there.
    mCurrentHighlight = cell;
    cell->highlight();
    cell->select(cell->position());
    if (mRunningTutMerge)
        if (UnitSlotPlacement* target = placement(TUT_TARGET_CELL)) target->setInteractive(true);
    mDragging = false;
    mMouseDown = true;
    mTMouseDown = engine.time().realtimeSinceStartup();
    mSuggestFxShown = true;
    freeMergeFx();

    std::vector<UnitSlotPlacement*> partners;
    for (const eng::Ref<UnitSlotPlacement>& ref : placements) {
        UnitSlotPlacement* p = ref.get();
        // Equal markers above 0 mean the same merge group, so no new comparison of the troops is
        // needed.
        if (p != nullptr && p != cell && p->hasTroop() && p->mergeSlotMarker() > 0 &&
            p->mergeSlotMarker() == cell->mergeSlotMarker())
            partners.push_back(p);
    }
    if (!partners.empty())
        showOnly(partners, FxLook::Candidate, false);
    else
        setHighLightFxVisible(false);
}

void UnitEquippment::update() {
    // The board may stand up before the tutorial overlay has started.
    if (mTutMergePending && !battleRuns()) tryShowTutMerge();
    eng::Engine& engine = gameObject().engine();
    const eng::Input& input = engine.input();
    UnitSlotPlacement* picked = mCurrentSelected.get();
    if (mMouseDown) {
        // Only the press ends here. The selection stays for handleMouseAction, which puts the
        // troop down and, since mDragging is false, treats it as a tap.
        if (input.buttonUp(eng::MouseButton::Left)) {
            mDragging = false;
            mMouseDown = false;
        } else if (picked != nullptr && picked->hasTroop()) {
            const double held = engine.time().realtimeSinceStartup() - mTMouseDown;
            const float moved = (input.pointerPosition() - mLastMouseDownPosition).length();
            // Either limit alone starts the drag, so holding still long enough works as well as a
            // quick pull.
            if (held >= HOLD_SECONDS || moved >= DRAG_PIXELS) {
                mDragging = true;
                mMouseDown = false;
                eng::GameObject* source = mLastSelected ? &mLastSelected->gameObject() : nullptr;
                eng::ui::UiEvents::of(engine).send("EVENT_HIDE_TROPP_OPTION", source);
            }
        }
    }
    if (mDragging && picked != nullptr) {
        UnitSlotPlacement* h = checkHit();
        // Locked and inactive cells are passed over, as is empty ground. The highlight stays on
        // the last cell that was accepted, and that is where a release puts the troop.
        if (h != nullptr && h != mCurrentHighlight.get() && levelToPlay() >= h->unitLevelRequirement() &&
            h->interactive()) {
            if (UnitSlotPlacement* old = mCurrentHighlight.get()) {
                old->unhighlight();
                // The cell left behind falls back from Target to Candidate. The troop's own cell
                // is excluded, since it is no partner of itself.
                if (old != picked && picked->canMergeWith(*old))
                    showLook(old->highlightFx(), FxLook::Candidate);
            }
            mCurrentHighlight = h;
            h->highlight();
            picked->moveUnit(h->position());
            if (h != picked && picked->canMergeWith(*h)) showLook(h->highlightFx(), FxLook::Target);
        }
    }
    // During a battle the cells get no managed update from the board, so their units are not moved
    // by it.
    if (battleRuns()) return;
    const float dt = engine.time().deltaTime();
    for (const eng::Ref<UnitSlotPlacement>& ref : placements)
        if (UnitSlotPlacement* p = ref.get()) p->onManagedUpdate(dt);
}

// Puts the troop in hand on pSlot: back home, to an empty cell, into a merge, or swapped with a
// troop it cannot merge with. A null pSlot means its own cell. Afterwards nothing is selected or
// highlighted.
void UnitEquippment::place(UnitSlotPlacement* pSlot) {
    mDragging = false;
    mMouseDown = false;
    UnitSlotPlacement* picked = mCurrentSelected.get();
    if (picked == nullptr) return;
    if (pSlot == nullptr) pSlot = picked;
    if (pSlot == picked) {
        picked->backToPosition();
        showPlaceFx(picked->position());
        setHighLightFxVisible(true);
        // The target cell was opened when the troop was picked up. As the troop went back without
        // merging, it closes again until the next pick.
        if (mRunningTutMerge)
            if (UnitSlotPlacement* target = placement(TUT_TARGET_CELL)) target->setInteractive(false);
    } else if (!pSlot->hasTroop()) {
        picked->moveUnitToNewSlot(*pSlot);
        showPlaceFx(pSlot->position());
        setHighLightFxVisible(true);
    } else if (picked->canMergeWith(*pSlot)) {
        SlotManager* r = roster();
        SoldierManager* m = soldierManager.get();
        // Unit id, level and highest level are read before merge2Slots changes the slots. The
        // popup appears only if the merged troop was already at the highest level: with a top of
        // 3, merging two of level 3 shows it and merging two of level 2 does not.
        const int unitId = picked->slotData()->unitId();
        const int l = picked->slotData()->unitLevel();
        const int top = r != nullptr ? r->getMaxLevelOfUnit(unitId) : 0;
        if (r != nullptr) r->merge2Slots(picked->slotData(), pSlot->slotData());
        pSlot->setUpUnits(pSlot->slotData(), m);
        picked->setUpUnits(nullptr, m);
        if (l == top && hooks.showUnitLevelUp) hooks.showUnitLevelUp(pSlot->slotData()->unitId());
        if (GameData* d = playerData()) d->save();
        // This must come before the burst: it gives back everything in mergeFxList, so a burst
        // obtained earlier would vanish at once.
        updateHighlightState();
        if (eng::render::ParticleEmitter* burst = Extend::obtain(mergeFxList, fxParent()))
            burst->transform().setPosition(pSlot->position());
        if (mRunningTutMerge) {
            mRunningTutMerge = false;
            mTutMergePending = false;
            if (hooks.hideTut) hooks.hideTut();
            for (const eng::Ref<UnitSlotPlacement>& ref : placements)
                if (UnitSlotPlacement* p = ref.get()) p->setInteractive(true);
        }
    } else {
        picked->swapUnits(*pSlot);
        showPlaceFx(pSlot->position());
        setHighLightFxVisible(true);
    }
    // Runs for each outcome above, and before the references are cleared, as the cells are still
    // needed to remove their marks.
    picked->unselect();
    if (UnitSlotPlacement* h = mCurrentHighlight.get()) h->unhighlight();
    mCurrentSelected = nullptr;
    mCurrentHighlight = nullptr;
}

void UnitEquippment::setHighLightFxVisible(bool pVisible) {
    for (const eng::Ref<UnitSlotPlacement>& ref : placements) {
        UnitSlotPlacement* p = ref.get();
        // A cell without a marker effect has nothing to show (a partner hidden by the merge tutorial).
        if (p == nullptr || p->highlightFx() == nullptr || p->mergeSlotMarker() <= 0) continue;
        showLook(p->highlightFx(), pVisible ? FxLook::Partner : FxLook::Hidden);
    }
    // Once the partner marks are back, a merge burst still showing is given back as well.
    if (pVisible) freeMergeFx();
}

void UnitEquippment::showPlaceFx(eng::Vec3 pPosition) {
    // The pool is fetched on first use and then kept, so later calls only show an effect for a
    // limited time.
    if (!mPlaceFxPool) mPlaceFxPool = PoolManager::fetch(placeFxPrefab.get(), 0);
    if (SimplePool<eng::GameObject>* pool = mPlaceFxPool.get())
        (void)pool->showFor(pPosition, PLACE_FX_SECONDS);
}

// A slot in the event starts a deployment and marks the troops it could merge with; null ends it
// and restores the usual looks. The troop itself is placed by the next press on a cell.
void UnitEquippment::handleEventDeployUnit(const EventDeployUnit& pEvent) {
    mDeploySlotData = pEvent.slotData;
    if (mDeploySlotData != nullptr) {
        std::vector<UnitSlotPlacement*> candidates;
        for (const eng::Ref<UnitSlotPlacement>& ref : placements) {
            UnitSlotPlacement* p = ref.get();
            if (p != nullptr && p->hasTroop() && p->slotData()->canMergeWith(*mDeploySlotData))
                candidates.push_back(p);
        }
        if (candidates.empty()) return;
        showOnly(candidates, FxLook::Candidate, true);
        return;
    }
    for (const eng::Ref<UnitSlotPlacement>& ref : placements) {
        UnitSlotPlacement* p = ref.get();
        // Effects made only for the deployment sit on cells with marker 0, so they are hidden,
        // while real merge partners return to Partner.
        if (p != nullptr && p->highlightFx() != nullptr)
            showLook(p->highlightFx(), p->mergeSlotMarker() > 0 ? FxLook::Partner : FxLook::Hidden);
    }
}

void UnitEquippment::deployUnit(SlotData* pSlotData, UnitSlotPlacement& pPlacement) {
    if (pSlotData == nullptr || levelToPlay() < pPlacement.unitLevelRequirement()) return;
    SlotManager* r = roster();
    if (r == nullptr) return;
    const SlotData* t = r->getSlotById(pPlacement.slotId());
    // Asked before the deployment, because deployUnit changes the roster and the cell's old troop
    // could no longer be compared. The unit id is read early for the same reason.
    const bool merged = t != nullptr && t->canMergeWith(*pSlotData);
    const int unitId = pSlotData->unitId();
    const bool levelUp = r->deployUnit(pSlotData, pPlacement.slotId());
    eng::ui::UiEvents& events = eng::ui::UiEvents::of(gameObject().engine());
    events.send("EVENT_DEPLOY_TROOP");
    events.send("GoTo MenuBarrack");
    mDeploySlotData = nullptr;
    // A new level brings the popup, a plain placement the place effect. A merge without a new
    // level shows neither here.
    if (levelUp) {
        if (hooks.showUnitLevelUp) hooks.showUnitLevelUp(unitId);
    } else if (!merged) {
        showPlaceFx(pPlacement.position());
    }
}

// Empties the cell on the board only; the roster is not touched here, so the caller has to see to
// the troop's slot data.
void UnitEquippment::moveUnitToBarrack(UnitSlotPlacement& pPlacement) {
    pPlacement.setUpUnits(nullptr, soldierManager.get());
    if (eng::GameObject* fx = pPlacement.highlightFx()) {
        pPlacement.setMergeSlotMarker(0);
        fx->setActive(false);
    }
    // The effect went back to its pool; the cell must not keep showing or moving it.
    pPlacement.setHighlightFx(nullptr);
}

void UnitEquippment::startTestBattle() {
    if (hooks.back) {
        hooks.back();
        hooks.back();
    }
    const LevelData& blue = GameData::teamBlue;
    // The menus have already been closed at this point, so an empty blue team ends here with no
    // battle started.
    if (blue.data.empty()) return;
    SoldierManager* m = soldierManager.get();
    if (m == nullptr) return;
    // The board's units are cleared first, so the battle holds only the blue team spawned below.
    m->freeAll();
    int strength = 0;
    GameData* d = playerData();
    for (const UnitGroupData& g : blue.data) {
        (void)m->spawnUnit(LogicGeneral::createGroupData(g.unitId, g.level, g.groupId), true, false);
        const BaseUnitData* unit = d != nullptr ? d->unitManager().find(g.unitId) : nullptr;
        // A unit the data does not know adds nothing to the strength, though its group is still
        // passed to spawnUnit.
        if (unit != nullptr) strength += LogicGeneral::calcUnitStrength(unit->rarity, g.level);
    }
    m->setBlueTeamStrength(strength);
    // Raised last, so that listeners find the team spawned and its strength set.
    Events::instance().Raise(EventStartNormalGame{});
}
