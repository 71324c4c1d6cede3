// The ranged weapons on the attack fixture, driven by hand: the damage, layer, direction and lifetime of
// what each one fires, the thrown arcs, the flame thrower's burst and turn, and the shots that must not
// happen (no target, no stored aim, a burst whose soldier left the attack).
#include "battle/BazookaAttack.h"
#include "battle/BomberAttack.h"
#include "battle/FlameThrowerAttack.h"
#include "battle/NurseAttack.h"
#include "battle/ProjectileAttack.h"
#include "battle/RiflemanAttack.h"
#include "battle/Skill.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/battle/AttackFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using attack_test::AttackFixture;
using attack_test::TestSoldier;
using attack_test::UnitSpec;
using eng::Vec3;

// Local height of the fire points above the soldier's origin.
constexpr float FIRE_HEIGHT = 1.0f;
// One engine frame in seconds. The lifetime checks allow two of these, because a copy can only be
// seen to vanish on a whole frame.
constexpr double FRAME = 1.0 / 60.0;

// Degrees above the horizontal of a velocity.
float elevation(Vec3 pV) {
    return std::atan2(pV.y, std::sqrt(pV.x * pV.x + pV.z * pV.z)) * eng::RAD2DEG;
}

// Collects the shown copies in pool order, which lets the tests index shots in the order they were
// fired. The result is a snapshot: a bullet hidden later stays in the vector, so its end can still
// be observed. A pool handle that is not set gives an empty vector.
template <class T> std::vector<T*> active(const PoolRef<T>& pPool) {
    std::vector<T*> out;
    if (!pPool) return out;
    for (const eng::Ref<T>& copy : pPool->pool())
        if (copy && pool_detail::objectOf(*copy).activeSelf()) out.push_back(copy.get());
    return out;
}

// Arms soldiers by hand and calls the weapons' triggers directly, without waiting for an animation
// to do it. The fixture must stay the first member, because the soldiers below are created through
// it during construction.
class RangedAttackTest : public ::testing::Test {
protected:
    AttackFixture fx;
    // Far away, so that no death decides the battle.
    TestSoldier& blueWitness = fx.soldier(SoldierTag::BLUE, {-30, 0, -30});
    TestSoldier& redWitness = fx.soldier(SoldierTag::RED, {30, 0, 30});

    // The point is a child of the soldier, so pLocal is relative to it and the point follows when
    // the soldier moves or turns.
    eng::Transform* point(TestSoldier& pSoldier, const char* pName, Vec3 pLocal) {
        eng::GameObject& p = fx.engine().create(pName, &pSoldier.gameObject());
        p.transform().setLocalPosition(pLocal);
        return &p.transform();
    }
    // Sets only what the weapons have in common. A test still has to fill in the points and
    // prefabs before it fires, or before the frame that starts the weapon.
    template <class T> T& arm(TestSoldier& pSoldier) {
        T& attack = pSoldier.gameObject().template addComponent<T>();
        attack.unit = &pSoldier;
        attack.attackClips = {0.6f, 1.4f};
        return attack;
    }
    // Takes the base bullet type, so a template of a derived type such as ShotgunBullet fits too.
    // The weapon keeps the template's address and not a copy.
    template <class T> T& gun(TestSoldier& pSoldier, ProjectileBullet& pBullet) {
        T& g = arm<T>(pSoldier);
        g.firePoint = point(pSoldier, "FirePoint", {0, FIRE_HEIGHT, 0.3f});
        g.bulletPrefab = &pBullet;
        return g;
    }
    // Frames until pBullet is deactivated; the seconds it took (or -1 after pMax seconds).
    double secondsUntilGone(const UnitBullet& pBullet, double pMax = 2.0) {
        // Time is counted in whole frames of the shared engine, so everything else in the scene
        // ages as well. Call it straight after the shot: a bullet that is already hidden gives 0.
        double t = 0;
        while (pBullet.gameObject().activeSelf() && t < pMax) {
            fx.frames(1);
            t += FRAME;
        }
        return pBullet.gameObject().activeSelf() ? -1 : t;
    }
};

TEST_F(RangedAttackTest, AnAssaultRifleShotOfDamageTenIsABulletOfThreeForHalfASecond) {
    UnitSpec spec;
    spec.damage = 10;
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, spec);
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 20});
    auto& ak = gun<Ak47Attack>(blue, fx.bulletTemplate<ProjectileBullet>("Bullet"));
    // Unlike the rifle further down, this weapon holds its fire without a target. Checking that
    // first also means the single shot found later came from the second trigger.
    ak.fireTrigger(); // no target: nothing
    EXPECT_TRUE(active(ak.bulletPool).empty());
    blue.setCurrentTarget(&red);
    ak.fireTrigger();
    const std::vector<ProjectileBullet*> shots = active(ak.bulletPool);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->damage, 3);
    EXPECT_EQ(shots[0]->gameObject().layer(), VantrelGameLayer::LAYER_BLUE_BULLET);
    EXPECT_NEAR(shots[0]->velocity().length(), 15.0f, 1e-3f);
    EXPECT_NEAR(secondsUntilGone(*shots[0]), 0.5, 2 * FRAME);
}

TEST_F(RangedAttackTest, AShotgunBlastOfDamageHundredIsFivePiercingPellets) {
    UnitSpec spec;
    spec.damage = 100;
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, spec);
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 20});
    auto& shotgun = gun<ShotgunAttack>(blue, fx.bulletTemplate<ShotgunBullet>("Pellet"));
    // A quarter turn about the vertical points -right along the world's +z, towards the target, so
    // an unturned pellet has a yaw of 0 in the checks below.
    shotgun.firePoint->setLocalRotation(eng::Quat::euler(0, 90, 0)); // the fan leaves along -right
    blue.setCurrentTarget(&red);
    shotgun.fireTrigger();
    std::vector<ProjectileBullet*> pellets = active(shotgun.bulletPool);
    ASSERT_EQ(pellets.size(), 5u);
    // The shares are 0.11, 0.22, 0.34, 0.22 and 0.11, which add up to the whole damage of 100.
    const int damages[] = {11, 22, 34, 22, 11};
    // The second and fourth pellets live 0.85 times as long as the others: 0.3 * 0.85 = 0.255.
    const double lifetimes[] = {0.3, 0.255, 0.3, 0.255, 0.3};
    const float angles[] = {-20, -10, 0, 10, 20};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const ProjectileBullet& p = *pellets[static_cast<size_t>(i)];
        EXPECT_EQ(p.damage, damages[i]);
        EXPECT_EQ(p.gameObject().name(), "ShotgunBullet_" + std::to_string(i));
        EXPECT_EQ(p.gameObject().layer(), VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET);
        const Vec3 v = p.velocity();
        // The speed is drawn per pellet within a tenth of 15, from 13.5 to 16.5, so only the range
        // can be checked.
        EXPECT_GE(v.length(), 15.0f * 0.9f - 1e-3f);
        EXPECT_LE(v.length(), 15.0f * 1.1f + 1e-3f);
        // Turned about the vertical from straight ahead by the pellet's angle, 0.85 to 1.15 of it.
        const float yaw = std::atan2(v.x, v.z) * eng::RAD2DEG;
        // The outer pellets turn by 17 to 23 degrees and the inner ones by 8.5 to 11.5, so the
        // ranges never overlap. For the middle pellet both limits shrink to the tolerance around
        // 0, which means it has to fly straight.
        EXPECT_GE(std::fabs(yaw), std::fabs(angles[i]) * 0.85f - 1e-3f);
        EXPECT_LE(std::fabs(yaw), std::fabs(angles[i]) * 1.15f + 1e-3f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    }
    // All five pellets age together, so one loop watches them all; timing them one after another
    // would find the later ones already hidden. The -1 means not gone yet, which keeps the first
    // time seen and fails the check for a pellet that outlives the loop.
    double gone[5] = {-1, -1, -1, -1, -1};
    for (double t = FRAME; t < 0.5; t += FRAME) {
        fx.frames(1);
        for (int i = 0; i < 5; ++i)
            if (gone[i] < 0 && !pellets[static_cast<size_t>(i)]->gameObject().activeSelf()) gone[i] = t;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(gone[i], lifetimes[i], 2 * FRAME) << "pellet " << i;
}

TEST(ShotgunPellets, ShareTheDamageRoundingHalvesToEven) {
    EXPECT_EQ(ShotgunAttack::pelletDamage(2, 100), 34);
    // 0.11 * 50 and, on the next line, 0.22 * 25 both come to 5.5, whose even neighbour is 6.
    EXPECT_EQ(ShotgunAttack::pelletDamage(0, 50), 6); // 5.5
    EXPECT_EQ(ShotgunAttack::pelletDamage(1, 25), 6); // 5.5
    // No damage stays 0; a pellet has no minimum of one.
    EXPECT_EQ(ShotgunAttack::pelletDamage(4, 0), 0);
}

TEST_F(RangedAttackTest, ARifleShotWithoutATargetFliesStraightAheadForSixTenthsOfASecond) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0});
    auto& rifle = gun<RiflemanAttack>(blue, fx.bulletTemplate<ProjectileBullet>("Bullet"));
    rifle.fxMuzzle = &fx.engine().createTemplate("Muzzle");
    rifle.fireTrigger();
    const std::vector<ProjectileBullet*> shots = active(rifle.bulletPool);
    ASSERT_EQ(shots.size(), 1u);
    // At the worst spread the aim is 0.5 off in both x and y with 9.5 ahead. That is atan(0.707 /
    // 9.5), about 4.3 degrees, so the limit of 6 leaves some room.
    const Vec3 v = shots[0]->velocity();
    EXPECT_NEAR(v.length(), 15.0f, 1e-3f);
    // Aimed 10 ahead of the fire point, off by at most 5% of that on each axis.
    EXPECT_GT(v.normalized().z, std::cos(6.0f * eng::DEG2RAD));
    EXPECT_EQ(shots[0]->damage, 10);
    ASSERT_EQ(active(rifle.fxMuzzlePool).size(), 1u);
    // This call also moves the engine on by about 0.6 s, which the muzzle flash check after it
    // depends on.
    EXPECT_NEAR(secondsUntilGone(*shots[0]), 0.6, 2 * FRAME);
    EXPECT_TRUE(active(rifle.fxMuzzlePool).empty()) << "the muzzle flash is gone after 0.5 s";
}

TEST_F(RangedAttackTest, TheHelicopterFiresFromBothPoints) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0});
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 6});
    auto& heli = gun<HeliAttack>(blue, fx.bulletTemplate<ProjectileBullet>("Bullet"));
    heli.secondFirePoint = point(blue, "SecondFirePoint", {-0.5f, FIRE_HEIGHT, 0.3f});
    blue.setCurrentTarget(&red);
    heli.fireTrigger();
    const std::vector<ProjectileBullet*> shots = active(heli.bulletPool);
    ASSERT_EQ(shots.size(), 2u);
    // The positions are compared before any frame runs, while each bullet is still at the point it
    // left. The first fire point shoots first, so it owns index 0.
    EXPECT_NEAR(eng::distance(shots[0]->transform().position(), heli.firePoint->position()), 0, 1e-4f);
    EXPECT_NEAR(eng::distance(shots[1]->transform().position(), heli.secondFirePoint->position()), 0, 1e-4f);
}

TEST_F(RangedAttackTest, ANurseWithConfigValueTwentyFiveAndMaxHpTwoHundredThrowsAHealOfFifty) {
    UnitSpec spec;
    // The heal is 25 percent of these 200 points, so 50. The damage is left at its default and is
    // checked separately as 10.
    spec.hp = 200;
    TestSoldier& nurse = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, spec);
    TestSoldier& ally = fx.soldier(SoldierTag::BLUE, {0, 0, 4});
    auto& attack = gun<NurseAttack>(nurse, fx.bulletTemplate<ProjectileBullet>("Bullet"));
    attack.projectileAttack = &nurse.gameObject().addComponent<ProjectileAttack>();
    attack.healBulletPrefab = &fx.bulletTemplate<NurseHealingBullet>("Heal", true);
    attack.handReleasePoint = point(nurse, "Hand", {0.2f, 1.3f, 0.1f});
    attack.healBulletRender = &fx.engine().create("HeldHeal", &nurse.gameObject());
    attack.healBulletRender->setActive(false);
    attack.onMessage("nurseShowHealBullet");
    EXPECT_TRUE(attack.healBulletRender->activeSelf());

    const SkillData data = soldier_test::SoldierFixture::skill(IDs::SKILL_HEALING, 25);
    Skill skill(data);
    // The held bullet is hidden even though nothing is thrown, so a heal that loses its target
    // does not leave it in the nurse's hand.
    attack.healing(skill); // no target: nothing thrown
    EXPECT_FALSE(attack.healBulletRender->activeSelf());
    EXPECT_TRUE(active(attack.healBulletPool).empty());
    skill.target = &ally;
    attack.healing(skill);
    const std::vector<NurseHealingBullet*> heals = active(attack.healBulletPool);
    ASSERT_EQ(heals.size(), 1u);
    const NurseHealingBullet& heal = *heals[0];
    EXPECT_EQ(heal.healingHp, 50);
    EXPECT_EQ(heal.damage, 10);
    EXPECT_EQ(heal.target.get(), &ally.gameObject());
    EXPECT_FLOAT_EQ(heal.delayActiveCollider, NurseHealingBullet::ACTIVE_DELAY);
    EXPECT_EQ(heal.gameObject().layer(), VantrelGameLayer::LAYER_BLUE_HEAL);
    EXPECT_NEAR(elevation(heal.velocity()), 60.0f, 0.1f);
}

TEST_F(RangedAttackTest, TheBomberThrowsAtFortyFiveDegreesAtWhereTheTargetStoodAndNothingWithoutOne) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0});
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 5});
    auto& bomber = arm<BomberAttack>(blue);
    bomber.projectileAttack = &blue.gameObject().addComponent<ProjectileAttack>();
    bomber.bomberBulletPrefab = &fx.bulletTemplate<BomberBullet>("Bomb", true);
    bomber.handReleasePoint = point(blue, "Hand", {0, 1.3f, 0});
    bomber.grenadeRender = &fx.engine().create("HeldGrenade", &blue.gameObject());
    bomber.grenadeRender->setActive(false);
    fx.frames(1); // the weapon starts: its pool is taken

    (void)bomber.startAttack(); // no target: no aim is stored
    // The trigger works from the aim that startAttack stores, so an attack begun without a target
    // throws nothing.
    bomber.fireTrigger();
    ASSERT_TRUE(bomber.pool);
    EXPECT_EQ(bomber.pool->pool().size(), 2u) << "preloaded with two";
    EXPECT_TRUE(active(bomber.pool).empty());

    blue.setCurrentTarget(&red);
    (void)bomber.startAttack();
    // The throw must still go to (0, 0, 5). Aiming at the target's present place would give the
    // velocity an x part, which the check below rules out.
    red.transform().setPosition({3, 0, 5}); // the target moves after the attack began
    bomber.onMessage("bomberShowGrenade");
    EXPECT_TRUE(bomber.grenadeRender->activeSelf());
    bomber.fireTrigger();
    EXPECT_FALSE(bomber.grenadeRender->activeSelf());
    const std::vector<BomberBullet*> bombs = active(bomber.pool);
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->gameObject().layer(), VantrelGameLayer::LAYER_BLUE_BOMB);
    const Vec3 v = bombs[0]->velocity();
    EXPECT_NEAR(elevation(v), 45.0f, 0.1f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f) << "thrown at the stored position";
    EXPECT_GT(v.z, 0.0f);
    // The position keeps its value after the throw, so it does not show whether an aim is still
    // waiting. The second trigger below throws nothing although these coordinates are unchanged.
    EXPECT_FLOAT_EQ(bomber.targetPosition.z, 5.0f);
    bomber.fireTrigger(); // one throw per aimed attack
    EXPECT_EQ(active(bomber.pool).size(), 1u);
}

TEST_F(RangedAttackTest, TheBazookaFiresAtWhereTheTargetStoodAndNothingWithoutOne) {
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0});
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 5});
    auto& bazooka = arm<BazookaAttack>(blue);
    bazooka.firePoint = point(blue, "FirePoint", {0, FIRE_HEIGHT, 0.3f});
    bazooka.bulletPrefab = &fx.bulletTemplate<BazookaBullet>("Rocket");
    // One frame lets the weapon start and take its pool, which is read below.
    fx.frames(1);
    (void)bazooka.startAttack();
    bazooka.fireTrigger();
    ASSERT_TRUE(bazooka.pool);
    EXPECT_TRUE(active(bazooka.pool).empty());
    blue.setCurrentTarget(&red);
    (void)bazooka.startAttack();
    // Same idea as for the bomber: the rocket flies at the place stored when the attack began, so
    // its x velocity stays 0 although the target has moved aside.
    red.transform().setPosition({3, 0, 5});
    bazooka.fireTrigger();
    const std::vector<BazookaBullet*> rockets = active(bazooka.pool);
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(rockets[0]->gameObject().layer(), VantrelGameLayer::LAYER_BLUE_BOMB);
    EXPECT_EQ(rockets[0]->damage, 10);
    const Vec3 v = rockets[0]->velocity();
    EXPECT_NEAR(v.length(), 15.0f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
}

TEST(FlameTurn, TurnsTheShortWayAtFiftyDegreesASecond) {
    struct Case {
        const char* name;
        float from, wanted, expected;
    } cases[] = {
        {"across 360 upward", 350, 10, 351},          {"across 0 downward", 10, 350, 9},
        {"negative yaw across 180", -170, 170, -171}, {"within a degree: snaps", 90, 90.5f, 90.5f},
        {"straight behind turns one way", 0, 180, 1},
    };
    // A step of 0.02 s at 50 degrees a second is 1 degree. From 350 to 10 the difference of -340
    // wraps to +20, so the yaw goes up to 351. From -170 to 170 it wraps to -20 and gives -171. A
    // rest smaller than one step lands exactly on the wanted yaw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FlameThrowerAttack::turnedYaw(c.from, c.wanted, 0.02f), c.expected, 1e-3f);
    }
}

// Puts a soldier into the attack state with a started flame thrower, then drives the weapon's own
// update by hand. The members depend on their order: the spec comes before the soldier built from
// it, and the soldier before the weapon added to it.
class FlameThrowerTest : public RangedAttackTest {
protected:
    static constexpr float DT = 0.02f;
    UnitSpec spec = [] {
        UnitSpec s;
        s.damage = 20;
        s.period = 5;
        return s;
    }();
    TestSoldier& blue = fx.soldier(SoldierTag::BLUE, {0, 0, 0}, spec);
    TestSoldier& red = fx.soldier(SoldierTag::RED, {0, 0, 3});
    FlameThrowerAttack& flame = arm<FlameThrowerAttack>(blue);
    std::vector<double> shotTimes;

    void SetUp() override {
        flame.firePoint = point(blue, "FirePoint", {0, FIRE_HEIGHT, 0.3f});
        flame.bulletPrefab = &fx.bulletTemplate<FlameThrowerBullet>("Flame");
        flame.fxFlamePrefab = &fx.engine().createTemplate("FxFlame");
        flame.attackPhases = {0.5f, 0.6f};
        // arm already gave the weapon its soldier; this is the link the other way.
        blue.setSoldierAttack(&flame);
        blue.setCurrentTarget(&red);
        // The burst runs only while the soldier is attacking, so the state has to be entered
        // before any attack step.
        blue.soldierSetState(SoldierState::ATTACK);
        fx.frames(1); // the weapon starts
    }
    // pSteps attack steps of the soldier (without the engine), noting when each bullet left.
    void attackSteps(int pSteps, double pFrom) {
        // A shot is noticed by the change in fireCount and stamped with the end of its step. pFrom
        // carries the clock on from an earlier call: 45 steps of 0.02 s end at 0.9, where the next
        // call begins.
        for (int i = 1; i <= pSteps; ++i) {
            const int before = flame.fireCount;
            flame.onManagedUpdate(DT);
            if (flame.fireCount != before) shotTimes.push_back(pFrom + i * DT);
        }
    }
};

TEST_F(FlameThrowerTest, FiresEightBulletsOfAnEighthAQuarterSecondApartThenTweensTheBlend) {
    // The total is both phases plus the burst, which takes 8 * 0.25 = 2 s.
    EXPECT_FLOAT_EQ(flame.startAttack(), 0.5f + 0.6f + 2.0f);
    // These 150 steps cover 3 s. The first shot comes near 0.4 s and the eighth near 2.15 s, so
    // the burst is over by the end.
    attackSteps(150, 0);
    ASSERT_EQ(shotTimes.size(), 8u);
    // The first 0.1 s into the burst, which starts 0.2 s before phase 0 ends; the countdowns cross their
    // thresholds on whole steps.
    EXPECT_NEAR(shotTimes[0], 0.5 - 0.2 + 0.1, 2 * DT + 1e-4);
    // A quarter second is 12.5 steps, so shots can fall 12 or 13 steps apart; one step of
    // tolerance covers both.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.25, DT + 1e-4) << i;
    const std::vector<ProjectileBullet*> bullets = active(flame.bulletPool);
    // All eight are still out because the engine has not run since the first shot, so no bullet
    // has used up any of its lifetime.
    ASSERT_EQ(bullets.size(), 8u);
    for (const ProjectileBullet* b : bullets) {
        // An eighth of 20 is 2.5, which comes out as 2.
        EXPECT_EQ(b->damage, 2);
        EXPECT_EQ(b->gameObject().layer(), VantrelGameLayer::LAYER_BLUE_THROUGH_BULLET);
        EXPECT_NEAR(b->velocity().length(), 12.0f, 1e-3f);
    }
    EXPECT_FALSE(flame.firing);
    ASSERT_TRUE(flame.fxFlame);
    EXPECT_TRUE(flame.fxFlame->activeSelf()) << "hidden 0.75 s after the burst";
    EXPECT_TRUE(flame.blendTweenRunning());
    // The first engine time since the burst. It is long enough for the blend to finish and for the
    // 0.75 s wait that hides the flame.
    fx.frames(static_cast<int>(0.8 / FRAME));
    EXPECT_FALSE(flame.blendTweenRunning());
    EXPECT_FLOAT_EQ(flame.blendValue, 1.0f);
    EXPECT_FALSE(flame.fxFlame->activeSelf());
    // A new attack restarts the burst with the blend at 0.
    (void)flame.startAttack();
    EXPECT_FLOAT_EQ(flame.blendValue, 0.0f);
    EXPECT_EQ(flame.fireCount, 0);
}

TEST_F(FlameThrowerTest, ASoldierThatDiesMidBurstStopsFiring) {
    (void)flame.startAttack();
    attackSteps(45, 0); // two bullets out
    ASSERT_EQ(shotTimes.size(), 2u);
    ASSERT_TRUE(flame.firing);
    (void)blue.getHit(1000);
    // Firing ends with the hit itself, before another attack step runs.
    EXPECT_FALSE(flame.firing);
    // Two more seconds would be enough for the six remaining bullets at 0.25 s each, so an
    // unchanged count shows that the burst really stopped.
    attackSteps(100, 0.9);
    EXPECT_EQ(shotTimes.size(), 2u);
}

TEST_F(FlameThrowerTest, AStunnedSoldiersBlendTweenIsDroppedUnfinished) {
    (void)flame.startAttack();
    attackSteps(150, 0);
    // The tween has to be running here, or finding it stopped later would prove nothing.
    ASSERT_TRUE(flame.blendTweenRunning());
    blue.stun(2, true);
    // The same time that completes the blend in the undisturbed burst. Here the value must stay
    // below 1, so the tween is dropped and not jumped to its end.
    fx.frames(static_cast<int>(0.8 / FRAME));
    EXPECT_FALSE(flame.blendTweenRunning());
    EXPECT_LT(flame.blendValue, 1.0f) << "no completion after the soldier left the attack";
}

TEST_F(FlameThrowerTest, APooledSoldierKeepsNoTweenAndNoFlame) {
    (void)flame.startAttack();
    attackSteps(150, 0);
    ASSERT_TRUE(flame.blendTweenRunning());
    blue.onFree();
    // Checked without running a frame: freeing the soldier has to stop the tween at once, so that
    // none is left running on a soldier waiting in a pool.
    EXPECT_FALSE(flame.blendTweenRunning());
    ASSERT_TRUE(flame.fxFlame);
    // The flame object is kept but hidden, otherwise the soldier would still show it when taken
    // from the pool again.
    EXPECT_FALSE(flame.fxFlame->activeSelf());
}

} // namespace
