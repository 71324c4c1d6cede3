// The straight-shooting weapons: RiflemanAttack fires one aimed pooled bullet from its fire point at the
// hit moment, HeliAttack fires that shot from both of its fire points, Ak47Attack one faster-spread bullet
// for a third of the profile's damage, and ShotgunAttack a fan of five piercing pellets. Each shot may show
// a pooled muzzle flash for 0.5 s. fireBullet, the straight launch, is shared by the other ranged weapons.
// Cost: a shot takes its bullets from warm pools (a scan of the pool); nothing runs per frame.
// Not here: what a bullet does on contact (UnitBullet.h).
#pragma once

#include "battle/PoolManager.h"
#include "battle/SoldierAttack.h"
#include "battle/UnitBullet.h"

#include <array>

namespace eng {
class Transform;
}

class RiflemanAttack : public eng::Cloneable<RiflemanAttack, SoldierAttack> {
public:
    static constexpr float SPEED = 15.0f;
    static constexpr float LIFETIME = 0.6f;
    static constexpr float SPREAD = 0.05f;
    static constexpr float MUZZLE_SECONDS = 0.5f;
    // The assault rifle's and the shotgun's muzzle looks at the target raised by this much.
    static constexpr float MUZZLE_AIM_HEIGHT = 0.5f;
    // With no target the shot goes this far along the fire point's forward axis.
    static constexpr float BLIND_RANGE = 10.0f;

    RiflemanAttack() = default;
    RiflemanAttack(const RiflemanAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void fireTrigger() override { doFire(firePoint); }
    // The shots and muzzle flashes that may be out at once: those of the attack cycles in their lifetime.
    void addPoolDemand(PoolDemand& pDemand) override;
    // One aimed shot from pPoint; nothing without the point, a bullet template or a pool.
    void doFire(eng::Transform* pPoint);
    // Launches pBullet in a straight line from pFirePoint to pTargetPoint for pUnit: pUnit's attack damage,
    // its bullet layer, a rotation along the flight and its deactivation after pLifeTime seconds.
    static void fireBullet(Soldier& pUnit, UnitBullet& pBullet, eng::Vec3 pFirePoint, eng::Vec3 pTargetPoint,
                           float pSpeed, float pLifeTime);

    eng::Transform* firePoint = nullptr;
    ProjectileBullet* bulletPrefab = nullptr;
    eng::Ref<eng::GameObject> fxMuzzle;
    PoolRef<ProjectileBullet> bulletPool;
    PoolRef<eng::GameObject> fxMuzzlePool;

protected:
    void start() override { fetchPools(); }
    // Takes the pools once, while a pool manager exists.
    virtual void fetchPools();
    // Bullets of one shot from one point, how long they live, and how many points shoot.
    [[nodiscard]] virtual int bulletsPerShot() const { return 1; }
    [[nodiscard]] virtual float bulletLifetime() const { return LIFETIME; }
    [[nodiscard]] virtual int shootingPoints() const { return 1; }
    // A muzzle flash at pPoint turned by pRotation, hidden after 0.5 s.
    void showMuzzle(const eng::Transform& pPoint, eng::Quat pRotation);
};

class HeliAttack : public eng::Cloneable<HeliAttack, RiflemanAttack> {
public:
    HeliAttack() = default;
    HeliAttack(const HeliAttack& pOther) : Cloneable(pOther), secondFirePoint(pOther.secondFirePoint) {}
    void remapRefs(const eng::RefRemap& pMap) override;
    void fireTrigger() override;

    eng::Transform* secondFirePoint = nullptr;

protected:
    [[nodiscard]] int shootingPoints() const override { return 2; }
};

class Ak47Attack : public eng::Cloneable<Ak47Attack, RiflemanAttack> {
public:
    static constexpr float AK_SPREAD = 0.1f;
    static constexpr float AK_LIFETIME = 0.5f;
    Ak47Attack() = default;
    Ak47Attack(const Ak47Attack&) = default;
    void startGame() override;
    // Nothing without a fire point, a bullet template or a current target.
    void fireTrigger() override;

    std::array<float, 3> angles{-10, 0, 10};
    int bulletCount = 0;

protected:
    [[nodiscard]] float bulletLifetime() const override { return AK_LIFETIME; }
};

class ShotgunAttack : public eng::Cloneable<ShotgunAttack, RiflemanAttack> {
public:
    static constexpr int PELLETS = 5;
    static constexpr float PELLET_LIFETIME = 0.3f;
    static constexpr std::array<float, PELLETS> ANGLES{-20, -10, 0, 10, 20};
    static constexpr std::array<float, PELLETS> DAMAGE_SHARES{0.11f, 0.22f, 0.34f, 0.22f, 0.11f};
    static constexpr std::array<float, PELLETS> LIFETIME_FACTORS{1.0f, 0.85f, 1.0f, 0.85f, 1.0f};

    ShotgunAttack() = default;
    ShotgunAttack(const ShotgunAttack&) = default;
    // Nothing without a fire point, a bullet template or a current target. The fan leaves along the fire
    // point's negative right axis.
    void fireTrigger() override;
    // Pellet pIndex's damage out of an attack of pDamage (nearest integer, halves to even).
    [[nodiscard]] static int pelletDamage(int pIndex, int pDamage);

protected:
    [[nodiscard]] int bulletsPerShot() const override { return PELLETS; }
    [[nodiscard]] float bulletLifetime() const override { return PELLET_LIFETIME; }
};
