/*
 * Drives the home screen from the player data: which buttons stand, which badges are lit and where
 * a press leads. checkButtonShow is the centre: it redraws badges and the bundle offer, lets
 * checkButtonShowByTut settle the first three levels, and otherwise applies the level gates.
 * Listeners have two lifetimes: those made in start last until onDestroy, while those made in
 * onEnable are dropped in onDisable. update ticks the two countdowns and hands pointer presses to
 * the army board. MissionProgress works apart from this and lays out its block of ten levels when
 * it is enabled.
 */
#include "screens/MenuHome.h"

#include "screens/ShopView.h"

#include "battle/UnitEquippment.h"
#include "battle/UnitSlotPlacement.h"
#include "data/BHBattleEvent.h"
#include "data/BattleEventData.h"
#include "data/CasinoGroup.h"
#include "data/Constants.h"
#include "data/DailyGroup.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameUtils.h"
#include "data/InfoGroup.h"
#include "data/PlayerGroups.h"
#include "data/ShopGroup.h"
#include "data/SlotManager.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "framework/Extend.h"
#include "framework/TimerTask.h"
#include "online/KFirebaseManager.h"
#include "screens/BaseView.h"
#include "screens/GameUI.h"
#include "screens/TutorialView.h"
#include "screens/UnitQuickCommand.h"
#include "screens/Widgets.h"

#include <string>

namespace {

constexpr int UNIT_RECRUIT_GATE = 2; // owning this unit ends the first levels' rules

// Null until the player data is ready, so callers test the result. Code that has waited should ask
// again rather than trust a pointer from before the wait.
GameData* playerData() {
    return GameData::isDataReady() ? GameData::instance() : nullptr;
}

void show(const eng::Ref<eng::ui::Button>& pButton, bool pVisible) {
    if (eng::ui::Button* b = pButton.get()) b->gameObject().setActive(pVisible);
}

void show(const eng::Ref<eng::GameObject>& pObject, bool pVisible) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pVisible);
}

void interactable(const eng::Ref<eng::ui::Button>& pButton, bool pOn) {
    if (eng::ui::Button* b = pButton.get()) b->setInteractable(pOn);
}

// The look loops its active animation while pActive, else its normal one.
void loopLook(const eng::Ref<BtnSpineController>& pLook, bool pActive) {
    BtnSpineController* look = pLook.get();
    if (look == nullptr) return;
    if (pActive)
        look->onActiveLoop();
    else
        look->setNormal();
}

} // namespace

void MenuHome::start() {
    eng::Engine& engine = gameObject().engine();
    if (unitEquippment.get() == nullptr) unitEquippment = engine.scenes().findObjectOfType<UnitEquippment>();
    // The callbacks hold a Ref and test it on each call, so none of them relies on a bare this
    // pointer.
    eng::Ref<MenuHome> self(this);
    mUiEvents = eng::ui::UiEvents::of(engine).subscribe([self](const eng::ui::UiEvent& pEvent) {
        if (MenuHome* home = self.get()) home->onUiEvent(pEvent.name, pEvent.source);
    });
    // Kept outside mViewEvents, so a unit that reaches the barrack while the view is disabled
    // still updates the button.
    mBarrackEvent =
        Events::instance().AddListener<EventAddUnitIntoBarrack>([self](const EventAddUnitIntoBarrack&) {
            if (MenuHome* home = self.get()) home->checkBarrackUnlock();
        });
}

void MenuHome::onDestroy() {
    mUiEvents.reset();
    Events::instance().RemoveListener(mBarrackEvent);
}

void MenuHome::onEnable() {
    Events& bus = Events::instance();
    eng::Ref<MenuHome> self(this);
    // One generic callback serves the six events below, since it ignores the event's content and
    // rereads the whole state.
    auto refresh = [self](const auto&) {
        if (MenuHome* home = self.get()) home->refreshNotifications();
    };
    // Every token goes into mViewEvents, which onDisable empties. A listener added here without
    // its token would pile up, one more per showing.
    mViewEvents.push_back(bus.AddListener(this, &MenuHome::onHomeAppear));
    mViewEvents.push_back(bus.AddListener(this, &MenuHome::onTutComplete));
    mViewEvents.push_back(bus.AddListener<EventShowArena>([self](const EventShowArena&) {
        if (MenuHome* home = self.get()) home->onClickArena();
    }));
    mViewEvents.push_back(
        bus.AddListener<EventUpdatePromotionState>([self](const EventUpdatePromotionState&) {
            if (MenuHome* home = self.get()) home->updatePromotionState();
        }));
    mViewEvents.push_back(bus.AddListener<EventShopRefresh>(refresh));
    mViewEvents.push_back(bus.AddListener<EventGoldChange>(refresh));
    mViewEvents.push_back(bus.AddListener<EventNewDay>(refresh));
    mViewEvents.push_back(bus.AddListener<EventSpinNoti>(refresh));
    mViewEvents.push_back(bus.AddListener<EventShopNoti>(refresh));
    mViewEvents.push_back(bus.AddListener<EventHomeNotification>(refresh));
    (void)startRoutine(showLevel());
}

void MenuHome::onDisable() {
    for (const EventSubscription& s : mViewEvents)
        Events::instance().RemoveListener(s);
    mViewEvents.clear();
    // Both countdowns stop with the view. updateSpinText and updatePromotionState set the flags
    // again from the real remaining time, so nothing has to be saved.
    countingDownFreeSpin = false;
    countingDownPromotion = false;
    if (UnitQuickCommand* bubble = unitQuickCommand.get()) bubble->hide();
}

// Runs once per showing: label and arena request first, then the gate check, which may have to
// wait for the data, the roster or the tutorial overlay.
eng::Routine MenuHome::showLevel() {
    // Missing data gets one frame of grace. If it is still missing, this showing ends without a
    // label or a gate check.
    if (playerData() == nullptr) co_await eng::nextFrame();
    GameData* d = playerData();
    if (d == nullptr) co_return;
    if (eng::ui::Text* label = levelView.get()) label->setText("LEVEL " + std::to_string(d->levelToPlay()));
    if (BHBattleEvent* arena = d->pvpBattleGroup()) (void)arena->executeGetEvent(false);
    // The gate check runs on the first showing, and on every later one until the home-appear sequence
    // takes the re-showings over. The first levels' tutorial steps need the overlay, which starts with
    // the scene.
    if (mShownBefore) {
        if (HomeHooks::checksButtonsOnReshow) co_return;
        // The badges missed their events while the view was hidden: redrawn at once. The gates read the
        // roster a frame later, as the view that closed into home may finish its work after closing (the
        // recruit tutorial closes the camp, then grants unit 2 in its popup).
        refreshNotifications();
        co_await eng::nextFrame();
    }
    // Set only after the data was found, so a showing that gave up early does not count and the
    // next one still runs the first-time path.
    mShownBefore = true;
    // The wait also ends when the player data goes away, as it could otherwise last forever;
    // checkButtonShow copes with null data.
    if (d->levelToPlay() <= 3 && TutorialView::getInstance() == nullptr)
        co_await eng::until([] { return TutorialView::getInstance() != nullptr || playerData() == nullptr; });
    checkButtonShow();
}

void MenuHome::update() {
    const float dt = gameObject().engine().time().deltaTime();
    if (countingDownFreeSpin) {
        tUpdateSpinText += dt;
        if (tUpdateSpinText > 1.0f) {
            // Subtracting one second instead of zeroing keeps the remainder: a tick at 1.02 s
            // leaves 0.02 s for the next, so the label does not drift. At most one tick runs per
            // frame.
            tUpdateSpinText -= 1.0f;
            updateSpinText();
        }
    }
    if (countingDownPromotion) {
        countingDownPromotionSecondsElapesd += dt;
        if (countingDownPromotionSecondsElapesd >= 1.0f) {
            countingDownPromotionSecondsElapesd -= 1.0f;
            // This call also clears countingDownPromotion once the timer has stopped, which is how
            // the countdown ends itself.
            updatePromotionState();
        }
    }
    // The board takes presses that no widget takes (the bubble's buttons, say), and every release.
    eng::Engine& engine = gameObject().engine();
    const eng::Input& input = engine.input();
    if (input.buttonDown(eng::MouseButton::Left) &&
        eng::ui::UiSystem::of(engine).raycast(input.pointerPosition()) == nullptr)
        onMousePressed();
    // Not filtered by the raycast, so the board still hears of a release over a button when the
    // press began on the board.
    if (input.buttonUp(eng::MouseButton::Left)) onMouseReleased();
}

void MenuHome::onMousePressed() {
    if (UnitEquippment* board = unitEquippment.get()) board->handleMouseAction(true);
}

void MenuHome::onMouseReleased() {
    if (UnitEquippment* board = unitEquippment.get()) board->handleMouseAction(false);
}

void MenuHome::onUiEvent(std::string_view pName, eng::GameObject* pSource) {
    UnitQuickCommand* bubble = unitQuickCommand.get();
    if (bubble == nullptr) return;
    if (pName == "EVENT_HIDE_TROPP_OPTION") {
        bubble->hide();
        return;
    }
    if (pName != "EVENT_SHOW_TROPP_OPTION" || pSource == nullptr) return;
    UnitSlotPlacement* cell = pSource->getComponent<UnitSlotPlacement>();
    // Only a cell with a troop has anything to show.
    if (cell == nullptr || !cell->hasTroop()) return;
    bubble->gameObject().setActive(true);
    bubble->unitEquippment = unitEquippment;
    bubble->setData(*cell);
    eng::ui::Canvas* c = canvas.get();
    eng::ui::RectTransform* rect = unitQuickCommandRT.get();
    if (c == nullptr || rect == nullptr) return;
    // The anchor point is one world unit above the cell, projected onto the canvas, so the bubble
    // sits over the troop and not on it.
    const std::optional<eng::Vec2> at =
        Extend::WorldToCanvas(c->canvasSize(), pSource->transform().position() + eng::Vec3{0, 1, 0});
    if (!at) return;
    // With both anchors at the parent's centre, anchoredPosition is an offset from that centre.
    // Without this line the same numbers would be measured from whatever anchors the layout had.
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->anchoredPosition = *at;
}

void MenuHome::onHomeAppear(const EventHomeAppear&) {
    if (BtnSpineController* look = btnFightSpine.get()) look->onActive();
    refreshNotifications();
}

void MenuHome::onTutComplete(const EventTutComplete& pEvent) {
    // These are the two tutorials whose end runs the gates again. The merge one matters at levels
    // 1 and 2, where Fight stays hidden until unit 1 has reached level 2.
    if (pEvent.tutId == TutGroup::TUT_MERGE || pEvent.tutId == TutGroup::TUT_UNIT_UNLOCK) checkButtonShow();
}

void MenuHome::checkButtonShow() {
    // Badges, bundle offer and icon are redrawn before the tutorial check, because that check may
    // return early and they must be current in either case.
    refreshNotifications();
    updatePromotionState();
    updateBunldeIcon();
    // True means the early rules have set the buttons, and the gates below must not overwrite
    // them. False at levels 1 to 3 means the buttons were just hidden, and the lines below show
    // them again.
    if (checkButtonShowByTut()) return;
    GameData* d = playerData();
    if (d == nullptr) return;
    const int level = d->levelToPlay();
    show(btnCasino, level >= Constants::CASINO_LEVEL_UNLOCK);
    const bool daily = level >= Constants::DAILY_REWARD_LEVEL_UNLOCK;
    show(btnDailyGift, daily);
    // Today's reward is created only once the feature is unlocked, so a player below that level
    // gets none prepared.
    if (daily) d->dailyGroup().checkAndCreateTodayReward();
    show(btnMyTroop, false);
    const bool shop = level >= Constants::SHOP_LEVEL_UNLOCK;
    show(btnShop, shop);
    show(btnRecruitCamp, true);
    show(btnGold, true);
    show(btnGem, true);
    show(btnSetting, true);
    show(btnFight, true);
    checkBarrackUnlock();
    show(missionProgress, true);
    // The arena button first appears at level 16.
    show(btnArena, level > 15);
    interactable(btnFight, true);
    // Gold and gem double as shortcuts into the shop, so they stay visible as counters but take no
    // press until the shop is unlocked.
    interactable(btnGold, shop);
    interactable(btnGem, shop);
}

// Decides the buttons for levels 1 to 3 while the player lacks unit 2. It returns false, leaving
// the choice to checkButtonShow, without data, above level 3 or once unit 2 is owned.
bool MenuHome::checkButtonShowByTut() {
    GameData* d = playerData();
    if (d == nullptr) return false;
    const int level = d->levelToPlay();
    if (level > 3) return false;
    // Everything is hidden before the roster is looked at, so each path below only has to show
    // what it wants.
    for (const eng::Ref<eng::ui::Button>* b :
         {&btnCasino, &btnDailyGift, &btnMyTroop, &btnShop, &btnRecruitCamp, &btnGold, &btnGem, &btnSetting,
          &btnFight, &btnBarrack, &btnArena})
        show(*b, false);
    show(missionProgress, false);
    const SlotManager* roster = d->slotManager();
    if (roster != nullptr && roster->hasUnit(UNIT_RECRUIT_GATE)) return false;

    TutorialView* tutorial = TutorialView::getInstance();
    bool fightOn = false;
    if (level == 3) {
        show(btnRecruitCamp, true);
        // At level 3 the hand points at the recruit camp, but not right after a win. Fight is
        // shown further down with fightOn still false, so it cannot be pressed until unit 2 is
        // owned.
        if (!d->justWin() && tutorial != nullptr && btnRecruitCamp.get() != nullptr)
            tutorial->showTutGetTroop(btnRecruitCamp.get()->gameObject());
    } else {
        // At levels 1 and 2 everything stays hidden until unit 1 has reached level 2. For example,
        // at level 2 with only level 1 copies of it, this returns true with no button shown.
        if (roster == nullptr || roster->getMaxLevelOfUnit(1) < 2) return true;
        fightOn = true;
        // Shown before the hand is placed: the hand points at where the button stands.
        show(btnFight, true);
        if (tutorial != nullptr && btnFight.get() != nullptr)
            tutorial->showTutNextLevel(btnFight.get()->gameObject());
    }
    show(btnGold, true);
    show(btnGem, true);
    show(btnSetting, true);
    show(btnFight, true);
    interactable(btnFight, fightOn);
    interactable(btnGold, false);
    interactable(btnGem, false);
    return true;
}

void MenuHome::checkBarrackUnlock() {
    GameData* d = playerData();
    const SlotManager* roster = d != nullptr ? d->slotManager() : nullptr;
    const bool unlocked = roster != nullptr && roster->isBarrackUnlocked();
    show(btnBarrack, unlocked);
    // The short-circuit on unlocked also guards the roster pointer, since unlocked can be true
    // only when roster is not null.
    if (unlocked) show(notifBarrack, roster->hasUnitToMergeInBarrack());
}

// Rereads every badge from the data, so it can be called at any time and in any order. Where a
// button has an animated look, the look follows the same flag as its badge.
void MenuHome::refreshNotifications() {
    GameData* d = playerData();
    if (d == nullptr) return;
    const bool casino = d->casino().checkToShowNotification();
    show(notifCasino, casino);
    loopLook(btnCasinoSpine, casino);
    show(notifDaily, d->dailyGroup().hasRewardToClaim());
    const bool recruit = d->shop().checkToShowRecruitCampNotification();
    show(notifRecruit, recruit);
    loopLook(btnRecruitSpine, recruit);
    const ShopGroup& s = d->shop();
    // One of the three reasons is enough: a free coin pack, a free common chest, or an offer that
    // has not been clicked.
    const bool shop = s.isShopCoinFree() || s.isShopCommonFree() || !s.isClickShopOffer();
    show(notifShop, shop);
    loopLook(btnShopSpine, shop);
    const SlotManager* roster = d->slotManager();
    show(notifBarrack, roster != nullptr && roster->hasUnitToMergeInBarrack());
    updateSpinText();
}

void MenuHome::updateSpinText() {
    GameData* d = playerData();
    if (d == nullptr) return;
    const int64_t s = d->casino().getFreeSpinCountdown();
    // The flag follows the remaining time, so the tick at which it reaches zero writes FREE SPIN
    // and stops further ticks. With time left, seconds are turned into milliseconds: 90 becomes
    // 90000.
    countingDownFreeSpin = s > 0;
    if (eng::ui::Text* t = freeSpinCountDown.get())
        t->setText(s <= 0 ? std::string("FREE SPIN") : GameUtils::toHHMMSS(s * 1000));
}

void MenuHome::updatePromotionState() {
    // Starts from hidden and not counting, so both early returns leave a consistent state. Only a
    // running timer turns the two on again.
    show(btnBundlePack, false);
    countingDownPromotion = false;
    GameData* d = playerData();
    if (d == nullptr) return;
    TimerTask& timer = d->info().bundlePackTimer();
    if (!timer.isRunning()) return;
    show(btnBundlePack, true);
    if (eng::ui::Text* t = bundlePackDescription.get())
        t->setText(GameUtils::toHHMMSS(timer.getRemainSeconds() * 1000));
    countingDownPromotion = true;
}

void MenuHome::updateBunldeIcon() {
    // The hook stays empty until the popup sequence sets it, and calling an empty std::function
    // throws, hence the test. Packs count from 0 and skins from 1, so pack 0 uses skin "1" and
    // pack 1 skin "2".
    const int pack = HomeHooks::currentBundlePack ? HomeHooks::currentBundlePack() : -1;
    if (pack < 0) return;
    if (eng::ui::SkeletonGraphic* icon = iconBundle.get()) (void)icon->setSkin(std::to_string(pack + 1));
}

void MenuHome::onClickFight() {
    GameData* d = playerData();
    // Only the level report depends on the player data; the start of the battle is raised either
    // way.
    if (d != nullptr) KFirebaseManager::on_level_played(d->levelToPlay());
    Events::instance().Raise(EventStartNormalGame{});
    if (eng::GameObject* view = myScene.get()) view->setActive(false);
}

void MenuHome::onClickRecruitCamp() {
    // At level 3 the tutorial hand points at this very button, so it is taken down before the
    // screen changes.
    if (TutorialView* t = TutorialView::getInstance()) t->hideTut();
    eng::ui::UiEvents::of(gameObject().engine()).send("GoTo MenuRecruitCamp");
}

void MenuHome::goToShop(int pTab) {
    // The tab is static state shared with the shop and is set before the event goes out, so a shop
    // opened during the send already finds it. The shop button uses 0, gold 1 and gem 2.
    ShopView::currentTab = pTab;
    eng::ui::UiEvents::of(gameObject().engine()).send("GoTo MenuShop");
}

void MenuHome::onClickShop() {
    goToShop(0);
}

void MenuHome::onClickCoin() {
    goToShop(1);
}

void MenuHome::onClickGem() {
    goToShop(2);
}

void MenuHome::onClickDailyGift() {
    (void)GameUI::showDailyGift();
}

void MenuHome::onClickBundlePack() {
    if (HomeHooks::showBundlePack)
        HomeHooks::showBundlePack();
    else
        eng::logInfo("MenuHome: the bundle offer has no popup yet");
}

void MenuHome::onClickArena() {
    (void)GameUI::showPopUp<PopupInfo>("PopupArenaInfo");
}

void MenuHome::onClickArenaChecked() {
    GameData* d = playerData();
    BHBattleEvent* arena = d != nullptr ? d->pvpBattleGroup() : nullptr;
    // Missing data, a missing user record and an account id of 0 or less all count as not logged
    // in and give the same popup. Login is tested before the version, so a player failing both
    // sees only the login message.
    if (d == nullptr || !d->hasUserData() || d->userData().getAccountId() <= 0) {
        (void)GameUI::showPopupInfo("UNABLE TO LOGIN",
                                    "ERROR: LOGIN TO GOOGLE PLAY SERVICE FAILED.\nPLEASE TRY AGAIN LATER");
        return;
    }
    if (arena != nullptr && arena->getBattleEventData().hasNewVersion) {
        (void)GameUI::showPopupInfo("NEW UPDATE FOUND!",
                                    "A NEW VERSION IS READY FOR INSTALLATION.\nUPDATE TO CONTINUE PLAYING!");
        return;
    }
    onClickArena();
}

void MenuHome::openArenaAfter(float pDelaySeconds) {
    (void)startRoutine(openArenaRoutine(pDelaySeconds));
}

eng::Routine MenuHome::openArenaRoutine(float pDelaySeconds) {
    co_await eng::seconds(pDelaySeconds);
    // Raised before the outcome is known, so the processing message comes down on success and on
    // failure alike.
    Events::instance().Raise(EventProcessingVisibility(false, ""));
    // Looked up after the delay, so the decision rests on the arena state at that moment and not
    // at the time of the request.
    GameData* d = playerData();
    BHBattleEvent* arena = d != nullptr ? d->pvpBattleGroup() : nullptr;
    if (arena != nullptr && arena->hasEvent())
        onClickArena();
    else
        (void)GameUI::showPopupInfo("CONNECTION FAILED",
                                    "PLEASE CHECK YOUR INTERNET CONNECTION AND\nTRY AGAIN.");
}

void MenuDeploy::onDisable() {
    Events::instance().Raise(EventDeployUnit(nullptr));
}

// Levels 5, 25 and 45 give the first sprite, 15 and 35 the second. Multiples of 50 must be tested
// before multiples of 10, or level 50 would get the third sprite and the fourth would never
// appear. Level 7 gives none.
std::string MissionProgress::flagSprite(int pLevel) {
    if (pLevel % 20 == 5) return "mission_milestone_1";
    if (pLevel % 20 == 15) return "mission_milestone_2";
    if (pLevel % 50 == 0) return "mission_milestone_4";
    if (pLevel % 10 == 0) return "mission_milestone_3";
    return {};
}

void MissionProgress::onEnable() {
    GameData* d = playerData();
    if (d == nullptr || _Toggles.size() < 10) return;
    const int level = d->levelToPlay();
    // Position within the block of ten, for levels from 1 up: level 23 gives 2, level 30 gives 9,
    // and level 31 starts the next block at 0. The size check above keeps this index inside the
    // toggles.
    const int step = (level - 1) % 10;
    for (size_t i = 0; i < _Toggles.size(); ++i)
        if (eng::ui::Toggle* t = _Toggles[i].get()) t->setIsOn(static_cast<int>(i) <= step, false);
    eng::ui::Toggle* current = _Toggles[static_cast<size_t>(step)].get();
    // Copying anchoredPosition lines the two up only while marker and toggle share the same parent
    // and anchors.
    if (eng::GameObject* marker = _CurrentMission.get(); marker != nullptr && current != nullptr)
        eng::ui::rectOf(*marker).anchoredPosition = eng::ui::rectOf(current->gameObject()).anchoredPosition;
    // The flag placed in the scene becomes the first of a pool that later showings reuse. All are
    // hidden next, as this showing may need fewer than the last.
    if (mBonusFlag.empty() && bonusFlag.get() != nullptr) mBonusFlag.push_back(bonusFlag);
    for (const eng::Ref<eng::GameObject>& flag : mBonusFlag)
        show(flag, false);
    size_t next = 0;
    // Only the current and coming steps get a flag. At level 23 the loop covers 23 to 30 and finds
    // 25 at step 4 and 30 at step 9, so two flags are placed. At level 26 only 30 is left.
    for (int j = step; j < 10; ++j) {
        const std::string sprite = flagSprite(level + (j - step));
        if (!sprite.empty()) placeFlag(next++, static_cast<size_t>(j), sprite);
    }
}

void MissionBonusFlag::remapRefs(const eng::RefRemap& pMap) {
    // Points a cloned flag at its own icon; otherwise setting the clone's sprite in placeFlag
    // would change the flag it was copied from.
    pMap.apply(iconDisplay);
}

void MissionProgress::placeFlag(size_t pIndex, size_t pStep, const std::string& pSprite) {
    if (mBonusFlag.empty() || mBonusFlag[0].get() == nullptr) return;
    // Adds at most one clone, which is enough because the caller hands out indices 0, 1, 2 without
    // gaps. A caller that skipped an index would read past the end below.
    if (pIndex >= mBonusFlag.size()) {
        eng::GameObject& first = *mBonusFlag[0].get();
        mBonusFlag.push_back(eng::instantiate(first, first.transform().parent()));
    }
    eng::GameObject* flag = mBonusFlag[pIndex].get();
    eng::ui::Toggle* toggle = _Toggles[pStep].get();
    if (flag == nullptr || toggle == nullptr) return;
    flag->setActive(true);
    eng::ui::RectTransform& rect = eng::ui::rectOf(*flag);
    // Only x follows the toggle; the height stays as laid out on the first flag.
    rect.anchoredPosition.x = eng::ui::rectOf(toggle->gameObject()).anchoredPosition.x;
    MissionBonusFlag* look = flag->getComponent<MissionBonusFlag>();
    if (eng::ui::Image* icon = look != nullptr ? look->iconDisplay.get() : nullptr)
        icon->setSprite(pSprite, true);
}
