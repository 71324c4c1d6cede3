// The screens of the game scene: one canvas whose view switch holds the home placeholder and the battle
// road's views (GamePlay, GamePause, GameVictory, GameDefeat, shown by their "GoTo ..." events; back on
// the battle opens the pause view and back on the pause view returns to the battle), the popup layer
// with "PopupInfo", the tutorial overlay and the loading overlay above them, and the analytics and
// social start-up components. Laid out for the 1280x720 reference resolution. Build it after the battle,
// so that the battle controller hears "GoTo GamePlay" before the screens.
// Not here: the home screen (an empty view stands for it), the shop, the arena and the other popups.
#pragma once

namespace eng {
class Scene;
}
class BackgroundLoader;

void buildGameScreens(eng::Scene& pScene, BackgroundLoader* pLoader);
