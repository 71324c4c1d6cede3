// Exact convex tests behind the world: every shape is a "core" (a point, a segment or a box) grown by a
// radius, so a sphere is a point core and a capsule a segment core. Closed forms where they are short,
// GJK on support functions for the rest (boxes against segments, swept segments and swept boxes).
#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::physics::detail {

enum class CoreKind : uint8_t { Point, Segment, Box };

// Points and segments use the first 32 bytes only.
struct Core {
    CoreKind kind = CoreKind::Point;
    float r = 0;  // radius grown around the core
    Vec3 c;       // centre
    Vec3 h;       // segment: half of the segment, from its centre to one end
    Vec3 ax[3]{}; // box: world axes
    Vec3 e;       // box: half extents
};

struct Aabb {
    Vec3 lo, hi;
    [[nodiscard]] bool overlaps(const Aabb& o) const {
        return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y && lo.z <= o.hi.z &&
               hi.z >= o.lo.z;
    }
    [[nodiscard]] Aabb merged(const Aabb& o) const {
        return {{std::min(lo.x, o.lo.x), std::min(lo.y, o.lo.y), std::min(lo.z, o.lo.z)},
                {std::max(hi.x, o.hi.x), std::max(hi.y, o.hi.y), std::max(hi.z, o.hi.z)}};
    }
};

// Inline, as each query builds one of each.
[[nodiscard]] inline Core makeBoxCore(Vec3 pCenter, Quat pRotation, Vec3 pHalfExtents) {
    Core c;
    c.kind = CoreKind::Box;
    c.c = pCenter;
    // The columns of the rotation matrix: the images of the unit axes, as pRotation * axis gives them.
    const Quat& q = pRotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y,
                wz = q.w * q.z;
    c.ax[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    c.ax[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    c.ax[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    c.e = pHalfExtents;
    return c;
}

[[nodiscard]] inline Aabb coreBounds(const Core& pCore) {
    Vec3 ext;
    switch (pCore.kind) {
    case CoreKind::Point:
        break;
    case CoreKind::Segment:
        ext = {std::fabs(pCore.h.x), std::fabs(pCore.h.y), std::fabs(pCore.h.z)};
        break;
    case CoreKind::Box: {
        const Vec3* a = pCore.ax;
        const Vec3 e = pCore.e;
        ext = {std::fabs(a[0].x) * e.x + std::fabs(a[1].x) * e.y + std::fabs(a[2].x) * e.z,
               std::fabs(a[0].y) * e.x + std::fabs(a[1].y) * e.y + std::fabs(a[2].y) * e.z,
               std::fabs(a[0].z) * e.x + std::fabs(a[1].z) * e.y + std::fabs(a[2].z) * e.z};
        break;
    }
    }
    ext += Vec3{pCore.r, pCore.r, pCore.r};
    return {pCore.c - ext, pCore.c + ext};
}
// The cores and bounds of the round shapes, inlined into moves and steps, the most frequent calls.
inline void setSphereCore(Core& pCore, Aabb& pBounds, Vec3 pPos, float pRadius) {
    pCore.kind = CoreKind::Point;
    pCore.c = pPos;
    pCore.h = {};
    pCore.r = pRadius;
    pBounds = {pPos - Vec3{pRadius, pRadius, pRadius}, pPos + Vec3{pRadius, pRadius, pRadius}};
}

inline void setCapsuleCore(Core& pCore, Aabb& pBounds, Vec3 pPos, Quat pRot, float pRadius,
                           float pHalfLength) {
    const Quat& q = pRot;
    pCore.kind = CoreKind::Segment;
    pCore.c = pPos;
    // The rotated local y axis (the middle column of the rotation matrix), scaled.
    pCore.h =
        Vec3{2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)} *
        pHalfLength;
    pCore.r = pRadius;
    const Vec3 ext{std::fabs(pCore.h.x) + pRadius, std::fabs(pCore.h.y) + pRadius,
                   std::fabs(pCore.h.z) + pRadius};
    pBounds = {pPos - ext, pPos + ext};
}

// The bounds grown back by pBack (to where the body was at the last step). Written as min(lo + back, lo)
// rather than lo + min(back, 0), which is the same value: the compiler turns that form into branches, and
// the signs of sweeps come in no predictable order.
[[nodiscard]] inline Aabb sweptBounds(const Aabb& pBounds, Vec3 pBack) {
    const Vec3 lo = pBounds.lo, hi = pBounds.hi;
    return {{std::min(lo.x + pBack.x, lo.x), std::min(lo.y + pBack.y, lo.y), std::min(lo.z + pBack.z, lo.z)},
            {std::max(hi.x + pBack.x, hi.x), std::max(hi.y + pBack.y, hi.y), std::max(hi.z + pBack.z, hi.z)}};
}

// Furthest point of the core (radius excluded) along pDir.
[[nodiscard]] Vec3 support(const Core& pCore, Vec3 pDir);
// Smallest value of dot(x, pNormal) over the core grown by its radius.
[[nodiscard]] float minAlong(const Core& pCore, Vec3 pNormal);

// Whether core A, swept from its place shifted by -pSweep to its place, touches core B (radii included).
[[nodiscard]] bool coresTouch(const Core& pA, Vec3 pSweep, const Core& pB);
// Distance between the two cores without their radii (0 when they overlap). GJK stops early and returns
// a lower bound once the distance is known to exceed pStopAbove.
[[nodiscard]] float gjkDistance(const Core& pA, Vec3 pSweep, const Core& pB, float pStopAbove);

[[nodiscard]] float segmentSegmentDist2(Vec3 pP1, Vec3 pQ1, Vec3 pP2, Vec3 pQ2);
[[nodiscard]] float pointSegmentDist2(Vec3 pP, Vec3 pA, Vec3 pB);
[[nodiscard]] float pointBoxDist2(Vec3 pP, const Core& pBox);
[[nodiscard]] float segmentBoxDist2(Vec3 pP, Vec3 pQ, const Core& pBox);
[[nodiscard]] bool boxesOverlap(const Core& pA, const Core& pB);

// Ray against a grown core: the entry distance along the unit direction, in (0, pMaxDistance].
// A ray that starts inside the shape does not hit it.
[[nodiscard]] bool rayCore(Vec3 pOrigin, Vec3 pDir, float pMaxDistance, const Core& pCore, float& pT,
                           Vec3& pNormal);

} // namespace eng::physics::detail
