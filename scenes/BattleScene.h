// The objects of a battle in the game scene: the battle controller, the two side groups, the ground (a
// plane collider of the engine's physics), the pool manager of the weapons' bullets and effects, the
// booster launcher and the home scenery, wired to the templates and to a battle context.
// Not here: the player's army (the home board stands it; the test harness stands it from a roster).
#pragma once

#include <filesystem>

namespace eng {
class Engine;
class GameObject;
} // namespace eng
class BattleContext;
class PoolManager;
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
};

// Builds the battle objects in the active scene. pLayersFile is assets/physics/layers.json. Throws
// std::runtime_error when the layer table does not load.
[[nodiscard]] BattleScene buildBattleScene(eng::Engine& pEngine, const BattleTemplates& pTemplates,
                                           BattleContext& pContext, const std::filesystem::path& pLayersFile);
