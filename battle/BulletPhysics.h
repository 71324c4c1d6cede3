// BulletPhysics: the physics that weapons and bullets use, in one place. It holds an
// eng::physics::World with the bodies of bullets (dynamic, per-body gravity, swept over each step, so a
// fast bullet never passes through a soldier between two steps), of soldiers (kinematic, following their
// transforms, on while their team collider is on) and of the ground; it answers the battle's queries
// (a sphere swept straight up, an oriented box) as game objects, and delivers contact-began events to the
// bullets' contact hook.
//
// It stands in for the engine's collider and rigid-body components until those are part of this build:
// every call here maps one for one onto Collider / Rigidbody / Physics queries / onCollisionEnter, so
// moving over is a change of this file and BulletPhysics.cpp only. The layer constants (BulletLayers)
// stand in for the battle's layer table in the same way.
//
// Cost per step: one pass over the registered bodies to sync pose, layer and activity, then the world's
// step (grid sweep) and the contact dispatch. Queries write into caller buffers; nothing allocates once
// the world's buffers are warm. One instance is installed at a time (current()); main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Layers.h"
#include "engine/physics/World.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace eng {
class GameObject;
}
class Soldier;

// The side layers and masks the weapons need, by name from the layer table: the same values as the
// battle's layer constants, with the same side-relative lookups.
struct BulletLayers {
    int LAYER_BLUE_TEAM = -1, LAYER_RED_TEAM = -1;
    int LAYER_BLUE_BULLET = -1, LAYER_RED_BULLET = -1;
    int LAYER_BLUE_BOMB = -1, LAYER_RED_BOMB = -1;
    int LAYER_BLUE_THROUGH_BULLET = -1, LAYER_RED_THROUGH_BULLET = -1;
    int LAYER_BLUE_HEAL = -1, LAYER_RED_HEAL = -1;
    int LAYER_GROUND = -1;
    uint32_t MASK_BLUE_TEAM = 0, MASK_RED_TEAM = 0;

    [[nodiscard]] static BulletLayers fromTable(const eng::physics::LayerTable& pTable);
    // MASK_RED_TEAM for an object on a blue team, bullet, bomb or through-bullet layer, else MASK_BLUE_TEAM.
    [[nodiscard]] uint32_t getTargetMask(const eng::GameObject& pObject) const;
    // The blue variant when the object is on LAYER_BLUE_TEAM, else the red one.
    [[nodiscard]] int myBulletLayer(const eng::GameObject& pObject) const;
    [[nodiscard]] int myBombLayer(const eng::GameObject& pObject) const;
    [[nodiscard]] int myThroughBulletLayer(const eng::GameObject& pObject) const;
    [[nodiscard]] int myHealBulletLayer(const eng::GameObject& pObject) const;
};

// Mixed into a component whose object has a body, to hear that body's contact-began events.
class BulletContactListener {
public:
    virtual ~BulletContactListener() = default;
    // pOther: the object of the other body. Called after the step, never for a body that was deactivated
    // or disabled earlier in the same dispatch.
    virtual void onBulletContact(eng::GameObject& pOther) = 0;
};

class BulletPhysics {
public:
    explicit BulletPhysics(eng::physics::LayerTable pLayers, eng::physics::WorldConfig pConfig = {});
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;
    // Uninstalls itself when it is the current one.
    ~BulletPhysics();

    // The installed instance, or null (weapons then fire nothing that needs physics).
    [[nodiscard]] static BulletPhysics* current();
    void install();

    [[nodiscard]] const BulletLayers& layers() const { return mLayers; }
    [[nodiscard]] eng::physics::World& world() { return mWorld; }

    // --- Bodies -------------------------------------------------------------------------------------
    // A soldier's team body: kinematic, following the soldier's transform (shape centred pCenterY above
    // it), on the object's layer, live while the object is active and its team collider is on.
    eng::physics::BodyId addSoldier(Soldier& pSoldier, const eng::physics::Shape& pShape, float pCenterY);
    // A static body at the object's pose (the ground: a plane).
    eng::physics::BodyId addStatic(eng::GameObject& pOwner, const eng::physics::Shape& pShape);
    // A dynamic body that moves its object (a bullet). Starts without velocity or gravity.
    eng::physics::BodyId addDynamic(eng::GameObject& pOwner, const eng::physics::Shape& pShape);
    void removeBody(eng::physics::BodyId pId);
    [[nodiscard]] bool isValid(eng::physics::BodyId pId) const { return mWorld.isValid(pId); }

    // The body jumps to the object's current pose at once (no sweep; contact pairs forgotten).
    void teleportToObject(eng::physics::BodyId pId);
    // A body's collider on or off (bullets); off takes it out of queries and contacts at once.
    void setColliderEnabled(eng::physics::BodyId pId, bool pEnabled);
    [[nodiscard]] bool colliderEnabled(eng::physics::BodyId pId) const;
    void setVelocity(eng::physics::BodyId pId, eng::Vec3 pVelocity);
    [[nodiscard]] eng::Vec3 velocity(eng::physics::BodyId pId) const;
    void setAngularVelocity(eng::physics::BodyId pId, eng::Vec3 pVelocity);
    // Per-body gravity as an acceleration (independent of mass); pOn false leaves the body unaccelerated.
    void setGravity(eng::physics::BodyId pId, bool pOn, eng::Vec3 pGravity);
    void setShape(eng::physics::BodyId pId, const eng::physics::Shape& pShape);
    // The body follows its object's activity at once (bullets call it from their enable hooks, so a
    // bullet given back during a contact dispatch gets no further contacts).
    void syncActive(eng::physics::BodyId pId);

    // --- Queries (test only pMask; skip disabled colliders and inactive objects; sorted by body id) --
    // Objects whose bodies touch a sphere of pRadius swept from pA to pB (straight up: pB = pA + up * h),
    // those it starts in included. Writes at most pOut.size() and returns how many.
    int overlapCapsule(eng::Vec3 pA, eng::Vec3 pB, float pRadius, uint32_t pMask,
                       std::span<eng::GameObject*> pOut);
    int overlapBox(eng::Vec3 pCenter, eng::Vec3 pHalfExtents, eng::Quat pRotation, uint32_t pMask,
                   std::span<eng::GameObject*> pOut);

    // --- The physics step (the battle calls it once per fixed step, after the soldiers' step) ---------
    // Syncs every body from its object, steps the world by pDt, writes dynamic poses back to their
    // objects and delivers contact-began events.
    void step(float pDt);
    // Brings every body in line with its object now (the step does this first; queries made between
    // steps see the poses of the last step otherwise).
    void syncTransforms();

private:
    enum class Kind : uint8_t { Soldier, Static, Dynamic };
    struct Entry {
        eng::Ref<eng::GameObject> owner;
        eng::Ref<Soldier> soldier;
        float centerY = 0;
        Kind kind = Kind::Static;
        bool colliderOn = true;
        eng::Vec3 syncedPos;
        eng::Quat syncedRot;
        int syncedLayer = -1;
    };
    eng::physics::BodyId add(eng::GameObject& pOwner, const eng::physics::Shape& pShape, Kind pKind);
    Entry* entry(eng::physics::BodyId pId);
    void syncBody(uint32_t pIndex, Entry& pEntry);
    int collect(int pCount, std::span<eng::GameObject*> pOut);

    eng::physics::World mWorld;
    BulletLayers mLayers;
    std::vector<Entry> mEntries; // by body index
    std::vector<eng::physics::BodyId> mScratch;
};
