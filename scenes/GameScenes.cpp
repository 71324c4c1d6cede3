#include "scenes/GameScenes.h"

#include "battle/GameBattleContext.h"
#include "data/AssetCollection.h"
#include "data/GameInit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/KGame.h"
#include "scenes/GameBattle.h"

#include <memory>
#include <stdexcept>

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

// The game scene holds the battle over the player data; the screens are still to come.
void buildGame(eng::Scene& pScene) {
    pScene.createObject("GameRoot");
    eng::Engine& engine = pScene.engine();
    // The content folder start-up read the tables from, so the battle's files come from the same place.
    const GameInit* init = engine.scenes().findObjectOfType<GameInit>();
    const std::filesystem::path root = init != nullptr ? init->resolvedContentRoot() : engine.contentRoot();
    try {
        (void)buildBattle(engine, std::make_unique<GameBattleContext>(engine), root / "assets");
    } catch (const std::runtime_error& e) {
        eng::logError(std::string("game scene: no battle: ") + e.what());
    }
}
// The map scenes hold little until the scenery fills them.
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
