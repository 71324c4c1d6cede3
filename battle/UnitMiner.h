// The miner: waits up to 0.5 s after its spawn, prefers targets far away and straight ahead (never unit 5,
// another miner, while it can choose), and once per life digs in when it first moves toward a target
// that is not unit 5: it hides (state HIDE: nobody can target it) far off the field, and 0.25 to 0.5 s
// later comes up 0.75 to 1.5 behind its target (within 45 degrees either side) and fights on.
// The appear routine is the soldier's: death, victory, the next spawn and the return to the pool end
// it, so it never moves a soldier that is no longer hidden.
#pragma once

#include "battle/Soldier.h"

class UnitMiner : public eng::Cloneable<UnitMiner, Soldier> {
public:
    static constexpr float FX_SECONDS = 1.5f;
    static constexpr float FX_HEIGHT = 0.25f;
    static constexpr int AVOIDED_UNIT = 5;
    static constexpr int CHOICES = 4;

    UnitMiner() = default;
    UnitMiner(const UnitMiner& pOther);

    void onSpawned() override;
    void addPoolDemand(PoolDemand& pDemand) override;
    // Where the miner comes up after its dig (valid once digged).
    [[nodiscard]] eng::Vec3 appearPoint() const { return mAppearPoint; }

    eng::Ref<eng::GameObject> fxDisappear;
    eng::Ref<eng::GameObject> fxAppear;
    bool digged = false;
    float idleDig = 0;
    PoolRef<eng::GameObject> fxAppearPool;
    PoolRef<eng::GameObject> fxDisappearPool;

protected:
    void start() override;
    void onStateIdle(float pDt) override;
    void onStateMove(float pDt) override;
    Soldier* selectTarget(std::vector<Soldier*>& pList) override;

private:
    void fetchFxPools();
    void dig(const Soldier& pTarget);
    eng::Routine appearRoutine(float pSeconds);

    eng::Vec3 mAppearPoint;
    eng::Disposable mAppearStop;
};
