// Exact convex tests behind the world: every shape is a "core" (a point, a segment or a box) grown by a
// radius, so a sphere is a point core and a capsule a segment core. Closed forms where they are short,
// GJK on support functions for the rest (boxes against segments, swept segments and swept boxes).
#pragma once

#include "engine/core/Math.h"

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

[[nodiscard]] Core makeBoxCore(Vec3 pCenter, Quat pRotation, Vec3 pHalfExtents);
[[nodiscard]] Aabb coreBounds(const Core& pCore);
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
