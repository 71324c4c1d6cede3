// The battle's object templates, built in the engine's template store: one soldier template per unit id
// and side (root on the side's team layer carrying the soldier, its one team collider on a kinematic
// gravity-free rigid body, a navigation agent, the animator over assets/anim/units/<id>.json stepped by
// the battle, the unit's soldier class and weapon with its fire and hand points, the unit's timed special
// moves and model parts, skin parts and a shadow), the bullets of every weapon, the muzzle, flame and dig
// effects, the explosion, the heal circle, the two booster bullets (each a collider on a dynamic rigid body),
// the placement effect and the two sides' blood effects. Building costs one controller parse per unit;
// templates are never active. Not here: the scene objects that use them (BattleScene.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
namespace anim {
struct Controller;
}
} // namespace eng
class BazookaBullet;
class BomberBullet;
class BoosterMedkitBullet;
class FlameThrowerBullet;
class NurseHealingBullet;
class ProjectileBullet;
class ShotgunBullet;
class Soldier;

struct BattleTemplates {
    std::vector<Soldier*> blueUnits; // by unit id - 1
    std::vector<Soldier*> redUnits;
    ProjectileBullet* bullet = nullptr;
    ShotgunBullet* shotgunBullet = nullptr;
    FlameThrowerBullet* flameBullet = nullptr;
    BazookaBullet* rocket = nullptr;
    BomberBullet* grenade = nullptr;
    NurseHealingBullet* healBullet = nullptr;
    eng::GameObject* explosion = nullptr;
    eng::GameObject* muzzle = nullptr; // a shot's muzzle flash
    eng::GameObject* flame = nullptr;  // the flame thrower's flame
    eng::GameObject* digIn = nullptr;  // the miner's disappear and appear effects
    eng::GameObject* digOut = nullptr;
    eng::GameObject* healFx = nullptr; // where a heal bullet heals
    eng::GameObject* healCircle = nullptr;
    eng::GameObject* placeFx = nullptr;
    eng::GameObject* fxBloodBlue = nullptr; // shown where a soldier of the side dies
    eng::GameObject* fxBloodRed = nullptr;
    BomberBullet* boosterBomb = nullptr;
    BoosterMedkitBullet* boosterMedkit = nullptr;
};

// The animator controller of unit pUnitId: its override over the base controller, or the base when the
// unit has none. Null (pError says why) when the files do not load.
[[nodiscard]] std::shared_ptr<const eng::anim::Controller>
loadUnitController(const std::filesystem::path& pAssetsRoot, int pUnitId, std::string* pError);

// Builds every template in pEngine's template store; pAssetsRoot is the folder holding anim/.
// Throws std::runtime_error naming the file when a controller does not load.
[[nodiscard]] BattleTemplates buildBattleTemplates(eng::Engine& pEngine,
                                                   const std::filesystem::path& pAssetsRoot);
