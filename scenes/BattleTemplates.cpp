#include "scenes/BattleTemplates.h"

#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/GiantAttack.h"
#include "battle/GravityForce.h"
#include "battle/JeepAttack.h"
#include "battle/PlaceholderRangedAttack.h"
#include "battle/Soldier.h"
#include "battle/SoldierAttack.h"
#include "battle/SoldierSkinController.h"
#include "battle/UnitBullet.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ControllerLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

namespace {

// A soldier's body: an upright capsule standing on the ground.
constexpr float SOLDIER_RADIUS = 0.25f;
constexpr float SOLDIER_HEIGHT = 1.4f;
// The agent's radius keeps neighbours of a troop (0.4 apart in formation) from pushing each other apart.
constexpr float AGENT_RADIUS = 0.2f;

// A bullet's body: a small sphere on a dynamic rigid body without engine gravity (thrown bullets fall by
// their GravityForce).
void addBulletBody(eng::GameObject& pObject, float pRadius) {
    pObject.addComponent<eng::SphereCollider>(pRadius);
    pObject.addComponent<eng::Rigidbody>().setUseGravity(false);
}

// Units that strike in melee; every other unit shoots.
bool isMelee(int pUnitId) {
    switch (pUnitId) {
    case IDs::UNIT_KNIFEMAN:
    case IDs::UNIT_MINER:
    case IDs::UNIT_GUARD:
    case IDs::UNIT_DOG:
    case IDs::UNIT_BALLOON:
    case IDs::UNIT_VIKING:
    case IDs::UNIT_ROBOT:
        return true;
    default:
        return false;
    }
}

// Seconds between two timed special moves of the units that have one.
constexpr float GIANT_STUN_DELAY = 8.0f;
constexpr float RIFLEMAN_DEADSHOT_DELAY = 6.0f;

// The unit's timed special move, playing its "skill" clip; most units have none.
void addSpecialMove(eng::GameObject& pRoot, int pUnitId, const eng::anim::Controller& pAnim) {
    UnitSkill* move = nullptr;
    if (pUnitId == IDs::UNIT_GIANT) {
        move = &pRoot.addComponent<GiantStunSkill>();
        move->timeDelay = GIANT_STUN_DELAY;
    } else if (pUnitId == IDs::UNIT_RIFLEMAN) {
        move = &pRoot.addComponent<RiflemanDeadshotSkill>();
        move->timeDelay = RIFLEMAN_DEADSHOT_DELAY;
    }
    if (move != nullptr) move->animationClipLength = pAnim.clipLength("skill");
}

SoldierAttack& addWeapon(eng::GameObject& pRoot, int pUnitId, const BattleTemplates& pShared) {
    if (pUnitId == IDs::UNIT_GIANT) {
        auto& giant = pRoot.addComponent<GiantAttack>();
        giant.slamFxPrefab = pShared.explosion;
        return giant;
    }
    if (pUnitId == IDs::UNIT_JEEP) {
        auto& jeep = pRoot.addComponent<JeepAttack>();
        jeep.explosionPrefab = pShared.explosion;
        return jeep;
    }
    if (isMelee(pUnitId)) return pRoot.addComponent<SoldierMeleeAttack>();
    auto& ranged = pRoot.addComponent<PlaceholderRangedAttack>();
    ranged.bulletPrefab = pShared.bullet;
    return ranged;
}

Soldier* buildSoldier(eng::Scene& pStore, int pUnitId, bool pBlue,
                      std::shared_ptr<const eng::anim::Controller> pAnim, const BattleTemplates& pShared) {
    eng::GameObject& root =
        *pStore.createObject("Unit" + std::to_string(pUnitId) + (pBlue ? "_blue" : "_red"));
    root.setLayer(pBlue ? VantrelGameLayer::LAYER_BLUE_TEAM : VantrelGameLayer::LAYER_RED_TEAM);
    auto& soldier = root.addComponent<Soldier>();
    soldier.setLayerMask(
        static_cast<int>(pBlue ? VantrelGameLayer::MASK_BLUE_TEAM : VantrelGameLayer::MASK_RED_TEAM));

    // The one team collider, moved by its transform (kinematic, no gravity) except while tossed.
    auto& body = root.addComponent<eng::Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    auto& collider = root.addComponent<eng::CapsuleCollider>(SOLDIER_RADIUS, SOLDIER_HEIGHT);
    collider.setCenter({0, SOLDIER_HEIGHT * 0.5f, 0});

    eng::nav::AgentParams agent;
    agent.radius = AGENT_RADIUS;
    agent.height = SOLDIER_HEIGHT;
    root.addComponent<eng::NavAgent>(agent);

    // The battle steps the animator from its physics step, so that no hit event is late.
    auto& animator = root.addComponent<eng::Animator>(pAnim);
    animator.setManualUpdate(true);

    SoldierAttack& weapon = addWeapon(root, pUnitId, pShared);
    // The skill attack plays "attack_skill" (picked by skill_Blend); a unit without one has no attack skill.
    const float attack = pAnim->clipLength("attack");
    const float skillAttack = pAnim->clipLength("attack_skill");
    weapon.attackClips = {attack, skillAttack > 0 ? skillAttack : attack};
    soldier.setDieClipLength(pAnim->clipLength("die"));
    addSpecialMove(root, pUnitId, *pAnim);

    // Skin parts: a base model part, and gear shown from level 4 and 7 on.
    auto& skin = root.addComponent<SoldierSkinController>();
    eng::GameObject* gear4 = pStore.createObject("Gear4", &root.transform());
    eng::GameObject* gear7 = pStore.createObject("Gear7", &root.transform());
    skin.allSkinParts = {gear4, gear7};
    skin.skins = {SkinLevel{1, {}}, SkinLevel{4, {gear4}}, SkinLevel{7, {gear4, gear7}}};
    soldier.setShadow(pStore.createObject("Shadow", &root.transform()));

    soldier.fillReferences();
    return &soldier;
}

} // namespace

std::shared_ptr<const eng::anim::Controller> loadUnitController(const std::filesystem::path& pAssetsRoot,
                                                                int pUnitId, std::string* pError) {
    const std::filesystem::path unit = pAssetsRoot / "anim" / "units" / (std::to_string(pUnitId) + ".json");
    const std::filesystem::path file =
        std::filesystem::exists(unit) ? unit : pAssetsRoot / "anim" / "soldier.json";
    eng::anim::LoadResult loaded = eng::anim::loadController(file);
    if (!loaded.ok() && pError != nullptr) *pError = loaded.error;
    return loaded.controller;
}

BattleTemplates buildBattleTemplates(eng::Engine& pEngine, const std::filesystem::path& pAssetsRoot) {
    eng::Scene& store = pEngine.templates();
    BattleTemplates t;

    eng::GameObject& bulletObject = *store.createObject("Bullet");
    t.bullet = &bulletObject.addComponent<ProjectileBullet>();
    addBulletBody(bulletObject, 0.08f);
    t.explosion = store.createObject("Explosion");
    t.healCircle = store.createObject("HealCircle");
    t.healCircle->addComponent<BoosterHealCircle>();
    t.placeFx = store.createObject("PlaceFx");
    t.fxBloodBlue = store.createObject("FxBloodBlue");
    t.fxBloodRed = store.createObject("FxBloodRed");

    eng::GameObject& bomb = *store.createObject("BoosterBomb");
    bomb.setLayer(VantrelGameLayer::LAYER_BLUE_BOMB);
    t.boosterBomb = &bomb.addComponent<BomberBullet>();
    t.boosterBomb->gravityForce = &bomb.addComponent<GravityForce>();
    t.boosterBomb->explosionPrefab = t.explosion;
    addBulletBody(bomb, 0.2f);

    eng::GameObject& medkit = *store.createObject("BoosterMedkit");
    medkit.setLayer(VantrelGameLayer::LAYER_BLUE_HEAL);
    t.boosterMedkit = &medkit.addComponent<BoosterMedkitBullet>();
    t.boosterMedkit->gravityForce = &medkit.addComponent<GravityForce>();
    t.boosterMedkit->boosterHealCircle = t.healCircle->getComponent<BoosterHealCircle>();
    addBulletBody(medkit, 0.2f);

    for (int id = 1; id <= IDs::UNIT_COUNT; ++id) {
        std::string error;
        std::shared_ptr<const eng::anim::Controller> anim = loadUnitController(pAssetsRoot, id, &error);
        if (!anim) throw std::runtime_error("unit " + std::to_string(id) + " animator: " + error);
        t.blueUnits.push_back(buildSoldier(store, id, true, anim, t));
        t.redUnits.push_back(buildSoldier(store, id, false, anim, t));
    }
    return t;
}
