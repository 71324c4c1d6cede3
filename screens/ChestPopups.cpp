/*
 * Takes a chest popup from closed chest to revealed prize. setData stores the raw reward, then
 * either starts bla, whose figure events lead to openChest, or calls openChest directly. openChest
 * grants the prize and hands it to showPrize, whose pop-in ends in onCellShown, where the buttons
 * appear. Payment hangs on mGranted, not on the animation, so setData, openChest and onDisable can
 * all ask for it and a prize is paid once. Callbacks hold an eng::Ref and look the popup up again,
 * so a late one does nothing after it is gone.
 */
#include "screens/ChestPopups.h"

#include "data/AssetCollection.h"
#include "data/BaseUnitData.h"
#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Popups.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "screens/RecruitCamp.h"
#include "screens/RewardViewer.h"

#include <optional>

namespace {

constexpr float CELL_POP_SECONDS = 0.45f;

void show(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}

const BaseUnitData* unitById(int pUnitId) {
    GameData* data = GameData::instance();
    return data != nullptr ? data->unitManager().find(pUnitId) : nullptr;
}

} // namespace

// --- The opening stage ---------------------------------------------------------------------------------

void ChestOpeningPopup::bla() {
    show(chestView, true);
    show(resultView, false);
    onOpening();
    eng::ui::SkeletonGraphic* figure = chestAnimation.get();
    if (figure == nullptr) {
        // No figure to wait for: the prize shows at once.
        show(chestView, false);
        show(resultView, true);
        openChest();
        return;
    }
    // bla runs again for each retry and each new prize; without this guard the handlers would pile
    // up and one "showOff" would call openChest several times.
    if (!regEvent) {
        regEvent = true;
        const eng::Ref<ChestOpeningPopup> self(this);
        mEvent.value = figure->onEvent.add([self](int, std::string_view pName) {
            if (ChestOpeningPopup* p = self.get()) p->onFigureEvent(pName);
        });
        mComplete.value = figure->onComplete.add([self](int, std::string_view pName) {
            // The end of the animation only hides the closed chest; the result stage is brought in
            // separately by "showOff".
            if (pName != "openStart") return;
            if (ChestOpeningPopup* p = self.get()) show(p->chestView, false);
        });
    }
    (void)figure->setSkin(chestSkin());
    // False means the animation did not start. retryBla waits one frame and runs bla from the top,
    // so onOpening must stand being called repeatedly for one prize.
    if (!figure->setAnimation(0, "openStart", false)) (void)startRoutine(retryBla());
}

eng::Routine ChestOpeningPopup::retryBla() {
    co_await eng::nextFrame();
    bla();
}

void ChestOpeningPopup::onFigureEvent(std::string_view pName) {
    if (pName != "showOff") return;
    show(resultView, true);
    openChest();
}

void ChestOpeningPopup::showPrize(const GameReward& pReward) {
    // Header and rarity are written only for a unit whose data is found; the cell below is filled
    // for every kind of reward.
    if (pReward.rewardType() == GameReward::UNIT)
        if (const BaseUnitData* unit = unitById(pReward.rewardId())) {
            if (eng::ui::Text* t = headerView.get()) t->setText("YOU'VE GOT: " + unit->name);
            const AssetCollection* assets = AssetCollection::instance();
            if (eng::ui::Text* t = rarityView.get(); t != nullptr && assets != nullptr)
                t->setText(assets->formatRarityTextColor(unit->rarity).value_or(""));
        }
    RewardViewer* cell = rewardViewer.get();
    // Without a cell there is no tween to wait for, so the step that shows the buttons runs
    // directly.
    if (cell == nullptr) {
        onCellShown();
        return;
    }
    cell->setReward(pReward);
    eng::Transform& t = cell->transform();
    t.setLocalScale({0, 0, 0});
    // An earlier pop-in is killed before the new one starts, so two tweens do not scale the same
    // cell.
    eng::ui::TweenSystem& tweens = eng::ui::TweenSystem::of(gameObject().engine());
    (void)tweens.kill(mCellTween);
    const eng::Ref<ChestOpeningPopup> self(this);
    mCellTween = tweens.scale(t, {1, 1, 1}, CELL_POP_SECONDS).onComplete([self] {
        if (ChestOpeningPopup* p = self.get()) p->onCellShown();
    });
}

void ChestOpeningPopup::awake() {
    BasePopup::awake();
    const eng::Ref<ChestOpeningPopup> self(this);
    for (const eng::Ref<eng::ui::Button>& ref : closeButtons)
        if (eng::ui::Button* button = ref.get())
            button->onClick.addForever([self] {
                if (ChestOpeningPopup* p = self.get()) p->onClickClose();
            });
}

void ChestOpeningPopup::wire(const eng::Ref<eng::GameObject>& pButton, void (ChestOpeningPopup::*pAction)()) {
    eng::GameObject* o = pButton.get();
    eng::ui::Button* button = o != nullptr ? o->getComponent<eng::ui::Button>() : nullptr;
    if (button == nullptr) return;
    const eng::Ref<ChestOpeningPopup> self(this);
    button->onClick.addForever([self, pAction] {
        if (ChestOpeningPopup* p = self.get()) (p->*pAction)();
    });
}

void ChestOpeningPopup::onClickClose() {
    eng::GameObject* popup = myPopup.get();
    if (popup == nullptr) return;
    // When the service does not close the popup, its object is destroyed here instead.
    if (!eng::ui::Popups::of(gameObject().engine()).close(*popup)) eng::destroy(popup);
}

void ChestOpeningPopup::remapRefs(const eng::RefRemap& pMap) {
    BasePopup::remapRefs(pMap);
    pMap.apply(chestView);
    pMap.apply(resultView);
    pMap.apply(chestAnimation);
    pMap.apply(headerView);
    pMap.apply(rarityView);
    pMap.apply(rewardViewer);
    pMap.apply(unitInfoHub);
    for (eng::Ref<eng::ui::Button>& button : closeButtons)
        pMap.apply(button);
}

// --- The chest popup -----------------------------------------------------------------------------------

void PopupChestReward::setData(const GameReward& pRawReward, bool pIgnoreOpenPhase,
                               std::function<void()> pHideCallback) {
    // A prize still waiting for its reveal is granted before another takes its place.
    (void)grant();
    // Copied, so the caller's reward need not outlive the call. It is stored and mGranted cleared
    // before bla or openChest runs, because grant reads both.
    rawReward = copyReward(pRawReward);
    mReward.reset();
    mGranted = false;
    hideCallback = std::move(pHideCallback);
    show(hubCurrency, false);
    if (!pIgnoreOpenPhase) {
        bla();
        return;
    }
    show(chestView, false);
    show(resultView, true);
    openChest();
}

void PopupChestReward::setData(const GameReward& pReward, ShopRecruitItem* pItem) {
    // Set before the inner call, because grant and onCellShown read it while that call runs.
    // Moving hideCallback through the parameter puts the same callback back in place.
    shopRecruitItem = pItem;
    setData(pReward, true, std::move(hideCallback));
    // Comes after the inner call, which hides this hub.
    show(hubCurrency, pItem != nullptr);
}

const char* PopupChestReward::chestSkin() const {
    // Theme 0 gives skin "1", theme 1 gives "3" and any other theme "2"; without a prize theme 0
    // is used.
    const int theme = rawReward ? rawReward->chestThemeId() : 0;
    return theme == 0 ? "1" : theme == 1 ? "3" : "2";
}

bool PopupChestReward::grant() {
    // mGranted starts out true, so a popup that never got a prize pays nothing when it is
    // disabled.
    if (mGranted || !rawReward) return false;
    // Set before the draw and acquire, so a nested call while the prize is being paid returns
    // false.
    mGranted = true;
    std::unique_ptr<GameReward> reward;
    switch (rawReward->rewardType()) {
    case GameReward::UNIT_CHEST:
        // The last argument is true when the popup is bound to a recruit pack.
        reward = LogicGeneral::calcUnitReward(rawReward->idRatio(), rawReward->levelRatio(), -1,
                                              !shopRecruitItem.isNull());
        break;
    case GameReward::COMMON_CHEST:
        if (GameData* data = GameData::instance())
            (void)LogicGeneral::openChest(data->chest().mythChestData(), reward);
        break;
    // Any other type is already a prize and is granted as it stands.
    default:
        reward = copyReward(*rawReward);
        break;
    }
    // A draw that found nothing grants and shows nothing.
    if (!reward) reward = std::make_unique<GameReward>();
    // Kept after the grant: openChest shows it, onCellShown checks its type and grantedReward
    // hands it out.
    mReward = std::move(reward);
    mReward->acquire();
    return true;
}

void PopupChestReward::openChest() {
    // All three groups stay hidden while the cell pops in; onCellShown brings back the ones that
    // apply.
    show(unitInfoHub, false);
    show(recruitHub, false);
    show(chesttHub, false);
    // grant returns false when this prize was already paid, so a repeated reveal does not pop it
    // in again.
    if (!grant() || !mReward) return;
    showPrize(*mReward);
}

void PopupChestReward::onCellShown() {
    show(unitInfoHub, mReward && mReward->rewardType() == GameReward::UNIT);
    ShopRecruitItem* item = shopRecruitItem.get();
    show(recruitHub, item != nullptr);
    show(chesttHub, item == nullptr);
    if (item == nullptr) return;
    // Continue alone is the default for a recruit pack. The offer replaces it only when
    // levelToPlay() is above 3 and gold or an ad can pay: at level 3 the method returns with
    // Continue showing, at level 4 with enough gold the buy and cancel buttons, the gold cost and
    // the message appear instead.
    show(btnPurchaseRecruitPack, false);
    show(btnRecruitCancel, false);
    show(btnRecruitContinue, true);
    show(recruitMessage, false);
    if (LogicGeneral::levelToPlay() <= 3) return;
    const bool gold = item->canPurchaseByGold();
    if (!gold && !item->canGetByAd()) return;
    show(btnPurchaseRecruitPack, true);
    show(btnRecruitCancel, true);
    show(btnRecruitContinue, false);
    // Gold goes first: the free group shows only when gold cannot pay but an ad can.
    show(btnRecruitGoldCostHub, gold);
    show(btnRecruitFreeHub, !gold);
    show(recruitMessage, true);
    if (gold)
        if (eng::ui::Text* t = btnRecruitGoldCostViewer.get()) t->setText(item->getGoldCost());
}

void PopupChestReward::awake() {
    ChestOpeningPopup::awake();
    // The cast to a base member pointer is valid because the handler calls it on this same object,
    // which is a PopupChestReward.
    wire(btnPurchaseRecruitPack,
         static_cast<void (ChestOpeningPopup::*)()>(&PopupChestReward::onClickPurchaseRecruitPack));
}

void PopupChestReward::onClickPurchaseRecruitPack() {
    if (ShopRecruitItem* item = shopRecruitItem.get()) item->onClickBuy(this);
}

void PopupChestReward::onPopupHide() {
    // Moved out and cleared before the call, so a callback that leads back here does not run
    // twice, and one that sets a new hideCallback does not lose it.
    std::function<void()> callback = std::move(hideCallback);
    hideCallback = nullptr;
    if (callback) callback();
}

// The order matters: grant still reads shopRecruitItem, so the pack is released after it, and the
// hide callback runs last, when the prize has been paid.
void PopupChestReward::onDisable() {
    (void)grant();
    shopRecruitItem = nullptr;
    onPopupHide();
}

void PopupChestReward::remapRefs(const eng::RefRemap& pMap) {
    ChestOpeningPopup::remapRefs(pMap);
    pMap.apply(recruitHub);
    pMap.apply(chesttHub);
    pMap.apply(btnPurchaseRecruitPack);
    pMap.apply(btnRecruitGoldCostHub);
    pMap.apply(btnRecruitFreeHub);
    pMap.apply(btnRecruitCancel);
    pMap.apply(btnRecruitContinue);
    pMap.apply(recruitMessage);
    pMap.apply(hubCurrency);
    pMap.apply(btnRecruitGoldCostViewer);
}
