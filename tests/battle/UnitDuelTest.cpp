// Units of the game's templates in small battles: every unit type, put against one enemy troop it can
// attack, hurts it (a unit whose clips miss their hit event, or whose weapon never deals damage, fails
// here), the units with a timed special move play it, skill attacks play and are timed by their own
// clip, and a death shows the side's blood effect.
#include "battle/Soldier.h"
#include "battle/SoldierAttack.h"
#include "battle/SoldierManager.h"
#include "battle/UnitSkill.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StringHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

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
    // A grenade lands where its target stood when the attack began: a charging melee enemy outruns it,
    // so the thrower duels a standing shooter.
    const bool thrower = unitId == IDs::UNIT_BOMBER;
    red.data = {{CELL, thrower ? IDs::UNIT_RIFLEMAN : IDs::UNIT_GUARD, LEVEL}};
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

// The giant's stun move and the rifleman's deadshot: the soldier interrupts the fight once timeDelay
// seconds have passed, stands in SKILL with the move's clip playing for the clip's length, and goes back
// to fighting.
class SpecialMove : public testing::TestWithParam<int> {};

TEST_P(SpecialMove, PlaysInABattle) {
    const int unitId = GetParam();
    BattleHarness h(static_cast<uint32_t>(700 + unitId));
    h.context().level = 1;
    h.context().roster = {{CELL, unitId, 9}};
    LevelData red;
    red.level = 1;
    red.data = {{CELL, IDs::UNIT_TANK, 9}}; // outlasts the test
    h.context().enemyArmy = red;
    h.standBlueArmy();
    h.prepare();
    h.start();

    Soldier* mover = h.manager().blueSoldiers().front();
    mover->setInvincibleTime(1000); // outlives the tank's shots
    ASSERT_EQ(mover->unitSkills().size(), 1u);
    const UnitSkill& move = *mover->unitSkills().front();
    ASSERT_GT(move.timeDelay, 0.0f);
    const eng::Animator& anim = *mover->animator();
    const float clip = anim.controller().clipLength("skill");
    ASSERT_GT(clip, 0.0f);
    EXPECT_FLOAT_EQ(move.animationClipLength, clip);

    int steps = 0;
    int skillSteps = 0;
    int skillClipSteps = 0;
    int moves = 0;
    int firstMoveStep = -1;
    bool wasInSkill = false;
    h.afterStep = [&] {
        ++steps;
        const bool inSkill = mover->soldierState() == SoldierState::SKILL;
        if (inSkill) {
            ++skillSteps;
            if (anim.getInt(VantrelGameLayer::animHashSkill01) == 1 &&
                anim.currentStateInfo().isName("Skill"))
                ++skillClipSteps;
        }
        if (inSkill && !wasInSkill && moves++ == 0) firstMoveStep = steps;
        wasInSkill = inSkill;
    };
    h.headless().runFor(move.timeDelay + clip + 2.5);
    ASSERT_EQ(h.manager().gameState(), GAME_STATE::RUN);
    ASSERT_TRUE(mover->isAlive());
    ASSERT_EQ(moves, 1);
    // The count runs from the spawn, in the soldier's steps; a queued move waits for the attack cycle
    // under way to end.
    const float period = mover->unitData().attackDatas.front().speed;
    EXPECT_GE(firstMoveStep * 0.02, move.timeDelay - 0.03);
    EXPECT_LE(firstMoveStep * 0.02, move.timeDelay + period + 0.05);
    // The move lasts its clip (the routine waits in game time), then the soldier fights on.
    EXPECT_NEAR(skillSteps * 0.02, clip, 0.1);
    EXPECT_GE(skillClipSteps, skillSteps - 2);
    EXPECT_NE(mover->soldierState(), SoldierState::SKILL);
}

INSTANTIATE_TEST_SUITE_P(UnitsWithAMove, SpecialMove, testing::Values(IDs::UNIT_GIANT, IDs::UNIT_RIFLEMAN),
                         [](const testing::TestParamInfo<int>& p) {
                             return "Unit" + std::to_string(p.param);
                         });

// The giant's move hurts the enemy next to it at the clip's event, once, for the giant's attack damage.
TEST(SpecialMoveOfTheGiant, HurtsTheEnemiesAroundIt) {
    BattleHarness h(9);
    h.context().level = 1;
    h.context().roster = {{CELL, IDs::UNIT_GIANT, 9}};
    LevelData red;
    red.level = 1;
    red.data = {{CELL, IDs::UNIT_TANK, 9}};
    h.context().enemyArmy = red;
    h.standBlueArmy();
    h.prepare();
    h.start();
    Soldier* giant = h.manager().blueSoldiers().front();
    Soldier* tank = h.manager().redSoldiers().front();
    const UnitSkill& move = *giant->unitSkills().front();
    int hpBefore = -1;
    int hpAfterMove = -1;
    bool wasInSkill = false;
    float distance = 0;
    h.afterStep = [&] {
        const bool inSkill = giant->soldierState() == SoldierState::SKILL;
        if (inSkill && !wasInSkill) {
            hpBefore = tank->curHp();
            distance = eng::distance(giant->transform().position(), tank->transform().position());
        }
        if (!inSkill && wasInSkill && hpAfterMove < 0) hpAfterMove = tank->curHp();
        wasInSkill = inSkill;
    };
    h.headless().runFor(move.timeDelay + 4.0);
    ASSERT_GE(hpBefore, 0) << "the move never started";
    ASSERT_GE(hpAfterMove, 0) << "the move never ended";
    ASSERT_LT(distance, 3.0f);
    EXPECT_EQ(hpBefore - hpAfterMove, giant->atkDamage());
}

// A skill attack (earth shake, heal) selects the unit's "attack_skill" clip through skill_Blend, and its
// swing and animator speed follow that clip's length, not the plain attack's.
struct SkillAttackCase {
    int unitId;
    std::vector<UnitGroupData> blue; // the unit's troop, and wounded allies for a healer
    std::vector<UnitGroupData> red;
    bool invincible; // the blue army takes no damage
};

void PrintTo(const SkillAttackCase& pCase, std::ostream* pOut) {
    *pOut << "unit " << pCase.unitId;
}

class SkillAttack : public testing::TestWithParam<SkillAttackCase> {};

TEST_P(SkillAttack, PlaysTheSkillClipAndIsTimedByIt) {
    const SkillAttackCase& c = GetParam();
    int skillAttacks = 0;
    int skillClipSteps = 0;
    // The skill is a chance on each attack: a few battles (seeds) until one plays it.
    for (uint32_t seed = 900 + static_cast<uint32_t>(c.unitId); skillAttacks == 0 && seed < 1400;
         seed += 100) {
        BattleHarness h(seed);
        h.context().level = 1;
        h.context().roster = c.blue;
        LevelData red;
        red.level = 1;
        red.data = c.red;
        h.context().enemyArmy = red;
        h.standBlueArmy();
        h.prepare();
        if (c.invincible)
            for (Soldier* s : h.manager().blueSoldiers())
                s->setInvincibleTime(1000);
        h.start();

        const int skillBlend = eng::anim::stringToHash("skill_Blend");
        std::map<const Soldier*, bool> wasSkillAttack;
        h.afterStep = [&] {
            for (Soldier* s : h.manager().blueSoldiers()) {
                if (s->unitData().id != c.unitId || !s->isAlive()) continue;
                const eng::Animator& anim = *s->animator();
                const float plain = anim.controller().clipLength("attack");
                const float clip = anim.controller().clipLength("attack_skill");
                const bool skillAttack = s->firing() && !s->soldierAttack()->chosenSkills().empty();
                if (skillAttack && !wasSkillAttack[s]) {
                    // The step the attack started in: the whole swing is still ahead.
                    ++skillAttacks;
                    const float p = s->currentAttack()->speed;
                    EXPECT_NE(clip, plain);
                    EXPECT_FLOAT_EQ(s->swingTimer(), std::min(p, clip));
                    EXPECT_NEAR(s->reloadTimer(), p - std::min(p, clip), 1e-5f);
                    EXPECT_FLOAT_EQ(anim.speed(), p < clip ? clip / p : 1.0f);
                    EXPECT_FLOAT_EQ(anim.getFloat(skillBlend), 1.0f);
                }
                if (skillAttack && anim.currentStateInfo().isName("Attack")) {
                    EXPECT_FLOAT_EQ(anim.currentStateInfo().length, clip);
                    ++skillClipSteps;
                }
                wasSkillAttack[s] = skillAttack;
            }
        };
        h.headless().runFor(25.0);
    }
    EXPECT_GE(skillAttacks, 1);
    EXPECT_GE(skillClipSteps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    UnitsWithAttackSkills, SkillAttack,
    testing::Values(
        SkillAttackCase{IDs::UNIT_GIANT, {{CELL, IDs::UNIT_GIANT, 9}}, {{CELL, IDs::UNIT_TANK, 9}}, true},
        SkillAttackCase{IDs::UNIT_ROBOT, {{CELL, IDs::UNIT_ROBOT, 9}}, {{CELL, IDs::UNIT_TANK, 9}}, true},
        SkillAttackCase{IDs::UNIT_NURSE,
                        {{CELL, IDs::UNIT_NURSE, 9}, {2, IDs::UNIT_RIFLEMAN, 9}, {4, IDs::UNIT_RIFLEMAN, 9}},
                        {{2, IDs::UNIT_GUARD, 6}, {3, IDs::UNIT_GUARD, 6}, {4, IDs::UNIT_GUARD, 6}},
                        false}),
    [](const testing::TestParamInfo<SkillAttackCase>& p) { return "Unit" + std::to_string(p.param.unitId); });

// Each soldier takes its side's blood pool when it first runs; a death shows one effect 1.2 above the
// soldier, hidden 1.5 s later.
TEST(SoldierBlood, ADeathShowsTheSidesBloodAboveTheSoldierForAMoment) {
    BattleHarness h(3);
    h.context().level = 1;
    h.context().roster = {{CELL, IDs::UNIT_GIANT, 9}};
    LevelData red;
    red.level = 1;
    red.data = {{CELL, IDs::UNIT_KNIFEMAN, 1}, {2, IDs::UNIT_KNIFEMAN, 1}};
    h.context().enemyArmy = red;
    h.standBlueArmy();
    h.prepare();
    for (const Soldier* s : h.manager().blueSoldiers()) {
        ASSERT_TRUE(s->poolBloodFx());
        EXPECT_EQ(s->poolBloodFx()->getTemplate(), h.templates().fxBloodBlue);
    }
    for (const Soldier* s : h.manager().redSoldiers()) {
        ASSERT_TRUE(s->poolBloodFx());
        EXPECT_EQ(s->poolBloodFx()->getTemplate(), h.templates().fxBloodRed);
    }
    h.start();

    const Soldier* dead = nullptr;
    eng::GameObject* blood = nullptr;
    int steps = 0;
    int diedAt = -1;
    bool shownAt70 = false;
    bool hiddenAt80 = false;
    h.afterStep = [&] {
        ++steps;
        if (dead == nullptr) {
            for (const Soldier* s : h.manager().redSoldiers())
                if (s->isKilled()) dead = s;
            if (dead == nullptr) return;
            diedAt = steps;
            const eng::Vec3 expected = dead->transform().position() + eng::Vec3{0, 1.2f, 0};
            for (const eng::Ref<eng::GameObject>& copy : dead->poolBloodFx()->pool())
                if (copy->activeSelf() && eng::distance(copy->transform().position(), expected) < 1e-4f)
                    blood = copy.get();
        }
        if (blood == nullptr) return;
        if (steps == diedAt + 70) shownAt70 = blood->activeSelf();
        if (steps == diedAt + 80) hiddenAt80 = !blood->activeSelf();
    };
    h.headless().runFor(12.0);
    ASSERT_NE(dead, nullptr);
    ASSERT_NE(blood, nullptr) << "no blood effect above the dead soldier";
    EXPECT_TRUE(shownAt70);
    EXPECT_TRUE(hiddenAt80);
}

} // namespace
