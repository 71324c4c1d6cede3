// The objects of a battle in the game scene: the battle controller (with its physics host, which owns the
// battle physics and steps it after the soldiers in every fixed step), the two side groups, the ground,
// the booster launcher and the home scenery, wired to the templates and to a battle context.
// Not here: the player's army (the home board stands it; the test harness stands it from a roster).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"

#include <filesystem>
#include <memory>

namespace eng {
class Engine;
class GameObject;
} // namespace eng
class BattleContext;
class BulletPhysics;
class ProjectileAttack;
class SoldierManager;
struct BattleTemplates;

// Owns the battle physics while its object lives: installs it and steps it once per fixed step, after
// every fixedUpdate (the soldiers' step).
class BattlePhysicsHost : public eng::Component {
public:
    explicit BattlePhysicsHost(std::unique_ptr<BulletPhysics> pPhysics);
    ~BattlePhysicsHost() override;
    [[nodiscard]] BulletPhysics& physics() { return *mPhysics; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::unique_ptr<BulletPhysics> mPhysics;
    eng::Disposable mHook;
};

struct BattleScene {
    SoldierManager* manager = nullptr;
    BattlePhysicsHost* physics = nullptr;
    eng::GameObject* blueGroup = nullptr;
    eng::GameObject* redGroup = nullptr;
    eng::GameObject* ground = nullptr;
    ProjectileAttack* launcher = nullptr;
    eng::GameObject* homeView = nullptr;
};

// Builds the battle objects in the active scene. pLayersFile is assets/physics/layers.json. Throws
// std::runtime_error when the layer table does not load.
[[nodiscard]] BattleScene buildBattleScene(eng::Engine& pEngine, const BattleTemplates& pTemplates,
                                           BattleContext& pContext, const std::filesystem::path& pLayersFile);
