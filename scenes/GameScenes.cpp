#include "scenes/GameScenes.h"

#include "battle/GameBattleContext.h"
#include "battle/UnitEquippment.h"
#include "data/AssetCollection.h"
#include "data/GameEvents.h"
#include "data/GameInit.h"
#include "data/PlayerGroups.h"
#include "engine/core/Delays.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/Events.h"
#include "framework/KGame.h"
#include "scenes/GameBattle.h"
#include "scenes/GameScreens.h"
#include "screens/GameUI.h"
#include "screens/TutorialView.h"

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

// The home board's way to the screens above it.
UnitEquippment::Hooks homeBoardHooks() {
    UnitEquippment::Hooks hooks;
    hooks.showTutMerge = [](const eng::Transform& pCell1, const eng::Transform& pCell2) {
        TutorialView* t = TutorialView::getInstance();
        if (t != nullptr) t->showTutMerge(pCell1, pCell2);
        return t != nullptr;
    };
    hooks.hideTut = [] {
        if (TutorialView* t = TutorialView::getInstance()) t->hideTut();
    };
    // Until the level-up popup is built, its closing step (the home screen's next tutorial step) runs on
    // the next frame, after the merge that asked for the popup has finished.
    hooks.showUnitLevelUp = [](int pUnitId) {
        if (GameUI::showUnitLevelUp(pUnitId) == nullptr)
            (void)eng::delay(0, [] { Events::instance().Raise(EventTutComplete(TutGroup::TUT_MERGE)); });
    };
    hooks.back = [] { GameUI::back(); };
    return hooks;
}

// The game scene holds the battle over the player data and, above it, the screens.
void buildGame(eng::Scene& pScene, GameSceneOptions pOptions) {
    pScene.createObject("GameRoot");
    eng::Engine& engine = pScene.engine();
    // The content folder start-up read the tables from, so the battle's files come from the same place.
    const GameInit* init = engine.scenes().findObjectOfType<GameInit>();
    const std::filesystem::path root = init != nullptr ? init->resolvedContentRoot() : engine.contentRoot();
    auto context = std::make_unique<GameBattleContext>(engine);
    context->setTutorialHooks(
        [] {
            if (TutorialView* t = TutorialView::getInstance()) t->showTutStartGame();
        },
        [] {
            if (TutorialView* t = TutorialView::getInstance()) t->hideTut();
        });
    try {
        BattleHost& battle = buildBattle(engine, std::move(context), root / "assets");
        if (UnitEquippment* board = battle.scene().board) board->hooks = homeBoardHooks();
    } catch (const std::runtime_error& e) {
        eng::logError(std::string("game scene: no battle: ") + e.what());
    }
    // After the battle: the controller hears "GoTo GamePlay" before any screen.
    if (pOptions.screens) buildGameScreens(pScene, engine.scenes().findObjectOfType<BackgroundLoader>());
}
// The map scenes hold little until the scenery fills them.
void buildMap(eng::Scene& pScene) {
    pScene.createObject("MapRoot");
}
} // namespace

void registerGameScenes(eng::SceneManager& pScenes, GameSceneOptions pOptions) {
    pScenes.registerScene("Splash", buildSplash);
    pScenes.registerScene("Game_H", [pOptions](eng::Scene& pScene) { buildGame(pScene, pOptions); });
    pScenes.registerScene("Map1", buildMap);
    pScenes.registerScene("Map2", buildMap);
}
