/*
 * Runs the battle screen from entry to exit. viewTouchStart puts it in the waiting state,
 * subscribes on the first pass, asks for the battle to be prepared and fills the booster row;
 * onClickStart then starts the fight and the boosters' cool-downs. canPressToStart tells the two
 * phases apart, and eventReg keeps the subscriptions from being made twice. Bus and UI events
 * show, hide and refresh the screen, so it goes on listening while hidden. Level, mode and booster
 * counts are read afresh from GameData through small helpers with fallbacks for a missing
 * instance.
 */
#include "screens/GamePlayView.h"

#include "battle/CamController.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "framework/Extend.h"
#include "framework/RxUtils.h"
#include "screens/GameUI.h"
#include "screens/HudWidgets.h"
#include "screens/TutorialView.h"

namespace {
// A GameObject is switched directly, a component through the object it sits on; an empty reference
// is skipped, so a layout may leave parts out.
template <class T> void setActive(const eng::Ref<T>& pRef, bool pActive) {
    if (T* t = pRef.get()) {
        if constexpr (std::is_same_v<T, eng::GameObject>)
            t->setActive(pActive);
        else
            t->gameObject().setActive(pActive);
    }
}

// An outside name, shown as it stands (never as markup).
void setPlainText(const eng::Ref<eng::ui::Text>& pLabel, std::string pText) {
    if (eng::ui::Text* t = pLabel.get()) {
        t->setRichText(false);
        t->setText(std::move(pText));
    }
}

BoosterGroup* boosters() {
    GameData* data = GameData::instance();
    return data != nullptr ? &data->boosterGroup() : nullptr;
}

// Without game data the count is -1, which setUpBoosters and the tutorial check treat like an
// empty slot.
int quantityAt(int pSlot) {
    const BoosterGroup* group = boosters();
    return group != nullptr ? group->getBoosterQuantityAtSlot(pSlot) : -1;
}

// The fallback of 1 also hides the home and pause buttons, as both need a level above 1.
int level() {
    return GameData::instance() != nullptr ? LogicGeneral::levelToPlay() : 1;
}

// Slot i shows sprite "b" + (i + 2): "b2", "b3", "b4".
std::string boosterSprite(int pSlot) {
    return "b" + std::to_string(pSlot + 2);
}

GameData::GAME_MODE mode() {
    const GameData* data = GameData::instance();
    return data != nullptr ? data->currentGameMode() : GameData::GAME_MODE::NORMAL;
}
} // namespace

void GamePlayView::onEnable() {
    // Only the first enable enters a battle here. Later entries come through "GoTo GamePlay", so a
    // resume after a pause neither resets the screen nor counts as another entry.
    if (!eventReg) viewTouchStart();
    pretendingPause = false;
    setActive(gamePlayCheatView, false);
}

void GamePlayView::onDisable() {
    // Hiding for a pause or a result lands here too, so the delayed tutorial check cannot fire on
    // a hidden screen.
    cancelBoosterCheck();
}

void GamePlayView::subscribe() {
    Events& bus = Events::instance();
    mBus.push_back(bus.AddListener<EventUpdateLevelHp>([this](const EventUpdateLevelHp& e) { updateHp(e); }));
    mBus.push_back(bus.AddListener<EventResumeGame>([this](const EventResumeGame&) {
        gameObject().setActive(true);
        // The pause dropped any pending check, so it is made again here, but not while the start
        // tap is still awaited.
        if (!canPressToStart) checkToShowBoosterView();
    }));
    mBus.push_back(
        bus.AddListener<EventPauseGame>([this](const EventPauseGame&) { gameObject().setActive(false); }));
    mBus.push_back(bus.AddListener<EventGameOver>([this](const EventGameOver&) {
        cancelBoosterCheck();
        // The buttons stay disabled until setUpBoosters makes them interactable for the next
        // battle.
        for (const eng::Ref<BoosterView>& view : poolBooster)
            if (BoosterView* v = view.get(); v != nullptr && v->gameObject().activeSelf())
                if (eng::ui::Button* b = v->button.get()) b->setInteractable(false);
    }));
    mUiEvents =
        eng::ui::UiEvents::of(gameObject().engine()).subscribe([this](const eng::ui::UiEvent& pEvent) {
            onUiEvent(pEvent.name);
        });
    eventReg = true;
}

void GamePlayView::onUiEvent(std::string_view pName) {
    if (pName == "GoTo GamePlay") {
        // By the time this arrives eventReg is set, so the onEnable caused by the activation does
        // not enter the battle a second time.
        gameObject().setActive(true);
        viewTouchStart();
    } else if (pName == "GoTo GameDefeat" || pName == "GoTo GameVictory") {
        gameObject().setActive(false);
    } else if (pName == "EVENT_QUIT_GAME" || pName == "EVENT_RETRY_GAME") {
        // The screen is not hidden by these two events, so onDisable cannot be relied on to drop
        // the check.
        cancelBoosterCheck();
    }
}

void GamePlayView::viewTouchStart() {
    ++sBattleEntries;
    const int lv = level();
    const GameData::GAME_MODE m = mode();
    // A mode other than PVP and NORMAL leaves the labels as the previous entry set them.
    if (m == GameData::GAME_MODE::PVP) {
        setActive(leftName, true);
        setActive(rightName, true);
        setActive(levelViewer, false);
        const ArenaPlayers players = arenaPlayers ? arenaPlayers() : ArenaPlayers{};
        setPlainText(leftName, GameUtils::formatPlayerName(players.own.name, players.own.id));
        setPlainText(rightName, GameUtils::formatPlayerName(players.opponent.name, players.opponent.id));
    } else if (m == GameData::GAME_MODE::NORMAL) {
        setActive(leftName, false);
        setActive(rightName, false);
        setActive(levelViewer, true);
        if (eng::ui::Text* t = levelViewer.get()) t->setText("LEVEL " + std::to_string(lv));
    }

    canPressToStart = true;
    setActive(btnStart, true);
    setActive(tTapToStart, true);
    setActive(btnPause, false);
    setActive(btnBackToHome, lv > 1);

    // Must come before the event below: the first soldier counts arrive as EventUpdateLevelHp and
    // would be missed without a listener.
    if (!eventReg) subscribe();
    // The controller answers with the bars' first counts.
    Events::instance().Raise(EventPrepareForBattle{});
    setUpBoosters();
}

// Rebuilds the row from the slots in stock. Empty slots take no element, so a pool index is not a
// slot number: with counts 0, 2 and 5 two elements are obtained, for slots 1 and 2. The slot is
// therefore stored in the view by setBooster and read back from there.
void GamePlayView::setUpBoosters() {
    Extend::freeAll(poolBooster);
    for (int slot = 0; slot < BOOSTER_SLOTS; ++slot) {
        const int quantity = quantityAt(slot);
        if (quantity <= 0) continue;
        BoosterView* view = Extend::obtain(poolBooster);
        if (view == nullptr) break;
        if (eng::ui::Image* icon = view->iconView.get()) icon->setSprite(boosterSprite(slot), true);
        if (eng::ui::Text* t = view->quantityView.get()) t->setText(std::to_string(quantity));
        // The click subscription is kept under the element's pool position, which has to be
        // searched for because obtain answers just the view. The list grows with the pool before
        // it is indexed.
        size_t index = 0;
        while (index < poolBooster.size() && poolBooster[index].get() != view)
            ++index;
        if (mBoosterClicks.size() < poolBooster.size()) mBoosterClicks.resize(poolBooster.size());
        if (eng::ui::Button* button = view->button.get()) {
            // Undoes the disabling done at the end of the previous battle.
            button->setInteractable(true);
            eng::Ref<BoosterView> ref = view;
            // Assigning over the old subscription replaces it, so a reused button does not use up
            // two boosters per tap.
            mBoosterClicks[index] = button->onClick.add([this, ref] {
                if (BoosterView* v = ref.get()) onClickBooster(*v);
            });
        }
        view->setUpForStart();
        view->setBooster(slot);
    }
}

void GamePlayView::onClickStart() {
    // Cleared below on the first tap, so a second tap cannot start the battle or the cool-downs
    // again.
    if (!canPressToStart) return;
    const int lv = level();
    // Back stays off on level 1 and is on from level 2, matching the pause button, which works
    // through the back action.
    GameUI::setBackBtnEnable(lv >= 2);
    canPressToStart = false;
    setActive(btnStart, false);
    setActive(tTapToStart, false);
    Events::instance().Raise(EventStartBattle{});
    setActive(btnPause, lv > 1);

    if (lv == TUTORIAL_LEVEL && quantityAt(0) >= 2) {
        // Drops a check left from an earlier start, so at most one is pending.
        cancelBoosterCheck();
        eng::Ref<GamePlayView> self = this;
        // Waits one second, the fallback start cool-down of slot 0. When the cool-down has the
        // same length both end at the same moment, which the tolerance in BoosterView::isReady
        // covers.
        mBoosterCheck = RxUtils::actionDelay(BOOSTER_START_CD[0], [self](int64_t) {
            if (GamePlayView* v = self.get()) v->checkToShowBoosterView();
        });
    }
    // Cool-downs begin with the battle, not with the set-up, and their length follows the slot
    // stored in each view: without a booster group slots 0, 1 and 2 wait 1, 2 and 3 seconds.
    const BoosterGroup* group = boosters();
    for (const eng::Ref<BoosterView>& ref : poolBooster)
        if (BoosterView* v = ref.get(); v != nullptr && v->gameObject().activeSelf())
            v->startLoading(group != nullptr ? group->getBoosterLoadingTimeAtStart(v->booster())
                                             : BOOSTER_START_CD[v->booster()]);
}

// Tests everything again, since it runs from the delay as well as from a resume. The front pool
// element stands for slot 0 here, which holds because slot 0 has stock and is set up first.
void GamePlayView::checkToShowBoosterView() {
    if (level() != TUTORIAL_LEVEL || quantityAt(0) < 2 || poolBooster.empty()) return;
    BoosterView* first = poolBooster.front().get();
    if (first == nullptr || !first->gameObject().activeSelf() || !first->isReady()) return;
    if (TutorialView* tutorial = TutorialView::getInstance())
        tutorial->showTutUseBooster(&first->gameObject());
}

void GamePlayView::onClickBooster(BoosterView& pView) {
    BoosterGroup* group = boosters();
    const int slot = pView.booster();
    // The button itself stays interactable during a cool-down, so this test is what rejects early
    // taps.
    if (group == nullptr || !pView.isReady() || group->getBoosterQuantityAtSlot(slot) <= 0) return;
    const float cooldown = group->onBoosterUsed(slot);
    // Read again after the use, as the new count decides between another cool-down and the
    // permanent cover. With the cover, isReady stays false and further taps end at the test above.
    const int left = group->getBoosterQuantityAtSlot(slot);
    if (left <= 0)
        pView.outOfStock();
    else
        pView.startLoading(cooldown);
    if (eng::ui::Text* t = pView.quantityView.get()) t->setText(std::to_string(std::max(left, 0)));
    Events::instance().Raise(EventUseBooster(slot));
    if (TutorialView* tutorial = TutorialView::getInstance()) tutorial->hideTut();
}

void GamePlayView::updateHp(const EventUpdateLevelHp& pEvent) {
    HpInfoView* left = leftHp.get();
    // The left bar's state decides for both side bars; the combined bar below is judged by itself,
    // so a layout can show either form.
    if (left != nullptr && left->gameObject().activeSelf()) {
        left->updateHp(pEvent.leftHpCurrent, pEvent.leftHpMax);
        if (HpInfoView* right = rightHp.get()) right->updateHp(pEvent.rightHpCurrent, pEvent.rightHpMax);
    }
    BattleInfoView* info = battleInfoView.get();
    if (info != nullptr && info->gameObject().activeSelf())
        info->updateHp(pEvent.leftHpCurrent, pEvent.rightHpCurrent);
}

void GamePlayView::onClickPause() {
    // Does nothing while back is disabled, for example before the start tap after LoadingView has
    // opened the screen.
    if (GameUI::isBackBtnEnable()) GameUI::back();
}

void GamePlayView::onClickBackToHome() {
    // Lifts every disable first, so the player does not reach the next screen with back still off.
    GameUI::setBackBtnEnable(true);
    eng::ui::UiEvents::of(gameObject().engine()).send("EVENT_QUIT_GAME");
}

void GamePlayView::onBeginDrag(eng::Vec2 pPosition) {
    startDragPosition = pPosition;
}

void GamePlayView::onDrag(eng::Vec2 pPosition) {
    const float dx = pPosition.x - startDragPosition.x;
    // The start moves along with the pointer, so each notice passes on just its own step: from 100
    // to 130 gives 30, then to 125 gives -5.
    startDragPosition = pPosition;
    if (CamRootController* rig = CamRootController::instance()) rig->drag(dx);
}

void GamePlayView::onEndDrag() {
    if (CamRootController* rig = CamRootController::instance()) rig->enDrag();
}

void GamePlayDragSurface::remapRefs(const eng::RefRemap& pMap) {
    // The reference to the view goes through the map; a further reference field would need its own
    // line here.
    pMap.apply(view);
}

void GamePlayDragSurface::beginDrag(const eng::ui::PointerEvent& pEvent) {
    if (GamePlayView* v = view.get()) v->onBeginDrag(pEvent.position);
}

void GamePlayDragSurface::drag(const eng::ui::PointerEvent& pEvent) {
    if (GamePlayView* v = view.get()) v->onDrag(pEvent.position);
}

void GamePlayDragSurface::endDrag(const eng::ui::PointerEvent&) {
    if (GamePlayView* v = view.get()) v->onEndDrag();
}
