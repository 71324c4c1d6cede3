/*
 * Stores bodies in slots reused through a free list, with a generation number that tells a current
 * handle from a stale one. mBodies and mHot run in parallel under the same index. Changes of pose,
 * shape or state flow into derived data, namely the core and bounds in the body and the swept box
 * and layer filter in mHot, and rebuildGrids fills one grid per layer from mHot alone. A setter
 * that changes what mHot holds must therefore refresh it and mark the grid through touchGrid.
 */
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>

namespace eng::physics {

using detail::Core;
using detail::CoreKind;

World::World(LayerTable pLayers, WorldConfig pConfig)
    : mLayers(std::move(pLayers)), mConfig(pConfig), mGrids(static_cast<size_t>(MAX_LAYERS)) {
    // Named layers get their grids up front; an unnamed one gets its grid when a body first takes
    // it.
    for (int layer = 0; layer < MAX_LAYERS; ++layer)
        if (!mLayers.layerName(layer).empty()) useLayer(layer);
}

void World::useLayer(int pLayer) {
    const uint32_t bit = layerMask(pLayer);
    // Skips a layer without a mask bit and one whose grid is already set up, so repeated calls
    // cost little.
    if (!bit || (mSizedGrids & bit)) return;
    detail::Grid& g = mGrids[static_cast<size_t>(pLayer)];
    g.configure(mConfig.gridMin, mConfig.cellSize, mConfig.cellsX, mConfig.cellsZ);
    g.reserve(static_cast<uint32_t>(mBodies.capacity()));
    mSizedGrids |= bit;
}

bool World::isValid(BodyId pId) const {
    // The generation check catches handles to a reused slot: a body handed out as slot 3,
    // generation 7 leaves the slot at 8, so the old handle fails even when slot 3 is alive again.
    return pId.index < mBodies.size() && mBodies[pId.index].alive &&
           mBodies[pId.index].generation == pId.generation;
}

BodyId World::idAt(uint32_t pIndex) const {
    if (pIndex >= mBodies.size() || !mBodies[pIndex].alive) return {};
    return {pIndex, mBodies[pIndex].generation};
}

BodyId World::createBody(const BodyDesc& pDesc) {
    assert(pDesc.mass > 0);
    uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<uint32_t>(mBodies.size());
        mBodies.emplace_back();
        mHot.emplace_back();
        // Passing the capacity rather than the size makes the lists grow only when mBodies itself
        // has grown.
        reserveLists(mBodies.capacity());
    }
    Body& b = mBodies[index];
    // Carried over the reset below; a generation starting afresh could make stale handles match
    // again.
    const uint32_t generation = b.generation;
    b = Body{};
    b.generation = generation;
    b.alive = true;
    b.shape = pDesc.shape;
    b.type = pDesc.type;
    b.pos = pDesc.position;
    b.rot = pDesc.rotation;
    b.vel = pDesc.velocity;
    b.angVel = pDesc.angularVelocity;
    b.gravity = pDesc.gravity;
    b.useGravity = pDesc.useGravity;
    b.mass = pDesc.mass;
    b.layer = pDesc.layer;
    useLayer(b.layer);
    b.user = pDesc.user;
    b.enabled = pDesc.enabled;
    b.active = pDesc.active;
    b.trigger = pDesc.isTrigger;
    // Set before refreshCore, which derives the swept box from it; with start and position equal,
    // a new body has no sweep.
    b.startPos = b.pos;
    b.startRot = b.rot;
    b.changed = true;
    refreshCore(b);
    refreshFilter(index);
    // Inserting at the lower bound keeps mPlanes sorted by body index.
    if (b.shape.type == ShapeType::Plane)
        mPlanes.insert(std::lower_bound(mPlanes.begin(), mPlanes.end(), index), index);
    return {index, generation};
}

void World::destroyBody(BodyId pId) {
    // Also keeps a second destroy of the same id from putting its slot on the free list twice.
    if (!isValid(pId)) return;
    Body& b = mBodies[pId.index];
    forgetPairs(pId.index);
    if (b.shape.type == ShapeType::Plane) std::erase(mPlanes, pId.index);
    // Cleared before refreshFilter, so that the filter drops to 0 and the slot stays out of the
    // next grid rebuild.
    b.alive = false;
    refreshFilter(pId.index);
    ++b.generation; // stale handles and queued events of this body no longer match
    mFree.push_back(pId.index);
}

void World::refreshCore(Body& pBody) {
    Core& c = pBody.core;
    const Quat& q = pBody.rot;
    const float r = pBody.shape.radius;
    switch (pBody.shape.type) {
    case ShapeType::Sphere:
        detail::setSphereCore(c, pBody.bounds, pBody.pos, r);
        refreshSwept(pBody);
        return;
    case ShapeType::Capsule:
        detail::setCapsuleCore(c, pBody.bounds, pBody.pos, q, r, pBody.shape.halfLength);
        refreshSwept(pBody);
        return;
    case ShapeType::Box:
        c = detail::makeBoxCore(pBody.pos, pBody.rot, pBody.shape.halfExtents);
        break;
    case ShapeType::Plane:
        // Kept as the plane's normal (in h) and its point (in c).
        c = Core{};
        c.c = pBody.pos;
        c.h = (pBody.rot * Vec3::up()).normalized();
        break;
    }
    // A plane gets no bounds from its core; the plane flag in mHot keeps it out of the grids, and
    // mPlanes lists it instead.
    if (pBody.shape.type != ShapeType::Plane) pBody.bounds = detail::coreBounds(c);
    refreshSwept(pBody);
}

void World::refreshSwept(const Body& pBody) {
    // The index comes from the element's address, so pBody must be an element of mBodies, never a
    // copy.
    Hot& h = mHot[static_cast<size_t>(&pBody - mBodies.data())];
    h.plane = pBody.shape.type == ShapeType::Plane;
    // The offset points from the present position back to the start: a move from x = 2 to x = 5
    // gives -3.
    h.swept = detail::sweptBounds(pBody.bounds, pBody.startPos - pBody.pos);
}

void World::refreshFilter(uint32_t pIndex) {
    const Body& b = mBodies[pIndex];
    const uint32_t filter = isLive(b) ? layerMask(b.layer) : 0u;
    // An unchanged filter leaves the grid unmarked, so toggling a flag on a body that stays out
    // anyway causes no rebuild.
    if (filter == mHot[pIndex].filter) return;
    mHot[pIndex].filter = filter;
    touchGrid(b);
}

void World::rebuildGrids(uint32_t pLayers) {
    // A layer no body ever took has an empty grid, which stays as it is.
    for (uint32_t m = pLayers & mSizedGrids; m; m &= m - 1) {
        // Takes the lowest set bit, which m &= m - 1 then clears: 0b1010 visits layer 1, then
        // layer 3.
        const int layer = std::countr_zero(m);
        const uint32_t bit = layerMask(layer);
        detail::Grid& g = mGrids[static_cast<size_t>(layer)];
        // Entered along its sweep since the last step, so the pair search finds it where it passed.
        const Hot* hot = mHot.data();
        g.rebuild(static_cast<uint32_t>(mHot.size()), [hot, bit](uint32_t pIndex) -> const detail::Aabb* {
            const Hot& h = hot[pIndex];
            return (h.filter & bit) && !h.plane ? &h.swept : nullptr;
        });
        if (!g.empty())
            mFilledGrids |= bit;
        else
            mFilledGrids &= ~bit;
    }
    // Clears the marks for the whole request, including layers without a grid that the loop passed
    // over.
    mStaleGrids &= ~pLayers;
    mScannedGrids &= ~pLayers;
}

void World::reserveLists(size_t pBodies) {
    // The capacity of mMovers stands for that of the other lists, so they must be reserved
    // together.
    if (mMovers.capacity() >= pBodies) return;
    mMovers.reserve(pBodies);
    mScratch.reserve(pBodies);
    mPairs.reserve(pBodies);
    mTouching.reserve(pBodies);
    mMerged.reserve(pBodies);
    mPending.reserve(pBodies);
    for (uint32_t m = mSizedGrids; m; m &= m - 1)
        mGrids[static_cast<size_t>(std::countr_zero(m))].reserve(static_cast<uint32_t>(pBodies));
}

void World::forgetPairs(uint32_t pIndex) {
    std::erase_if(mPairs, [pIndex](uint64_t pKey) {
        // A key packs two body indices, one in each half: 0x0000000200000005 is the pair 2 and 5,
        // and goes when either is forgotten.
        return static_cast<uint32_t>(pKey >> 32) == pIndex || static_cast<uint32_t>(pKey) == pIndex;
    });
}

void World::setPose(BodyId pId, Vec3 pPosition, Quat pRotation) {
    Body& b = body(pId);
    b.pos = pPosition;
    b.rot = pRotation;
    // Moving the start along makes this a teleport: no sweep is left between the old pose and the
    // new. It must precede refreshCore, which reads startPos.
    b.startPos = pPosition;
    b.startRot = pRotation;
    b.changed = true;
    refreshCore(b);
    touchGrid(b);
    forgetPairs(pId.index);
}

void World::movePose(BodyId pId, Vec3 pPosition, Quat pRotation) {
    Body& b = body(pId);
    // startPos stays put, unlike in setPose, so the swept box reaches back to the start however
    // often the body is moved, and its pairs are kept.
    b.pos = pPosition;
    b.rot = pRotation;
    touchGrid(b);
    if (b.shape.type != ShapeType::Capsule) {
        refreshCore(b);
        return;
    }
    // Shortcut for capsules with the same result as refreshCore; the plane flag is not rewritten
    // because the shape has not changed.
    detail::setCapsuleCore(b.core, b.bounds, pPosition, pRotation, b.shape.radius, b.shape.halfLength);
    mHot[pId.index].swept = detail::sweptBounds(b.bounds, b.startPos - pPosition);
}

void World::setEnabled(BodyId pId, bool pEnabled) {
    Body& b = body(pId);
    if (b.enabled == pEnabled) return;
    b.enabled = pEnabled;
    b.changed = true;
    refreshFilter(pId.index);
    if (!pEnabled) forgetPairs(pId.index);
}

void World::setActive(BodyId pId, bool pActive) {
    Body& b = body(pId);
    if (b.active == pActive) return;
    b.active = pActive;
    b.changed = true;
    refreshFilter(pId.index);
    // Forces gathered before the switch are not carried across it.
    b.force = {};
    // An inactive body does not sweep from where it was switched off when it comes back.
    b.startPos = b.pos;
    b.startRot = b.rot;
    refreshSwept(b);
    if (!pActive) forgetPairs(pId.index);
}

void World::setTrigger(BodyId pId, bool pTrigger) {
    body(pId).trigger = pTrigger;
}

void World::setLayer(BodyId pId, int pLayer) {
    Body& b = body(pId);
    if (b.layer == pLayer) return;
    touchGrid(b); // leaves the grid of its old layer
    b.layer = pLayer;
    // The new layer's grid must exist before refreshFilter marks it for rebuilding.
    useLayer(b.layer);
    b.changed = true;
    refreshFilter(pId.index); // pairs the matrix no longer allows are dropped by the next step
}

void World::setType(BodyId pId, BodyType pType) {
    body(pId).type = pType;
}

void World::setShape(BodyId pId, const Shape& pShape) {
    Body& b = body(pId);
    const bool wasPlane = b.shape.type == ShapeType::Plane;
    const bool isPlane = pShape.type == ShapeType::Plane;
    // Compares the old shape with the new before b.shape is overwritten, so that mPlanes holds
    // each plane once and in order.
    if (!wasPlane && isPlane) {
        mPlanes.insert(std::lower_bound(mPlanes.begin(), mPlanes.end(), pId.index), pId.index);
    } else if (wasPlane && !isPlane) {
        std::erase(mPlanes, pId.index);
    }
    b.shape = pShape;
    b.changed = true;
    refreshCore(b);
    touchGrid(b);
}

void World::setVelocity(BodyId pId, Vec3 pVelocity) {
    body(pId).vel = pVelocity;
}
void World::setAngularVelocity(BodyId pId, Vec3 pRadiansPerSecond) {
    body(pId).angVel = pRadiansPerSecond;
}
void World::setUseGravity(BodyId pId, bool pUse) {
    body(pId).useGravity = pUse;
}
void World::setGravity(BodyId pId, Vec3 pGravity) {
    body(pId).gravity = pGravity;
}

void World::setMass(BodyId pId, float pMass) {
    assert(pMass > 0);
    // Where assert is compiled out, zero, negative and NaN masses are ignored and the old mass
    // stays.
    if (pMass > 0) body(pId).mass = pMass;
}

void World::addForce(BodyId pId, Vec3 pForce) {
    // Adds up over calls: (0, 6, 0) and then (1, 0, 0) leave (1, 6, 0).
    body(pId).force += pForce;
}
void World::setUserValue(BodyId pId, uint64_t pUser) {
    body(pId).user = pUser;
}

} // namespace eng::physics
