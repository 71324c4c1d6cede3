/*
 * Builds the battle templates, then the battle objects from them, and puts a BattleHost on the
 * scene manager's object to hold the results. Both public overloads go through one helper: a
 * borrowed context comes with no owner and no home board, an owned one with both. While it lives,
 * the host passes the names of UI events on to the manager.
 */
#include "scenes/GameBattle.h"

#include "battle/BattleContext.h"
#include "battle/SoldierManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvents.h"

BattleHost::BattleHost(BattleContext& pContext, std::unique_ptr<BattleContext> pOwned,
                       const BattleScene& pScene, BattleTemplates pTemplates)
    : mContext(&pContext), mOwned(std::move(pOwned)), mScene(pScene), mTemplates(std::move(pTemplates)) {}

BattleHost::~BattleHost() = default;

void BattleHost::awake() {
    // Subscribed as the scene is made, so the controller hears "GoTo GamePlay" before any screen does.
    eng::Ref<SoldierManager> manager = mScene.manager;
    mUiEvents =
        eng::ui::UiEvents::of(gameObject().engine()).subscribe([manager](const eng::ui::UiEvent& pEvent) {
            // The handler holds a Ref and asks it per event, so an event that arrives after the
            // manager is gone does nothing.
            if (SoldierManager* m = manager.get()) m->gameEventListener(pEvent.name);
        });
}

void BattleHost::onDestroy() {
    mUiEvents.reset();
}

namespace {
BattleHost& build(eng::Engine& pEngine, BattleContext& pContext, std::unique_ptr<BattleContext> pOwned,
                  const std::filesystem::path& pAssetsRoot, bool pHomeBoard) {
    BattleTemplates templates = buildBattleTemplates(pEngine, pAssetsRoot);
    BattleScene scene =
        buildBattleScene(pEngine, templates, pContext, pAssetsRoot / "physics" / "layers.json");
    if (pHomeBoard) addHomeBoard(pEngine, scene, templates);
    return scene.manager->gameObject().addComponent<BattleHost>(pContext, std::move(pOwned), scene,
                                                                std::move(templates));
}
} // namespace

BattleHost& buildBattle(eng::Engine& pEngine, BattleContext& pContext,
                        const std::filesystem::path& pAssetsRoot) {
    return build(pEngine, pContext, nullptr, pAssetsRoot, false);
}

BattleHost& buildBattle(eng::Engine& pEngine, std::unique_ptr<BattleContext> pContext,
                        const std::filesystem::path& pAssetsRoot) {
    // Taken before the pointer moves: the move hands over ownership but leaves the object in
    // place, so the reference stays good.
    BattleContext& context = *pContext;
    return build(pEngine, context, std::move(pContext), pAssetsRoot, true);
}
