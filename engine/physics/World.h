// eng::physics::World: the battle's collision world. Bodies are plain records addressed by handles, each
// with a shape (sphere, capsule, oriented box, ground plane), a pose, a type (static, kinematic, dynamic),
// enabled/active/trigger flags, a layer and a user value that the owning component keeps.
//
// Each layer has a uniform grid in the x-z plane that serves the queries and the step's pair search; a
// shape is entered in the cell of the lower corner of its bounds (over its sweep since the last step),
// planes are kept apart and tested against everything. Costs: a layer's grid is rebuilt, one pass over the
// bodies and O(cells), by the first scan after one of its bodies moved or changed; a query visits the cells
// of its bounds in the grids of its mask and tests each candidate exactly (closed forms for spheres and
// capsules and for round shapes against still boxes, GJK for swept boxes); step() integrates dynamic bodies
// (semi-implicit Euler), sweeps every moving body over the step against the others, and records contact-began
// pairs for dispatchContacts(). The lists of the step and the queries and the grids of the layers in use are
// sized with the bodies (one pair per body ahead), so steps and queries do not allocate. The battle's work at
// 450 soldiers and 300 bullets (moves, 301 overlaps, a step and its contacts) takes about 0.04 ms
// (bench/physics).
//
// What it does not do: no solver, no collision response, no friction, no world gravity (each body has its
// own), no contact-ended or contact-stay events. A swept body keeps its end rotation over the sweep.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/physics/internal/Grid.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace eng::physics {

enum class ShapeType : uint8_t { Sphere, Capsule, Box, Plane };

struct Shape {
    ShapeType type = ShapeType::Sphere;
    float radius = 0.5f;     // sphere and capsule
    float halfLength = 0.5f; // capsule: half the distance between its two cap centres, along local y
    Vec3 halfExtents{0.5f, 0.5f, 0.5f}; // box

    static Shape sphere(float pRadius) { return {ShapeType::Sphere, pRadius, 0, {}}; }
    static Shape capsule(float pRadius, float pHalfLength) {
        return {ShapeType::Capsule, pRadius, pHalfLength, {}};
    }
    static Shape box(Vec3 pHalfExtents) { return {ShapeType::Box, 0, 0, pHalfExtents}; }
    // The solid half-space below the plane through the body's position, normal along its local y
    // (the ground: y = 0 with an identity pose).
    static Shape plane() { return {ShapeType::Plane, 0, 0, {}}; }
};

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

struct BodyDesc {
    Shape shape;
    Vec3 position;
    Quat rotation;
    BodyType type = BodyType::Static;
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true; // the collider is on
    bool active = true;  // the owning object is active
    uint64_t user = 0;
    Vec3 velocity;
    Vec3 angularVelocity; // radians per second, world axes
    bool useGravity = false;
    Vec3 gravity{0, -9.81f, 0};
    float mass = 1;
};

// A body handle; index is the stable id that results are sorted by.
struct BodyId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    [[nodiscard]] bool isNull() const { return index == UINT32_MAX; }
    constexpr bool operator==(const BodyId&) const = default;
};

struct RayHit {
    BodyId body;
    float distance = 0;
    Vec3 point;
    Vec3 normal;
};

// One side of a contact-began pair, as delivered to that side.
struct Contact {
    BodyId self;
    BodyId other;
    uint64_t selfUser = 0;
    uint64_t otherUser = 0;
    bool isTrigger = false; // either body is a trigger
};

struct WorldConfig {
    Vec2 gridMin{-24, -24}; // x, z of the grid's corner; shapes beyond the grid share its border cells
    float cellSize = 1.0f;
    int cellsX = 48;
    int cellsZ = 48;
};

class World {
public:
    explicit World(LayerTable pLayers, WorldConfig pConfig = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] const LayerTable& layers() const { return mLayers; }

    BodyId createBody(const BodyDesc& pDesc);
    void destroyBody(BodyId pId);
    [[nodiscard]] bool isValid(BodyId pId) const;

    // Teleport: the body jumps without a sweep and its contact pairs are forgotten.
    void setPose(BodyId pId, Vec3 pPosition, Quat pRotation);
    // Move: the next step sweeps the body from its pose at the last step to this one; pairs are kept.
    void movePose(BodyId pId, Vec3 pPosition, Quat pRotation);
    void setEnabled(BodyId pId, bool pEnabled); // false forgets the body's pairs
    void setActive(BodyId pId, bool pActive);   // false forgets the body's pairs and stops its motion
    void setTrigger(BodyId pId, bool pTrigger);
    void setLayer(BodyId pId, int pLayer);
    void setType(BodyId pId, BodyType pType);
    void setShape(BodyId pId, const Shape& pShape);
    void setVelocity(BodyId pId, Vec3 pVelocity);
    void setAngularVelocity(BodyId pId, Vec3 pRadiansPerSecond);
    void setUseGravity(BodyId pId, bool pUse);
    void setGravity(BodyId pId, Vec3 pGravity);
    void setMass(BodyId pId, float pMass); // > 0
    // Accumulated until the next step, which applies force / mass and clears it. Dynamic bodies only.
    void addForce(BodyId pId, Vec3 pForce);
    void setUserValue(BodyId pId, uint64_t pUser);

    [[nodiscard]] Vec3 position(BodyId pId) const { return body(pId).pos; }
    [[nodiscard]] Quat rotation(BodyId pId) const { return body(pId).rot; }
    [[nodiscard]] Vec3 velocity(BodyId pId) const { return body(pId).vel; }
    [[nodiscard]] Vec3 angularVelocity(BodyId pId) const { return body(pId).angVel; }
    [[nodiscard]] BodyType type(BodyId pId) const { return body(pId).type; }
    [[nodiscard]] int layer(BodyId pId) const { return body(pId).layer; }
    [[nodiscard]] bool isEnabled(BodyId pId) const { return body(pId).enabled; }
    [[nodiscard]] bool isActive(BodyId pId) const { return body(pId).active; }
    [[nodiscard]] bool isTrigger(BodyId pId) const { return body(pId).trigger; }
    [[nodiscard]] uint64_t userValue(BodyId pId) const { return body(pId).user; }
    [[nodiscard]] const Shape& shape(BodyId pId) const { return body(pId).shape; }
    // Current handle of the body at a stable index (null when none lives there).
    [[nodiscard]] BodyId idAt(uint32_t pIndex) const;
    [[nodiscard]] size_t pairCount() const { return mPairs.size(); }

    // Queries: test only pMask (not the layer matrix), include triggers, skip disabled and inactive
    // bodies, and return hits sorted by body index. The overlap forms write at most out.size() hits
    // (the lowest indexes) and return how many they wrote.
    // Closest hit along a ray; pDirection need not be unit length. A ray starting inside a shape
    // does not hit that shape. Ties in distance go to the lower index.
    [[nodiscard]] bool raycast(Vec3 pOrigin, Vec3 pDirection, float pMaxDistance, uint32_t pMask,
                               RayHit& pHit);
    // Shapes touching the capsule around segment pA..pB. A sphere swept straight up over h that counts
    // the shapes it starts in is overlapCapsule(c, c + up * h, r, ...).
    int overlapCapsule(Vec3 pA, Vec3 pB, float pRadius, uint32_t pMask, std::span<BodyId> pOut);
    int overlapSphere(Vec3 pCenter, float pRadius, uint32_t pMask, std::span<BodyId> pOut) {
        return overlapCapsule(pCenter, pCenter, pRadius, pMask, pOut);
    }
    int overlapBox(Vec3 pCenter, Vec3 pHalfExtents, Quat pRotation, uint32_t pMask, std::span<BodyId> pOut);

    // Advances dynamic bodies by pDt seconds, sweeps everything that moved and queues contact-began
    // events for pairs (layers colliding in the matrix, not both static) that touch now and did not before.
    void step(float pDt);

    // Delivers the queued events, pairs ordered by (lower index, higher index), each pair to its lower
    // body then its higher one. A side whose body is destroyed, disabled or inactive at that moment
    // (by an earlier handler of the same dispatch, say) is skipped. pFn(const Contact&) may change bodies
    // and run queries; it must not step.
    template <class F> void dispatchContacts(F&& pFn) {
        assert(!mDispatching);
        mDispatching = true;
        for (size_t i = 0; i < mPending.size(); ++i) {
            const Pending p = mPending[i];
            for (int side = 0; side < 2; ++side) {
                const BodyId self = side == 0 ? p.a : p.b;
                const BodyId other = side == 0 ? p.b : p.a;
                if (!isDeliverable(self)) continue;
                pFn(Contact{self, other, mBodies[self.index].user, mBodies[other.index].user, p.trigger});
            }
        }
        mPending.clear();
        mDispatching = false;
    }
    [[nodiscard]] size_t pendingContactCount() const { return mPending.size(); }

private:
    // Ordered so that what a move, step() and a query's candidate test read of a round body lies in
    // its first three cache lines; a box's axes and the motion of dynamic bodies follow.
    struct Body {
        bool alive = false, enabled = true, active = true, trigger = false, useGravity = false;
        bool changed = false; // created, teleported, enabled or reshaped since the last step
        bool mover = false;   // scratch of step()
        BodyType type = BodyType::Static;
        int layer = 0;
        uint32_t generation = 0;
        Shape shape;
        Vec3 pos;
        Quat rot;
        detail::Aabb bounds;
        Vec3 startPos; // pose at the last step, where a sweep begins
        Quat startRot;
        Vec3 sweep; // scratch of step(): displacement over the step
        Vec3 force;
        detail::Core core;
        Vec3 vel, angVel, gravity;
        float mass = 1;
        uint64_t user = 0;
    };
    // What a grid rebuild reads, kept apart from the bodies so it touches few cache lines.
    struct Hot {
        detail::Aabb swept;  // bounds along the sweep since the last step, as the grid takes them
        uint32_t filter = 0; // layer mask while alive, enabled and active, else 0
        bool plane = false;
    };
    struct Found {
        uint64_t key = 0;
        bool atEnd = false;
    };
    struct Pending {
        BodyId a, b;
        bool trigger = false;
    };

    [[nodiscard]] const Body& body(BodyId pId) const {
        assert(isValid(pId));
        return mBodies[pId.index];
    }
    Body& body(BodyId pId) {
        assert(isValid(pId));
        return mBodies[pId.index];
    }
    [[nodiscard]] bool isDeliverable(BodyId pId) const {
        return isValid(pId) && mBodies[pId.index].enabled && mBodies[pId.index].active;
    }
    [[nodiscard]] bool isLive(const Body& pBody) const {
        return pBody.alive && pBody.enabled && pBody.active;
    }
    void refreshCore(Body& pBody);
    void refreshSwept(const Body& pBody);
    void refreshFilter(uint32_t pIndex);
    // The grid of the body's layer has to be rebuilt before its next scan.
    void touchGrid(const Body& pBody) { mStaleGrids |= layerMask(pBody.layer); }
    void rebuildGrids(uint32_t pLayers);
    // Configures the layer's grid and sizes it for the body slots, once.
    void useLayer(int pLayer);
    // Calls pFn(index) once for each live body whose layer meets pMask and whose grid bounds (its sweep
    // since the last step) touch pBounds in x and z. pFn must not scan the grids itself.
    template <class F> void scanGrids(const detail::Aabb& pBounds, uint32_t pMask, F&& pFn) {
        // The other stale grids that were scanned since their last rebuild are likely wanted soon (the
        // two sides' soldiers, say): rebuilt now as well (each grid is its own pass over the bodies).
        if (pMask & mStaleGrids) rebuildGrids((pMask | mScannedGrids) & mStaleGrids);
        mScannedGrids |= pMask;
        for (uint32_t m = pMask & mFilledGrids; m; m &= m - 1)
            mGrids[static_cast<size_t>(std::countr_zero(m))].forEach(pBounds, pFn);
    }
    // Sizes the lists of the step and the queries for pBodies body slots: the movers and a query's hits
    // never outnumber the bodies, and the pair and contact lists hold one pair per body ahead, so that a
    // step's pairs reaching a new peak do not allocate (a battle's touch at most a few per hundred bodies).
    void reserveLists(size_t pBodies);
    void forgetPairs(uint32_t pIndex);
    [[nodiscard]] bool planeTouches(const Body& pPlane, const detail::Core& pCore, Vec3 pSweep) const;
    void collectPairs(uint32_t pIndex);
    [[nodiscard]] static bool findsPair(const Body& pA, uint32_t pIndexA, const Body& pB, uint32_t pIndexB);
    void testPair(uint32_t pA, uint32_t pB);
    void finishQuery(std::span<BodyId> pOut, int& pCount);

    LayerTable mLayers;
    // One grid per layer: a scan reads only the layers its mask names (a bullet looking for the other
    // side's soldiers never meets its own side or the bullets), and a rebuild covers the layers whose
    // bodies changed. The grids of the named layers, and of any other layer a body takes, are configured
    // and sized for the body slots ahead and grow with them, so a scan never allocates.
    WorldConfig mConfig;
    std::vector<detail::Grid> mGrids;
    uint32_t mStaleGrids = 0;   // layers whose grid misses changes
    uint32_t mFilledGrids = 0;  // layers whose grid holds bodies
    uint32_t mScannedGrids = 0; // layers scanned since their grid's last rebuild
    uint32_t mSizedGrids = 0;   // layers whose grids are configured and sized (see useLayer)
    std::vector<Body> mBodies;
    std::vector<Hot> mHot;
    std::vector<uint32_t> mFree;
    std::vector<uint32_t> mPlanes;
    struct Mover {
        uint32_t index;
        int layer;
        bool dynamic, plane;
    };
    std::vector<Mover> mMovers;
    std::vector<uint32_t> mScratch;
    std::vector<uint64_t> mPairs;  // sorted (lower index << 32 | higher index)
    std::vector<Found> mTouching;  // scratch of step(); one entry per pair (testPair sees each once)
    std::vector<uint64_t> mMerged; // scratch of step()
    std::vector<Pending> mPending;
    uint32_t mStillLayers = 0;           // scratch of step(): layers with live bodies that did not move
    uint32_t mMovingLayers = 0;          // ... with movers
    uint32_t mMovingKinematicLayers = 0; // ... with kinematic or static movers
    bool mDispatching = false;
};

} // namespace eng::physics
