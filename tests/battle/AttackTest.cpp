/*
 * Drives the attack components by hand and checks who is hurt and by how much. A test places
 * soldiers through the fixture, arms one, makes its skills ready if needed, then calls
 * startAttack(), which picks the skills and the clip, and fire(), which lands the hit. Tests that
 * search the surroundings sync the physics scene before the hit. The Jeep tests add the blast, its
 * rings and the crew that jumps out.
 */
#include "battle/JeepAttack.h"
#include "battle/SoldierAttack.h"
#include "battle/UnitBullet.h"
#include "data/IDs.h"
#include "engine/anim/StringHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/battle/AttackFixture.h"

#include <gtest/gtest.h>

namespace {

using attack_test::AttackFixture;
using attack_test::TestSoldier;
using attack_test::UnitSpec;
using eng::Vec3;
using soldier_test::SoldierFixture;

// Hash of the animator parameter that the skills below name as text, so that tests can set and
// read it directly.
constexpr int ATK_TYPE = eng::anim::stringToHash("atkType");

// An on-attack skill, ready at once.
SkillData attackSkill(int pId, float pConfig, std::vector<float> pValues) {
    SkillData s = SoldierFixture::skill(pId, pConfig, 0, IDs::SKILL_CONDITION_ATTACK);
    s.baseData.value = std::move(pValues);
    s.baseData.paramName = "atkType"; // a float the test animator has
    s.baseData.paramValue = 1;
    return s;
}

class AttackTest : public ::testing::Test {
protected:
    // Must stay the first member: the witnesses below are created through it, and members are
    // initialised in the order of their declaration.
    AttackFixture fx;
    // Far from everything, so that no death decides the battle (the winners would take no more hits).
    TestSoldier& blueWitness = fx.soldier(SoldierTag::BLUE, {-20, 0, -20});
    TestSoldier& redWitness = fx.soldier(SoldierTag::RED, {20, 0, 20});

    // The two clip lengths differ so that the value returned by startAttack() tells what was
    // chosen: 0.6 for a plain attack or a suicide, 1.4 for an earth shake or a heal.
    template <class T> T& arm(TestSoldier& pSoldier) {
        T& attack = pSoldier.gameObject().addComponent<T>();
        attack.unit = &pSoldier;
        attack.attackClips = {0.6f, 1.4f};
        return attack;
    }
    // Steps the soldier's skills to readiness without stepping anything else.
    static void ready(TestSoldier& pSoldier) { pSoldier.skillController()->onManagedUpdate(0.02f); }
};

// Red stands one unit away from the start, so the first fire() shows that being near is not enough
// without a target. With the target set, the default soldier takes 10 from 100.
TEST_F(AttackTest, AMeleeHitHurtsTheCurrentTargetOnly) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0});
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 1});
    auto& melee = arm<SoldierMeleeAttack>(blue);
    melee.fire(); // no target: nothing
    EXPECT_EQ(red.curHp(), 100);
    blue.setCurrentTarget(&red);
    EXPECT_FLOAT_EQ(melee.startAttack(), 0.6f);
    melee.fire();
    EXPECT_EQ(red.curHp(), 90);
}

TEST_F(AttackTest, PlainAttackTypeFollowsTheClassesOfShooterAndTarget) {
    // The expected type is 2 for a flying shooter or for a ranged one whose target flies, and 0
    // otherwise. A ranged shooter without a target gets 0 even though a flyer stands near.
    struct Case {
        const char* name;
        int shooterClass;
        int targetClass;
        bool hasTarget;
        float type;
    } cases[] = {
        {"melee on ground", IDs::UNIT_CLASS_MELEE, IDs::UNIT_CLASS_MELEE, true, 0},
        {"flyer", IDs::UNIT_CLASS_FLY, IDs::UNIT_CLASS_MELEE, true, 2},
        {"ranged on a flyer", IDs::UNIT_CLASS_RANGE, IDs::UNIT_CLASS_FLY, true, 2},
        {"ranged on ground", IDs::UNIT_CLASS_RANGE, IDs::UNIT_CLASS_RANGE, true, 0},
        {"ranged without target", IDs::UNIT_CLASS_RANGE, IDs::UNIT_CLASS_FLY, false, 0},
        {"melee on a flyer", IDs::UNIT_CLASS_MELEE, IDs::UNIT_CLASS_FLY, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSpec shooter, target;
        shooter.unitClass = c.shooterClass;
        target.unitClass = c.targetClass;
        TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, shooter);
        TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 2}, target);
        auto& attack = arm<SoldierAttack>(blue);
        // No case expects 7, so an attack that leaves the parameter untouched fails, also where 0
        // is expected.
        blue.setAnimFloat(ATK_TYPE, 7);
        if (c.hasTarget) blue.setCurrentTarget(&red);
        EXPECT_FLOAT_EQ(attack.startAttack(), 0.6f);
        EXPECT_FLOAT_EQ(blue.animator()->getFloat(ATK_TYPE), c.type);
        // The next case puts its pair on the same spots, so this one is switched off first.
        blue.gameObject().setActive(false);
        red.gameObject().setActive(false);
    }
}

TEST_F(AttackTest, OnAttackSkillsAreChosenByChanceReadinessAndCondition) {
    // The first value of an earth shake is its chance in percent. The suicide's list has no chance
    // and starts with the radius, so that skill is chosen whenever it is ready. When two skills
    // are chosen, the later one in the list sets the clip.
    struct Case {
        const char* name;
        std::vector<SkillData> skills;
        bool makeReady;
        size_t chosen;
        float clip;
    } cases[] = {
        {"earth shake at 0 percent never",
         {attackSkill(IDs::SKILL_EARTH_SHAKE, 1, {0, 2, 5, 1})},
         true,
         0,
         0.6f},
        {"earth shake at 100 percent always",
         {attackSkill(IDs::SKILL_EARTH_SHAKE, 1, {100, 2, 5, 1})},
         true,
         1,
         1.4f},
        {"not ready yet", {attackSkill(IDs::SKILL_EARTH_SHAKE, 1, {100, 2, 5, 1})}, false, 0, 0.6f},
        {"passive skill",
         {SoldierFixture::skill(IDs::SKILL_EARTH_SHAKE, 1, 0, IDs::SKILL_CONDITION_PASSIVE)},
         true,
         0,
         0.6f},
        {"heal without a wounded human ally", {attackSkill(IDs::SKILL_HEALING, 25, {100, 5})}, true, 0, 0.6f},
        {"suicide then earth shake: both, clip of the last",
         {attackSkill(IDs::SKILL_SUICIDE, 1, {2, 5, 1}),
          attackSkill(IDs::SKILL_EARTH_SHAKE, 1, {100, 2, 5, 1})},
         true,
         2,
         1.4f},
        {"earth shake then suicide: clip of the suicide",
         {attackSkill(IDs::SKILL_EARTH_SHAKE, 1, {100, 2, 5, 1}),
          attackSkill(IDs::SKILL_SUICIDE, 1, {2, 5, 1})},
         true,
         2,
         0.6f},
    };
    // The choice involves a random draw, so the table is run 20 times to give a wrong pick at 0 or
    // 100 percent more chances to show.
    for (int round = 0; round < 20; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            UnitSpec spec;
            spec.skills = c.skills;
            TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, spec);
            auto& attack = arm<SoldierAttack>(blue);
            if (c.makeReady) ready(blue);
            EXPECT_FLOAT_EQ(attack.startAttack(), c.clip);
            EXPECT_EQ(attack.chosenSkills().size(), c.chosen);
            blue.gameObject().setActive(false);
        }
        // Stops after the first round with a failure, which would otherwise be reported again in
        // the rounds that follow.
        if (testing::Test::HasFailure()) break;
    }
}

TEST_F(AttackTest, HealingPicksAWoundedHumanAllyAndNeverTheHealer) {
    UnitSpec nurse;
    nurse.skills = {attackSkill(IDs::SKILL_HEALING, 25, {100, 5})};
    TestSoldier& healer = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, nurse);
    TestSoldier& wounded = fx.soldier(SoldierTag::BLUE, {1, 0, 0});
    TestSoldier& farAway = fx.soldier(SoldierTag::BLUE, {9, 0, 0});
    TestSoldier& enemy = fx.soldier(SoldierTag::RED, {0.5f, 0, 0});
    // All four are hurt, so lost health alone cannot explain the pick: the healer is ruled out as
    // itself, the ally at 9 by the reach of 5, and the enemy at 0.5 by its side, although it is
    // nearer than the ally at 1.
    for (TestSoldier* s : {&healer, &wounded, &farAway, &enemy})
        (void)s->getHit(30);
    auto& attack = arm<SoldierAttack>(healer);
    ready(healer);
    // A copy of the generator taken before the attack. Advanced by hand by the expected number of
    // draws, it must then yield the same next number as the real one; a draw too many or too few
    // in startAttack() sets them apart.
    eng::Random expected = eng::logicRandom();
    EXPECT_FLOAT_EQ(attack.startAttack(), 1.4f);
    ASSERT_EQ(attack.chosenSkills().size(), 1u);
    EXPECT_EQ(attack.chosenSkills()[0]->target, &wounded);
    // Two draws: the chance, and the pick among the one candidate.
    (void)expected.nextU32();
    (void)expected.nextU32();
    EXPECT_EQ(eng::logicRandom().nextU32(), expected.nextU32());
    EXPECT_FLOAT_EQ(healer.animator()->getFloat(ATK_TYPE), 1);
}

TEST_F(AttackTest, EarthShakeHurtsKnocksBackAndStunsTheEnemiesAhead) {
    UnitSpec giant;
    giant.damage = 20;
    // Chance 100, radius 1.5, knock-back 0 (no toss routine), stun 2 s; damage 1.25 x 20 = 25.
    giant.skills = {attackSkill(IDs::SKILL_EARTH_SHAKE, 1.25f, {100, 1.5f, 0, 2})};
    // The enemy at 2 is hit, while the one at 4 is out of reach. The ally stands closer than the
    // first enemy, at about 1.3, and must still keep its full health.
    TestSoldier& shaker = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, giant);
    TestSoldier& ahead = fx.soldier(SoldierTag::RED, {0, 0, 2});
    TestSoldier& beyond = fx.soldier(SoldierTag::RED, {0, 0, 4});
    TestSoldier& ally = fx.soldier(SoldierTag::BLUE, {0.5f, 0, 1.2f});
    // No physics step runs between placing the soldiers and fire(), so their positions are brought
    // into the physics scene here.
    eng::Physics::syncTransforms();
    auto& attack = arm<SoldierAttack>(shaker);
    ready(shaker);
    (void)attack.startAttack();
    attack.fire();
    EXPECT_EQ(ahead.curHp(), 75);
    EXPECT_FLOAT_EQ(ahead.stunTime(), 2);
    EXPECT_EQ(beyond.curHp(), 100);
    EXPECT_EQ(ally.curHp(), 100);
    // fire() uses up the choice, so the next attack has to choose afresh.
    EXPECT_TRUE(attack.chosenSkills().empty());
}

class JeepTest : public AttackTest {
protected:
    // Radius 2, knock-back 0, stun 1 s, factor 2: u = 2 x 50 = 100.
    TestSoldier& jeep(bool pWithSuicide) {
        UnitSpec spec;
        spec.id = IDs::UNIT_JEEP;
        spec.damage = 50;
        if (pWithSuicide) spec.skills = {attackSkill(IDs::SKILL_SUICIDE, 2, {2, 0, 1})};
        TestSoldier& j = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, spec);
        arm<JeepAttack>(j).startGame();
        return j;
    }
};

// With a radius of 2 and a full damage of 100, the soldier at 0.5 takes 100, the one at 1.2 takes
// half, the one at 1.8 a quarter, and the one at 2.6 nothing. That leaves 0, 50, 75 and 100 hit
// points.
TEST_F(JeepTest, TheBlastHurtsByRingsDropsTheCrewAndKillsTheJeepOnce) {
    TestSoldier& j = jeep(true);
    TestSoldier& close = fx.soldier(SoldierTag::RED, {0.5f, 0, 0});
    TestSoldier& mid = fx.soldier(SoldierTag::RED, {1.2f, 0, 0});
    TestSoldier& edge = fx.soldier(SoldierTag::RED, {1.8f, 0, 0});
    TestSoldier& out = fx.soldier(SoldierTag::RED, {2.6f, 0, 0});
    eng::Physics::syncTransforms();
    // Taken before the blast, because the crew is added to this same list; its newest member is
    // then read from the back.
    const size_t blueBefore = fx.manager().blueSoldiers().size();
    auto& attack = *j.gameObject().getComponent<JeepAttack>();
    ready(j);
    EXPECT_FLOAT_EQ(attack.startAttack(), 0.6f);
    attack.fire();
    EXPECT_EQ(close.curHp(), 0);
    EXPECT_EQ(mid.curHp(), 50);
    EXPECT_EQ(edge.curHp(), 75);
    EXPECT_EQ(out.curHp(), 100);
    EXPECT_FLOAT_EQ(mid.stunTime(), 1);
    EXPECT_TRUE(attack.isExplosed());
    EXPECT_EQ(j.soldierState(), SoldierState::DIE);
    EXPECT_FALSE(j.gameObject().activeSelf());
    // The crew jumps out, fighting at once and briefly immune.
    ASSERT_GT(fx.manager().blueSoldiers().size(), blueBefore);
    Soldier* crew = fx.manager().blueSoldiers().back();
    EXPECT_FLOAT_EQ(crew->invincibleTime(), JeepAttack::CREW_INVINCIBLE_SECONDS);
    EXPECT_FALSE(crew->getHit(10));

    // Its death after the blast sets off nothing more.
    attack.explodeOnDeath();
    // A second blast would take another 50 and leave 0 here.
    EXPECT_EQ(mid.curHp(), 50);
}

TEST_F(JeepTest, AJeepKilledBeforeContactStillExplodesWhereItDies) {
    TestSoldier& j = jeep(true);
    TestSoldier& close = fx.soldier(SoldierTag::RED, {0.5f, 0, 0});
    eng::Physics::syncTransforms();
    // No skill was made ready and neither startAttack() nor fire() was called, so the blast on
    // death must not depend on a skill chosen earlier.
    j.gameObject().getComponent<JeepAttack>()->explodeOnDeath();
    EXPECT_EQ(close.curHp(), 0);
}

TEST_F(JeepTest, AJeepWithoutASuicideSkillDiesWithoutABlast) {
    TestSoldier& j = jeep(false);
    TestSoldier& close = fx.soldier(SoldierTag::RED, {0.5f, 0, 0});
    eng::Physics::syncTransforms();
    auto& attack = *j.gameObject().getComponent<JeepAttack>();
    (void)j.getHit(1000);
    attack.explodeOnDeath();
    // Asking for the suicide directly must do as little as dying when the jeep has no such skill.
    attack.suicide(nullptr);
    EXPECT_EQ(close.curHp(), 100);
    EXPECT_FALSE(attack.isExplosed());
    EXPECT_EQ(j.soldierState(), SoldierState::DIE);
}

// The distances close in on the ring borders for a radius of 2: full damage still holds at 0.88,
// half runs from 0.9 to 1.56, and a quarter from 1.6 up to the radius itself, which still counts
// as inside.
TEST(JeepBlast, RingsOfTheBlast) {
    struct Case {
        float distance;
        int expected;
    } cases[] = {{0.0f, 100}, {0.88f, 100}, {0.9f, 50}, {1.56f, 50}, {1.6f, 25}, {2.0f, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(JeepAttack::blastDamage(100, 2, c.distance), c.expected);
    }
    EXPECT_EQ(JeepAttack::blastDamage(5, 2, 1.0f), 2); // 2.5 rounds to even
}

} // namespace
