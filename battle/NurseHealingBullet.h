// The nurse's thrown healing bullet. After its first 0.2 s it heals the first soldier of its own side
// that its small box touches (a 0.15 cube at the bullet), once, then stops, turns its collider off and is
// given back 0.75 s later (or as soon as it has fallen 1 unit below where it stopped). A bullet that lands
// on the ground heals nobody. A reused bullet starts clean: collider on, at rest, timers reset.
// Cost: one box query per physics step into a one-entry buffer.
#pragma once

#include "battle/PoolManager.h"
#include "battle/UnitBullet.h"

#include <array>

class NurseHealingBullet : public eng::Cloneable<NurseHealingBullet, UnitBullet> {
public:
    static constexpr float HALF_BOX = 0.075f;
    static constexpr float ACTIVE_DELAY = 0.2f;
    static constexpr float HIDE_DELAY = 0.75f;

    NurseHealingBullet() = default;
    NurseHealingBullet(const NurseHealingBullet& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void onCollisionWithTarget(eng::GameObject& pTarget) override;
    // Restarts the 0.2 s before the bullet may heal.
    void startFiring() { delayActiveCollider = ACTIVE_DELAY; }

    eng::Ref<eng::GameObject> target;
    GravityForce* gravityForce = nullptr;
    int healingHp = 0;
    eng::Ref<eng::GameObject> healingPrefab;
    PoolRef<eng::GameObject> healingPool;
    float collidePosY = 0;
    float delayHide = 0;
    float delayActiveCollider = 0;

protected:
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;

private:
    std::array<eng::Collider*, 1> mHits{};
};
