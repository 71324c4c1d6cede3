// The shop view's layout: the tab strip with the offers badge, the crate tab and the offers tab with the
// coin offer.
#pragma once

namespace screen_layout {
struct ScreenContext;
void buildShop(ScreenContext& pScreens);
} // namespace screen_layout
