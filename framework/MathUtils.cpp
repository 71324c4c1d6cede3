/*
 * Wraps the standard maths functions for floats and implements hit tests for plane shapes. The
 * ellipse tests first map their input through toUnitCircle and then compare a squared distance
 * with 1, which saves a square root. The segment tests work on a parameter that runs from 0 at the
 * start to 1 at the end. Apart from the one generator behind secureRandom, nothing here keeps
 * state between calls.
 */
#include "framework/MathUtils.h"

#include "framework/SecureRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

float MathUtils::abs(float pValue) {
    return std::fabs(pValue);
}
float MathUtils::pow(float pF, float pP) {
    return std::pow(pF, pP);
}
double MathUtils::pow(double pF, double pP) {
    return std::pow(pF, pP);
}
float MathUtils::sqrt(float pValue) {
    return std::sqrt(pValue);
}
// Floors before the cast because a cast alone cuts toward zero: -1.5 gives -2 here, not -1. The
// result must fit an int.
int MathUtils::floorToInt(float pValue) {
    return static_cast<int>(std::floor(pValue));
}
int MathUtils::ceilToInt(float pValue) {
    return static_cast<int>(std::ceil(pValue));
}

// Scales in double so that the product keeps the float's digits: 2.345f to 2 decimals becomes
// 234.5000029, rounds to 235 and returns 2.35.
float MathUtils::round(float pValue, int pDecimals) {
    const double scale = std::pow(10.0, pDecimals);
    return static_cast<float>(std::round(static_cast<double>(pValue) * scale) / scale);
}

bool MathUtils::approximately(float pA, float pB) {
    const float scale = std::fmax(std::fabs(pA), std::fabs(pB));
    // The absolute floor is about 9.5e-7, so the relative part takes over once the larger
    // magnitude passes about 0.95; at 1000 the tolerance is 0.001.
    return std::fabs(pA - pB) <= std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

float MathUtils::Sum(std::span<const float> pValues) {
    float total = 0.0f;
    for (const float v : pValues)
        total += v;
    return total;
}

float MathUtils::sin(float pRadians) {
    return std::sin(pRadians);
}
float MathUtils::cos(float pRadians) {
    return std::cos(pRadians);
}
float MathUtils::tan(float pRadians) {
    return std::tan(pRadians);
}
float MathUtils::atan2(float pY, float pX) {
    return std::atan2(pY, pX);
}

namespace {

// Zero for parallel vectors or when either has no length, which intersectLines relies on.
float cross(eng::Vec2 pA, eng::Vec2 pB) {
    return pA.x * pB.y - pA.y * pB.x;
}

// The segment's distance to the origin, squared.
float segmentDistanceSq(eng::Vec2 pStart, eng::Vec2 pEnd) {
    const eng::Vec2 d = pEnd - pStart;
    const float lengthSq = d.sqrLength();
    // Projects the origin onto the segment and clamps to its ends. From (-1,2) to (3,2), t is 4/16
    // = 0.25, the nearest point (0,2) and the result 4. A segment of no length uses its start,
    // avoiding a division by zero.
    const float t = lengthSq > 0 ? std::clamp(-pStart.dot(d) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return (pStart + d * t).sqrLength();
}

// Coordinates in which the ellipse is the unit circle at the origin.
eng::Vec2 toUnitCircle(eng::Vec2 pCenter, eng::Vec2 pRadii, eng::Vec2 pPoint) {
    return {(pPoint.x - pCenter.x) / pRadii.x, (pPoint.y - pCenter.y) / pRadii.y};
}

// Must pass before toUnitCircle is called, since that divides by both radii.
bool validRadii(eng::Vec2 pRadii) {
    return pRadii.x > 0 && pRadii.y > 0;
}

} // namespace

bool MathUtils::intersectRectangles(const eng::Rect& pA, const eng::Rect& pB) {
    return pA.xMin() <= pB.xMax() && pB.xMin() <= pA.xMax() && pA.yMin() <= pB.yMax() &&
           pB.yMin() <= pA.yMax();
}

bool MathUtils::ellipseContains(eng::Vec2 pCenter, eng::Vec2 pRadii, eng::Vec2 pPoint) {
    return validRadii(pRadii) && toUnitCircle(pCenter, pRadii, pPoint).sqrLength() <= 1.0f;
}

bool MathUtils::intersectEllipseRectangle(eng::Vec2 pCenter, eng::Vec2 pRadii, const eng::Rect& pRect) {
    if (!validRadii(pRadii)) return false;
    // Scaling by the radii keeps the rectangle axis-aligned; its point nearest the circle's centre decides.
    const eng::Vec2 lo = toUnitCircle(pCenter, pRadii, {pRect.xMin(), pRect.yMin()});
    const eng::Vec2 hi = toUnitCircle(pCenter, pRadii, {pRect.xMax(), pRect.yMax()});
    // The clamp needs lo <= hi on both axes, which holds because positive radii keep the order of
    // the corners. With lo (0.5,-1) and hi (2,1) the nearest point is (0.5,0), so they meet.
    const eng::Vec2 nearest{std::clamp(0.0f, lo.x, hi.x), std::clamp(0.0f, lo.y, hi.y)};
    return nearest.sqrLength() <= 1.0f;
}

bool MathUtils::intersectEllipseLine(eng::Vec2 pCenter, eng::Vec2 pRadii, eng::Vec2 pStart, eng::Vec2 pEnd) {
    if (!validRadii(pRadii)) return false;
    // The scaling keeps a straight segment straight, so mapping its two ends is enough.
    return segmentDistanceSq(toUnitCircle(pCenter, pRadii, pStart), toUnitCircle(pCenter, pRadii, pEnd)) <=
           1.0f;
}

bool MathUtils::intersectRectangleLine(const eng::Rect& pRect, eng::Vec2 pStart, eng::Vec2 pEnd) {
    // Clips the segment's parameter range against each slab in turn.
    const eng::Vec2 d = pEnd - pStart;
    float t0 = 0.0f;
    float t1 = 1.0f;
    // For edge i, the point at parameter t is on the inner side when p[i] * t <= q[i]. The order
    // is xMin, xMax, yMin, yMax.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {pStart.x - pRect.xMin(), pRect.xMax() - pStart.x, pStart.y - pRect.yMin(),
                        pRect.yMax() - pStart.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is wholly outside it, or the edge sets no limit.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float r = q[i] / p[i];
        // A negative p enters through the edge and raises t0; a positive one leaves and lowers t1.
        // For x from -5 to 5 against a rectangle from 0 to 10, t0 becomes 0.5 and t1 stays 1.
        if (p[i] < 0.0f)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

std::optional<eng::Vec2> MathUtils::intersectLines(eng::Vec2 pA1, eng::Vec2 pA2, eng::Vec2 pB1,
                                                   eng::Vec2 pB2) {
    const eng::Vec2 da = pA2 - pA1;
    const eng::Vec2 db = pB2 - pB1;
    const eng::Vec2 offset = pB1 - pA1;
    const float denom = cross(da, db);
    const float scale = std::sqrt(da.sqrLength() * db.sqrLength());
    // Dividing by the lengths would give the sine of the angle, so the test doesn't depend on
    // segment size. A segment of no length gives 0 > 0 and falls through.
    if (std::fabs(denom) > 1e-6f * scale) {
        // Solves pA1 + da * t = pB1 + db * u. For (0,0)-(4,0) and (1,-1)-(1,1), denom is 8, t 0.25
        // and u 0.5, giving (1,0).
        const float t = cross(offset, db) / denom;
        const float u = cross(offset, da) / denom;
        if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return std::nullopt;
        return pA1 + da * t;
    }
    // Parallel (or a segment of no length): they meet only on a common line.
    const float lengthA = da.sqrLength();
    const float lengthB = db.sqrLength();
    if (lengthA == 0.0f && lengthB == 0.0f) {
        return offset.sqrLength() == 0.0f ? std::optional<eng::Vec2>(pA1) : std::nullopt;
    }
    if (lengthA == 0.0f) {
        // A is a point: on B when it lies on B's line within B's ends.
        const eng::Vec2 rel = pA1 - pB1;
        if (std::fabs(cross(rel, db)) > 1e-6f * lengthB) return std::nullopt;
        const float s = rel.dot(db) / lengthB;
        return s >= 0.0f && s <= 1.0f ? std::optional<eng::Vec2>(pA1) : std::nullopt;
    }
    if (std::fabs(cross(offset, da)) > 1e-6f * lengthA) return std::nullopt;
    // Places B's ends on A's parameter; min and max make B's direction irrelevant. With A from x 0
    // to 4 and B from 6 to 2, s0 is 1.5, s1 0.5 and the answer x = 2. If B is a point, s0 equals
    // s1.
    const float s0 = offset.dot(da) / lengthA;
    const float s1 = (pB2 - pA1).dot(da) / lengthA;
    const float lo = std::max(0.0f, std::min(s0, s1));
    const float hi = std::min(1.0f, std::max(s0, s1));
    if (lo > hi) return std::nullopt;
    return pA1 + da * lo;
}

SecureRandom& MathUtils::secureRandom() {
    static SecureRandom generator;
    return generator;
}
