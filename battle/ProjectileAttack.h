// ProjectileAttack: the launcher that lobs a body on a ballistic arc onto a chosen point. Given a start
// point, a target point, a fixed elevation and a gravity vector it solves the launch speed, aims its
// two-joint rig (cannonBase turned toward the target horizontally, turret raised by the elevation) and
// gives the body its velocity: v x (cos a x planar direction + sin a x up). Used by the grenade bomber,
// the nurse and the battle controller's booster thrower.
// A throw whose speed has no finite answer (the target above the arc's reach, or no horizontal
// distance to cover) uses the flat-ground solution instead, so a body is never launched with a velocity
// that is not a number. Without rig transforms the launch direction is computed the same way.
// Cost: a few float operations per throw.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UnitBullet;

namespace eng {
class Transform;
}

class ProjectileAttack : public eng::Cloneable<ProjectileAttack> {
public:
    static constexpr float DEG = 0.017453292f;

    ProjectileAttack() = default;
    ProjectileAttack(const ProjectileAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    // The game's throw: pFireAngle in degrees, pGravity the body's own (GravityForce::gravity()).
    void Fire(UnitBullet& pBullet, eng::Vec3 pStartPoint, eng::Vec3 pTargetPoint, float pFireAngle,
              eng::Vec3 pGravity);
    // The same under the physics world's gravity (Rigidbody::DEFAULT_GRAVITY).
    void Fire(UnitBullet& pBullet, eng::Vec3 pStartPoint, eng::Vec3 pTargetPoint, float pFireAngle);
    void SetTargetWithAngle(eng::Vec3 pPoint, float pAngle, eng::Vec3 pGravity);
    // Aims the rig: pTurretAngle in degrees above the horizontal direction pPlanarDirection.
    void SetTurret(eng::Vec3 pPlanarDirection, float pTurretAngle);
    // The fixed-speed variant (high arc unless pUseLowAngle); a point out of reach keeps the last angle.
    void SetTargetWithSpeed(eng::Vec3 pPoint, float pSpeed, bool pUseLowAngle, eng::Vec3 pGravity);
    void FireSpeed(UnitBullet& pBullet, eng::Vec3 pStartPoint, eng::Vec3 pTargetPoint, float pSpeed,
                   eng::Vec3 pGravity);

    // The launch direction of the last aim (the turret's up axis).
    [[nodiscard]] eng::Vec3 launchDirection() const { return mLaunchDirection; }

    eng::Transform* cannonBase = nullptr; // optional rig joints (scene data)
    eng::Transform* turret = nullptr;
    eng::Vec3 firePoint;
    float currentSpeed = 0;
    // Degrees after SetTargetWithAngle, radians after SetTargetWithSpeed.
    float currentAngle = 0;
    float currentTimeOfFlight = 0;

private:
    void launch(UnitBullet& pBullet);
    eng::Vec3 mLaunchDirection{0, 0, 1};
};
