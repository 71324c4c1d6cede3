// World::step: integration, sweeps and contact-began bookkeeping.
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>

namespace eng::physics {

namespace {

uint64_t pairKey(uint32_t pA, uint32_t pB) {
    const uint32_t lo = std::min(pA, pB), hi = std::max(pA, pB);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Exact for a constant angular velocity, so large steps do not shrink the turn.
Quat integrateRotation(Quat pQ, Vec3 pOmega, float pDt) {
    const float rate = pOmega.length();
    if (!(rate > 0)) return pQ;
    const Quat turn = Quat::axisAngle(pOmega / rate, rate * pDt * RAD2DEG);
    Quat q = turn * pQ;
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len > 1e-12f) q = {q.x / len, q.y / len, q.z / len, q.w / len};
    return q;
}

detail::Aabb shifted(const detail::Aabb& pBox, Vec3 pBy) {
    return {pBox.lo + pBy, pBox.hi + pBy};
}

} // namespace

bool World::planeTouches(const Body& pPlane, const detail::Core& pCore, Vec3 pSweep) const {
    const Vec3 n = pPlane.core.h;
    const float level = n.dot(pPlane.core.c);
    const float lowest = detail::minAlong(pCore, n);
    // The swept shape reaches lowest at one end of the sweep.
    return std::min(lowest, lowest - pSweep.dot(n)) <= level;
}

void World::testPair(uint32_t pA, uint32_t pB) {
    const Body& a = mBodies[pA];
    const Body& b = mBodies[pB];
    if (!isLive(b)) return;
    if (a.type == BodyType::Static && b.type == BodyType::Static) return;
    if (!mLayers.collides(a.layer, b.layer)) return;
    const bool aPlane = a.shape.type == ShapeType::Plane, bPlane = b.shape.type == ShapeType::Plane;
    bool touch;
    bool atEnd; // touching where the step ends, not only somewhere along the sweep
    if (aPlane && bPlane) {
        return;
    } else if (aPlane) {
        touch = planeTouches(a, b.core, b.sweep);
        atEnd = touch && planeTouches(a, b.core, {});
    } else if (bPlane) {
        touch = planeTouches(b, a.core, a.sweep);
        atEnd = touch && planeTouches(b, a.core, {});
    } else {
        // Relative motion: A sweeps by its displacement less B's, against B where B ends the step.
        const Vec3 rel = a.sweep - b.sweep;
        if (!a.bounds.merged(shifted(a.bounds, -rel)).overlaps(b.bounds)) return;
        if (b.core.kind == detail::CoreKind::Point && a.core.kind != detail::CoreKind::Point)
            touch = detail::coresTouch(b.core, -rel, a.core);
        else
            touch = detail::coresTouch(a.core, rel, b.core);
        atEnd = touch && (rel.sqrLength() == 0 || detail::coresTouch(a.core, {}, b.core));
    }
    if (touch) mTouching.push_back({pairKey(pA, pB), atEnd});
}

// Each pair is found by one side only: a mover finds the bodies that did not move; of two movers a
// dynamic one finds a kinematic or static one (bullets find soldiers, so soldiers among soldiers need
// not look), and between movers of the same kind the lower index looks.
bool World::findsPair(const Body& pA, uint32_t pIndexA, const Body& pB, uint32_t pIndexB) {
    if (!pB.mover) return true;
    const bool aDyn = pA.type == BodyType::Dynamic, bDyn = pB.type == BodyType::Dynamic;
    if (aDyn != bDyn) return aDyn;
    return pIndexA < pIndexB;
}

void World::collectPairs(uint32_t pIndex) {
    Body& a = mBodies[pIndex];
    const uint32_t row = mLayers.collisionMask(a.layer);
    if (a.shape.type == ShapeType::Plane) {
        // A new or changed plane meets whatever it covers; rare enough to test every body.
        for (uint32_t o = 0; o < mBodies.size(); ++o) {
            // Other movers skip changed planes, so this side tests them all.
            if (o != pIndex && mBodies[o].alive && (row & layerMask(mBodies[o].layer))) testPair(pIndex, o);
        }
        return;
    }
    for (const uint32_t p : mPlanes)
        if ((row & layerMask(mBodies[p].layer)) && !mBodies[p].mover) testPair(pIndex, p);
    // Skip the scan when no body this mover has to find can be on its layers.
    const uint32_t wanted =
        row & (mStillLayers | (a.type == BodyType::Dynamic ? mMovingLayers : mMovingKinematicLayers));
    if (!wanted) return;
    const detail::Aabb swept = a.bounds.merged(shifted(a.bounds, -a.sweep));
    scanGrids(swept, wanted, [&](uint32_t pOther) {
        if (pOther == pIndex) return;
        if (!findsPair(a, pIndex, mBodies[pOther], pOther)) return; // the other side looks for this pair
        testPair(pIndex, pOther);
    });
}

void World::step(float pDt) {
    assert(!mDispatching);
    mMovers.clear();
    mStillLayers = mMovingLayers = mMovingKinematicLayers = 0;
    for (uint32_t i = 0; i < mBodies.size(); ++i) {
        Body& b = mBodies[i];
        b.mover = false;
        b.sweep = {};
        if (!b.alive) continue;
        if (!b.active) {
            b.force = {};
            b.startPos = b.pos;
            b.startRot = b.rot;
            b.changed = false;
            continue;
        }
        if (b.type == BodyType::Dynamic) {
            Vec3 accel = b.useGravity ? b.gravity : Vec3{};
            // Most bodies carry no force, and 0 / mass adds nothing: their three divisions are skipped.
            if (!(b.force == Vec3{})) accel += b.force / b.mass;
            b.vel += accel * pDt;
            b.pos += b.vel * pDt;
            if (b.angVel.sqrLength() > 0) b.rot = integrateRotation(b.rot, b.angVel, pDt);
            if (b.shape.type == ShapeType::Sphere) {
                detail::setSphereCore(b.core, b.bounds, b.pos, b.shape.radius);
                mHot[i].swept = detail::sweptBounds(b.bounds, b.startPos - b.pos);
            } else {
                refreshCore(b);
            }
            touchGrid(b);
        }
        b.force = {};
        b.sweep = b.pos - b.startPos;
        const bool moved = b.sweep.sqrLength() > 0 || !(b.rot == b.startRot);
        if (b.enabled && (moved || b.changed)) {
            b.mover = true;
            mMovers.push_back({i, b.layer, b.type == BodyType::Dynamic, b.shape.type == ShapeType::Plane});
            mMovingLayers |= layerMask(b.layer);
            if (b.type != BodyType::Dynamic) mMovingKinematicLayers |= layerMask(b.layer);
        } else if (b.enabled && b.shape.type != ShapeType::Plane) {
            mStillLayers |= layerMask(b.layer);
        }
        // The sweep is taken (the pair search reads sweep and bounds only): the next one starts here. The
        // swept bounds are left as they are: until the body moves again they are a superset of its bounds,
        // which is all a grid needs.
        b.startPos = b.pos;
        b.startRot = b.rot;
        b.changed = false;
    }
    // A grid is rebuilt by the first scan that needs it: the projectiles' grid, say, only when something
    // looks for projectiles.

    mTouching.clear();
    uint32_t planeLayers = 0;
    for (const uint32_t p : mPlanes)
        planeLayers |= layerMask(mBodies[p].layer);
    for (const Mover& m : mMovers) {
        // Most movers have nothing to look for (soldiers wait to be found by the bullets): skip them
        // before touching their bodies.
        const uint32_t row = mLayers.collisionMask(m.layer);
        const uint32_t wanted =
            mStillLayers | (m.dynamic ? mMovingLayers : mMovingKinematicLayers) | planeLayers;
        if (m.plane || (row & wanted)) collectPairs(m.index);
    }
    std::sort(mTouching.begin(), mTouching.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });

    // New pair list: old pairs between bodies that did not move keep their state; pairs with a mover
    // are those this step found still touching at its end. Pairs that touched anywhere along the sweep
    // and were not in the old list are new contacts (a bullet that passes right through still counts).
    mMerged.clear();
    size_t iOld = 0, iNew = 0;
    while (iOld < mPairs.size() || iNew < mTouching.size()) {
        if (iNew == mTouching.size() || (iOld < mPairs.size() && mPairs[iOld] < mTouching[iNew].key)) {
            const uint64_t key = mPairs[iOld++];
            if (!mBodies[key >> 32].mover && !mBodies[static_cast<uint32_t>(key)].mover)
                mMerged.push_back(key);
        } else {
            const Found found = mTouching[iNew++];
            const uint64_t key = found.key;
            const bool known = iOld < mPairs.size() && mPairs[iOld] == key;
            if (known) ++iOld;
            if (found.atEnd) mMerged.push_back(key);
            if (!known) {
                const uint32_t lo = static_cast<uint32_t>(key >> 32), hi = static_cast<uint32_t>(key);
                mPending.push_back({idAt(lo), idAt(hi), mBodies[lo].trigger || mBodies[hi].trigger});
            }
        }
    }
    mPairs.swap(mMerged);

    // The grids keep the movers' sweeps (a superset of where they are) until their next rebuild.
}

} // namespace eng::physics
