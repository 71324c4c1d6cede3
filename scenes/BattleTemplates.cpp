/*
 * Builds the objects that battles use as templates, in the engine's template store.
 * buildBattleTemplates works in dependency order: shared effects first, then the bullets that
 * point at them, then a blue and a red soldier per unit id, whose weapons copy pointers to both. A
 * growing BattleTemplates value carries those pointers from step to step, so a field must be
 * filled before anything that reads it is built. UNIT_ROWS decides which soldier class, weapon and
 * model parts an id gets, and buildSoldier turns one row into a complete object. Clip lengths are
 * read from the unit's animator controller, which loadUnitController takes from the unit's own
 * file or from the common one.
 */
#include "scenes/BattleTemplates.h"

#include "battle/BazookaAttack.h"
#include "battle/BomberAttack.h"
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/FlameThrowerAttack.h"
#include "battle/GiantAttack.h"
#include "battle/GravityForce.h"
#include "battle/HpBarController.h"
#include "battle/JeepAttack.h"
#include "battle/NurseAttack.h"
#include "battle/ProjectileAttack.h"
#include "battle/RiflemanAttack.h"
#include "battle/Soldier.h"
#include "battle/SoldierAttack.h"
#include "battle/SoldierColorController.h"
#include "battle/SoldierSkinController.h"
#include "battle/UnitBullet.h"
#include "battle/UnitFlameThrower.h"
#include "battle/UnitGuardShield.h"
#include "battle/UnitHeliPropeller.h"
#include "battle/UnitJeep.h"
#include "battle/UnitJetpack.h"
#include "battle/UnitKnifeman.h"
#include "battle/UnitMiner.h"
#include "battle/UnitTankChain.h"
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
#include "engine/render/Decal.h"
#include "engine/render/Lighting.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Particle.h"
#include "engine/render/WorldBar.h"

#include <array>
#include <stdexcept>

namespace {

// A soldier's body: an upright capsule standing on the ground.
constexpr float SOLDIER_RADIUS = 0.25f;
// Serves both the capsule and the navigation agent. buildSoldier raises the capsule's centre by
// half of it, 0.7, so the root stays at the feet.
constexpr float SOLDIER_HEIGHT = 1.4f;
// The agent's radius keeps neighbours of a troop (0.4 apart in formation) from pushing each other apart.
constexpr float AGENT_RADIUS = 0.2f;

// A bullet's body: a small sphere on a dynamic rigid body without engine gravity (thrown bullets fall by
// their GravityForce).
void addBulletBody(eng::GameObject& pObject, float pRadius) {
    // The radius is the caller's choice: 0.08 for bullets, pellets and heal bullets, 0.1 for the
    // rocket and grenade, 0.15 for the flame bullet and 0.2 for the two booster bullets.
    pObject.addComponent<eng::SphereCollider>(pRadius);
    pObject.addComponent<eng::Rigidbody>().setUseGravity(false);
}

// Seconds between two timed special moves of the units that have one.
constexpr float GIANT_STUN_DELAY = 8.0f;
constexpr float RIFLEMAN_DEADSHOT_DELAY = 6.0f;

// The unit's timed special move, playing its "skill" clip; most units have none.
void addSpecialMove(eng::GameObject& pRoot, int pUnitId, const eng::anim::Controller& pAnim) {
    // Stays null for a unit without a move, so the clip length below is set only on a component
    // that was really added.
    UnitSkill* move = nullptr;
    if (pUnitId == IDs::UNIT_GIANT) {
        move = &pRoot.addComponent<GiantStunSkill>();
        move->timeDelay = GIANT_STUN_DELAY;
    } else if (pUnitId == IDs::UNIT_RIFLEMAN) {
        move = &pRoot.addComponent<RiflemanDeadshotSkill>();
        move->timeDelay = RIFLEMAN_DEADSHOT_DELAY;
    }
    // Read from the unit's own controller, so a "skill" clip of another length is followed without
    // a change here.
    if (move != nullptr) move->animationClipLength = pAnim.clipLength("skill");
}

// Chooses the Soldier class in addBody; Common is the plain Soldier.
enum class Body { Common, Jeep, Jetpack, Knifeman, Miner, FlameThrower };
// Chooses the attack component in addWeapon. Rifle, Heli, Ak47, Shotgun and Nurse share the set-up
// in rifleFamily; the others are wired one by one.
enum class Weapon { Melee, Giant, Jeep, Rifle, Heli, Ak47, Shotgun, Nurse, Bazooka, Bomber, Flame };
// Model parts a unit carries besides its fire point (every ranged weapon has one).
enum Part : unsigned {
    // The values are single bits, so one row can combine parts with |: SHIELD is 1, PROPELLER 2
    // and TRACKS 4. A new part takes the next free bit, 1u << 3, and needs its own test in
    // addUnitParts.
    NONE = 0,
    SHIELD = 1u << 0,
    PROPELLER = 1u << 1,
    TRACKS = 1u << 2,
};

// Rows are found by their position in the table, not by searching for id. The id is stored so that
// the compile-time check below can prove that position and id agree.
struct UnitRow {
    int id;
    Body body;
    Weapon weapon;
    unsigned parts;
};

// Every unit id's soldier class and weapon, both sides alike. The units whose weapon the design leaves
// open take the one that fits their role: the minigunner, marine, bulletproof trooper, general, sniper
// and jeep crew carry the rifle; the balloon drops the grenade bomber's bombs; the tank fires the
// bazooka's rocket at where its target stood; the dog, viking and robot strike in melee. The sniper's
// rifle bullets fly 9 units (speed 15 for 0.6 s), less than its longest reach.
constexpr std::array<UnitRow, IDs::UNIT_COUNT> UNIT_ROWS{{
    {IDs::UNIT_KNIFEMAN, Body::Knifeman, Weapon::Melee, NONE},
    {IDs::UNIT_RIFLEMAN, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_SHOTGUN, Body::Common, Weapon::Shotgun, NONE},
    {IDs::UNIT_BOMBER, Body::Common, Weapon::Bomber, NONE},
    {IDs::UNIT_MINER, Body::Miner, Weapon::Melee, NONE},
    {IDs::UNIT_HELLICOPTER, Body::Common, Weapon::Heli, PROPELLER},
    {IDs::UNIT_AK47, Body::Common, Weapon::Ak47, NONE},
    {IDs::UNIT_GIANT, Body::Common, Weapon::Giant, NONE},
    {IDs::UNIT_JETPACK, Body::Jetpack, Weapon::Rifle, NONE},
    {IDs::UNIT_GUARD, Body::Common, Weapon::Melee, SHIELD},
    {IDs::UNIT_MINIGUN, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_MARINE, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_FLAMETHROWER, Body::FlameThrower, Weapon::Flame, NONE},
    {IDs::UNIT_DOG, Body::Common, Weapon::Melee, NONE},
    {IDs::UNIT_BALLOON, Body::Common, Weapon::Bomber, NONE},
    {IDs::UNIT_BAZOOKA, Body::Common, Weapon::Bazooka, NONE},
    {IDs::UNIT_BULLETPROOP, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_NURSE, Body::Common, Weapon::Nurse, NONE},
    {IDs::UNIT_JEEP, Body::Jeep, Weapon::Jeep, NONE},
    {IDs::UNIT_TANK, Body::Common, Weapon::Bazooka, TRACKS},
    {IDs::UNIT_GENERAL, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_SNIPER, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_JEEPSUMMONER, Body::Common, Weapon::Rifle, NONE},
    {IDs::UNIT_VIKING, Body::Common, Weapon::Melee, NONE},
    {IDs::UNIT_ROBOT, Body::Common, Weapon::Melee, NONE},
}};
static_assert(UNIT_ROWS.size() == IDs::UNIT_COUNT);
// Rows are looked up by id - 1.
static_assert([] {
    // The row at index 7 must have id 8, for example. Rows left out of the initialiser are
    // zero-filled and have id 0, so raising UNIT_COUNT without adding a row also stops the build
    // here.
    for (size_t i = 0; i < UNIT_ROWS.size(); ++i)
        if (UNIT_ROWS[i].id != static_cast<int>(i) + 1) return false;
    return true;
}());

// Where shots leave the weapon and throws leave the hand, in the soldier's frame.
constexpr eng::Vec3 FIRE_POINT{0.1f, 1.0f, 0.45f};
// Used by the helicopter only, as its second muzzle: same height and reach as FIRE_POINT, but on
// the other side of the body's middle.
constexpr eng::Vec3 SECOND_FIRE_POINT{-0.35f, 1.0f, 0.45f};
// Places both the held object and the release point of the nurse and the bomber, so the two
// coincide. Move one without the other and the throw no longer starts where the held object is
// seen.
constexpr eng::Vec3 HAND_RELEASE_POINT{0.2f, 1.3f, 0.15f};

// The point is a bare child of the root, so it follows the soldier's position and turn. Callers
// keep the returned transform and may turn it further, as the shotgun does.
eng::Transform* addPoint(eng::Scene& pStore, eng::GameObject& pRoot, const char* pName, eng::Vec3 pAt) {
    eng::GameObject* point = pStore.createObject(pName, &pRoot.transform());
    point->transform().setLocalPosition(pAt);
    return &point->transform();
}

// An object held in the hand, hidden until the clip shows it.
eng::GameObject* addHeld(eng::Scene& pStore, eng::GameObject& pRoot, const char* pName) {
    eng::GameObject* held = pStore.createObject(pName, &pRoot.transform());
    held->transform().setLocalPosition(HAND_RELEASE_POINT);
    held->setActive(false);
    return held;
}

// Each class comes back as a plain Soldier, so buildSoldier treats them alike and addUnitParts
// later finds the special ones by cast. There is no default case, which lets a compiler that
// checks enum switches report a new Body without a case.
Soldier& addBody(eng::GameObject& pRoot, Body pBody) {
    switch (pBody) {
    case Body::Jeep:
        return pRoot.addComponent<UnitJeep>();
    case Body::Jetpack:
        return pRoot.addComponent<UnitJetpack>();
    case Body::Knifeman:
        return pRoot.addComponent<UnitKnifeman>();
    case Body::Miner:
        return pRoot.addComponent<UnitMiner>();
    case Body::FlameThrower:
        return pRoot.addComponent<UnitFlameThrower>();
    case Body::Common:
        break;
    }
    return pRoot.addComponent<Soldier>();
}

// T must have firePoint, bulletPrefab and fxMuzzle. The bullet is a separate argument because the
// shotgun passes its own pellet, while the other callers pass pShared.bullet.
template <class T>
T& rifleFamily(eng::Scene& pStore, eng::GameObject& pRoot, ProjectileBullet* pBullet,
               const BattleTemplates& pShared) {
    auto& gun = pRoot.addComponent<T>();
    gun.firePoint = addPoint(pStore, pRoot, "FirePoint", FIRE_POINT);
    gun.bulletPrefab = pBullet;
    gun.fxMuzzle = pShared.muzzle;
    return gun;
}

// Copies prefab pointers out of pShared as they are at the time of the call, so the bullets and
// effects named here must already be built. Exactly one attack is returned, and buildSoldier sets
// the clip lengths on that one.
SoldierAttack& addWeapon(eng::Scene& pStore, eng::GameObject& pRoot, Weapon pWeapon,
                         const eng::anim::Controller& pAnim, const BattleTemplates& pShared) {
    switch (pWeapon) {
    case Weapon::Giant: {
        auto& giant = pRoot.addComponent<GiantAttack>();
        giant.slamFxPrefab = pShared.explosion;
        return giant;
    }
    case Weapon::Jeep: {
        auto& jeep = pRoot.addComponent<JeepAttack>();
        jeep.explosionPrefab = pShared.explosion;
        return jeep;
    }
    case Weapon::Melee:
        return pRoot.addComponent<SoldierMeleeAttack>();
    case Weapon::Rifle:
        return rifleFamily<RiflemanAttack>(pStore, pRoot, pShared.bullet, pShared);
    case Weapon::Heli: {
        auto& heli = rifleFamily<HeliAttack>(pStore, pRoot, pShared.bullet, pShared);
        heli.secondFirePoint = addPoint(pStore, pRoot, "SecondFirePoint", SECOND_FIRE_POINT);
        return heli;
    }
    case Weapon::Ak47:
        return rifleFamily<Ak47Attack>(pStore, pRoot, pShared.bullet, pShared);
    case Weapon::Shotgun: {
        // The quarter turn set below affects only this unit's fire point: turning (-1, 0, 0) by 90
        // degrees about the y axis gives (0, 0, 1), straight ahead.
        auto& shotgun = rifleFamily<ShotgunAttack>(pStore, pRoot, pShared.shotgunBullet, pShared);
        // The fan leaves along the fire point's negative right axis: the point is turned a quarter so
        // that axis is the soldier's forward.
        shotgun.firePoint->setLocalRotation(eng::Quat::euler(0, 90, 0));
        return shotgun;
    }
    case Weapon::Nurse: {
        auto& nurse = rifleFamily<NurseAttack>(pStore, pRoot, pShared.bullet, pShared);
        // The nurse has a gun and a throw. The gun fields come from rifleFamily; the throw goes
        // through a separate ProjectileAttack on the same object, which is linked here but is not
        // the weapon that addWeapon returns.
        nurse.projectileAttack = &pRoot.addComponent<ProjectileAttack>();
        nurse.healBulletPrefab = pShared.healBullet;
        nurse.healBulletRender = addHeld(pStore, pRoot, "HeldHealBullet");
        nurse.handReleasePoint = addPoint(pStore, pRoot, "HandReleasePoint", HAND_RELEASE_POINT);
        return nurse;
    }
    case Weapon::Bazooka: {
        // Wired by hand rather than through rifleFamily, as it gets no muzzle flash. The explosion
        // belongs to the rocket template, not to the weapon.
        auto& bazooka = pRoot.addComponent<BazookaAttack>();
        bazooka.firePoint = addPoint(pStore, pRoot, "FirePoint", FIRE_POINT);
        bazooka.bulletPrefab = pShared.rocket;
        return bazooka;
    }
    case Weapon::Bomber: {
        auto& bomber = pRoot.addComponent<BomberAttack>();
        // The same throwing set as the nurse's, without the gun: a ProjectileAttack, a bullet
        // prefab, a hidden held object and a release point.
        bomber.projectileAttack = &pRoot.addComponent<ProjectileAttack>();
        bomber.bomberBulletPrefab = pShared.grenade;
        bomber.grenadeRender = addHeld(pStore, pRoot, "HeldGrenade");
        bomber.handReleasePoint = addPoint(pStore, pRoot, "HandReleasePoint", HAND_RELEASE_POINT);
        return bomber;
    }
    case Weapon::Flame: {
        auto& flame = pRoot.addComponent<FlameThrowerAttack>();
        flame.firePoint = addPoint(pStore, pRoot, "FirePoint", FIRE_POINT);
        flame.bulletPrefab = pShared.flameBullet;
        flame.fxFlamePrefab = pShared.flame;
        // Two lengths in phase order, phase 0 first, taken from this unit's controller.
        flame.attackPhases = {pAnim.clipLength("attack_phase0"), pAnim.clipLength("attack_phase1")};
        return flame;
    }
    }
    // Each named Weapon returns inside the switch, so this line is reached only by a value outside
    // the enum; melee needs no prefab or point.
    return pRoot.addComponent<SoldierMeleeAttack>();
}

// What the special bodies and the model parts need from the template.
void addUnitParts(eng::Scene& pStore, eng::GameObject& pRoot, Soldier& pSoldier, const UnitRow& pRow,
                  eng::GameObject& pShadow, const BattleTemplates& pShared) {
    // The cast tests the class that was really added and yields the typed pointer needed for its
    // fields; it is null for other soldiers, which skip the block.
    if (auto* jetpack = dynamic_cast<UnitJetpack*>(&pSoldier)) {
        // The same Shadow object that buildSoldier gave to the soldier itself, so both act on one
        // shadow.
        jetpack->shadownSprite = &pShadow;
        jetpack->jetSmoke = pStore.createObject("JetSmoke", &pRoot.transform());
        // Switched off before the emitter is added, so the smoke stays still until something
        // activates the object.
        jetpack->jetSmoke->setActive(false);
        jetpack->jetSmoke->addComponent<eng::render::ParticleEmitter>(eng::render::ParticleEffect::Smoke);
    }
    if (auto* miner = dynamic_cast<UnitMiner*>(&pSoldier)) {
        miner->fxDisappear = pShared.digIn;
        miner->fxAppear = pShared.digOut;
    }
    // The parts are tested as separate bits rather than in a switch, so a row with several parts
    // gets all of them.
    if ((pRow.parts & SHIELD) != 0) {
        eng::GameObject* shield = pStore.createObject("Shield", &pRoot.transform());
        shield->setActive(false);
        pRoot.addComponent<UnitGuardShield>().shield = shield;
    }
    if ((pRow.parts & PROPELLER) != 0) {
        eng::GameObject* propeller = pStore.createObject("Propeller", &pRoot.transform());
        // 0.2 above the top of the 1.4 high capsule.
        propeller->transform().setLocalPosition({0, 1.6f, 0});
        pRoot.addComponent<UnitHeliPropeller>().root = propeller;
    }
    // Needs the Animator to be in place, which holds because buildSoldier calls addUnitParts last.
    if ((pRow.parts & TRACKS) != 0) pRoot.addComponent<UnitTankChain>().tankAnimator = pSoldier.animator();
}

// The blob shadow under a figure and the world hp bar over it, sized for the big units.
void addShadowAndHpBar(eng::Scene& pStore, eng::GameObject& pRoot, eng::GameObject& pShadow, int pUnitId,
                       bool pBlue) {
    // Affects the shadow only. The bar is raised for the giant alone; the jeep and the tank keep
    // the usual 1.7, which is 0.3 above the capsule.
    const bool big = pUnitId == IDs::UNIT_GIANT || pUnitId == IDs::UNIT_JEEP || pUnitId == IDs::UNIT_TANK;
    auto& blob = pShadow.addComponent<eng::render::Decal>();
    blob.size = big ? eng::Vec2{1.6f, 1.6f} : eng::Vec2{0.7f, 0.7f};
    blob.color = {0, 0, 0, 0.3f};
    eng::GameObject& bar = *pStore.createObject("HpBar", &pRoot.transform());
    bar.transform().setLocalPosition({0, pUnitId == IDs::UNIT_GIANT ? 3.0f : 1.7f, 0});
    // The x scale and fullScale below are the same 0.96; change them together.
    bar.transform().setLocalScale({0.96f, 0.8f, 1});
    auto& world = bar.addComponent<eng::render::WorldBar>();
    world.fullScale = 0.96f;
    const eng::Vec3 side = pBlue ? eng::render::lighting::BLUE_TEAM : eng::render::lighting::RED_TEAM;
    world.fill = {side.x, side.y, side.z, 1};
    pRoot.addComponent<HpBarController>().hpbar = &bar;
}

// pBlue affects only the name, layer, layer mask, bar fill and body tint. Class, weapon, bullets
// and parts are the same for both sides, so a change to a unit reaches both. The order of steps
// matters: components go on first, then fillReferences, then the extra parts.
Soldier* buildSoldier(eng::Scene& pStore, int pUnitId, bool pBlue,
                      std::shared_ptr<const eng::anim::Controller> pAnim, const BattleTemplates& pShared) {
    eng::GameObject& root =
        *pStore.createObject("Unit" + std::to_string(pUnitId) + (pBlue ? "_blue" : "_red"));
    root.setLayer(pBlue ? VantrelGameLayer::LAYER_BLUE_TEAM : VantrelGameLayer::LAYER_RED_TEAM);
    // Unit 8 reads index 7. The access is unchecked, so pUnitId must lie between 1 and UNIT_COUNT;
    // 0 would become a huge index.
    const UnitRow& row = UNIT_ROWS[static_cast<size_t>(pUnitId - 1)];
    Soldier& soldier = addBody(root, row.body);
    soldier.setLayerMask(
        static_cast<int>(pBlue ? VantrelGameLayer::MASK_BLUE_TEAM : VantrelGameLayer::MASK_RED_TEAM));

    // The one team collider, moved by its transform (kinematic, no gravity) except while tossed.
    auto& body = root.addComponent<eng::Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    auto& collider = root.addComponent<eng::CapsuleCollider>(SOLDIER_RADIUS, SOLDIER_HEIGHT);
    // With a height of 1.4 the centre lies at 0.7, so the capsule runs from the root up instead of
    // sinking half into the ground.
    collider.setCenter({0, SOLDIER_HEIGHT * 0.5f, 0});

    // Two agents of radius 0.2 just touch at the formation's spacing of 0.4. The capsules, at
    // 0.25, would overlap by 0.1 there, which is why the agent does not reuse SOLDIER_RADIUS.
    eng::nav::AgentParams agent;
    agent.radius = AGENT_RADIUS;
    agent.height = SOLDIER_HEIGHT;
    root.addComponent<eng::NavAgent>(agent);

    // The battle steps the animator from its physics step, so that no hit event is late.
    auto& animator = root.addComponent<eng::Animator>(pAnim);
    animator.setManualUpdate(true);

    SoldierAttack& weapon = addWeapon(pStore, root, row.weapon, *pAnim, pShared);
    // The skill attack plays "attack_skill" (picked by skill_Blend); a unit without one has no attack skill.
    const float attack = pAnim->clipLength("attack");
    // A length that is not above 0 counts as a missing clip. With "attack" at 1.0 and no skill
    // clip the pair becomes {1.0, 1.0}; with a skill clip of 1.4 it is {1.0, 1.4}. The second
    // entry is thus not left at zero.
    const float skillAttack = pAnim->clipLength("attack_skill");
    weapon.attackClips = {attack, skillAttack > 0 ? skillAttack : attack};
    soldier.setDieClipLength(pAnim->clipLength("die"));
    addSpecialMove(root, pUnitId, *pAnim);

    // Skin parts: a base model part, and gear shown from level 4 and 7 on.
    auto& skin = root.addComponent<SoldierSkinController>();
    eng::GameObject* gear4 = pStore.createObject("Gear4", &root.transform());
    eng::GameObject* gear7 = pStore.createObject("Gear7", &root.transform());
    // Lists every part that levels can switch; a new gear object must be added here as well as to
    // the skins that show it.
    skin.allSkinParts = {gear4, gear7};
    // Each entry holds the full set for its level, not an addition to the one before, so level 7
    // names gear4 again. Without that, the first gear would be missing from the level 7 set.
    skin.skins = {SkinLevel{1, {}}, SkinLevel{4, {gear4}}, SkinLevel{7, {gear4, gear7}}};
    // Created here and not in addShadowAndHpBar because three users share it: the soldier, the
    // blob decal and, for the jetpack, addUnitParts.
    eng::GameObject& shadow = *pStore.createObject("Shadow", &root.transform());
    soldier.setShadow(&shadow);
    addShadowAndHpBar(pStore, root, shadow, pUnitId, pBlue);

    // The figure: its unit's model in the side's tint, fed by the colour controller.
    root.addComponent<eng::render::ModelRenderer>(std::to_string(pUnitId));
    // The tints are written as bytes over 255: blue is 0, 166, 255, whose green comes to about
    // 0.651. They are set apart from the hp bar's colours, which come from the lighting constants.
    auto& color = root.addComponent<SoldierColorController>();
    color.bodyColor =
        pBlue ? Color{0.0f, 166.0f / 255.0f, 1.0f, 1.0f} : Color{1.0f, 81.0f / 255.0f, 87.0f / 255.0f, 1.0f};

    // Runs once the body, agent, animator, weapon, skin, hp bar and colour components are on the
    // root, and before addUnitParts, which asks the soldier for its animator.
    soldier.fillReferences();
    addUnitParts(pStore, root, soldier, row, shadow, pShared);
    return &soldier;
}

using eng::render::ParticleEffect;

// An effect template: an object whose particle effect plays each time it is enabled.
eng::GameObject* effect(eng::Scene& pStore, const char* pName, ParticleEffect pEffect) {
    eng::GameObject* fx = pStore.createObject(pName);
    fx->addComponent<eng::render::ParticleEmitter>(pEffect);
    return fx;
}

// A side's blood: a spray where the soldier fell (the ground splatter is the decal painter's).
eng::GameObject* blood(eng::Scene& pStore, const char* pName, eng::Color pColor) {
    eng::GameObject* fx = effect(pStore, pName, ParticleEffect::Blood);
    // The lookup cannot come back empty, since effect has just added the emitter.
    fx->getComponent<eng::render::ParticleEmitter>()->tint = pColor;
    return fx;
}

} // namespace

// Unit 7 reads anim/units/7.json if that file exists, else anim/soldier.json. Only a missing file
// leads to the common controller: a unit file that exists but does not load is an error, so a
// broken override is not hidden behind the base.
std::shared_ptr<const eng::anim::Controller> loadUnitController(const std::filesystem::path& pAssetsRoot,
                                                                int pUnitId, std::string* pError) {
    const std::filesystem::path unit = pAssetsRoot / "anim" / "units" / (std::to_string(pUnitId) + ".json");
    const std::filesystem::path file =
        std::filesystem::exists(unit) ? unit : pAssetsRoot / "anim" / "soldier.json";
    eng::anim::LoadResult loaded = eng::anim::loadController(file);
    // pError may be null when the caller does not want the reason, and is left untouched on
    // success.
    if (!loaded.ok() && pError != nullptr) *pError = loaded.error;
    return loaded.controller;
}

// The result holds plain pointers; the objects belong to the engine's template store, so the
// pointers must not be used after the store's objects are gone.
BattleTemplates buildBattleTemplates(eng::Engine& pEngine, const std::filesystem::path& pAssetsRoot) {
    eng::Scene& store = pEngine.templates();
    BattleTemplates t;

    eng::GameObject& bulletObject = *store.createObject("Bullet");
    t.bullet = &bulletObject.addComponent<ProjectileBullet>();
    addBulletBody(bulletObject, 0.08f);
    bulletObject.addComponent<eng::render::Trail>();
    bulletObject.addComponent<eng::render::ModelRenderer>("rifle_bullet");
    // The effects come before the bullets that copy their pointers: the rocket, grenade and
    // booster bomb take the explosion, and the heal bullet takes healFx. Built later, they would
    // leave null in those bullets.
    t.explosion = effect(store, "Explosion", ParticleEffect::Explosion);
    t.muzzle = effect(store, "FxMuzzle", ParticleEffect::Muzzle);
    t.flame = effect(store, "FxFlame", ParticleEffect::Flame);
    // digIn and digOut use the same dust but are separate objects, so either can be changed alone.
    t.digIn = effect(store, "FxDisappear", ParticleEffect::Dust);
    t.digOut = effect(store, "FxAppear", ParticleEffect::Dust);
    t.healFx = effect(store, "FxHeal", ParticleEffect::Heal);

    eng::GameObject& pellet = *store.createObject("ShotgunBullet");
    t.shotgunBullet = &pellet.addComponent<ShotgunBullet>();
    addBulletBody(pellet, 0.08f);
    pellet.addComponent<eng::render::Trail>();
    pellet.addComponent<eng::render::ModelRenderer>("shotgun_pellet");
    eng::GameObject& flameBullet = *store.createObject("FlameThrowerBullet");
    t.flameBullet = &flameBullet.addComponent<FlameThrowerBullet>();
    // The box is set apart from the sphere collider of radius 0.15 added below; changing one does
    // not change the other. This bullet gets no trail or model, unlike the rifle bullet and the
    // pellet.
    t.flameBullet->boxSize = {0.5f, 0.5f, 0.5f};
    addBulletBody(flameBullet, 0.15f);
    eng::GameObject& rocket = *store.createObject("Rocket");
    t.rocket = &rocket.addComponent<BazookaBullet>();
    t.rocket->explosionPrefab = t.explosion;
    addBulletBody(rocket, 0.1f);
    auto& rocketTrail = rocket.addComponent<eng::render::Trail>();
    // Only the rocket sets its own trail; the bullet and the pellet keep the defaults of Trail.
    rocketTrail.width = 0.1f;
    rocketTrail.seconds = 0.25f;
    rocketTrail.color = {0.9f, 0.9f, 0.9f, 0.8f};
    rocket.addComponent<eng::render::ModelRenderer>("rocket");
    eng::GameObject& grenade = *store.createObject("Grenade");
    t.grenade = &grenade.addComponent<BomberBullet>();
    // The bullet needs a pointer to the GravityForce on its own object, as addBulletBody turns the
    // engine's gravity off. The heal bullet and both booster bullets are wired in the same way.
    t.grenade->gravityForce = &grenade.addComponent<GravityForce>();
    t.grenade->explosionPrefab = t.explosion;
    addBulletBody(grenade, 0.1f);
    grenade.addComponent<eng::render::ModelRenderer>("grenade");
    eng::GameObject& heal = *store.createObject("HealBullet");
    t.healBullet = &heal.addComponent<NurseHealingBullet>();
    t.healBullet->gravityForce = &heal.addComponent<GravityForce>();
    t.healBullet->healingPrefab = t.healFx;
    addBulletBody(heal, 0.08f);
    heal.addComponent<eng::render::ModelRenderer>("heal_bullet");
    // Must exist before the medkit, which takes the BoosterHealCircle component from it.
    t.healCircle = store.createObject("HealCircle");
    t.healCircle->addComponent<BoosterHealCircle>();
    t.healCircle->addComponent<eng::render::ParticleEmitter>(ParticleEffect::HealRing);
    t.placeFx = effect(store, "PlaceFx", ParticleEffect::Place);
    // The hex bytes over 255 give the floats: 0x77 is 119, or 0.467, and 0xC2 is 194, or 0.761.
    // The last value, 0.85, is the opacity.
    t.fxBloodBlue = blood(store, "FxBloodBlue", {0.0f, 0.467f, 0.761f, 0.85f}); // #0077C2
    t.fxBloodRed = blood(store, "FxBloodRed", {0.702f, 0.149f, 0.169f, 0.85f}); // #B3262B

    eng::GameObject& bomb = *store.createObject("BoosterBomb");
    // Only the two booster bullets get a layer here, and both are blue ones, the bomb's and the
    // heal's. The weapons' bullets are shared by both sides, so their templates are given no side.
    bomb.setLayer(VantrelGameLayer::LAYER_BLUE_BOMB);
    t.boosterBomb = &bomb.addComponent<BomberBullet>();
    t.boosterBomb->gravityForce = &bomb.addComponent<GravityForce>();
    t.boosterBomb->explosionPrefab = t.explosion;
    addBulletBody(bomb, 0.2f);
    bomb.addComponent<eng::render::ModelRenderer>("booster_bomb");

    eng::GameObject& medkit = *store.createObject("BoosterMedkit");
    medkit.setLayer(VantrelGameLayer::LAYER_BLUE_HEAL);
    t.boosterMedkit = &medkit.addComponent<BoosterMedkitBullet>();
    t.boosterMedkit->gravityForce = &medkit.addComponent<GravityForce>();
    // The medkit refers to the component, not to the object that carries it, hence the lookup.
    t.boosterMedkit->boosterHealCircle = t.healCircle->getComponent<BoosterHealCircle>();
    addBulletBody(medkit, 0.2f);
    medkit.addComponent<eng::render::ModelRenderer>("booster_medkit");

    // Comes last because buildSoldier copies the bullet and effect pointers out of t. Counting up
    // from 1 while appending puts unit id at index id - 1 in both lists; skipping an id would
    // shift all later units.
    for (int id = 1; id <= IDs::UNIT_COUNT; ++id) {
        std::string error;
        std::shared_ptr<const eng::anim::Controller> anim = loadUnitController(pAssetsRoot, id, &error);
        // A single unit that does not load ends the whole build, so a returned BattleTemplates has
        // both soldiers for every id. The message carries the id and the loader's own text.
        if (!anim) throw std::runtime_error("unit " + std::to_string(id) + " animator: " + error);
        // Both sides share the one controller loaded for this id through the shared pointer, so
        // the file is parsed once per unit and not once per soldier.
        t.blueUnits.push_back(buildSoldier(store, id, true, anim, t));
        t.redUnits.push_back(buildSoldier(store, id, false, anim, t));
    }
    return t;
}
