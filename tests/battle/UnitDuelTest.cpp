// Every unit type, put against one enemy troop it can attack, hurts it: a unit whose clips miss their hit
// event, or whose weapon never deals damage, fails here.
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "data/IDs.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

using testkit::BattleHarness;

namespace {

constexpr int CELL = 3; // the middle of the front row
constexpr int LEVEL = 3;
constexpr double WITHIN_SECONDS = 15.0;

class UnitDuel : public testing::TestWithParam<int> {};

TEST_P(UnitDuel, HurtsTheEnemyWithinSeconds) {
    const int unitId = GetParam();
    BattleHarness h(static_cast<uint32_t>(500 + unitId));
    h.context().level = 1;
    h.context().roster = {{CELL, unitId, LEVEL}};
    LevelData red;
    red.level = 1;
    red.data = {{CELL, IDs::UNIT_GUARD, LEVEL}};
    h.context().enemyArmy = red;

    h.standBlueArmy();
    h.prepare();
    h.start();
    ASSERT_FALSE(h.manager().redSoldiers().empty());
    const double secondsPerStep = 0.02;
    int stepsToHurt = -1;
    int steps = 0;
    h.afterStep = [&] {
        ++steps;
        if (stepsToHurt >= 0) return;
        for (const Soldier* s : h.manager().redSoldiers())
            if (s->curHp() < s->maxHp()) stepsToHurt = steps;
    };
    h.headless().runFor(WITHIN_SECONDS);
    EXPECT_GE(stepsToHurt, 0) << "unit " << unitId << " dealt no damage in " << WITHIN_SECONDS << " s ("
                              << steps * secondsPerStep << " s stepped)";
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, UnitDuel, testing::Range(1, IDs::UNIT_COUNT + 1),
                         [](const testing::TestParamInfo<int>& p) {
                             return "Unit" + std::to_string(p.param);
                         });

} // namespace
