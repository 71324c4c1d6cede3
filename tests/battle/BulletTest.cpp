/*
 * Shoots single bullets at standing soldiers in a small physics scene and checks the hit points,
 * colours and active states that result. The usual path is that a test makes and tunes a template,
 * shoot copies it and gives the copy its layer, place, damage and velocity, and physics steps then
 * bring about the contact. A step lasts 0.02 s, so speed and step count together tell how far a
 * bullet gets. Some bullets are also switched off and on again, to check that a reused one carries
 * nothing over from its last life.
 */
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/NurseHealingBullet.h"
#include "battle/SoldierColorController.h"
#include "battle/UnitBullet.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/battle/AttackFixture.h"

#include <gtest/gtest.h>

namespace {

using attack_test::AttackFixture;
using attack_test::TestSoldier;
using attack_test::UnitSpec;
using eng::Vec3;

class BulletTest : public ::testing::Test {
protected:
    // Must stay the first member: the witnesses below, and the rows of derived fixtures, are made
    // through it in their initialisers, which run in declaration order.
    AttackFixture fx;
    // Far from everything: while each side has someone standing, a death does not decide the battle
    // (the winners of a decided battle take no more hits).
    TestSoldier& blueWitness = fx.soldier(SoldierTag::BLUE, {-20, 0, -20});
    TestSoldier& redWitness = fx.soldier(SoldierTag::RED, {20, 0, 20});

    // A fresh copy of a bullet template, active, on pLayer at pPosition moving at pVelocity.
    template <class T> T& shoot(T& pTemplate, int pLayer, Vec3 pPosition, Vec3 pVelocity, int pDamage) {
        eng::GameObject* copy = eng::instantiate(pTemplate.gameObject());
        T& bullet = *copy->template getComponent<T>();
        // The side is set on the copy, not on the template, so one template can serve shots of
        // both sides.
        copy->setLayer(pLayer);
        copy->transform().setPosition(pPosition);
        bullet.damage = pDamage;
        bullet.setVelocity(pVelocity);
        return bullet;
    }
};

TEST_F(BulletTest, AFastBulletHitsTheSoldierInItsPathExactlyOnce) {
    // At 0.02 s a step these speeds move the bullet 0.3, 1.2 and 4 units at a time. At 200 it
    // would go from z -3 to 1 to 5, so a check of end positions alone would miss the soldier at z
    // 3.
    for (float speed : {15.0f, 60.0f, 200.0f}) {
        SCOPED_TRACE(speed);
        TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 3});
        auto& tmpl = fx.bulletTemplate<ProjectileBullet>("Bullet");
        // Far more than a soldier's width per step at the higher speeds.
        ProjectileBullet& b =
            shoot(tmpl, VantrelGameLayer::LAYER_BLUE_BULLET, {0, 0.6f, -3}, {0, 0, speed}, 7);
        // The slowest bullet needs about 20 steps for the 6 units; the rest leave time for a wrong
        // second hit to show.
        fx.physicsSteps(60);
        EXPECT_EQ(red.curHp(), 93);
        EXPECT_FALSE(b.gameObject().activeSelf());
        // The next pass stands a new soldier with full hit points on this spot, so the old one
        // must not be there to take the bullet.
        red.gameObject().setActive(false);
    }
}

TEST_F(BulletTest, BulletsHitOnlyTheOtherSide) {
    using L = VantrelGameLayer;
    struct Case {
        const char* name;
        int bulletLayer;
        SoldierTag soldierSide;
        bool hit;
    } cases[] = {
        {"blue bullet, red soldier", L::LAYER_BLUE_BULLET, SoldierTag::RED, true},
        {"blue bullet, blue soldier", L::LAYER_BLUE_BULLET, SoldierTag::BLUE, false},
        {"red bullet, blue soldier", L::LAYER_RED_BULLET, SoldierTag::BLUE, true},
        {"red bullet, red soldier", L::LAYER_RED_BULLET, SoldierTag::RED, false},
        {"blue bomb, red soldier", L::LAYER_BLUE_BOMB, SoldierTag::RED, true},
        {"red bomb, red soldier", L::LAYER_RED_BOMB, SoldierTag::RED, false},
    };
    // The bomb rows fly this plain bullet too, so the layer is all that differs between a hit and
    // a miss.
    auto& tmpl = fx.bulletTemplate<ProjectileBullet>("Bullet");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSoldier& s = fx.soldier(c.soldierSide, {0, 0, 2});
        (void)shoot(tmpl, c.bulletLayer, {0, 0.6f, 0}, {0, 0, 15}, 10);
        // 20 steps of 0.3 units carry the bullet 6 units, well past the soldier at z 2, so an
        // unhurt soldier was really passed and not just out of reach.
        fx.physicsSteps(20);
        EXPECT_EQ(s.curHp(), c.hit ? 90 : 100);
        s.gameObject().setActive(false);
    }
}

// Three red soldiers one after another on a piercing bullet's path along x.
class PiercingTest : public BulletTest {
protected:
    // One unit apart, so a bullet at 8 units a second (0.16 a step) meets them one by one and has
    // passed all three within the 40 steps the tests run.
    TestSoldier* row[3] = {&fx.soldier(SoldierTag::RED, {1, 0, 0}), &fx.soldier(SoldierTag::RED, {2, 0, 0}),
                           &fx.soldier(SoldierTag::RED, {3, 0, 0})};
};

TEST_F(PiercingTest, AShotgunPelletLosesHalfItsDamagePerHitAndStopsOnceSpent) {
    (void)row[2]->getHit(50); // wounded: a spent pellet must not heal it
    auto& tmpl = fx.bulletTemplate<ShotgunBullet>("Pellet");
    ShotgunBullet& pellet =
        shoot(tmpl, VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET, {0, 0.6f, 0}, {8, 0, 0}, 11);
    fx.physicsSteps(40);
    // The hits take 11 and then 5. The third soldier keeps its 50, so the pellet has to be gone
    // after the second hit.
    EXPECT_EQ(row[0]->curHp(), 89);
    EXPECT_EQ(row[1]->curHp(), 95); // 11 - round(5.5) = 5
    EXPECT_EQ(row[2]->curHp(), 50);
    EXPECT_FALSE(pellet.gameObject().activeSelf());
}

TEST_F(PiercingTest, APelletOfOneLosesNothingAndPiercesEveryone) {
    // Half of 1 is 0.5, which has to round down to 0: rounded up, it would use up the whole pellet
    // on the first soldier.
    auto& tmpl = fx.bulletTemplate<ShotgunBullet>("Pellet");
    (void)shoot(tmpl, VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET, {0, 0.6f, 0}, {8, 0, 0}, 1);
    fx.physicsSteps(40);
    for (TestSoldier* s : row)
        EXPECT_EQ(s->curHp(), 99);
}

TEST_F(PiercingTest, AFlameBulletHurtsEachOnceAndGreysOnlyThoseItKills) {
    // The controller holds the colour checked below. The outer two soldiers are then brought down
    // to 5 hit points, so a flame of 10 kills them while the middle one survives with 90.
    for (TestSoldier* s : row)
        s->gameObject().addComponent<SoldierColorController>();
    (void)row[0]->getHit(95);
    (void)row[2]->getHit(95);
    auto& tmpl = fx.bulletTemplate<FlameThrowerBullet>("Flame");
    FlameThrowerBullet& flame =
        shoot(tmpl, VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET, {0, 0.6f, 0}, {8, 0, 0}, 10);
    fx.physicsSteps(40);
    EXPECT_EQ(row[1]->curHp(), 90);
    EXPECT_EQ(row[0]->soldierState(), SoldierState::DIE);
    EXPECT_EQ(row[2]->soldierState(), SoldierState::DIE);
    const Color grey{0.2222f, 0.2222f, 0.2222f, 1};
    EXPECT_EQ(row[0]->gameObject().getComponent<SoldierColorController>()->currentUnitColor(), grey);
    EXPECT_EQ(row[2]->gameObject().getComponent<SoldierColorController>()->currentUnitColor(), grey);
    EXPECT_NE(row[1]->gameObject().getComponent<SoldierColorController>()->currentUnitColor(), grey);
    // Flames are not stopped by hits: only their lifetime ends them.
    EXPECT_TRUE(flame.gameObject().activeSelf());
}

TEST_F(BulletTest, AnExplosionHurtsByRings) {
    // hp is what is left of 100: with a range of 2 the distances fall in the full, half and
    // quarter rings, and the last one lies outside the blast.
    struct Case {
        float distance;
        int hp;
    } cases[] = {{0.5f, 0}, {1.2f, 50}, {1.8f, 75}, {2.5f, 100}};
    std::vector<TestSoldier*> reds;
    for (const Case& c : cases) {
        UnitSpec spec;
        spec.hp = 100;
        reds.push_back(&fx.soldier(SoldierTag::RED, {c.distance, 0, 0}, spec));
    }
    // The blast is set off by hand with no physics step before it, so the soldiers' new positions
    // have to be pushed to the physics world first.
    eng::Physics::syncTransforms();
    auto& tmpl = fx.bulletTemplate<BomberBullet>("Bomb");
    tmpl.damageRange = 2;
    BomberBullet& bomb = shoot(tmpl, VantrelGameLayer::LAYER_BLUE_BOMB, {0, 0, 0}, {}, 100);
    // The bomb passes itself as the thing it hit, so no soldier is singled out and distance alone
    // decides the damage.
    bomb.onCollisionWithTarget(bomb.gameObject());
    for (size_t i = 0; i < reds.size(); ++i) {
        SCOPED_TRACE(cases[i].distance);
        EXPECT_EQ(std::max(reds[i]->curHp(), 0), cases[i].hp);
    }
    EXPECT_FALSE(bomb.gameObject().activeSelf());
}

TEST(ExplosionDamage, RingsRoundHalvesToEven) {
    // With a range of 2 the first four rows sit on either side of the ring borders. The others
    // land on halves: 5 and 3 halved give 2.5 and 1.5, and a quarter of 10 and of 6 gives the same
    // two values, all of which round to 2.
    struct Case {
        int damage;
        float distance;
        int expected;
    } cases[] = {{100, 0.88f, 100}, {100, 0.89f, 50}, {100, 1.56f, 50}, {100, 1.57f, 25},
                 {5, 1.0f, 2},      {3, 1.0f, 2},     {10, 1.7f, 2},    {6, 1.7f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " at " << c.distance);
        EXPECT_EQ(ExplosiveBullet::damageAt(c.damage, 2.0f, c.distance), c.expected);
    }
}

TEST_F(BulletTest, ARocketThatHitsTheGroundStillExplodes) {
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0.5f, 0, 3.3f});
    auto& tmpl = fx.bulletTemplate<BazookaBullet>("Rocket");
    tmpl.damageRange = 1.5f;
    // Falls 0.2 units a step, so it comes down from height 1 in about 5 steps, near z 3.3. That is
    // half a unit beside the soldier: no direct hit, but close enough for the full 40.
    BazookaBullet& rocket = shoot(tmpl, VantrelGameLayer::LAYER_BLUE_BOMB, {0, 1, 3}, {0, -10, 3}, 40);
    fx.physicsSteps(10);
    EXPECT_FALSE(rocket.gameObject().activeSelf());
    EXPECT_EQ(red.curHp(), 60);
}

TEST_F(BulletTest, AHealingBulletHealsTheFirstAllyItTouchesAfterItsFirstFifthOfASecond) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0});
    // A wounded enemy within touch as well: it has to stay at 40, which shows that the bullet
    // picks by side.
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 0.1f});
    (void)blue.getHit(60);
    (void)red.getHit(60);
    auto& tmpl = fx.bulletTemplate<NurseHealingBullet>("Heal");
    tmpl.healingHp = 50;
    NurseHealingBullet& heal = shoot(tmpl, VantrelGameLayer::LAYER_BLUE_HEAL, {0, 0.6f, 0}, {}, 0);
    fx.physicsSteps(5); // 0.1 s: not yet
    EXPECT_EQ(blue.curHp(), 40);
    // 15 steps in all make 0.3 s, past the 0.2 s wait, so the heal of 50 has taken the ally from
    // 40 to 90.
    fx.physicsSteps(10);
    EXPECT_EQ(blue.curHp(), 90);
    EXPECT_EQ(red.curHp(), 40);
    EXPECT_FALSE(heal.colliderEnabled());
    fx.physicsSteps(60); // gone after 0.75 s, having healed once
    EXPECT_EQ(blue.curHp(), 90);
    EXPECT_FALSE(heal.gameObject().activeSelf());

    // Reused: collider on, at rest, waiting its 0.2 s again.
    heal.gameObject().setActive(true);
    EXPECT_TRUE(heal.colliderEnabled());
    EXPECT_EQ(heal.velocity(), Vec3{});
    EXPECT_FLOAT_EQ(heal.delayActiveCollider, NurseHealingBullet::ACTIVE_DELAY);
    EXPECT_EQ(heal.delayHide, 0);
}

TEST_F(BulletTest, AHealingBulletThatLandsOnTheGroundHealsNobody) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {3, 0, 0});
    (void)blue.getHit(60);
    // Shot without velocity, the copy reaches the ground only by falling, which the second
    // argument is there for.
    auto& tmpl = fx.bulletTemplate<NurseHealingBullet>("Heal", true);
    tmpl.healingHp = 50;
    (void)shoot(tmpl, VantrelGameLayer::LAYER_BLUE_HEAL, {0, 1, 0}, {}, 0);
    fx.physicsSteps(100);
    EXPECT_EQ(blue.curHp(), 40);
}

class MedkitTest : public BulletTest {
protected:
    // Builds a medkit that gives 5 hit points a second for 10 seconds to blue soldiers within 3
    // units, and drops it at pAt. The fields are set on the template before shoot copies it.
    BoosterMedkitBullet& medkit(Vec3 pAt) {
        auto& circle = fx.engine().createTemplate("HealCircle").addComponent<BoosterHealCircle>();
        auto& tmpl = fx.bulletTemplate<BoosterMedkitBullet>("Medkit", true);
        tmpl.boosterHealCircle = &circle;
        tmpl.recoverRange = 3;
        tmpl.recoverDuration = 10;
        tmpl.recoverHp = 5;
        tmpl.targetMask = VantrelGameLayer::MASK_BLUE_TEAM;
        return shoot(tmpl, VantrelGameLayer::LAYER_BLUE_HEAL, pAt, {}, 0);
    }
};

TEST_F(MedkitTest, HealsOnLandingAndEachFullSecondForTenSeconds) {
    // Only this one should gain: the second ally stands 4 units away, outside the range of 3, and
    // the enemy is in range but not in the target mask.
    TestSoldier& near = fx.soldier(SoldierTag::BLUE, {1, 0, 0});
    TestSoldier& far = fx.soldier(SoldierTag::BLUE, {4, 0, 0});
    TestSoldier& enemy = fx.soldier(SoldierTag::RED, {0, 0, 1});
    for (TestSoldier* s : {&near, &far, &enemy})
        (void)s->getHit(90);
    BoosterMedkitBullet& kit = medkit({0, 0.5f, 0});
    fx.physicsSteps(25); // falls and lands within half a second
    ASSERT_NE(kit.currentCircle(), nullptr);
    EXPECT_EQ(kit.healsDone(), 1);
    EXPECT_EQ(near.curHp(), 15);
    // 9.8 s after the drop the kit has lain for more than 9 s but less than 10. That gives the
    // heal on landing and nine more, so 10 + 10 * 5 = 60.
    fx.engine().runFor(9.3);
    EXPECT_EQ(kit.healsDone(), 10);
    EXPECT_EQ(near.curHp(), 60);
    EXPECT_EQ(far.curHp(), 10);
    EXPECT_EQ(enemy.curHp(), 10);
    // Kept in a local, because the kit may let go of its circle when it ends and the circle's
    // hiding is checked after that.
    BoosterHealCircle* circle = kit.currentCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->playing());
    fx.engine().runFor(1.5);
    EXPECT_FALSE(kit.gameObject().activeSelf());
    // Still ten: the end of the tenth second must not add an eleventh heal.
    EXPECT_EQ(kit.healsDone(), 10);
    EXPECT_FALSE(circle->gameObject().activeSelf());
}

TEST_F(MedkitTest, LandingWhereNoAllyStandsHealsNobodyButKeepsItsCircle) {
    TestSoldier& far = fx.soldier(SoldierTag::BLUE, {6, 0, 0});
    (void)far.getHit(50);
    BoosterMedkitBullet& kit = medkit({0, 0.5f, 0});
    fx.engine().runFor(9.0);
    ASSERT_NE(kit.currentCircle(), nullptr);
    EXPECT_TRUE(kit.currentCircle()->gameObject().activeSelf());
    EXPECT_EQ(far.curHp(), 50);

    // Given back at the end, then reused: it falls again with its collider on and no healing left over.
    fx.engine().runFor(2.0);
    ASSERT_FALSE(kit.gameObject().activeSelf());
    kit.gameObject().setActive(true);
    EXPECT_TRUE(kit.colliderEnabled());
    EXPECT_TRUE(kit.gravityForce->enabled());
    EXPECT_EQ(kit.timeRemaining(), 0);
    // The old circle must be forgotten, or the kit would hold one from its last life before it has
    // landed again.
    EXPECT_EQ(kit.currentCircle(), nullptr);
}

TEST_F(BulletTest, AReusedBulletForgetsThePendingDeactivationOfItsLastLife) {
    auto& tmpl = fx.bulletTemplate<ProjectileBullet>("Bullet");
    // High up and at rest, so no hit can switch it off and only the scheduled disappearance could.
    ProjectileBullet& b = shoot(tmpl, VantrelGameLayer::LAYER_BLUE_BULLET, {0, 5, 0}, {}, 1);
    b.scheduleDisappear(0.5f);
    b.gameObject().setActive(false);
    b.gameObject().setActive(true);
    EXPECT_FALSE(b.hasPendingDisappear());
    // Runs past the 0.5 s scheduled before the reuse, so a leftover timer would have hidden the
    // bullet by now.
    fx.engine().runFor(1.0);
    EXPECT_TRUE(b.gameObject().activeSelf());
}

} // namespace
