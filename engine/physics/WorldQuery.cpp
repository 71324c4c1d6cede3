// World queries: ray, capsule and box against the grid and the planes.
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::physics {

namespace {

// Bounds of an unbounded ray still have to be finite for the grid; this is far beyond any field.
constexpr float FAR_AWAY = 1e6f;

} // namespace

// Both overlap forms end here: mScratch holds their raw hits, grid hits first and planes after, so
// it is in no index order until this sort.
void World::finishQuery(std::span<BodyId> pOut, int& pCount) {
    // Usually a handful of hits: insertion sort beats the general one there.
    if (mScratch.size() <= 16) {
        for (size_t i = 1; i < mScratch.size(); ++i)
            for (size_t j = i; j > 0 && mScratch[j] < mScratch[j - 1]; --j)
                std::swap(mScratch[j], mScratch[j - 1]);
    } else {
        std::sort(mScratch.begin(), mScratch.end());
    }
    // Cut only after the sort, so that a short span keeps the lowest indexes: hits 7, 2, 5 and
    // room for two give 2, 5. An empty span yields 0.
    const size_t n = std::min(mScratch.size(), pOut.size());
    for (size_t i = 0; i < n; ++i)
        pOut[i] = idAt(mScratch[i]);
    pCount = static_cast<int>(n);
}

// Grid bodies and planes compete through consider(), and pHit is written only when something was
// hit.
bool World::raycast(Vec3 pOrigin, Vec3 pDirection, float pMaxDistance, uint32_t pMask, RayHit& pHit) {
    const float len = pDirection.length();
    // The negated comparisons turn away NaN as well as zero lengths and distances.
    if (!(len > 1e-12f) || !(pMaxDistance > 0)) return false;
    const Vec3 dir = pDirection / len;
    const float maxDistance = std::min(pMaxDistance, FAR_AWAY);
    const Vec3 end = pOrigin + dir * maxDistance;
    const detail::Aabb bounds{
        {std::min(pOrigin.x, end.x), std::min(pOrigin.y, end.y), std::min(pOrigin.z, end.z)},
        {std::max(pOrigin.x, end.x), std::max(pOrigin.y, end.y), std::max(pOrigin.z, end.z)}};
    float bestT = std::numeric_limits<float>::max();
    uint32_t best = UINT32_MAX;
    Vec3 bestN;
    // Planes are looked at last whatever their index, so a tie has to be settled by index and not
    // by who came first.
    auto consider = [&](uint32_t pIndex, float pT, Vec3 pN) {
        if (pT < bestT || (pT == bestT && pIndex < best)) {
            bestT = pT;
            best = pIndex;
            bestN = pN;
        }
    };
    scanGrids(bounds, pMask, [&](uint32_t pIndex) {
        // The grid matches swept bounds in x and z only; this adds the height and the body's
        // present bounds before the costlier exact test.
        if (!mBodies[pIndex].bounds.overlaps(bounds)) return;
        const Body& b = mBodies[pIndex];
        float t;
        Vec3 n;
        if (detail::rayCore(pOrigin, dir, maxDistance, b.core, t, n)) consider(pIndex, t, n);
    });
    for (const uint32_t p : mPlanes) {
        const Body& b = mBodies[p];
        // Planes are in no grid, so the live and layer checks that a scan makes have to be
        // repeated here.
        if (!isLive(b) || !(pMask & layerMask(b.layer))) continue;
        const Vec3 n = b.core.h;
        const float above = n.dot(pOrigin - b.core.c);
        const float closing = n.dot(dir);
        if (above <= 0 || closing >= 0) continue; // starts inside the half-space, or heads away
        // Height over the plane divided by the closing speed: 3 above it with closing = -0.5 gives
        // t = 6.
        const float t = -above / closing;
        if (t <= maxDistance) consider(p, t, n);
    }
    if (best == UINT32_MAX) return false;
    pHit.body = idAt(best);
    pHit.distance = bestT;
    pHit.point = pOrigin + dir * bestT;
    pHit.normal = bestN;
    return true;
}

int World::overlapCapsule(Vec3 pA, Vec3 pB, float pRadius, uint32_t pMask, std::span<BodyId> pOut) {
    detail::Core q;
    q.kind = detail::CoreKind::Segment;
    // With pA equal to pB, as overlapSphere passes them, h is zero and the segment shrinks to a
    // point, which the distance functions accept.
    q.c = (pA + pB) * 0.5f;
    q.h = (pB - pA) * 0.5f;
    q.r = pRadius;
    mScratch.clear();
    const detail::Aabb bounds = detail::coreBounds(q);
    scanGrids(bounds, pMask, [&](uint32_t pIndex) {
        if (!mBodies[pIndex].bounds.overlaps(bounds)) return;
        const Body& b = mBodies[pIndex];
        // The empty sweep marks the query shape as still, which keeps a segment in the closed
        // forms of coresTouch().
        if (detail::coresTouch(q, {}, b.core)) mScratch.push_back(pIndex);
    });
    for (const uint32_t p : mPlanes) {
        const Body& b = mBodies[p];
        if (isLive(b) && (pMask & layerMask(b.layer)) && planeTouches(b, q, {})) mScratch.push_back(p);
    }
    int count = 0;
    finishQuery(pOut, count);
    return count;
}

int World::overlapBox(Vec3 pCenter, Vec3 pHalfExtents, Quat pRotation, uint32_t pMask,
                      std::span<BodyId> pOut) {
    const detail::Core q = detail::makeBoxCore(pCenter, pRotation, pHalfExtents);
    // The hit list is shared by the overlap queries, so each one clears it before its scan.
    mScratch.clear();
    const detail::Aabb bounds = detail::coreBounds(q);
    scanGrids(bounds, pMask, [&](uint32_t pIndex) {
        if (!mBodies[pIndex].bounds.overlaps(bounds)) return;
        const Body& b = mBodies[pIndex];
        if (detail::coresTouch(q, {}, b.core)) mScratch.push_back(pIndex);
    });
    for (const uint32_t p : mPlanes) {
        const Body& b = mBodies[p];
        if (isLive(b) && (pMask & layerMask(b.layer)) && planeTouches(b, q, {})) mScratch.push_back(p);
    }
    int count = 0;
    finishQuery(pOut, count);
    return count;
}

} // namespace eng::physics
