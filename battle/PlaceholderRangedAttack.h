// PlaceholderRangedAttack: one plain ranged weapon for every unit whose own weapon (rifle, shotgun,
// rocket, grenade, flame, ...) is not built yet, so that every unit can fight. At the hit moment it
// turns to the current target and fires one pooled ProjectileBullet from its fire point at the target's
// middle (its position raised by half its height), at speed 15, for the shooter's attack damage, on the
// shooter's bullet layer (a target of unknown height is aimed 0.5 above its feet); the bullet lives long
// enough to cross the distance. Nothing without a target, a bullet template or a pool manager.
#pragma once

#include "battle/PoolManager.h"
#include "battle/SoldierAttack.h"
#include "battle/UnitBullet.h"

class PlaceholderRangedAttack : public eng::Cloneable<PlaceholderRangedAttack, SoldierAttack> {
public:
    static constexpr float SPEED = 15.0f;
    // Lifetime beyond the time to reach the aim point.
    static constexpr float EXTRA_LIFETIME = 0.3f;
    static constexpr float MIN_AIM_HEIGHT = 0.5f;

    PlaceholderRangedAttack() = default;
    PlaceholderRangedAttack(const PlaceholderRangedAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void fireTrigger() override;
    // One bullet in flight: a shot lives about as long as the attack cycle.
    void addPoolDemand(PoolDemand& pDemand) override;
    // Launches one pooled bullet in a straight line from pFrom to pTo for pUnit.
    static void fireBullet(Soldier& pUnit, UnitBullet& pBullet, eng::Vec3 pFrom, eng::Vec3 pTo, float pSpeed,
                           float pLifeTime);

    // Where bullets leave the weapon; the soldier's position raised by 1 when unset.
    eng::Transform* firePoint = nullptr;
    ProjectileBullet* bulletPrefab = nullptr;
    PoolRef<ProjectileBullet> bulletPool;
};
