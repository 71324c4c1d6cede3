// Explosive bullets: the bazooka's rocket and the grenade (also the bomb booster). On any contact,
// the ground included, the bullet is given back and every enemy soldier within damageRange of it takes
// the full damage up to 0.44 of the radius, half up to 0.78 and a quarter beyond, each rounded to the
// nearest integer (halves to even). The booster bomb also shakes the camera.
// Cost: one swept-sphere query into a fixed buffer per explosion.
#pragma once

#include "battle/PoolManager.h"
#include "battle/UnitBullet.h"

#include <functional>

class ExplosiveBullet : public eng::Cloneable<ExplosiveBullet, UnitBullet> {
public:
    static constexpr int MAX_HITS = 100;

    ExplosiveBullet() = default;
    ExplosiveBullet(const ExplosiveBullet& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void onCollisionWithTarget(eng::GameObject& pTarget) override;
    // The damage a soldier pDistance from the centre takes from an explosion of pDamage over pRange.
    [[nodiscard]] static int damageAt(float pDamage, float pRange, float pDistance);

    [[nodiscard]] bool isBooster() const { return mIsBooster; }
    void setIsBooster(bool pBooster) { mIsBooster = pBooster; }

    GravityForce* gravityForce = nullptr;
    float damageRange = 0;
    eng::Ref<eng::GameObject> explosionPrefab;
    PoolRef<eng::GameObject> explosionPool;

    // The main camera's shake (seconds, strength on the screen axes); set by the battle scene.
    static inline std::function<void(float, float)> cameraShake;

protected:
    void explode();
    bool mIsBooster = false;
};

// Rocket: its explosion pool is made on start-up without preload.
class BazookaBullet : public eng::Cloneable<BazookaBullet, ExplosiveBullet> {
public:
    BazookaBullet() = default;
    BazookaBullet(const BazookaBullet&) = default;

protected:
    void start() override;
};

// Grenade and bomb booster: its explosion pool is made with 5 copies (a burst of grenades is expected).
class BomberBullet : public eng::Cloneable<BomberBullet, ExplosiveBullet> {
public:
    BomberBullet() = default;
    BomberBullet(const BomberBullet&) = default;
    // Makes the explosion pool once (preload 5); returns the bullet.
    BomberBullet& loadFx();

protected:
    void start() override { (void)loadFx(); }
};
