// Once a battle runs, a fixed step does not touch the heap: the pools of shots and effects are grown
// when the fight starts to what the soldiers standing may have out at once, and the soldiers' delays,
// handles, skill moves, deaths and the harness's records reuse storage reserved then; the physics
// world's pair and contact lists are sized with its bodies and the engine's start queue keeps the room
// of its longest run. Counts global operator new calls, over battles whose pairs and starts reach new
// peaks after the first seconds.
#include "battle/PoolManager.h"
#include "battle/SoldierManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

namespace {

int pooledCopies() {
    PoolManager* pools = PoolManager::instance();
    return pools != nullptr ? pools->transform().childCount() : 0;
}

TEST(BattleAllocation, TheFightMakesNoPooledCopyAndSettledStepsNeverAllocate) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    struct Case {
        int troops, seed;
    };
    for (const Case c : {Case{45, 3}, Case{75, 2}, Case{75, 9}}) {
        SCOPED_TRACE(testing::Message() << c.troops << " troops a side, seed " << c.seed);
        testkit::BattleHarness h(c.seed);
        h.standTroopRows(c.troops);
        h.prepare();
        h.start();
        eng::Engine& engine = h.headless().engine();
        engine.frame(0.02f); // the soldiers' first step starts their components
        const int copies = pooledCopies();
        EXPECT_GT(copies, 2 * c.troops * 3) << "the pools were warmed for the soldiers standing";

        constexpr int SETTLING_STEPS = 150;
        int steps = 0, growingSteps = 0, allocatingSteps = 0;
        const size_t deaths0 = h.deaths().size();
        for (; steps < 3000 && h.manager().gameState() == GAME_STATE::RUN; ++steps) {
            const int before = pooledCopies();
            const long allocations = testkit::allocationCount();
            engine.frame(0.02f);
            if (pooledCopies() != before) ++growingSteps;
            if (steps >= SETTLING_STEPS && testkit::allocationCount() != allocations) ++allocatingSteps;
        }
        EXPECT_EQ(growingSteps, 0) << "a pool grew in the fight";
        EXPECT_EQ(pooledCopies(), copies);
        EXPECT_EQ(allocatingSteps, 0) << "of " << steps - SETTLING_STEPS << " settled steps";
        EXPECT_GT(steps, SETTLING_STEPS + 200) << "the battle was fought";
        EXPECT_GT(h.deaths().size(), deaths0 + 40) << "soldiers died in the measured steps";
    }
}

} // namespace
