#include "scenes/BattleScene.h"

#include "battle/PoolManager.h"
#include "battle/ProjectileAttack.h"
#include "battle/SoldierManager.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "scenes/BattleTemplates.h"

#include <stdexcept>

BattleScene buildBattleScene(eng::Engine& pEngine, const BattleTemplates& pTemplates, BattleContext& pContext,
                             const std::filesystem::path& pLayersFile) {
    eng::physics::LayerTable::LoadResult layers = eng::physics::LayerTable::load(pLayersFile.string());
    if (!layers.table) throw std::runtime_error(layers.error);
    (void)VantrelGameLayer::loadValue(*layers.table);

    eng::SceneManager& scenes = pEngine.scenes();
    BattleScene s;
    eng::GameObject& root = *scenes.createObject("Battle");
    s.ground = scenes.createObject("Ground", &root.transform());
    s.ground->setLayer(layers.table->layerIndex("Ground"));
    s.ground->addComponent<eng::PlaneCollider>();

    s.blueGroup = scenes.createObject("BlueGroup", &root.transform());
    s.redGroup = scenes.createObject("RedGroup", &root.transform());
    s.homeView = scenes.createObject("HomeView", &root.transform());
    // Bullets and effects of the weapons are pooled under it.
    s.pools = &scenes.createObject("PoolManager", &root.transform())->addComponent<PoolManager>();

    // The launcher stands behind the player's army, above the ground.
    eng::GameObject& launcher = *scenes.createObject("BoosterLauncher", &root.transform());
    launcher.transform().setLocalPosition({0.0f, 1.0f, -12.0f});
    s.launcher = &launcher.addComponent<ProjectileAttack>();
    // Its rig: the base turns toward the target, the turret (its child) raises the launch direction.
    eng::GameObject& cannonBase = *scenes.createObject("CannonBase", &launcher.transform());
    eng::GameObject& turret = *scenes.createObject("Turret", &cannonBase.transform());
    s.launcher->cannonBase = &cannonBase.transform();
    s.launcher->turret = &turret.transform();

    eng::GameObject& managerObject = *scenes.createObject("SoldierManager", &root.transform());
    s.manager = &managerObject.addComponent<SoldierManager>();
    s.manager->setContext(&pContext);
    s.manager->setGroups(&s.blueGroup->transform(), &s.redGroup->transform());
    s.manager->setUnitTemplates(pTemplates.blueUnits, pTemplates.redUnits);
    s.manager->setBoosterRig(s.launcher, pTemplates.boosterBomb, pTemplates.boosterMedkit);
    s.manager->setPlaceFxTemplate(pTemplates.placeFx);
    s.manager->setBloodFxTemplates(pTemplates.fxBloodBlue, pTemplates.fxBloodRed);
    s.manager->setHomeView(s.homeView);
    return s;
}
