// Movement decisions between attacks: the side-step direction, the step to a point (its end and its
// time-out), backing off from a target too near, the first-attack delay and a swing that ends on a dead
// target.
#include "tests/battle/SoldierFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace soldier_test;

namespace {

// Projection of the side-step onto the direction to the target: positive toward it.
float stepToward(TestSoldier& pSoldier, const Soldier& pTarget) {
    const eng::Vec3 p = pSoldier.transform().position();
    const eng::Vec3 toTarget = (pTarget.transform().position() - p).normalized();
    const eng::Vec3 step = pSoldier.targetPosition() - p;
    return step.x * toTarget.x + step.z * toTarget.z;
}

} // namespace

TEST(SoldierSideStep, DirectionFollowsTheDistanceInTheRange) {
    struct Case {
        std::string name;
        float minRange;
        float maxRange;
        float distance;
        bool toward;
    };
    // In the second case 1.2 x 2.5 = 3.0 is more than the distance of 2.8, so a step closer is
    // ruled out although the target is far in the range. In the first, 1.2 x 1.0 = 1.2 is well
    // below 3.0.
    const std::vector<Case> cases = {
        {"far in the range and past 1.2 x minRange: closer", 1.0f, 4.0f, 3.0f, true},
        {"far in the range but within 1.2 x minRange: away", 2.5f, 4.0f, 2.8f, false},
        {"near in the range: away", 0.0f, 8.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierFixture f;
        TestSoldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0},
                                  {.minRange = c.minRange, .maxRange = c.maxRange, .skills = {}});
        Soldier& red = f.add(SoldierTag::RED, {0, 0, c.distance}, {.skills = {}});
        blue.setCurrentTarget(&red);
        (void)blue.getInRangeAttack(); // measures the distance
        ASSERT_FLOAT_EQ(blue.currentDistaneToTarget(), c.distance);
        // One try in five moves.
        bool moved = false;
        // With one chance in five, 200 tries all fail with a probability of about 4e-20, so the
        // test is stable without a fixed draw. The loop stops at the first move, which keeps that
        // step's target point for the checks.
        for (int i = 0; i < 200 && !moved; ++i)
            moved = blue.randomMove();
        ASSERT_TRUE(moved);
        EXPECT_EQ(blue.soldierState(), SoldierState::MOVE);
        EXPECT_TRUE(blue.movingToPoint());
        const float along = stepToward(blue, red);
        if (c.toward) {
            // The part of the step along the line to the target lies between 0.8 and 2.25 when
            // closing in. When backing off it is scaled by two thirds and negative, so between
            // -0.53 and -1.5.
            EXPECT_GE(along, 0.8f - 1e-4f);
            EXPECT_LE(along, 2.25f + 1e-4f);
        } else {
            EXPECT_LE(along, -0.8f * 0.6667f + 1e-4f);
            EXPECT_GE(along, -2.25f * 0.6667f - 1e-4f);
        }
    }
}

TEST(SoldierStepToPoint, EndsTheStepAfterArrivingOrWhenItsTimeIsUp) {
    // Arriving within 0.2 spends the time budget; the step ends in the following step.
    {
        SoldierFixture f;
        TestSoldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0}, {.speed = 2.0f, .skills = {}});
        Soldier& red = f.add(SoldierTag::RED, {0, 0, 40}, {.skills = {}});
        red.soldierSetState(SoldierState::VICTORY);
        f.startAll();
        blue.moveToPoint(eng::Vec3{1, 0, 0});
        int arrivedAt = -1;
        for (int i = 0; i < 100 && arrivedAt < 0; ++i) {
            f.step();
            const eng::Vec3 p = blue.transform().position();
            // The horizontal distance left to the point (1, 0, 0) is measured after each step,
            // with the same 0.2 that counts as arriving.
            if (eng::Vec3{1 - p.x, 0, -p.z}.length() <= 0.2f) arrivedAt = i;
        }
        ASSERT_GE(arrivedAt, 0);
        EXPECT_TRUE(blue.movingToPoint()) << "the step ends one step after arriving";
        f.step();
        EXPECT_FALSE(blue.movingToPoint());
    }
    // A soldier slowed on the way gives up when the time a walk at its old speed takes is over.
    {
        SoldierFixture f;
        TestSoldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0}, {.speed = 2.0f, .skills = {}});
        Soldier& red = f.add(SoldierTag::RED, {0, 0, 40}, {.skills = {}});
        red.soldierSetState(SoldierState::VICTORY);
        f.startAll();
        blue.moveToPoint(eng::Vec3{2, 0, 0});
        // The budget is read before the slowdown, since setData changes the speed the soldier
        // reports. Distance 2 over a speed of 2 would give 1 s, or 50 steps.
        const float budget = 2.0f / blue.unitSpeed();
        UnitData slow = blue.unitData();
        slow.speed *= 0.5f;
        blue.setData(slow);
        int steps = 0;
        // The limit of 200 steps, 4 s, keeps a step that never ends from hanging the test; the
        // time check below then fails instead.
        while (blue.movingToPoint() && steps < 200) {
            f.step();
            ++steps;
        }
        EXPECT_NEAR(steps * 0.02, budget, 0.03);
        // At half speed only about 1 of the 2 units is covered in that time, so staying short of
        // 1.5 shows that the step ended by its time-out and not by arriving.
        EXPECT_LT(blue.transform().position().x, 1.5f);
    }
}

TEST(SoldierMove, BacksOffFiveFromATargetTooNearToAttack) {
    SoldierFixture f;
    TestSoldier& blue =
        f.add(SoldierTag::BLUE, {0, 0, 0}, {.minRange = 3.0f, .maxRange = 6.0f, .skills = {}});
    Soldier& red = f.add(SoldierTag::RED, {0, 0, 1}, {.skills = {}});
    red.soldierSetState(SoldierState::VICTORY);
    f.startAll();
    blue.setCurrentTarget(&red);
    blue.soldierSetState(SoldierState::MOVE);
    f.step();
    // The target stands 1 away and the minimum range is 3, so no attack is possible and a single
    // step is enough to choose the retreat.
    EXPECT_TRUE(blue.targetTooNear());
    ASSERT_TRUE(blue.movingToPoint());
    const eng::Vec3 step = blue.targetPosition();
    EXPECT_NEAR(step.x, 0.0f, 1e-4f);
    // The target is on the positive z side, so backing off 5 from the origin leads to z -5 with no
    // sideways part.
    EXPECT_NEAR(step.z, -5.0f, 0.05f);
}

TEST(SoldierAttackState, TheFirstAttackWaitsForItsDelay) {
    SoldierFixture f;
    TestSoldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0}, {.maxRange = 6, .skills = {}});
    // The huge health keeps the target alive for the whole wait, so its death cannot disturb the
    // timing.
    Soldier& red = f.add(SoldierTag::RED, {0, 0, 2}, {.hp = 1000000, .skills = {}});
    red.soldierSetState(SoldierState::VICTORY);
    blue.setIdleSecondsFirstAttack(1.0f);
    f.startAll();
    int firstAttackStep = -1;
    for (int i = 0; i < 200 && firstAttackStep < 0; ++i) {
        f.step();
        // i counts from 0, so i + 1 is the number of steps run when the attack first starts.
        if (f.attackOf(blue).startCount > 0) firstAttackStep = i + 1;
    }
    ASSERT_GT(firstAttackStep, 0);
    // A delay of 1 s is 50 steps of 0.02 s. Only the lower limit is checked, with a little room
    // for rounding; a later start is fine as long as it comes within the 200 steps.
    EXPECT_GE(firstAttackStep * 0.02, 1.0 - 1e-3);
}

TEST(SoldierAttackState, ASwingEndingOnADeadTargetGoesIdle) {
    SoldierFixture f;
    TestSoldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0}, {.maxRange = 6, .period = 2.0f, .skills = {}});
    Soldier& red = f.add(SoldierTag::RED, {0, 0, 2}, {.hp = 1000000, .skills = {}});
    Soldier& reserve = f.add(SoldierTag::RED, {0, 0, 40}, {.skills = {}}); // keeps the battle going
    reserve.soldierSetState(SoldierState::VICTORY);
    blue.setIdleSecondsFirstAttack(0);
    f.attackOf(blue).clipLength = 0.6f;
    f.startAll();
    ASSERT_TRUE(f.stepUntilFiring(blue, 300));
    ASSERT_EQ(blue.currentTarget(), &red);
    (void)red.getHit(red.maxHp() * 2);
    ASSERT_EQ(red.soldierState(), SoldierState::DIE);
    // A negative timer means that no swing is running. The loop has no step limit, so it relies on
    // the swing ending even though its target is dead.
    while (blue.swingTimer() >= 0)
        f.step();
    // No side-step: the soldier stands idle to search again.
    EXPECT_EQ(blue.soldierState(), SoldierState::IDLE);
    EXPECT_FALSE(blue.movingToPoint());
}
