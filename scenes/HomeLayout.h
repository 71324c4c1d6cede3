// The home view's layout: the level label, Fight, the side buttons with their badges, the level-progress
// bar and the troop bubble over the board; the deploy view beside it.
#pragma once

#include "scenes/ScreenBuilder.h"
#include "scenes/TopBarLayout.h"

void buildHome(screen_layout::ScreenContext& pScreens);
// The top bar's gold and gem counters as the home view's buttons: gated with it, opening the shop's tabs.
void wireHomeTopBar(screen_layout::ScreenContext& pScreens, const screen_layout::TopBar& pBar);
