// The shop's offers tab: the units on offer since the last refresh (ShopOfferItem, from a list pool of
// ShopViewOffer), each bought for gems a limited number of times per refresh, the first one free once
// when the period made it free, and the countdown to the next refresh, redrawn every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"

#include <vector>

struct BaseUnitData;
class EventShopRefresh;

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

class ShopOfferItem final : public eng::Cloneable<ShopOfferItem> {
public:
    eng::Ref<eng::ui::Text> headerView;
    eng::Ref<eng::ui::Image> rarityFrame;
    eng::Ref<eng::ui::Image> rarityBackground;
    eng::Ref<eng::ui::Image> iconView;
    eng::Ref<eng::ui::Text> priceView;
    eng::Ref<eng::ui::Text> purchaseChance;
    eng::Ref<eng::ui::Button> button;
    eng::Ref<eng::GameObject> freeHighlight;
    // The gem icon beside the price.
    eng::Ref<eng::GameObject> priceIcon;

    // The unit's name, its rarity's frame and background colours, its level-1 icon.
    void setData(const BaseUnitData& pData);
    void remapRefs(const eng::RefRemap& pMap) override;
};

class ShopViewOffer final : public eng::Component {
public:
    eng::Ref<eng::ui::Text> timerView;
    // A list pool: the first element is the item template.
    std::vector<eng::Ref<ShopOfferItem>> pool;

    void handleEventListener(const EventShopRefresh& pEvent);
    // One item per offered unit: its buys left, its price or "FREE" or "SOLD OUT".
    void refreshContent();
    // Buys offer pIdx: nothing when it is sold out, unknown or the gems are short.
    void doPurchase(int pIdx);

protected:
    // Marks the offers seen (the badges update), then builds the items.
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    EventSubscription mRefresh;
    std::vector<eng::ui::Subscription> mClicks;
};
