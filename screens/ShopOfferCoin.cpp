/*
 * Prices, shows and sells one pack of gold. refreshView works out the amount, stores it in
 * coinValue and draws it with the price or the free mark; it runs when the item is enabled and
 * again after a purchase. doPurchase pays out the stored amount, so refreshView has to run first.
 * It takes the gems, commits the gold, saves, redraws and then starts the reward effect.
 */
#include "screens/ShopOfferCoin.h"

#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/InfoGroup.h"
#include "data/LogicGeneral.h"
#include "data/ShopGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FunData.h"
#include "online/KFirebaseManager.h"
#include "screens/RewardFx.h"

void ShopOfferCoin::onEnable() {
    refreshView();
}

void ShopOfferCoin::refreshView() {
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    const bool free = data->shop().isShopCoinFree();
    // Multiplying first keeps the half: a level reward of 101 gives 1515 / 2 = 757, while 15 / 2
    // worked out alone would round to 7 and give 707.
    coinValue.setValue(LogicGeneral::calcLevelReward(data->levelToPlay()) * 15 / 2);
    if (eng::ui::Text* value = valueView.get())
        value->setText("x" + GameUtils::formatDollarNumber(coinValue.getValue()));
    if (eng::ui::Text* price = priceView.get())
        price->setText(free ? "FREE  " : std::to_string(Constants::SHOP_COIN_COST));
    if (eng::GameObject* icon = priceIcon.get()) icon->setActive(!free);
    if (eng::GameObject* highlight = highlightView.get()) highlight->setActive(free);
}

void ShopOfferCoin::doPurchase() {
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    ShopGroup& shop = data->shop();
    const bool free = shop.isShopCoinFree();
    // A refused payment ends here, before the gold or the free state changes.
    if (!data->purchase(0, free ? 0 : Constants::SHOP_COIN_COST)) return;
    // Read before refreshView below, which overwrites coinValue for the next purchase.
    const int gold = coinValue.getValue();
    {
        // The gold and the used free state reach the store in one commit: a restart keeps both or neither.
        CommitSwitchScope oneCommit;
        InfoGroup& info = data->info();
        info.setCurrentGold(info.currentGold() + gold);
        if (free) shop.onAcquireShopFreeItem();
    }
    data->save();
    KFirebaseManager::on_purchase_unit("gold_pack");
    refreshView();
    if (RewardFx* fx = RewardFx::instance) {
        const auto reward = GameReward::createGold(gold);
        if (eng::ui::Image* icon = iconView.get())
            fx->showRewardFx(*reward, eng::ui::rectOf(icon->gameObject()));
        else
            fx->showRewardFx(*reward);
    }
}

void ShopOfferCoin::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(valueView);
    pMap.apply(priceView);
    pMap.apply(priceIcon);
    pMap.apply(highlightView);
    pMap.apply(iconView);
}
