// Layout of the recruit camp view ("GoTo MenuRecruitCamp"): three pack cards and the milestone bar.
#pragma once

#include "scenes/ScreenBuilder.h"

void buildRecruitCamp(screen_layout::ScreenContext& pScreens);
