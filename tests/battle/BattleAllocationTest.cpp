// Once a battle runs (of the harness's four units, or of every unit id with its weapon and special
// body), a fixed step does not touch the heap: the pools of shots and effects are grown
// when the fight starts to what the soldiers standing may have out at once, and the soldiers' delays,
// handles, skill moves, deaths and the harness's records reuse storage reserved then; the physics
// world's pair and contact lists and its layers' grids are sized with its bodies and the engine's start
// queue keeps the room of its longest run. Counts global operator new calls, over battles whose pairs and
// starts reach new peaks after the first seconds.
#include "battle/PoolManager.h"
#include "battle/SoldierManager.h"
#include "data/IDs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int pooledCopies() {
    PoolManager* pools = PoolManager::instance();
    return pools != nullptr ? pools->transform().childCount() : 0;
}

std::vector<int> everyUnitId() {
    std::vector<int> ids;
    for (int id = 1; id <= IDs::UNIT_COUNT; ++id)
        ids.push_back(id);
    return ids;
}

// A battle: its rows take pUnits in turn (empty: the harness's four units).
struct Case {
    const char* name;
    std::vector<int> units;
    int troops, seed;
};

class BattleAllocation : public testing::TestWithParam<Case> {};

TEST_P(BattleAllocation, TheFightMakesNoPooledCopyAndSettledStepsNeverAllocate) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    const Case& c = GetParam();
    testkit::BattleHarness h(c.seed);
    h.standTroopRows(c.troops, c.units);
    h.prepare();
    h.start();
    eng::Engine& engine = h.headless().engine();
    engine.frame(0.02f); // the soldiers' first step starts their components
    const int copies = pooledCopies();
    EXPECT_GT(copies, 2 * c.troops * 3) << "the pools were warmed for the soldiers standing";

    constexpr int SETTLING_STEPS = 150;
    int steps = 0, growingSteps = 0, allocatingSteps = 0, joiningSteps = 0;
    auto soldiers = [&h] { return h.manager().blueSoldiers().size() + h.manager().redSoldiers().size(); };
    const size_t deaths0 = h.deaths().size();
    for (; steps < 3000 && h.manager().gameState() == GAME_STATE::RUN; ++steps) {
        const int before = pooledCopies();
        const size_t soldiersBefore = soldiers();
        const long allocations = testkit::allocationCount();
        engine.frame(0.02f);
        // A troop joining the fight (a jeep's crew) is cloned and brings its share of the pools in the step
        // it joins: such steps are counted apart.
        if (soldiers() > soldiersBefore) {
            ++joiningSteps;
            continue;
        }
        if (pooledCopies() != before) ++growingSteps;
        if (steps >= SETTLING_STEPS && testkit::allocationCount() != allocations) ++allocatingSteps;
    }
    EXPECT_EQ(growingSteps, 0) << "a pool grew in the fight";
    if (joiningSteps == 0) {
        EXPECT_EQ(pooledCopies(), copies);
    }
    const int settled = steps - SETTLING_STEPS - joiningSteps;
    EXPECT_EQ(allocatingSteps, 0) << "of " << settled << " settled steps";
    EXPECT_GT(steps, SETTLING_STEPS + 200) << "the battle was fought";
    EXPECT_GT(h.deaths().size(), deaths0 + 40) << "soldiers died in the measured steps";
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleAllocation,
                         testing::Values(Case{"FourUnits45Seed3", {}, 45, 3},
                                         Case{"FourUnits75Seed2", {}, 75, 2},
                                         Case{"FourUnits75Seed9", {}, 75, 9},
                                         Case{"EveryUnitId45Seed3", everyUnitId(), 45, 3},
                                         Case{"EveryUnitId45Seed5", everyUnitId(), 45, 5},
                                         Case{"EveryUnitId75Seed2", everyUnitId(), 75, 2},
                                         Case{"EveryUnitId75Seed9", everyUnitId(), 75, 9}),
                         [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace
