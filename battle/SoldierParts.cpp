/*
 * Stores the collider switch, kinematic flag and velocity; setting one changes no other.
 */
#include "battle/SoldierParts.h"

void SoldierParts::setColliderEnabled(bool pEnabled) { mColliderEnabled = pEnabled; }

void SoldierParts::setKinematic(bool pKinematic) { mKinematic = pKinematic; }

void SoldierParts::setVelocity(eng::Vec3 pVelocity) { mVelocity = pVelocity; }
