// The shop's crate tab: a wooden and a golden crate bought for gems (ShopItemChest, from a list pool of
// ShopViewChest). A bought crate is drawn at once and handed to the crate popup, which reveals and grants
// it; the golden crate's line counts the crates left to a guaranteed legendary.
#pragma once

#include "data/GameReward.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"

#include <vector>

class EventOpenShopChest;

namespace eng {
class GameObject;
namespace ui {
class Button;
class SkeletonGraphic;
class Text;
} // namespace ui
} // namespace eng

class ShopItemChest final : public eng::Cloneable<ShopItemChest> {
public:
    eng::Ref<eng::ui::Text> headerView;
    eng::Ref<eng::ui::Text> contentView;
    eng::Ref<eng::ui::Text> statusView;
    eng::Ref<eng::ui::Text> priceView;
    // The legendary-pity line; shown only on the golden crate.
    eng::Ref<eng::GameObject> statusHub;
    eng::Ref<eng::ui::Button> button;
    // The crate figure; its skin is chosen by name.
    eng::Ref<eng::ui::SkeletonGraphic> chestIcon;

    void woodenChest();
    void goldenChest();
    // The crates left to a guaranteed legendary; nothing while statusHub is hidden.
    void updateStatus();
    void remapRefs(const eng::RefRemap& pMap) override;
};

class ShopViewChest final : public eng::Component {
public:
    // A list pool: the first element is the item template.
    std::vector<eng::Ref<ShopItemChest>> pool;

    // Buys a crate of pChestType for its gem price; nothing when the gems are short. pItem is not used.
    void openChest(ShopItemChest* pItem, GameReward::CHEST pChestType);
    void handleGameEvent(const EventOpenShopChest& pEvent);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    EventSubscription mOpened;
    std::vector<eng::ui::Subscription> mClicks;
};
