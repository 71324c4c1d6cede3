// The settings view "GoTo MenuSetting": the music, sound and vibration switches, the privacy-policy link
// and a close button that returns to the previous view.
#pragma once

namespace screen_layout {
struct ScreenContext;

void buildSettings(ScreenContext& pScreens);
} // namespace screen_layout
