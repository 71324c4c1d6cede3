/*
 * Fills the two crate items of the shop tab and sells the crates. Enabling the view takes the
 * items from the pool, fills them and binds their buttons to openChest. A purchase pays, draws the
 * reward, passes it on and then raises EventOpenShopChest, which comes back to handleGameEvent and
 * renews the status line. The event listener is held from enable to disable.
 */
#include "screens/ShopChest.h"

#include "data/AssetCollection.h"
#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "framework/Extend.h"
#include "framework/FetchTask.h"
#include "screens/ChestPopups.h"
#include "screens/GameUI.h"

#include <memory>
#include <string>

namespace {
// Falls back to the plain rarity name both without assets and when no coloured form exists.
std::string rarityName(int pRarity) {
    const AssetCollection* assets = AssetCollection::instance();
    if (assets == nullptr) return AssetCollection::rarityName(pRarity);
    return assets->formatRarityTextColor(pRarity).value_or(AssetCollection::rarityName(pRarity));
}

void setText(const eng::Ref<eng::ui::Text>& pView, std::string pText) {
    if (eng::ui::Text* t = pView.get()) t->setText(std::move(pText));
}
} // namespace

// The level range and odds in the text are literals, so they must be edited by hand if the draw
// changes; only the price comes from the constants.
void ShopItemChest::woodenChest() {
    setText(headerView, "WOODEN CRATE");
    setText(priceView, std::to_string(Constants::SHOP_CHEST_COST[GameReward::WOODEN]));
    if (eng::GameObject* hub = statusHub.get()) hub->setActive(false);
    setText(contentView, Utils::formatString("x1 UNIT LEVEL 1-3 (15% {0})", {rarityName(3)}));
    if (eng::ui::SkeletonGraphic* icon = chestIcon.get()) (void)icon->setSkin("1");
}

void ShopItemChest::goldenChest() {
    setText(headerView, "GOLDEN CRATE");
    setText(priceView, std::to_string(Constants::SHOP_CHEST_COST[GameReward::GOLDEN]));
    // The hub must be active before updateStatus, which returns early while it is hidden and would
    // leave the line unfilled.
    if (eng::GameObject* hub = statusHub.get()) hub->setActive(true);
    updateStatus();
    setText(contentView, Utils::formatString("x1 UNIT LEVEL 1-4 (25% {0})", {rarityName(4)}));
    if (eng::ui::SkeletonGraphic* icon = chestIcon.get()) (void)icon->setSkin("3");
}

void ShopItemChest::updateStatus() {
    const eng::GameObject* hub = statusHub.get();
    GameData* data = GameData::instance();
    if (hub == nullptr || !hub->activeSelf() || data == nullptr) return;
    const int left = data->chest().goldChestOpenCountToGetLegend();
    // The count includes the next crate: 1 (or less) reads "THIS TIME", 2 reads "IN 2 TIMES".
    if (left < 2)
        setText(statusView, Utils::formatString("GET A {0} THIS TIME", {rarityName(4)}));
    else
        setText(statusView, Utils::formatString("GET A {0} IN <color=#3FA621>{1}</color> TIMES",
                                                {rarityName(4), std::to_string(left)}));
}

void ShopItemChest::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(headerView);
    pMap.apply(contentView);
    pMap.apply(statusView);
    pMap.apply(priceView);
    pMap.apply(statusHub);
    pMap.apply(button);
    pMap.apply(chestIcon);
}

void ShopViewChest::onEnable() {
    // Pooled items are used again on each enable, so the old items and click subscriptions go
    // before new ones are made; a button left with two handlers would buy twice.
    Extend::freeAll(pool);
    mClicks.clear();
    eng::Ref<ShopViewChest> self = this;
    const auto bind = [&](ShopItemChest* pItem, GameReward::CHEST pType) {
        eng::ui::Button* button = pItem->button.get();
        if (button == nullptr) return;
        eng::Ref<ShopItemChest> item = pItem;
        // The handler copies self, item and type, since the locals of onEnable are gone when a
        // click comes. The view is looked up again at that moment and the click is dropped if it
        // no longer exists.
        mClicks.push_back(button->onClick.add([self, item, pType] {
            if (ShopViewChest* view = self.get()) view->openChest(item.get(), pType);
        }));
    };
    if (ShopItemChest* wooden = Extend::obtain(pool)) {
        wooden->woodenChest();
        bind(wooden, GameReward::WOODEN);
    }
    if (ShopItemChest* golden = Extend::obtain(pool)) {
        golden->goldenChest();
        bind(golden, GameReward::GOLDEN);
    }
    mOpened = Events::instance().AddListener(this, &ShopViewChest::handleGameEvent);
}

void ShopViewChest::onDisable() {
    mOpened.reset();
}

void ShopViewChest::handleGameEvent(const EventOpenShopChest& pEvent) {
    (void)pEvent;
    // Goes over the whole pool without asking which crate an item shows; the wooden one has its
    // statusHub hidden, so updateStatus leaves it alone.
    for (const auto& item : pool)
        if (ShopItemChest* live = item.get()) live->updateStatus();
}

void ShopViewChest::openChest(ShopItemChest* pItem, GameReward::CHEST pChestType) {
    (void)pItem;
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    // Payment comes before the draw, so a refused purchase draws nothing and raises no event.
    if (!data->purchase(0, Constants::SHOP_CHEST_COST[pChestType])) return;
    std::shared_ptr<GameReward> reward = LogicGeneral::openUnitChest(pChestType);
    // The popup reveals and grants the crate (a null draw as nothing); a paid crate whose popup does not
    // open is granted here.
    if (PopupChestShopReward* popup = GameUI::showPopupChestShopReward()) {
        popup->gameReward = reward;
        popup->chestType = pChestType;
        popup->bla();
    } else if (reward != nullptr) {
        reward->acquire();
    }
    // Raised on both paths, after the reward was handed over or granted, and also for a null draw.
    Events::instance().Raise(EventOpenShopChest());
}
