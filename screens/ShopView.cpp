/*
 * Keeps the offers badge in step with the shop data while the view is open and shows the tab the
 * caller chose. onEnable subscribes to EventShopNoti and also computes the badge once, because a
 * notice sent while the view was disabled did not reach it.
 */
#include "screens/ShopView.h"

#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/ShopGroup.h"
#include "engine/core/GameObject.h"
#include "screens/Widgets.h"

void ShopView::onEnable() {
    mNoti = Events::instance().AddListener(this, &ShopView::handleEventListener);
    updateShopOfferNotification();
    if (TabBars* tabs = tabBars.get()) tabs->showTab(currentTab);
}

void ShopView::onDisable() {
    mNoti.reset();
}

void ShopView::handleEventListener(const EventShopNoti& pEvent) {
    (void)pEvent;
    // The event is only a signal; the badge state is read anew.
    updateShopOfferNotification();
}

void ShopView::updateShopOfferNotification() {
    GameData* data = GameData::instance();
    if (eng::GameObject* badge = tabNotification.get(); badge != nullptr && data != nullptr)
        badge->setActive(!data->shop().isClickShopOffer());
}

void ShopView::remapRefs(const eng::RefRemap& pMap) {
    BaseView::remapRefs(pMap);
    pMap.apply(tabBars);
    pMap.apply(tabNotification);
}
