#include "scenes/BattleScene.h"

#include "battle/BattleContext.h"
#include "battle/CamController.h"
#include "battle/DecalPainter.h"
#include "battle/Map2.h"
#include "battle/PoolManager.h"
#include "battle/ProjectileAttack.h"
#include "battle/SoldierManager.h"
#include "battle/UnitEquippment.h"
#include "battle/UnitSlotPlacement.h"
#include "data/Constants.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Decal.h"
#include "engine/render/Ground.h"
#include "engine/render/Particle.h"
#include "scenes/BattleTemplates.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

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
    map.addComponent<Map2>().roadCover = &road;
    return map;
}

} // namespace

BattleScene buildBattleScene(eng::Engine& pEngine, const BattleTemplates& pTemplates, BattleContext& pContext,
                             const std::filesystem::path& pLayersFile) {
    eng::physics::LayerTable::LoadResult layers = eng::physics::LayerTable::load(pLayersFile.string());
    if (!layers.table) throw std::runtime_error(layers.error);
    (void)VantrelGameLayer::loadValue(*layers.table);

    eng::SceneManager& scenes = pEngine.scenes();
    const int cellLayer = std::max(0, layers.table->layerIndex("UnitSlotPlacement"));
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
        // The pointer's ray finds the cell by this flat box on the cells' layer.
        cell.setLayer(cellLayer);
        cell.addComponent<eng::BoxCollider>(eng::Vec3{CELL_PITCH, 0.1f, CELL_PITCH});
        s.placements[static_cast<size_t>(id - 1)] = &cell.addComponent<UnitSlotPlacement>();
    }

    // The camera on its rig: the battle screen drags the rig along the field, the controller poses the
    // camera for the home board or the battle.
    eng::GameObject& rig = *scenes.createObject("CamRoot", &root.transform());
    s.camRoot = &rig.addComponent<CamRootController>();
    eng::GameObject& cameraObject = *scenes.createObject("MainCamera", &rig.transform());
    auto& camera = cameraObject.addComponent<eng::Camera>();
    s.camera = &camera;
    camera.mainCamera = true;
    s.camController = &cameraObject.addComponent<CamController>();
    s.camController->setContext(&pContext);
    s.camController->mainCamera = &camera;
    s.camController->fitScreen(pEngine.input().screenSize());
    s.camController->switchToHome();

    // Splatters where soldiers die, just above the ground.
    eng::GameObject& painter = *scenes.createObject("DecalPainter", &root.transform());
    painter.setActive(false);
    painter.transform().setLocalPosition({0, 0.01f, 0});
    eng::GameObject& splatters = *scenes.createObject("Splatters", &painter.transform());
    splatters.setActive(false);
    s.decals = &painter.addComponent<DecalPainter>();
    for (float size : {0.9f, 1.2f}) {
        eng::GameObject& splatter = *scenes.createObject("Splatter", &splatters.transform());
        auto& decal = splatter.addComponent<eng::render::Decal>();
        decal.shape = eng::render::DecalShape::Splat;
        decal.size = {size, size};
        s.decals->templates.emplace_back(&decal);
    }
    painter.setActive(true);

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

namespace {
// A marker or burst effect: a particle effect on the object and on its first two children.
eng::GameObject& markerEffect(eng::SceneManager& pScenes, eng::Transform& pParent, const char* pName,
                              eng::render::ParticleEffect pMain, eng::render::ParticleEffect pSub1,
                              eng::render::ParticleEffect pSub2, eng::Color pTint) {
    eng::GameObject& fx = *pScenes.createObject(pName, &pParent);
    fx.addComponent<eng::render::ParticleEmitter>(pMain).tint = pTint;
    for (eng::render::ParticleEffect sub : {pSub1, pSub2}) {
        eng::GameObject& child = *pScenes.createObject(std::string(pName) + "Sub", &fx.transform());
        child.addComponent<eng::render::ParticleEmitter>(sub).tint = pTint;
    }
    return fx;
}
} // namespace

void addHomeBoard(eng::Engine& pEngine, BattleScene& pScene, const BattleTemplates& pTemplates) {
    eng::SceneManager& scenes = pEngine.scenes();
    eng::GameObject* root = pScene.manager->transform().parent() != nullptr
                                ? &pScene.manager->transform().parent()->gameObject()
                                : nullptr;
    eng::GameObject& boardObject =
        *scenes.createObject("UnitEquippment", root != nullptr ? &root->transform() : nullptr);
    eng::GameObject& fxContainer = *scenes.createObject("FxContainer", &boardObject.transform());
    UnitEquippment& board = boardObject.addComponent<UnitEquippment>();
    board.fxContainer = &fxContainer;
    board.soldierManager = pScene.manager;
    for (UnitSlotPlacement* p : pScene.placements)
        board.placements.emplace_back(p);
    const eng::Color gold{1.0f, 0.79f, 0.16f, 1};
    // The ring's own green times this comes out gold (#FFC928).
    const eng::Color markerGold{2.5f, 0.79f, 0.4f, 1};
    eng::GameObject& marker = markerEffect(
        scenes, fxContainer.transform(), "MergeHighlightFx", eng::render::ParticleEffect::HealRing,
        eng::render::ParticleEffect::HealRing, eng::render::ParticleEffect::HealRing, markerGold);
    // Gold rings that keep flowing: one on a partner, a wider one around a possible merge, a third, widest,
    // on the merge target.
    marker.transform().child(0).gameObject().getComponent<eng::render::ParticleEmitter>()->scale = 1.5f;
    marker.transform().child(1).gameObject().getComponent<eng::render::ParticleEmitter>()->scale = 2.0f;
    marker.setActive(false);
    board.mergeHighLightList.emplace_back(marker.getComponent<eng::render::ParticleEmitter>());
    eng::GameObject& burst =
        markerEffect(scenes, fxContainer.transform(), "MergeFx", eng::render::ParticleEffect::Explosion,
                     eng::render::ParticleEffect::HealRing, eng::render::ParticleEffect::Dust, gold);
    burst.setActive(false);
    board.mergeFxList.emplace_back(burst.getComponent<eng::render::ParticleEmitter>());
    board.placeFxPrefab = pTemplates.placeFx;
    pScene.manager->setHomeBoard(&board);
    pScene.board = &board;
}
