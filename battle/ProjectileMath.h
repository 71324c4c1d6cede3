// ProjectileMath: closed-form ballistics on floats for thrown bodies (grenades, healing bullets, the
// thrown boosters). Angles are in radians, gravity is a positive magnitude, d is the horizontal distance.
// In launchSpeed and timeOfFlight yOffset is the start height minus the target height; in launchAngle it
// is the target height minus the start height. Each call is a handful of float operations.
// Targets above the reach of an arc give a result that is not a number; callers check with std::isfinite
// (ProjectileAttack falls back to the flat-ground solution).
#pragma once

#include "engine/core/Math.h"

#include <vector>

class ProjectileMath {
public:
    // Speed that lands a throw at elevation pAngle on a point pDistance away and pYOffset lower.
    [[nodiscard]] static float LaunchSpeed(float pDistance, float pYOffset, float pGravity, float pAngle);
    // Seconds until a throw at pSpeed and pAngle comes down pYOffset below its start.
    [[nodiscard]] static float TimeOfFlight(float pSpeed, float pAngle, float pYOffset, float pGravity);
    // Both elevations that reach the point at pSpeed: pAngle0 the high arc, pAngle1 the low one. False
    // (both 0) when the point is out of reach.
    [[nodiscard]] static bool LaunchAngle(float pSpeed, float pDistance, float pYOffset, float pGravity,
                                          float& pAngle0, float& pAngle1);
    // pIterations + 1 points (x, height) of the arc from (0, 0) to x = pDistance.
    [[nodiscard]] static std::vector<eng::Vec2>
    ProjectileArcPoints(int pIterations, float pSpeed, float pDistance, float pGravity, float pAngle);
    // Speed over flat ground (start and target at one height); 0 where that too has no finite answer.
    [[nodiscard]] static float FlatLaunchSpeed(float pDistance, float pGravity, float pAngle);
};
