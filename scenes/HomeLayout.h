// The home view's layout: the level label, Fight, the side buttons with their badges, the level-progress
// bar and the troop bubble over the board; the deploy view beside it.
#pragma once

#include "scenes/ScreenBuilder.h"

void buildHome(screen_layout::ScreenContext& pScreens);
