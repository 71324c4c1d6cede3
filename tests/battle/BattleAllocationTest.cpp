// Once a battle runs, a fixed step touches the heap only to grow to a new peak: a new pooled copy (a shot
// or an effect past the most in use so far) or, now and then, a longer list of the physics world's. The
// soldiers' delays, handles, skill moves, deaths and the harness's records reuse storage warmed at
// spawn. Counts global operator new calls.
#include "battle/PoolManager.h"
#include "battle/SoldierManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

namespace {

// Troops of three, pTroops a side, in rows of 15 cells 1.6 apart facing each other.
void standBattle(testkit::BattleHarness& pH, int pTroops) {
    SoldierManager& m = pH.manager();
    const int units[] = {1, 2, 7, 17}; // a ranged, a melee, a healer and a giant troop
    int troop = 0;
    for (bool blue : {true, false})
        for (int i = 0; i < pTroops; ++i) {
            const float z = (blue ? -1.0f : 1.0f) * (2.4f + 1.6f * static_cast<float>(i / 15));
            const eng::Vec3 base{-11.2f + 1.6f * static_cast<float>(i % 15), 0, z};
            (void)m.spawnUnit(units[(troop++) % 4], 5, base, 0.4f, blue);
        }
    pH.context().enemyArmy = LevelData{}; // the red army is already standing
}

int pooledCopies() {
    PoolManager* pools = PoolManager::instance();
    return pools != nullptr ? pools->transform().childCount() : 0;
}

TEST(BattleAllocation, StepsThatMakeNoPooledCopyAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    testkit::BattleHarness h(3);
    standBattle(h, 45);
    h.prepare();
    h.start();
    eng::Engine& engine = h.headless().engine();
    for (int i = 0; i < 150; ++i)
        engine.frame(0.02f);

    int steps = 0, growingSteps = 0, otherAllocatingSteps = 0;
    const size_t deaths0 = h.deaths().size();
    for (; steps < 3000 && h.manager().gameState() == GAME_STATE::RUN; ++steps) {
        const int copies = pooledCopies();
        const long before = testkit::allocationCount();
        engine.frame(0.02f);
        const long made = testkit::allocationCount() - before;
        if (pooledCopies() != copies) {
            ++growingSteps;
            continue;
        }
        if (made != 0) ++otherAllocatingSteps;
    }
    // A source that allocates per step (or per shot, hit or death) shows in most steps.
    EXPECT_LE(otherAllocatingSteps * 100, steps) << otherAllocatingSteps << " of " << steps << " steps";
    EXPECT_GT(steps, 200) << "the battle was fought";
    EXPECT_GT(h.deaths().size(), deaths0 + 20) << "soldiers died in the measured steps";
    EXPECT_LT(growingSteps * 10, steps) << "pools stop growing";
}

} // namespace
