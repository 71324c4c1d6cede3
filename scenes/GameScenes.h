// Registers the builders of the game's scenes ("Splash" first: the engine
// starts by loading it).
#pragma once

namespace eng {
class SceneManager;
}

void registerGameScenes(eng::SceneManager& pScenes);
