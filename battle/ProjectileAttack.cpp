/*
 * Solves and launches ballistic throws. Both ways of firing follow one path: store firePoint,
 * solve for the missing speed or angle, let SetTurret work out mLaunchDirection, then let launch()
 * place the body and set its velocity. The order matters, because the solvers measure from
 * firePoint and launch() uses the results of the last aim. The results stay in the public fields
 * afterwards.
 */
#include "battle/ProjectileAttack.h"

#include "battle/ProjectileMath.h"
#include "battle/SoldierAttack.h"
#include "battle/UnitBullet.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

using eng::Quat;
using eng::Vec3;

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
// Drops the height, leaving the ground-plane part whose length is the horizontal distance.
Vec3 planarOf(Vec3 pDelta) {
    return {pDelta.x, 0, pDelta.z};
}
} // namespace

ProjectileAttack::ProjectileAttack(const ProjectileAttack& pOther)
    : Cloneable(pOther), cannonBase(pOther.cannonBase), turret(pOther.turret), firePoint(pOther.firePoint),
      currentSpeed(pOther.currentSpeed), currentAngle(pOther.currentAngle),
      currentTimeOfFlight(pOther.currentTimeOfFlight), mLaunchDirection(pOther.mLaunchDirection) {}

// firePoint is a position, not a reference, so only the two joints are remapped.
void ProjectileAttack::remapRefs(const eng::RefRemap& pMap) {
    remapTransform(pMap, cannonBase);
    remapTransform(pMap, turret);
}

void ProjectileAttack::Fire(UnitBullet& pBullet, Vec3 pStartPoint, Vec3 pTargetPoint, float pFireAngle,
                            Vec3 pGravity) {
    firePoint = pStartPoint;
    SetTargetWithAngle(pTargetPoint, pFireAngle, pGravity);
    launch(pBullet);
}

void ProjectileAttack::Fire(UnitBullet& pBullet, Vec3 pStartPoint, Vec3 pTargetPoint, float pFireAngle) {
    Fire(pBullet, pStartPoint, pTargetPoint, pFireAngle, eng::Rigidbody::DEFAULT_GRAVITY);
}

void ProjectileAttack::SetTargetWithAngle(Vec3 pPoint, float pAngle, Vec3 pGravity) {
    currentAngle = pAngle;
    // delta runs from start to target, so a target 1 unit lower has delta.y = -1. LaunchSpeed and
    // TimeOfFlight want the drop, hence -delta.y = 1.
    const Vec3 delta = pPoint - firePoint;
    const Vec3 planar = planarOf(delta);
    const float distance = planar.length();
    // Only gravity's strength is used; the solution takes it to pull straight down.
    const float g = pGravity.length();
    currentSpeed = ProjectileMath::LaunchSpeed(distance, -delta.y, g, pAngle * DEG);
    // Out of reach at this angle (or nothing to cover): the flat-ground throw, never a speed that is
    // not a number.
    if (!std::isfinite(currentSpeed))
        currentSpeed = ProjectileMath::FlatLaunchSpeed(distance, g, pAngle * DEG);
    SetTurret(planar, currentAngle);
    currentTimeOfFlight = ProjectileMath::TimeOfFlight(currentSpeed, currentAngle * DEG, -delta.y, g);
    // After the flat-ground fallback the arc may never rise to the target's height, which makes
    // the time not a number; 0 is stored instead.
    if (!std::isfinite(currentTimeOfFlight)) currentTimeOfFlight = 0;
}

void ProjectileAttack::SetTurret(Vec3 pPlanarDirection, float pTurretAngle) {
    Vec3 dir = pPlanarDirection.normalized();
    // No direction to the target (none, or not a number): straight ahead.
    if (!std::isfinite(dir.sqrLength()) || dir.sqrLength() == 0) dir = Vec3::forward();
    const float a = pTurretAngle * DEG;
    // dir is horizontal and of length 1, so the result has length 1 too and can be scaled by the
    // speed. Forward at 60 degrees gives about (0, 0.87, 0.5).
    mLaunchDirection = dir * std::cos(a) + Vec3::up() * std::sin(a);
    // The rig as built: the base faces the target, the turret's up axis is raised by the angle.
    if (cannonBase != nullptr) cannonBase->setRotation(Quat::lookRotation(dir) * Quat::euler(-90, -90, 0));
    if (turret != nullptr)
        turret->setLocalRotation(Quat::euler(90, 90, 0) * Quat::axisAngle(Vec3::forward(), pTurretAngle));
}

void ProjectileAttack::SetTargetWithSpeed(Vec3 pPoint, float pSpeed, bool pUseLowAngle, Vec3 pGravity) {
    currentSpeed = pSpeed;
    const Vec3 delta = pPoint - firePoint;
    const Vec3 planar = planarOf(delta);
    const float g = pGravity.length();
    float high = 0;
    float low = 0;
    // LaunchAngle takes the target's height above the start, so delta.y keeps its sign here,
    // unlike in the TimeOfFlight call below.
    if (ProjectileMath::LaunchAngle(pSpeed, planar.length(), delta.y, g, high, low))
        currentAngle = pUseLowAngle ? low : high;
    // The solved angle is in radians, while SetTurret takes degrees.
    SetTurret(planar, currentAngle * RAD_TO_DEG);
    currentTimeOfFlight = ProjectileMath::TimeOfFlight(pSpeed, currentAngle, -delta.y, g);
}

void ProjectileAttack::FireSpeed(UnitBullet& pBullet, Vec3 pStartPoint, Vec3 pTargetPoint, float pSpeed,
                                 Vec3 pGravity) {
    firePoint = pStartPoint;
    // false selects the high arc.
    SetTargetWithSpeed(pTargetPoint, pSpeed, false, pGravity);
    launch(pBullet);
}

void ProjectileAttack::launch(UnitBullet& pBullet) {
    // The body jumps to the fire point at the next physics step.
    pBullet.transform().setPosition(firePoint);
    pBullet.setVelocity(mLaunchDirection * currentSpeed);
}
