#include "scenes/BattleScene.h"

#include "battle/BattleContext.h"
#include "battle/PoolManager.h"
#include "battle/ProjectileAttack.h"
#include "battle/SoldierManager.h"
#include "data/Constants.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Ground.h"
#include "scenes/BattleTemplates.h"

#include <stdexcept>

namespace {

// Vertical field of view (degrees) that fits the field to a screen of aspect pAspect (width / height).
float fieldOfViewFor(float pAspect) {
    if (pAspect > 2.166666f) return 32.0f;
    if (pAspect > 1.625f) return (2.166666f - pAspect) * 10.0f / 0.541666f + 32.0f;
    if (pAspect > 1.333333f) return (1.625f - pAspect) * -2.0f / 0.291667f + 42.0f;
    return 40.0f;
}

// The battle pose of the camera, pulled back as more deployment rows unlock.
eng::Vec3 battleCameraPosition(int pLevelToPlay) {
    if (pLevelToPlay < Constants::SLOT_TO_UNLOCK[1]) return {13.0f, 7.0f, 0.0f};
    if (pLevelToPlay < Constants::SLOT_TO_UNLOCK[2]) return {14.0f, 7.5f, 0.0f};
    return {15.0f, 8.0f, 0.0f};
}

constexpr float GROUND_SIZE = 200.0f;
constexpr float CELL_PITCH = 1.6f;
constexpr int HOME_CELLS = static_cast<int>(std::tuple_size_v<decltype(BattleScene::cells)>);

// A map's ground: the grass with a faint checker over the home cells and the road cover across the
// middle of the field.
eng::GameObject& buildMap(eng::SceneManager& pScenes, eng::Transform& pParent, const char* pName) {
    eng::GameObject& map = *pScenes.createObject(pName, &pParent);
    auto& grass = map.addComponent<eng::render::GroundRenderer>();
    grass.size = {GROUND_SIZE, GROUND_SIZE};
    grass.color = {0.427f, 0.745f, 0.271f, 1}; // #6DBE45
    const eng::Vec3 firstCell = SoldierManager::cellPosition(1, true);
    const eng::Vec3 lastCell = SoldierManager::cellPosition(HOME_CELLS, true);
    grass.checkerSize = CELL_PITCH;
    grass.checkerOrigin = {firstCell.x - CELL_PITCH * 0.5f, lastCell.z - CELL_PITCH * 0.5f};
    grass.checkerCells = {5, 5};
    eng::GameObject& road = *pScenes.createObject("RoadCover", &map.transform());
    auto& cover = road.addComponent<eng::render::GroundRenderer>();
    cover.size = {GROUND_SIZE, 2.4f};
    cover.color = {0.851f, 0.702f, 0.510f, 1}; // #D9B382
    cover.order = 1;
    return map;
}

} // namespace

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

    // The map scenes' grounds: "Map1" up to mission 10, "Map2" after.
    const bool firstMap = pContext.levelToPlay() <= 10;
    s.map1 = &buildMap(scenes, root.transform(), "Map1");
    s.map2 = &buildMap(scenes, root.transform(), "Map2");
    s.map1->setActive(firstMap);
    s.map2->setActive(!firstMap);

    // The home board's 25 cells; their icons face the camera (which looks along -x).
    eng::GameObject& cells = *scenes.createObject("HomeCells", &root.transform());
    for (int id = 1; id <= HOME_CELLS; ++id) {
        eng::GameObject& cell = *scenes.createObject("Cell" + std::to_string(id), &cells.transform());
        cell.transform().setLocalPosition(SoldierManager::cellPosition(id, true));
        cell.transform().setLocalRotation(eng::Quat::euler(0, -90, 0));
        auto& tile = cell.addComponent<eng::render::FieldCell>();
        tile.size = CELL_PITCH * 0.92f;
        s.cells[static_cast<size_t>(id - 1)] = &tile;
    }

    eng::GameObject& cameraObject = *scenes.createObject("MainCamera", &root.transform());
    auto& camera = cameraObject.addComponent<eng::Camera>();
    s.camera = &camera;
    camera.mainCamera = true;
    const eng::Vec2 screen = pEngine.input().screenSize();
    camera.aspect = screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    camera.fieldOfView = fieldOfViewFor(camera.aspect);
    cameraObject.transform().setLocalPosition(battleCameraPosition(pContext.levelToPlay()));
    cameraObject.transform().setLocalRotation(eng::Quat::euler(25, -90, 0));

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
