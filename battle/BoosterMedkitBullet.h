// The medkit booster: thrown at the wounded, it lands, shows a heal circle and heals every soldier of
// targetMask within recoverRange: once on landing and once after each further full second, until
// recoverDuration has passed; then it is given back and the circle fades. It counts its healing on the
// frame (scaled time), the one bullet with per-frame work. A reused medkit starts clean: gravity and
// collider on, at rest, timers reset, no circle from its previous life.
// The heal circle (BoosterHealCircle) plays its particles while shown and is deactivated 0.5 s after
// hide(). Cost: one swept-sphere query per heal into a fixed buffer.
#pragma once

#include "battle/PoolManager.h"
#include "battle/UnitBullet.h"

#include <cstdint>

class BoosterHealCircle : public eng::Cloneable<BoosterHealCircle> {
public:
    static constexpr float HIDE_SECONDS = 0.5f;

    BoosterHealCircle() = default;
    BoosterHealCircle(const BoosterHealCircle& pOther) : Cloneable(pOther) {}
    // Stops the particles and deactivates the circle 0.5 s later.
    void hide();
    [[nodiscard]] bool playing() const { return mPlaying; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool mPlaying = false;
    eng::Disposable mHideTask;
};

class BoosterMedkitBullet : public eng::Cloneable<BoosterMedkitBullet, UnitBullet> {
public:
    static constexpr int MAX_HITS = 100;

    BoosterMedkitBullet() = default;
    BoosterMedkitBullet(const BoosterMedkitBullet& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void onCollisionWithTarget(eng::GameObject& pTarget) override;
    // Heals by recoverHp every soldier of targetMask touching a sphere of recoverRange swept up 10 units.
    void actionHeal();
    // Advances the healing by pDt seconds (the frame calls it through update()).
    void advance(float pDt);

    [[nodiscard]] BoosterHealCircle* currentCircle() const { return mCurrentCircle.get(); }
    [[nodiscard]] float timeRemaining() const { return mTimeRemaining; }
    [[nodiscard]] int healsDone() const { return mHealsDone; }

    GravityForce* gravityForce = nullptr;
    float recoverRange = 3;
    float recoverDuration = 10;
    int recoverHp = 0;
    uint32_t targetMask = 0;
    BoosterHealCircle* boosterHealCircle = nullptr; // template
    PoolRef<BoosterHealCircle> healCirclePool;

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    float mTimeRemaining = 0;
    float mSecondsElapsed = 0;
    int mHealsDone = 0;
    eng::Ref<BoosterHealCircle> mCurrentCircle;
};
