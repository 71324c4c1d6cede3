/*
 * Evaluates the drag-free parabola for a thrown body, solving for speed, time, angle or points
 * along the arc. The functions keep no state and share only their units.
 */
#include "battle/ProjectileMath.h"

#include <cmath>

float ProjectileMath::LaunchSpeed(float pDistance, float pYOffset, float pGravity, float pAngle) {
    const float c = std::cos(pAngle);
    // A level target 10 away at 45 degrees under gravity 10 needs speed 10. A target too high
    // makes the last root's argument negative.
    return pDistance * std::sqrt(pGravity) * std::sqrt(1.0f / c) /
           std::sqrt(2.0f * pYOffset * c + 2.0f * pDistance * std::sin(pAngle));
}

float ProjectileMath::TimeOfFlight(float pSpeed, float pAngle, float pYOffset, float pGravity) {
    const float w = pSpeed * std::sin(pAngle);
    // The plus sign picks the later crossing, on the way down. The throw above takes (7.07 + 7.07)
    // / 10 = 1.41 s.
    return (w + std::sqrt(w * w + 2.0f * pGravity * pYOffset)) / pGravity;
}

bool ProjectileMath::LaunchAngle(float pSpeed, float pDistance, float pYOffset, float pGravity,
                                 float& pAngle0, float& pAngle1) {
    pAngle0 = 0;
    pAngle1 = 0;
    const float v2 = pSpeed * pSpeed;
    const float v4 = std::pow(pSpeed, 4.0f);
    const float q = pGravity * (pGravity * pDistance * pDistance + 2.0f * pYOffset * v2);
    // Past this limit the root below would be of a negative number.
    if (q > v4) return false;
    const float s = std::sqrt(v4 - q);
    // Speed 10, distance 8, level, gravity 10: q is 6400 and s is 60, so the angles are atan(160 /
    // 80) = 63 degrees and atan(40 / 80) = 27 degrees.
    pAngle0 = std::atan((v2 + s) / (pGravity * pDistance));
    pAngle1 = std::atan((v2 - s) / (pGravity * pDistance));
    return true;
}

std::vector<eng::Vec2> ProjectileMath::ProjectileArcPoints(int pIterations, float pSpeed, float pDistance,
                                                           float pGravity, float pAngle) {
    std::vector<eng::Vec2> points;
    if (pIterations < 1) return points;
    points.reserve(static_cast<size_t>(pIterations) + 1);
    const float vx = pSpeed * std::cos(pAngle);
    const float vy = pSpeed * std::sin(pAngle);
    for (int i = 0; i <= pIterations; ++i) {
        // Points are evenly spaced in x: 4 iterations over distance 8 give x = 0, 2, 4, 6, 8.
        const float x = static_cast<float>(i) * pDistance / static_cast<float>(pIterations);
        const float t = x / vx;
        points.push_back({x, vy * t - 0.5f * pGravity * t * t});
    }
    return points;
}

float ProjectileMath::FlatLaunchSpeed(float pDistance, float pGravity, float pAngle) {
    const float v = LaunchSpeed(pDistance, 0, pGravity, pAngle);
    // Distance 0 divides 0 by 0 in LaunchSpeed; the caller gets speed 0.
    return std::isfinite(v) ? v : 0.0f;
}
