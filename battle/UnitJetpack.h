// The jetpack trooper: at fight start it climbs to height 1.5 in 0.35 s (its shadow stays on the ground
// and fades as it rises), then once per spawn flies straight ahead past the rearmost enemy (1.5 to 2
// beyond the largest z distance to any living opponent) and lands at the end of that flight; when it
// dies it falls to the ground in 0.35 s. Without a living opponent it idles as any soldier does.
// The climb, landing and fall are routines of the soldier, stopped by the next of them, at its next spawn
// and when it is returned to the pool.
#pragma once

#include "battle/Soldier.h"
#include "data/VantrelGameLayer.h"

class UnitJetpack : public eng::Cloneable<UnitJetpack, Soldier> {
public:
    static constexpr float FLY_HEIGHT = 1.5f;
    static constexpr float CLIMB_SECONDS = 0.35f;
    static constexpr float SHADOW_HEIGHT = 0.1f;

    UnitJetpack() = default;
    UnitJetpack(const UnitJetpack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void onSpawned() override;
    void startBattle() override;
    void beKilled() override;
    [[nodiscard]] float unitSpeed() const override { return unitData().speed * speedMutiplier; }
    // The fly-over has been made (or is not due yet before the climb).
    [[nodiscard]] bool flyToTargetDone() const { return flyToTarget; }

    // Own-tree parts (template data); each may be missing.
    eng::GameObject* shadownSprite = nullptr;
    eng::GameObject* jetSmoke = nullptr;
    // The shadow sprite's colour (drawn by the renderer).
    GameColor shadowColor{1, 1, 1, 1};
    bool flyToTarget = true;
    float speedMutiplier = 1;

protected:
    void onStateIdle(float pDt) override;
    void onStateMove(float pDt) override;

private:
    void stopTweens();
    // Moves the soldier's height to pHeight over CLIMB_SECONDS of game time.
    void tweenHeight(float pHeight);
    eng::Routine heightTween(float pFrom, float pTo);
    void placeShadow();

    eng::Disposable mHeightTweenStop;
    bool mFlyingOver = false; // the fly-over step is under way
};
