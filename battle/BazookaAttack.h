// The bazooka: a rocket launched in a straight line at the point where the target stood when the attack
// began, exploding on contact over the soldier's damage range. An attack begun without a target fires
// nothing (there is no point to aim at).
#pragma once

#include "battle/BomberBullet.h"
#include "battle/RiflemanAttack.h"

class BazookaAttack : public eng::Cloneable<BazookaAttack, SoldierAttack> {
public:
    static constexpr float SPEED = 15.0f;
    static constexpr float LIFETIME = 10.0f;
    static constexpr float FLIGHT_SECONDS = 0.6f;
    static constexpr float EXPLOSION_SECONDS = 2.5f;

    BazookaAttack() = default;
    BazookaAttack(const BazookaAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    float startAttack() override;
    void fireTrigger() override;
    void addPoolDemand(PoolDemand& pDemand) override;

    // Whether the attack in progress has a point to fly at.
    [[nodiscard]] bool hasTargetPosition() const { return mHasTargetPosition; }

    BazookaBullet* bulletPrefab = nullptr;
    PoolRef<BazookaBullet> pool;
    eng::Transform* firePoint = nullptr;
    eng::Vec3 targetPosition;

protected:
    void start() override { fetchPool(); }

private:
    void fetchPool();
    bool mHasTargetPosition = false;
};
