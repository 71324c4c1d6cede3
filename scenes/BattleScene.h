// The objects of a battle in the game scene: the battle controller, the two side groups, the ground (a
// plane collider of the engine's physics), the pool manager of the weapons' bullets and effects, the
// booster launcher and the home scenery, wired to the templates and to a battle context; the drawn field:
// the ground of the two maps ("Map1" up to mission 10, else "Map2", each with its "RoadCover"), the 25
// home cells as tiles with their colliders, the main camera on its rig, the ground decal painter.
// Not here: the player's army (the home board stands it; the test harness stands it from a roster).
#pragma once

#include <array>
#include <filesystem>

namespace eng {
class Camera;
class Engine;
class GameObject;
namespace render {
class FieldCell;
}
} // namespace eng
class BattleContext;
class CamController;
class CamRootController;
class DecalPainter;
class PoolManager;
class UnitEquippment;
class UnitSlotPlacement;
class ProjectileAttack;
class SoldierManager;
struct BattleTemplates;

struct BattleScene {
    SoldierManager* manager = nullptr;
    eng::GameObject* blueGroup = nullptr;
    eng::GameObject* redGroup = nullptr;
    eng::GameObject* ground = nullptr;
    ProjectileAttack* launcher = nullptr;
    eng::GameObject* homeView = nullptr;
    PoolManager* pools = nullptr;
    eng::Camera* camera = nullptr;
    CamController* camController = nullptr; // on the camera's object
    CamRootController* camRoot = nullptr;   // the camera's parent
    DecalPainter* decals = nullptr;
    eng::GameObject* map1 = nullptr;
    eng::GameObject* map2 = nullptr;
    std::array<eng::render::FieldCell*, 25> cells{}; // by cell id - 1 (SoldierManager::cellPosition)
    std::array<UnitSlotPlacement*, 25> placements{}; // the same cells, with their colliders
    UnitEquippment* board = nullptr;                 // only once addHomeBoard ran
};

// Builds the battle objects in the active scene. pLayersFile is assets/physics/layers.json. Throws
// std::runtime_error when the layer table does not load.
[[nodiscard]] BattleScene buildBattleScene(eng::Engine& pEngine, const BattleTemplates& pTemplates,
                                           BattleContext& pContext, const std::filesystem::path& pLayersFile);

// The home army board over the scene's cells, which stands the player's roster (the game scene's; a
// battle over a test roster has none). Sets pScene.board.
void addHomeBoard(eng::Engine& pEngine, BattleScene& pScene, const BattleTemplates& pTemplates);
