// The shop: one full-screen view whose tab strip shows the crate tab, the offers tab or the gem tab. The
// caller picks the first tab through the static currentTab before sending "GoTo MenuShop"; the view never
// changes it. The offers tab carries a badge while the offers were not looked at since the last refresh.
// The tabs' widgets are scene data.
#pragma once

#include "engine/core/Object.h"
#include "framework/Events.h"
#include "screens/BaseView.h"

class EventShopNoti;
class TabBars;

class ShopView final : public BaseView {
public:
    static constexpr int SHOP_TAB_CHEST = 0;
    static constexpr int SHOP_TAB_OFFER = 1;
    static constexpr int SHOP_TAB_GEM = 2;

    // The tab shown when the view opens; kept between openings.
    static inline int currentTab = SHOP_TAB_CHEST;

    eng::Ref<TabBars> tabBars;
    eng::Ref<eng::GameObject> tabNotification;

    void handleEventListener(const EventShopNoti& pEvent);
    // The badge shows exactly while the offers were not opened since the last refresh.
    void updateShopOfferNotification();
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    EventSubscription mNoti;
};
