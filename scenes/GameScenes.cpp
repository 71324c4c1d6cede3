#include "scenes/GameScenes.h"

#include "data/GameInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/KGame.h"

namespace {
// The start-up object carries the framework and the map loader and outlives
// the splash scene; the splash component stays behind and goes with it.
void buildSplash(eng::Scene& pScene) {
    eng::GameObject* boot = pScene.createObject("GameInit");
    boot->addComponent<DontDestroyObject>();
    // GameInit is enabled first: it configures the framework before KGame initialises.
    GameInit& init = boot->addComponent<GameInit>();
    init.kGame = boot->addComponent<KGame>();
    BackgroundLoader& loader = boot->addComponent<BackgroundLoader>();

    eng::GameObject* splash = pScene.createObject("Splash");
    splash->addComponent<Splash>().backgroundLoader = loader;
}

// The game scene and the map scenes hold little until the battle and the screens fill them.
void buildGame(eng::Scene& pScene) {
    pScene.createObject("GameRoot");
}
void buildMap(eng::Scene& pScene) {
    pScene.createObject("MapRoot");
}
} // namespace

void registerGameScenes(eng::SceneManager& pScenes) {
    pScenes.registerScene("Splash", buildSplash);
    pScenes.registerScene("Game_H", buildGame);
    pScenes.registerScene("Map1", buildMap);
    pScenes.registerScene("Map2", buildMap);
}
