/*
 * Checks the ballistic formulas by themselves, then through a launcher that throws a real body in
 * the headless engine. The formula tests feed one function's result into another, so a launch
 * speed is confirmed by the flight time, the distance or the angle it leads to. The launcher tests
 * clone a bomb, call Fire with the gravity read from that bomb, then compare its velocity with the
 * speed, angle and flight time the launcher keeps. Angles go into the formulas in radians but into
 * Fire in degrees.
 */
#include "battle/GravityForce.h"
#include "battle/ProjectileAttack.h"
#include "battle/ProjectileMath.h"
#include "battle/UnitBullet.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "tests/battle/AttackFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using attack_test::AttackFixture;
using eng::Vec3;

// Also has to match the gravity of a bomb whose scale is untouched, since the last launcher test
// compares the two.
constexpr float G = 9.81f;
constexpr float RAD = 0.017453292f;

TEST(ProjectileMath, SpeedAndFlightTimeOfKnownThrows) {
    struct Case {
        const char* name;
        // yOffset is the start's height minus the target's, so a lower target gives a positive
        // value. For 2 lower at 45 degrees the squared speed is 9.81 * 100 / (2 * 0.5 * (10 + 2))
        // = 81.75, hence 9.0416.
        float distance, yOffset, angleDeg, speed, flight;
    } cases[] = {
        {"level ground at 45 degrees", 10, 0, 45, std::sqrt(98.1f), 1.428f},
        {"target 2 lower at 45 degrees", 10, 2, 45, 9.0416f, 1.5641f},
        {"target 2 higher at 60 degrees", 6, -2, 60, 9.174f, 1.308f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float v = ProjectileMath::LaunchSpeed(c.distance, c.yOffset, G, c.angleDeg * RAD);
        EXPECT_NEAR(v, c.speed, 2e-3f);
        EXPECT_NEAR(ProjectileMath::TimeOfFlight(v, c.angleDeg * RAD, c.yOffset, G), c.flight, 2e-3f);
        // The speed found lands the throw: the horizontal distance covered in the flight time.
        EXPECT_NEAR(v * std::cos(c.angleDeg * RAD) *
                        ProjectileMath::TimeOfFlight(v, c.angleDeg * RAD, c.yOffset, G),
                    c.distance, 1e-2f);
    }
}

TEST(ProjectileMath, LaunchAngleReachAndOutOfReach) {
    float high = -1, low = -1;
    // The square root of 98.1 is the least speed that covers 10 on level ground. The extra 0.01
    // keeps rounding from making the throw unreachable and parts the two angles by only a few
    // degrees.
    ASSERT_TRUE(ProjectileMath::LaunchAngle(std::sqrt(98.1f) + 0.01f, 10, 0, G, high, low));
    // Just above the speed of a 45 degree throw both solutions lie next to 45 degrees.
    EXPECT_NEAR(high, 45 * RAD, 0.1f);
    EXPECT_NEAR(low, 45 * RAD, 0.1f);
    // At 15 the sine of twice the angle is 98.1 / 225 = 0.436, which gives about 12.9 and 77.1
    // degrees.
    ASSERT_TRUE(ProjectileMath::LaunchAngle(15, 10, 0, G, high, low));
    EXPECT_GT(high, low);
    EXPECT_NEAR(ProjectileMath::LaunchSpeed(10, 0, G, high), 15, 1e-2f);
    EXPECT_NEAR(ProjectileMath::LaunchSpeed(10, 0, G, low), 15, 1e-2f);

    // The 7s show that a failed call writes both outputs. Speed 5 covers under 7 even with a drop
    // of 8, so 10 is out of reach whichever way the offset points.
    high = low = 7;
    EXPECT_FALSE(ProjectileMath::LaunchAngle(5, 10, 8, G, high, low));
    EXPECT_EQ(high, 0);
    EXPECT_EQ(low, 0);
}

TEST(ProjectileMath, ArcPointsRunFromTheStartToTheTarget) {
    const float v = std::sqrt(98.1f);
    const auto points = ProjectileMath::ProjectileArcPoints(20, v, 10, G, 45 * RAD);
    // Twenty steps include both ends, hence 21 points with index 10 exactly halfway.
    ASSERT_EQ(points.size(), 21u);
    EXPECT_NEAR(points.front().x, 0, 1e-6f);
    EXPECT_NEAR(points.front().y, 0, 1e-6f);
    EXPECT_NEAR(points.back().x, 10, 1e-4f);
    EXPECT_NEAR(points.back().y, 0, 1e-3f);
    EXPECT_NEAR(points[10].y, 2.5f, 1e-3f); // apex of a 45 degree throw over 10: d / 4
}

TEST(ProjectileMath, UnreachableTargetsGiveNoNumberAndTheFlatSpeedStaysFinite) {
    // The target far above the reach of a 10 degree arc: the square root's argument is negative.
    EXPECT_TRUE(std::isnan(ProjectileMath::LaunchSpeed(10, -5, G, 10 * RAD)));
    EXPECT_NEAR(ProjectileMath::FlatLaunchSpeed(10, G, 45 * RAD), std::sqrt(98.1f), 1e-3f);
    // Zero, infinite and undefined distances all give speed 0, which makes this function usable as
    // a fallback when LaunchSpeed has no real answer.
    EXPECT_EQ(ProjectileMath::FlatLaunchSpeed(0, G, 45 * RAD), 0);
    EXPECT_EQ(ProjectileMath::FlatLaunchSpeed(std::numeric_limits<float>::infinity(), G, 45 * RAD), 0);
    EXPECT_EQ(ProjectileMath::FlatLaunchSpeed(std::nanf(""), G, 45 * RAD), 0);
}

class LauncherTest : public ::testing::Test {
protected:
    AttackFixture fx;
    ProjectileAttack& launcher = fx.engine().create("Launcher").addComponent<ProjectileAttack>();

    ProjectileBullet& throwable() {
        auto& tmpl = fx.bulletTemplate<ProjectileBullet>("Grenade", true);
        // Set on the template before cloning, so the copy already carries the layer.
        tmpl.gameObject().setLayer(VantrelGameLayer::LAYER_BLUE_BOMB);
        eng::GameObject* copy = eng::instantiate(tmpl.gameObject());
        return *copy->getComponent<ProjectileBullet>();
    }
};

TEST_F(LauncherTest, AThrowUnderTheBodysOwnGravityLandsOnTheTarget) {
    ProjectileBullet& bomb = throwable();
    // Fire must solve with the scaled gravity. A speed found for plain gravity would fall well
    // short under a pull 1.5 times as strong.
    bomb.gravityForce->setGravityScale(1.5f);
    const Vec3 start{0, 1, -12};
    const Vec3 target{2, 0, 3};
    launcher.Fire(bomb, start, target, 45, bomb.gravityForce->gravity());
    ASSERT_TRUE(std::isfinite(launcher.currentSpeed));
    EXPECT_NEAR(launcher.currentAngle, 45, 1e-6f);
    const Vec3 v = bomb.velocity();
    EXPECT_NEAR(std::atan2(v.y, std::hypot(v.x, v.z)), 45 * RAD, 1e-3f);
    // Flies until it meets the ground, which gives it back.
    for (int i = 0; i < 400 && bomb.gameObject().activeSelf(); ++i)
        fx.physicsSteps(1);
    EXPECT_FALSE(bomb.gameObject().activeSelf());
    const Vec3 landed = bomb.transform().position();
    EXPECT_NEAR(landed.x, target.x, 0.35f);
    EXPECT_NEAR(landed.z, target.z, 0.35f);
}

TEST_F(LauncherTest, AThrowWithoutAFiniteSpeedFallsBackToTheFlatSolution) {
    struct Case {
        const char* name;
        Vec3 target;
        float angle;
    } cases[] = {
        {"target above the arc's reach", {10, 30, 0}, 10},
        {"no distance to cover", {0, 1, 0}, 45},
        {"target at infinity", {std::numeric_limits<float>::infinity(), 0, 0}, 45},
        {"target not a number", {std::nanf(""), 0, 0}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectileBullet& bomb = throwable();
        launcher.Fire(bomb, {0, 1, 0}, c.target, c.angle, bomb.gravityForce->gravity());
        const Vec3 v = bomb.velocity();
        EXPECT_TRUE(std::isfinite(launcher.currentSpeed));
        EXPECT_TRUE(std::isfinite(launcher.currentTimeOfFlight));
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    // Out of reach above: the speed that would land on the start's level at that distance.
    ProjectileBullet& bomb = throwable();
    launcher.Fire(bomb, {0, 1, 0}, {10, 30, 0}, 10, bomb.gravityForce->gravity());
    // The flat speed is the square root of 98.1 / sin(20 degrees), about 16.9.
    EXPECT_NEAR(launcher.currentSpeed, ProjectileMath::FlatLaunchSpeed(10, G, 10 * RAD), 1e-4f);
}

} // namespace
