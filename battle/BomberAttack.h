// The grenade bomber: a grenade thrown on a 45 degree arc from the hand onto the point where the target
// stood when the attack began, exploding on contact over the soldier's damage range. The clip event
// "bomberShowGrenade" shows the grenade in the hand; the throw hides it. An attack begun without a target
// throws nothing.
#pragma once

#include "battle/BomberBullet.h"
#include "battle/RiflemanAttack.h"

class ProjectileAttack;

class BomberAttack : public eng::Cloneable<BomberAttack, SoldierAttack> {
public:
    static constexpr float FIRE_ANGLE = 45.0f;
    static constexpr int PRELOAD = 2;
    static constexpr float FLIGHT_SECONDS = 1.2f;
    static constexpr float EXPLOSION_SECONDS = 2.5f;

    BomberAttack() = default;
    BomberAttack(const BomberAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    float startAttack() override;
    void fireTrigger() override;
    void addPoolDemand(PoolDemand& pDemand) override;
    void onMessage(std::string_view pName) override;
    void bomberShowGrenade();

    [[nodiscard]] bool hasTargetPosition() const { return mHasTargetPosition; }

    ProjectileAttack* projectileAttack = nullptr;
    BomberBullet* bomberBulletPrefab = nullptr;
    PoolRef<BomberBullet> pool;
    eng::GameObject* grenadeRender = nullptr;
    eng::Transform* handReleasePoint = nullptr;
    eng::Vec3 targetPosition;

protected:
    void start() override { fetchPool(); }

private:
    // The pool with two bombs made, one of which has loaded its explosion.
    void fetchPool();
    bool mHasTargetPosition = false;
};
