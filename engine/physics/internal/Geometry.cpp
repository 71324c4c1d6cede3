/*
 * Computes distances, overlaps and ray hits for cores: a point, segment or box around a centre c,
 * rounded by a radius r. coresTouch() is the entry for pairs; it picks a closed form by the two
 * kinds and whether the first one moves, and leaves the rest to gjkDistance(), which builds a
 * simplex from support() points and shrinks it with the closestOn functions. rayCore() handles
 * rays and minAlong() the extent along a normal. The distance helpers leave the radii out, so
 * their callers compare with the summed radii, mostly squared. Nothing here keeps state between
 * calls.
 */
#include "engine/physics/internal/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng::physics::detail {

namespace {

// Mostly compared with squared lengths, so a segment shorter than about 3e-5 is treated as a
// point.
constexpr float EPS = 1e-9f;

// Zero counts as positive, so a box's support point is a corner even when the direction is square
// to an axis.
float sgn(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

// Closest point to the origin on a simplex of up to four points; drops the points that do not support it.
struct Simplex {
    // Only the first n entries mean anything; the reductions lower n and leave old points behind
    // it.
    Vec3 p[4];
    int n = 0;
};

// Projects the origin onto the segment and clamps. For a = (-1, 2, 0) and b = (3, 2, 0), t = 4 /
// 16 and the result is (0, 2, 0), with both points kept; past an end only that end stays in s.
Vec3 closestOnSegment(Simplex& s) {
    const Vec3 a = s.p[0], b = s.p[1];
    const Vec3 ab = b - a;
    const float len2 = ab.dot(ab);
    const float t = len2 > EPS ? -a.dot(ab) / len2 : 0.0f;
    if (t <= 0) {
        s.n = 1;
        return a;
    }
    if (t >= 1) {
        s.p[0] = b;
        s.n = 1;
        return b;
    }
    return a + ab * t;
}

// Finds which part of the triangle is nearest to the origin: a corner, then an edge, then the
// interior. Each return stores in out just the corners that span that part, which is what lets the
// simplex shrink.
Vec3 closestOnTriangle(Vec3 a, Vec3 b, Vec3 c, Simplex& out) {
    const Vec3 ab = b - a, ac = c - a;
    // d1 to d6 are the projections of the way from a, b and c to the origin onto ab (odd) and ac
    // (even).
    const float d1 = -ab.dot(a), d2 = -ac.dot(a);
    if (d1 <= 0 && d2 <= 0) {
        out.p[0] = a;
        out.n = 1;
        return a;
    }
    const float d3 = -ab.dot(b), d4 = -ac.dot(b);
    if (d3 >= 0 && d4 <= d3) {
        out.p[0] = b;
        out.n = 1;
        return b;
    }
    // vc, vb and va are the unscaled weights of the corners c, b and a. A weight at or below zero
    // puts the origin beyond the opposite edge: a = (-1, 1, 0), b = (1, 1, 0), c = (0, 3, 0) give
    // vc = -8 and v = 2 / 4, hence (0, 1, 0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const float v = d1 / (d1 - d3);
        out.p[0] = a;
        out.p[1] = b;
        out.n = 2;
        return a + ab * v;
    }
    const float d5 = -ab.dot(c), d6 = -ac.dot(c);
    if (d6 >= 0 && d5 <= d6) {
        out.p[0] = c;
        out.n = 1;
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        out.p[0] = a;
        out.p[1] = c;
        out.n = 2;
        return a + ac * w;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        out.p[0] = b;
        out.p[1] = c;
        out.n = 2;
        return b + (c - b) * w;
    }
    const float sum = va + vb + vc;
    if (std::fabs(sum) < 1e-30f) { // degenerate triangle: fall back to its longest edge
        Simplex e;
        e.p[0] = a;
        e.p[1] = (b - a).sqrLength() > (c - a).sqrLength() ? b : c;
        e.n = 2;
        const Vec3 q = closestOnSegment(e);
        out = e;
        return q;
    }
    const float denom = 1.0f / sum;
    out.p[0] = a;
    out.p[1] = b;
    out.p[2] = c;
    out.n = 3;
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Returns false when the origin lies inside the tetrahedron.
bool closestOnTetra(Simplex& s, Vec3& q) {
    // Each row names the three corners of a face and then the corner opposite, which shows where
    // the inner side is.
    const int faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
    float best = std::numeric_limits<float>::max();
    bool outside = false;
    Simplex bestS;
    for (const auto& f : faces) {
        const Vec3 a = s.p[f[0]], b = s.p[f[1]], c = s.p[f[2]], d = s.p[f[3]];
        const Vec3 n = (b - a).cross(c - a);
        // so and sd place the origin and the opposite corner relative to the face; opposite signs
        // mean the origin is beyond it.
        const float so = -n.dot(a);
        const float sd = n.dot(d - a);
        // A flat tetrahedron has no inside; every face is then a candidate.
        const bool faceOutside = so * sd < 0 || std::fabs(sd) < 1e-12f * (n.sqrLength() + 1e-30f);
        if (!faceOutside) continue;
        outside = true;
        Simplex t;
        const Vec3 p = closestOnTriangle(a, b, c, t);
        const float d2 = p.sqrLength();
        // The nearest of the candidate faces wins. Its reduced simplex has at most three points,
        // which leaves a free slot for the next support point.
        if (d2 < best) {
            best = d2;
            bestS = t;
            q = p;
        }
    }
    if (!outside) return false;
    s = bestS;
    return true;
}

// The swept shape is the hull of the core at its pose and at its pose less the sweep. The earlier
// end reaches farther along dir exactly when the sweep runs against dir.
Vec3 sweptSupport(const Core& core, Vec3 sweep, Vec3 dir) {
    const Vec3 p = support(core, dir);
    return dir.dot(sweep) < 0 ? p - sweep : p;
}

float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

// The farthest point of the core along pDir, without the radius. pDir need not be of unit length,
// as only signs of its products are used.
Vec3 support(const Core& pCore, Vec3 pDir) {
    switch (pCore.kind) {
    case CoreKind::Point:
        return pCore.c;
    case CoreKind::Segment:
        return pDir.dot(pCore.h) >= 0 ? pCore.c + pCore.h : pCore.c - pCore.h;
    case CoreKind::Box:
        return pCore.c + pCore.ax[0] * (sgn(pDir.dot(pCore.ax[0])) * pCore.e.x) +
               pCore.ax[1] * (sgn(pDir.dot(pCore.ax[1])) * pCore.e.y) +
               pCore.ax[2] * (sgn(pDir.dot(pCore.ax[2])) * pCore.e.z);
    }
    return pCore.c;
}

// pNormal has to be a unit vector, or the radius is subtracted on the wrong scale. A point core at
// height 2 with r = 0.5 gives 1.5 along the up axis.
float minAlong(const Core& pCore, Vec3 pNormal) {
    return support(pCore, -pNormal).dot(pNormal) - pCore.r;
}

// GJK on the difference of swept A and B: v is the point of that set nearest to the origin so far,
// w the set's extreme point towards the origin. Radii are ignored. Once the distance is known to
// exceed pStopAbove, the result is only a lower bound of it, so use it for comparing with that
// threshold.
float gjkDistance(const Core& pA, Vec3 pSweep, const Core& pB, float pStopAbove) {
    Simplex s;
    // The middle of the sweep less B's centre is itself a point of the difference set, so its
    // length is already an upper bound of the distance.
    Vec3 v = (pA.c - pSweep * 0.5f) - pB.c;
    // A zero v would give no direction to search in.
    if (v.sqrLength() < 1e-12f) v = {1, 0, 0};
    const float stop2 = pStopAbove > 0 ? pStopAbove * pStopAbove : 0.0f;
    for (int iter = 0; iter < 40; ++iter) {
        const Vec3 w = sweptSupport(pA, pSweep, -v) - support(pB, v);
        const float vv = v.dot(v);
        const float vw = v.dot(w);
        // vw / |v| is a lower bound of the distance: once it passes the threshold the answer is known.
        if (vw > 0 && vw * vw > stop2 * vv) return std::sqrt(vw * vw / vv);
        // Stops when w brings v no closer, within a relative 1e-6. The check for four points keeps
        // the append below from writing past the array.
        if (vv - vw <= 1e-6f * vv || s.n == 4) return std::sqrt(vv);
        bool repeated = false;
        for (int i = 0; i < s.n; ++i)
            if ((s.p[i] - w).sqrLength() <= 1e-12f * (1.0f + vv)) repeated = true;
        // A support point that is already in the simplex means no more progress; adding it again
        // would only make the simplex degenerate.
        if (repeated) return std::sqrt(vv);
        s.p[s.n++] = w;
        switch (s.n) {
        case 1:
            v = w;
            break;
        case 2:
            v = closestOnSegment(s);
            break;
        case 3: {
            Simplex t;
            v = closestOnTriangle(s.p[0], s.p[1], s.p[2], t);
            s = t;
            break;
        }
        default:
            // The tetrahedron encloses the origin, so the cores overlap.
            if (!closestOnTetra(s, v)) return 0.0f;
            break;
        }
        if (v.sqrLength() < 1e-14f) return 0.0f;
    }
    // Out of iterations: v still belongs to the difference set, so this can overestimate the
    // distance but not underestimate it beyond rounding.
    return v.length();
}

// For pP = (5, 1, 0) and a segment from the origin to (4, 0, 0), t = 20 / 16 is clamped to 1 and
// the result is 1 + 1 = 2.
float pointSegmentDist2(Vec3 pP, Vec3 pA, Vec3 pB) {
    const Vec3 ab = pB - pA;
    const float len2 = ab.dot(ab);
    const float t = len2 > EPS ? clampf((pP - pA).dot(ab) / len2, 0, 1) : 0.0f;
    return (pP - (pA + ab * t)).sqrLength();
}

// Finds the parameters s and t of the nearest points on the two segments. Segments of no length
// are split off first, since a and e are divisors below.
float segmentSegmentDist2(Vec3 pP1, Vec3 pQ1, Vec3 pP2, Vec3 pQ2) {
    const Vec3 d1 = pQ1 - pP1, d2 = pQ2 - pP2, r = pP1 - pP2;
    const float a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    float s = 0, t = 0;
    if (a <= EPS && e <= EPS) return r.sqrLength();
    if (a <= EPS) {
        t = clampf(f / e, 0, 1);
    } else {
        const float c = d1.dot(r);
        if (e <= EPS) {
            s = clampf(-c / a, 0, 1);
        } else {
            const float b = d1.dot(d2);
            const float denom = a * e - b * b;
            // For nearly parallel segments denom is close to zero; s = 0 serves as a start,
            // because t and the clamping below correct it. The limit scales with a * e so that it
            // does not depend on the lengths.
            s = denom > EPS * a * e ? clampf((b * f - c * e) / denom, 0, 1) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its range the nearest point is an end of the second segment, and s has
            // to be projected anew onto that end; keeping the old s would give too large a
            // distance.
            if (t < 0) {
                t = 0;
                s = clampf(-c / a, 0, 1);
            } else if (t > 1) {
                t = 1;
                s = clampf((b - c) / a, 0, 1);
            }
        }
    }
    return ((pP1 + d1 * s) - (pP2 + d2 * t)).sqrLength();
}

// Adds up the squared excess over each half extent in the box's frame, 0 inside. With half extents
// of 1, the local point (3, 0, 2) gives 4 + 1 = 5. The axes have to be unit vectors.
float pointBoxDist2(Vec3 pP, const Core& pBox) {
    const Vec3 d = pP - pBox.c;
    const float ext[3] = {pBox.e.x, pBox.e.y, pBox.e.z};
    float out = 0;
    for (int i = 0; i < 3; ++i) {
        const float u = d.dot(pBox.ax[i]);
        const float over = std::fabs(u) - ext[i];
        if (over > 0) out += over * over;
    }
    return out;
}

// In the box's frame the squared distance from the segment's point at t to the box is a sum of one
// clamped linear term per axis: convex and quadratic between the (at most six) values of t where a
// coordinate crosses a face. Each piece is minimised in closed form; the least of them is the answer.
float segmentBoxDist2(Vec3 pP, Vec3 pQ, const Core& pBox) {
    const Vec3 dp = pP - pBox.c, dq = pQ - pBox.c;
    float a[3], d[3];
    const float e[3] = {pBox.e.x, pBox.e.y, pBox.e.z};
    for (int i = 0; i < 3; ++i) {
        a[i] = dp.dot(pBox.ax[i]);
        d[i] = dq.dot(pBox.ax[i]) - a[i];
    }
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        // A coordinate that hardly changes crosses no face, and dividing by it would blow up.
        if (std::fabs(d[i]) < 1e-20f) continue;
        for (const float face : {-e[i], e[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // The 0 in front and the 1 at the back are in place already.
    for (int i = 2; i < n - 1; ++i) // insertion sort of the inner cuts
        for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // No coordinate crosses a face within a piece, so its middle tells for the whole piece
        // which faces count.
        const float mid = 0.5f * (t0 + t1);
        // The axes whose coordinate lies beyond a face on this piece, each against that face.
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const float u = a[i] + mid * d[i];
            if (u > e[i] || u < -e[i]) {
                const float face = u > e[i] ? e[i] : -e[i];
                num += d[i] * (a[i] - face);
                den += d[i] * d[i];
            }
        }
        // The vertex of the parabola, held to the piece. One axis with a = 3, d = -4, e = 1 has
        // num = -8 and den = 16 on the piece 0 to 0.5, so t = 0.5, where the segment meets the
        // face. A den of 0 means the distance is constant there, and t0 will do.
        const float t = den > 0 ? clampf(-num / den, t0, t1) : t0;
        float f = 0;
        for (int i = 0; i < 3; ++i) {
            const float u = a[i] + t * d[i];
            const float over = std::fabs(u) - e[i];
            if (over > 0) f += over * over;
        }
        best = std::min(best, f);
    }
    return best;
}

// Separating axis test over 15 directions: three face normals of each box and nine cross products
// of their edges. One gap is enough to return false; boxes that just touch overlap. Radii are not
// considered.
bool boxesOverlap(const Core& pA, const Core& pB) {
    const float ea[3] = {pA.e.x, pA.e.y, pA.e.z};
    const float eb[3] = {pB.e.x, pB.e.y, pB.e.z};
    float rm[3][3], am[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // B's axis j expressed in A's frame, so the tests below need no world vectors.
            rm[i][j] = pA.ax[i].dot(pB.ax[j]);
            am[i][j] = std::fabs(rm[i][j]) + 1e-6f; // keeps near-parallel edge axes from false separation
        }
    const Vec3 d = pB.c - pA.c;
    const float t[3] = {d.dot(pA.ax[0]), d.dot(pA.ax[1]), d.dot(pA.ax[2])};
    for (int i = 0; i < 3; ++i) {
        // Half widths of the two boxes along A's axis i. Aligned unit half extents add up to about
        // 2, so centres 1.5 apart are not separated on it.
        const float ra = ea[i], rb = eb[0] * am[i][0] + eb[1] * am[i][1] + eb[2] * am[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * am[0][j] + ea[1] * am[1][j] + ea[2] * am[2][j], rb = eb[j];
        if (std::fabs(t[0] * rm[0][j] + t[1] * rm[1][j] + t[2] * rm[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is square to both edges it is made of, so only the other two
            // extents of each box add to its width.
            const float ra = ea[i1] * am[i2][j] + ea[i2] * am[i1][j];
            const float rb = eb[j1] * am[i][j2] + eb[j2] * am[i][j1];
            if (std::fabs(t[i2] * rm[i1][j] - t[i1] * rm[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// pSweep is the displacement with which A arrives at its given pose, while B stands still.
// Touching at exactly the summed radii counts as contact.
bool coresTouch(const Core& pA, Vec3 pSweep, const Core& pB) {
    const float reach = pA.r + pB.r;
    const bool still = pSweep.sqrLength() < 1e-14f;
    // A swept point is a segment; the common battle pairs (bullets and soldiers) stay in closed form.
    if (pA.kind == CoreKind::Point || (still && pA.kind == CoreKind::Segment)) {
        // A moving point is tested as the segment from its start to its end. A still one takes c -
        // h and c + h, so h has to be zero in a point core.
        const Vec3 a0 = still ? pA.c - pA.h : pA.c - pSweep;
        const Vec3 a1 = still ? pA.c + pA.h : pA.c;
        const Vec3 pa0 = pA.kind == CoreKind::Point ? a0 : pA.c - pA.h;
        const Vec3 pa1 = pA.kind == CoreKind::Point ? a1 : pA.c + pA.h;
        switch (pB.kind) {
        case CoreKind::Point:
            return pointSegmentDist2(pB.c, pa0, pa1) <= reach * reach;
        case CoreKind::Segment:
            return segmentSegmentDist2(pa0, pa1, pB.c - pB.h, pB.c + pB.h) <= reach * reach;
        case CoreKind::Box:
            if (pA.kind == CoreKind::Point && still) return pointBoxDist2(pA.c, pB) <= reach * reach;
            return segmentBoxDist2(pa0, pa1, pB) <= reach * reach;
        }
    } else if (still && pA.kind == CoreKind::Box) {
        // Distance is symmetric, so a still box as A uses the same closed forms with the roles
        // exchanged.
        if (pB.kind == CoreKind::Point) return pointBoxDist2(pB.c, pA) <= reach * reach;
        if (pB.kind == CoreKind::Segment)
            return segmentBoxDist2(pB.c - pB.h, pB.c + pB.h, pA) <= reach * reach;
        // boxesOverlap() knows no radii, so rounded boxes go on to GJK.
        if (pB.kind == CoreKind::Box && reach <= 0) return boxesOverlap(pA, pB);
    }
    // What remains is mainly moving segments and boxes. Passing reach as the threshold lets GJK
    // quit as soon as they are known to be farther apart.
    return gjkDistance(pA, pSweep, pB, reach) <= reach;
}

// pDir has to be a unit vector: the sphere case leaves its squared length out of the quadratic. pT
// and pNormal are written only on a hit.
bool rayCore(Vec3 pOrigin, Vec3 pDir, float pMaxDistance, const Core& pCore, float& pT, Vec3& pNormal) {
    switch (pCore.kind) {
    case CoreKind::Point: {
        const Vec3 m = pOrigin - pCore.c;
        const float c = m.dot(m) - pCore.r * pCore.r;
        if (c <= 0) return false; // starts inside
        const float b = m.dot(pDir);
        // Outside the sphere and heading away from its centre, so it cannot be hit.
        if (b > 0) return false;
        const float disc = b * b - c;
        if (disc < 0) return false;
        // The nearer root is the entry point. From 5 away straight at a sphere of radius 1: c =
        // 24, b = -5, disc = 1, t = 4.
        const float t = -b - std::sqrt(disc);
        if (t > pMaxDistance) return false;
        pT = std::max(t, 0.0f);
        pNormal = (pOrigin + pDir * pT - pCore.c).normalized();
        return true;
    }
    case CoreKind::Segment: {
        const Vec3 a = pCore.c - pCore.h, b = pCore.c + pCore.h;
        // Has to come before the parts are tested: a ray starting inside the cylinder but outside
        // both caps would otherwise hit a cap from within.
        if (pointSegmentDist2(pOrigin, a, b) <= pCore.r * pCore.r) return false;
        float best = std::numeric_limits<float>::max();
        Vec3 bestN;
        // Side of the cylinder.
        const Vec3 axis = b - a;
        const float len2 = axis.dot(axis);
        if (len2 > EPS) {
            const Vec3 u = axis / std::sqrt(len2);
            const Vec3 m = pOrigin - a;
            // Removing the share along the axis leaves a ray against a circle in the plane across
            // it.
            const Vec3 dp = pDir - u * pDir.dot(u);
            const Vec3 mp = m - u * m.dot(u);
            const float qa = dp.dot(dp), qb = mp.dot(dp), qc = mp.dot(mp) - pCore.r * pCore.r;
            // A ray along the axis cannot enter through the side; only the caps are left for it.
            if (qa > EPS) {
                const float disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    const float t = (-qb - std::sqrt(disc)) / qa;
                    const float along = (m + pDir * t).dot(u);
                    // Accepts the hit only between the two cap centres; comparing squares saves
                    // another root.
                    if (t >= 0 && along >= 0 && along * along <= len2) {
                        best = t;
                        bestN = (mp + dp * t).normalized();
                    }
                }
            }
        }
        // The caps are tested as whole spheres. Their halves inside the cylinder do no harm, since
        // a ray from outside crosses the side first and the smaller t is kept.
        for (const Vec3 endPoint : {a, b}) {
            Core cap;
            cap.c = endPoint;
            cap.r = pCore.r;
            float t;
            Vec3 n;
            if (rayCore(pOrigin, pDir, pMaxDistance, cap, t, n) && t < best) {
                best = t;
                bestN = n;
            }
        }
        // best keeps its huge start value when no part was hit, so this covers a miss as well as a
        // hit too far away.
        if (best > pMaxDistance) return false;
        pT = best;
        pNormal = bestN;
        return true;
    }
    case CoreKind::Box: {
        const float ext[3] = {pCore.e.x, pCore.e.y, pCore.e.z};
        const Vec3 m = pOrigin - pCore.c;
        // The part of the ray inside all slabs tested so far; each axis narrows it, and an empty
        // range is a miss.
        float tmin = 0, tmax = pMaxDistance;
        int axisHit = -1;
        float sideHit = 0;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            const float o = m.dot(pCore.ax[i]), d = pDir.dot(pCore.ax[i]);
            if (std::fabs(o) > ext[i]) inside = false;
            if (std::fabs(d) < 1e-12f) {
                // Parallel to this pair of faces and outside them, the ray never gets between
                // them.
                if (std::fabs(o) > ext[i]) return false;
                continue;
            }
            float t1 = (-ext[i] - o) / d, t2 = (ext[i] - o) / d;
            // The sign of the face the ray enters by. From local x = -3 along +x with extent 1, t1
            // = 2 and t2 = 4, so it hits at 2 with the normal along -x; a ray coming the other way
            // swaps the two and gets +x.
            float side = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                side = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                axisHit = i;
                sideHit = side;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // No axis was entered after the start, or the start lies in the box or on its surface:
        // neither counts as a hit.
        if (inside || axisHit < 0) return false;
        pT = tmin;
        pNormal = pCore.ax[axisHit] * sideHit;
        return true;
    }
    }
    return false;
}

} // namespace eng::physics::detail
