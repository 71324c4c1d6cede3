// The flame thrower: an attack in two clip phases. The burst starts 0.2 s before the first phase ends:
// eight piercing flame bullets 0.25 s apart, each an eighth of the attack damage, from just behind the
// fire point straight along the soldier's forward axis, while the soldier turns toward its target at no
// more than 50 degrees a second and the flame effect shows. After the eighth bullet the animator's "Blend"
// goes from 0.5 to 1 over 0.35 s and the soldier relaxes.
// The burst and its blend belong to the attack: when the soldier leaves the attack state (death, stun,
// knock-back, a step aside), is returned to the pool or starts its next spawn, the flame stops and the
// blend is dropped unfinished, so no late write reaches a soldier that is doing something else.
// Cost: a few float updates per physics step while attacking; bullets and the flame effect are pooled
// or made once.
#pragma once

#include "battle/RiflemanAttack.h"
#include "engine/anim/StringHash.h"

#include <array>

class FlameThrowerAttack : public eng::Cloneable<FlameThrowerAttack, SoldierAttack> {
public:
    static constexpr int BULLETS = 8;
    static constexpr float LEAD_TIME = 0.2f;      // the burst starts this long before phase 0 ends
    static constexpr float FIRST_ELAPSED = 0.15f; // so the first bullet leaves 0.1 s into the burst
    static constexpr float BULLET_INTERVAL = 0.25f;
    static constexpr float SPEED = 12.0f;
    static constexpr float LIFETIME = 0.275f;
    static constexpr float BACK_OFFSET = 0.67f;
    static constexpr float RANGE = 10.0f;
    static constexpr float TURN_SPEED = 50.0f; // degrees a second
    static constexpr float BLEND_SECONDS = 0.35f;
    static constexpr float FLAME_HIDE_SECONDS = 0.75f;
    // The clip time the attack adds after its two phases.
    static constexpr float TAIL_SECONDS = 2.0f;

    FlameThrowerAttack() = default;
    FlameThrowerAttack(const FlameThrowerAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void startGame() override;
    float startAttack() override;
    void onManagedUpdate(float pDt) override;
    void clearAttackState() override;
    void addPoolDemand(PoolDemand& pDemand) override;

    // Sets the animator's "Blend" to pValue at once, or tweens it there over 0.35 s and then relaxes the
    // soldier; either kills a running blend tween.
    void applyBlendValue(float pValue, bool pTween);
    // Shows the flame (made on first use), or stops it and hides it 0.75 s later.
    void setFlameVisible(bool pVisible);
    // The yaw (degrees) after one turn of pDt seconds from pFrom toward pWanted, the short way round.
    [[nodiscard]] static float turnedYaw(float pFrom, float pWanted, float pDt);

    [[nodiscard]] bool blendTweenRunning() const;

    // Seconds of the two phase clips.
    std::array<float, 2> attackPhases{};
    eng::Ref<eng::GameObject> fxFlamePrefab;
    ProjectileBullet* bulletPrefab = nullptr;
    PoolRef<ProjectileBullet> bulletPool;
    eng::Transform* firePoint = nullptr;
    eng::Ref<eng::GameObject> fxFlame;
    eng::Disposable hideFlameAction;
    static constexpr int HASH_BLEND = eng::anim::stringToHash("Blend");
    int fireCount = 0;
    bool firing = false;
    float tToStartFire = 0;
    float tFiringElapsed = 0;
    float blendValue = 0;

protected:
    void start() override;
    void onDisable() override;
    // Ends the burst when the soldier has left the attack state (stun, death, a step aside).
    void fixedUpdate() override;

private:
    void fetchPool();
    // The flame effect under the fire point, hidden, once.
    void makeFlame();
    void fireFlameBullet();
    void turnTowardTarget(float pDt);
    void stopBurst();
    eng::Routine blendTween(float pFrom, float pTo);

    eng::RoutineHandle mTweenerSetterGun;
};
