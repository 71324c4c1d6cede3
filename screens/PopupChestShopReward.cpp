/*
 * Runs the shop chest popup, where each chest bought makes the next one cheaper. setData and
 * onClickOpen store a reward, openChest grants and shows it, and onCellShown then prices the next
 * chest and offers it if the player can pay. grant is reached from several places and pays each
 * stored reward once.
 */
#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/ChestPopups.h"
#include "screens/RewardViewer.h"

#include <cmath>
#include <string>

namespace {

void show(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}

std::string withPercent(int pPercent) {
    std::string text = PopupChestShopReward::MESSAGE;
    // MESSAGE must contain {0}: without it find returns npos and replace throws.
    text.replace(text.find("{0}"), 3, std::to_string(pPercent));
    return text;
}

} // namespace

int PopupChestShopReward::discountPercent(int pOpenCount) {
    if (pOpenCount == 1) return 10;
    if (pOpenCount == 2) return 15;
    if (pOpenCount >= 3) return 25;
    return 0;
}

int PopupChestShopReward::discountedCost(int pBase, int pPercent) {
    // nearbyint rounds in the default mode: to the nearest, halves to even.
    return static_cast<int>(std::nearbyint((100.0 - pPercent) * pBase / 100.0));
}

void PopupChestShopReward::awake() {
    ChestOpeningPopup::awake();
    wire(btnBuy, static_cast<void (ChestOpeningPopup::*)()>(&PopupChestShopReward::onClickOpen));
}

void PopupChestShopReward::onEnable() {
    ChestOpeningPopup::onEnable();
    openCount = 1;
}

void PopupChestShopReward::setData(GameReward::CHEST pChestType, const GameReward& pReward) {
    // Pays a reward still waiting from before, which the assignment below would otherwise drop.
    grant();
    chestType = pChestType;
    gameReward = copyReward(pReward);
    bla();
}

const char* PopupChestShopReward::chestSkin() const {
    return chestType == GameReward::WOODEN ? "1" : "3";
}

void PopupChestShopReward::onOpening() {
    show(navView, false);
}

void PopupChestShopReward::grant() {
    // Compares pointers, not contents, so two equal prizes in a row are both paid. mGranted keeps
    // the old object alive, so its address cannot return as a new reward.
    if (!gameReward || gameReward == mGranted) return;
    mGranted = gameReward;
    gameReward->acquire();
}

void PopupChestShopReward::openChest() {
    // A draw that found nothing shows and grants nothing.
    if (!gameReward) gameReward = std::make_shared<GameReward>();
    grant();
    show(btnCancel, false);
    show(btnContinue, false);
    show(btnBuy, false);
    showPrize(*gameReward);
}

void PopupChestShopReward::onCellShown() {
    GameData* data = GameData::instance();
    show(unitInfoHub, gameReward && gameReward->rewardType() == GameReward::UNIT);
    show(navView, true);
    show(noteView, chestType == GameReward::GOLDEN && data != nullptr &&
                       data->chest().goldChestOpenCountToGetLegend() < 2);
    const int percent = discountPercent(openCount);
    const int base = Constants::SHOP_CHEST_COST[chestType == GameReward::WOODEN ? 0 : 1];
    // The price is stored here and charged by onClickOpen, so the player pays what was shown.
    gemCost.setValue(discountedCost(base, percent));
    const bool offer = data != nullptr && data->canPurchase(0, gemCost.getValue());
    if (eng::ui::Text* t = messageView.get()) {
        t->gameObject().setActive(offer);
        if (offer) t->setText(withPercent(percent));
    }
    if (offer)
        if (eng::ui::Text* t = priceView.get()) t->setText(std::to_string(gemCost.getValue()));
    show(btnCancel, offer);
    show(btnBuy, offer);
    show(btnContinue, !offer);
}

void PopupChestShopReward::onClickOpen() {
    GameData* data = GameData::instance();
    // Payment comes first; if it fails, the count, reward and view stay as they were.
    if (data == nullptr || !data->purchase(0, gemCost.getValue())) return;
    openCount += 1;
    gameReward = LogicGeneral::openUnitChest(chestType);
    bla();
    Events::instance().Raise(EventOpenShopChest{});
}

void PopupChestShopReward::onDisable() {
    // Closing the popup before the chest has opened still pays the reward.
    grant();
    ChestOpeningPopup::onDisable();
}

void PopupChestShopReward::remapRefs(const eng::RefRemap& pMap) {
    // A Ref field added to this class needs its own line here, or a copy keeps pointing at the
    // original's object.
    ChestOpeningPopup::remapRefs(pMap);
    pMap.apply(messageView);
    pMap.apply(priceView);
    pMap.apply(noteView);
    pMap.apply(btnCancel);
    pMap.apply(btnBuy);
    pMap.apply(btnContinue);
    pMap.apply(navView);
}
