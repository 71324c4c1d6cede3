/*
 * Shows the shop's unit offers and sells them. refreshContent rebuilds the whole list from the
 * shop data when the view is enabled, on EventShopRefresh and after a purchase, while update only
 * rewrites the countdown. An offer is known by its index in shopUnits, which also selects its buy
 * limit and purchase count. Drawing and buying both go through offerAt, so they agree on the unit
 * and the limit.
 */
#include "screens/ShopOffer.h"

#include "data/AssetCollection.h"
#include "data/BaseUnitData.h"
#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "data/ShopGroup.h"
#include "data/SlotManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Extend.h"
#include "framework/FetchTask.h"
#include "framework/TimerTask.h"
#include "screens/GameUI.h"

#include <memory>
#include <string>

namespace {
eng::Color toColor(RgbaColor pColor) {
    return {pColor.r, pColor.g, pColor.b, pColor.a};
}

void setActive(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}

void setText(const eng::Ref<eng::ui::Text>& pView, std::string pText) {
    if (eng::ui::Text* t = pView.get()) t->setText(std::move(pText));
}

// The offer's unit and its buy limit; null when the index or the unit is unknown.
struct Offer {
    const BaseUnitData* unit = nullptr;
    int limit = 0;
};

// An index past the end of the limit table gets limit 0, which the list shows as sold out and
// doPurchase refuses.
Offer offerAt(GameData& pData, int pIdx) {
    const std::vector<int>& units = pData.shop().shopUnits();
    // The range is tested while the index is still signed; a negative one cast to size_t would
    // become a huge value.
    if (pIdx < 0 || pIdx >= static_cast<int>(units.size())) return {};
    const auto slot = static_cast<std::size_t>(pIdx);
    const int limit =
        slot < Constants::SHOP_UNIT_BUY_CHANCE.size() ? Constants::SHOP_UNIT_BUY_CHANCE[slot] : 0;
    SlotManager* roster = pData.slotManager();
    return {roster != nullptr ? roster->baseUnitData(units[slot]) : nullptr, limit};
}
} // namespace

// Fills only what depends on the unit; price, chance and button state are set by refreshContent.
// Without assets just the name is written.
void ShopOfferItem::setData(const BaseUnitData& pData) {
    setText(headerView, pData.name);
    const AssetCollection* assets = AssetCollection::instance();
    if (assets == nullptr) return;
    if (eng::ui::Image* frame = rarityFrame.get()) frame->color = toColor(assets->rarityFrame(pData.rarity));
    if (eng::ui::Image* back = rarityBackground.get())
        back->color = toColor(assets->rarityBackground(pData.rarity));
    // The icon is that of level 1, the level at which doPurchase creates the unit.
    if (eng::ui::Image* icon = iconView.get())
        if (std::optional<std::string> sprite = assets->getUnitIcon(pData.id, 1)) icon->setSprite(*sprite);
}

void ShopOfferItem::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(headerView);
    pMap.apply(rarityFrame);
    pMap.apply(rarityBackground);
    pMap.apply(iconView);
    pMap.apply(priceView);
    pMap.apply(purchaseChance);
    pMap.apply(button);
    pMap.apply(freeHighlight);
    pMap.apply(priceIcon);
}

void ShopViewOffer::onEnable() {
    GameData* data = GameData::instance();
    // The visit is recorded before EventShopNoti goes out, so its listeners run with the visit
    // already noted.
    if (data != nullptr) data->shop().onClickShopOffer();
    mRefresh = Events::instance().AddListener(this, &ShopViewOffer::handleEventListener);
    Events::instance().Raise(EventShopNoti());
    refreshContent();
}

void ShopViewOffer::onDisable() {
    mRefresh.reset();
}

// The seconds are multiplied by 1000 for getTimeString: 90 seconds are passed as 90000. Reaching
// zero changes nothing here; the offers are redrawn by the refresh event.
void ShopViewOffer::update() {
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    setText(timerView,
            Utils::formatString("REFRESH IN {0}",
                                {GameUtils::getTimeString(data->shop().shopRefreshSeconds() * 1000)}));
}

void ShopViewOffer::handleEventListener(const EventShopRefresh& pEvent) {
    (void)pEvent;
    refreshContent();
}

void ShopViewOffer::refreshContent() {
    // Items and click handlers are dropped before the data check, so without game data the list
    // ends up empty.
    Extend::freeAll(pool);
    mClicks.clear();
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    ShopGroup& shop = data->shop();
    eng::Ref<ShopViewOffer> self = this;
    for (int idx = 0; idx < static_cast<int>(shop.shopUnits().size()); ++idx) {
        const Offer offer = offerAt(*data, idx);
        // An unknown unit takes no item, yet idx still advances, so the offers after it keep their
        // own limit, count and price.
        if (offer.unit == nullptr) continue;
        ShopOfferItem* item = Extend::obtain(pool);
        if (item == nullptr) return;
        item->setData(*offer.unit);
        const int bought = shop.getUnitPurchaseCount(idx);
        // With a limit of 3 and 3 bought, 3 >= 3 is sold out and the line reads "CHANCE: 0/3".
        const bool soldOut = bought >= offer.limit;
        if (eng::ui::Button* button = item->button.get()) {
            button->setInteractable(!soldOut);
            // Only the index is kept, not the offer: doPurchase looks up unit, limit and price
            // again at the time of the click.
            mClicks.push_back(button->onClick.add([self, idx] {
                if (ShopViewOffer* view = self.get()) view->doPurchase(idx);
            }));
        }
        setText(item->purchaseChance,
                Utils::formatString("CHANCE: {0}/{1}",
                                    {std::to_string(offer.limit - bought), std::to_string(offer.limit)}));
        // Sold out is tested first, so a first offer at its limit does not read "FREE". All three
        // branches set both the icon and the highlight, because a pooled item may still carry the
        // look of another offer.
        if (soldOut) {
            setText(item->priceView, "SOLD OUT");
            setActive(item->priceIcon, false);
            setActive(item->freeHighlight, false);
        } else if (idx == 0 && shop.isShopCommonFree()) {
            setText(item->priceView, "FREE");
            setActive(item->priceIcon, false);
            setActive(item->freeHighlight, true);
        } else {
            setText(item->priceView, std::to_string(LogicGeneral::calcShopUnitCost(offer.unit->rarity)));
            setActive(item->priceIcon, true);
            setActive(item->freeHighlight, false);
        }
    }
}

void ShopViewOffer::doPurchase(int pIdx) {
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    ShopGroup& shop = data->shop();
    const Offer offer = offerAt(*data, pIdx);
    // The limit is checked here too: two clicks in one frame both reach an interactable button.
    if (offer.unit == nullptr || shop.getUnitPurchaseCount(pIdx) >= offer.limit) return;
    // Decided once, before paying, and used again below, so the price charged and the free claim
    // rest on the same answer.
    const bool free = pIdx == 0 && shop.isShopCommonFree();
    // A free offer takes the same path with a price of 0. A refused purchase returns before any
    // count changes.
    if (!data->purchase(0, free ? 0 : LogicGeneral::calcShopUnitCost(offer.unit->rarity))) return;
    // A free unit uses up the free claim and is also reported as a purchase, like a paid one.
    if (free) shop.onAcquireShopFreeItem();
    shop.onPurchaseUnit(pIdx);
    // The index was checked by offerAt above. The reward stays owned by this function and is freed
    // on return; the popup is only lent the pointer.
    std::unique_ptr<GameReward> reward =
        GameReward::createUnit(shop.shopUnits()[static_cast<std::size_t>(pIdx)], 1);
    // The popup grants the troop as it opens; without it the troop is granted here.
    if (GameUI::showPopupRewardSimple({reward.get()}) == nullptr) reward->acquire();
    // Comes last so that the redraw reads the purchase count and free state left by this purchase.
    refreshContent();
}
