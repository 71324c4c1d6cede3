// Registers the builders of the game's scenes ("Splash" first: the engine
// starts by loading it).
#pragma once

namespace eng {
class SceneManager;
}

struct GameSceneOptions {
    // false: the game scene holds the battle alone, for a test that plays the screens' part itself.
    bool screens = true;
};

void registerGameScenes(eng::SceneManager& pScenes, GameSceneOptions pOptions = {});
