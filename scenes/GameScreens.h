// The screens of the game scene: one canvas whose view switch holds the home screen (with its deploy
// view), the battle road's views (GamePlay, GamePause, GameVictory, GameDefeat; back on the battle opens
// the pause view and back on the pause view returns to the battle), the settings, the recruit camp and
// the shop, each shown by its "GoTo ..." event, with the top bar of counters and flying rewards over
// them; the popup layer with "PopupInfo" and the reward and chest popups; the tutorial and loading
// overlays above; and the analytics, social and ads components. Each screen's layout lives in its own
// file (scenes/*Layout.cpp) over scenes/ScreenBuilder.h. Laid out for the 1280x720 reference
// resolution. Build it after the battle, so that the battle controller hears "GoTo GamePlay" before the
// screens.
#pragma once

namespace eng {
class Scene;
}
class BackgroundLoader;

void buildGameScreens(eng::Scene& pScene, BackgroundLoader* pLoader);
