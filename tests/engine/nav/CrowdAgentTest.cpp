// One agent at a time: arrival, braking, turning, stop flag, enabling, position modes, warp, handles.
#include "engine/nav/Crowd.h"
#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::Vec3;
using eng::nav::AgentParams;
using eng::nav::Crowd;
using eng::nav::NavAgent;
using eng::nav::RectUnionField;

// Fixed step in seconds, so one simulated second is 50 steps.
constexpr float DT = 0.02f;

// Leaves out height, so only the distance on the ground counts.
float flatDistance(Vec3 pA, Vec3 pB) {
    return std::hypot(pA.x - pB.x, pA.z - pB.z);
}

class CrowdAgent : public ::testing::Test {
protected:
    void run(float pSeconds) {
        // Rounds instead of truncating: the step has no exact float form, and a quotient just
        // under a whole number would lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(pSeconds / DT)); ++i)
            crowd.step(DT);
    }
    // Must stay above crowd, whose initializer uses it; members are built in the order they are
    // declared.
    RectUnionField field = RectUnionField::battlefield();
    Crowd crowd{field};
};

// Steps one agent at a time through 20 simulated seconds and checks limits at each step and the
// resting place at the end. The short hop covers about 0.67, less than the 3.5 * 3.5 / (2 * 8) =
// 0.77 needed just to reach top speed. The weak brakes need 4 * 4 / (2 * 2) = 4 units to stop, so
// braking has to begin well before the edge.
TEST_F(CrowdAgent, ReachesDestinationAndRestsInsideStoppingDistance) {
    struct Case {
        const char* name;
        Vec3 from, to;
        float stoppingDistance;
        float speed, acceleration;
    } cases[] = {
        {"exact arrival", {0, 0, -8}, {0, 0, 8}, 0.0f, 3.5f, 8.0f},
        {"short hop slower than top speed", {1, 0, 0}, {1.6f, 0, 0.3f}, 0.0f, 3.5f, 8.0f},
        {"melee range", {-3, 0, -5}, {3, 0, 5}, 0.75f, 2.5f, 8.0f},
        {"long range, weak brakes", {4, 0, -9}, {-4, 0, 9}, 3.0f, 4.0f, 2.0f},
        {"already inside", {0, 0, 0}, {0, 0, 1}, 2.0f, 3.5f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentParams params;
        params.speed = c.speed;
        params.acceleration = c.acceleration;
        params.stoppingDistance = c.stoppingDistance;
        NavAgent agent = NavAgent::create(crowd, c.from, params);
        ASSERT_TRUE(agent.setDestination(c.to));
        const float start = flatDistance(c.from, c.to);
        float closest = start;
        Vec3 lastVelocity = agent.velocity();
        for (int i = 0; i < 1000; ++i) {
            crowd.step(DT);
            const Vec3 v = agent.velocity();
            EXPECT_LE(v.length(), c.speed + 1e-4f);
            // Limits the change of the velocity vector, so speeding up, braking and changing
            // direction all count. At an acceleration of 8 that is 0.16 per step.
            EXPECT_LE((v - lastVelocity).length(), c.acceleration * DT + 1e-4f) << "step " << i;
            lastVelocity = v;
            // Remembers the nearest approach; ending up farther away than this would mean the
            // agent ran past and drifted or walked back.
            closest = std::min(closest, agent.remainingDistance());
        }
        EXPECT_LE(agent.remainingDistance(), c.stoppingDistance + 1e-3f);
        // It does not stop short: it stops near the edge of the stopping distance (or where it began).
        EXPECT_GE(agent.remainingDistance(), std::min(start, c.stoppingDistance) - 0.1f);
        EXPECT_LT(agent.velocity().length(), 1e-4f);
        EXPECT_LE(agent.remainingDistance(), closest + 1e-4f) << "it never overshot and came back";
        EXPECT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        // Removes the agent, so the next case again has the crowd to itself.
        agent.destroy();
    }
}

// At 90 degrees per second a step turns at most 1.8 degrees, so the half turn takes at least 100
// of the 200 steps. The agent must already be moving toward -z during that time.
TEST_F(CrowdAgent, TurnsAtAngularSpeedAndWalksWhileTurning) {
    AgentParams params;
    params.angularSpeed = 90.0f;
    NavAgent agent = NavAgent::create(crowd, {0, 0, 0}, params);
    agent.setHeading(0.0f); // facing +z
    ASSERT_TRUE(agent.setDestination({0, 0, -8}));
    float last = agent.heading();
    bool movedBeforeFacing = false;
    for (int i = 0; i < 200; ++i) {
        crowd.step(DT);
        // The remainder brings the difference into -180 to 180, so going from 179 to -179 counts
        // as 2 degrees and not 358.
        const float turned = std::fabs(std::remainder(agent.heading() - last, 360.0f));
        EXPECT_LE(turned, 90.0f * DT + 1e-3f);
        last = agent.heading();
        if (std::fabs(std::fabs(agent.heading()) - 180.0f) > 1.0f && agent.position().z < -0.05f)
            movedBeforeFacing = true;
    }
    EXPECT_TRUE(movedBeforeFacing);
    // The absolute value is used because 180 and -180 are the same heading.
    EXPECT_NEAR(std::fabs(agent.heading()), 180.0f, 1e-3f);
    EXPECT_NEAR(agent.forward().z, -1.0f, 1e-4f);
}

TEST_F(CrowdAgent, StopFlagBrakesKeepsPathAndResumes) {
    NavAgent agent = NavAgent::create(crowd, {0, 0, -8});
    ASSERT_TRUE(agent.setDestination({0, 0, 8}));
    run(1.0f);
    const float speedBefore = agent.velocity().length();
    // Ensures the agent is moving fast enough for the braking check below to mean something.
    ASSERT_GT(speedBefore, 3.0f);
    agent.setIsStopped(true);
    crowd.step(DT);
    EXPECT_GT(agent.velocity().length(), 0.0f) << "brakes, not a dead stop";
    run(1.0f);
    // Exactly zero, not just small: a tiny leftover speed would let the position creep and break
    // the exact comparison below.
    EXPECT_EQ(agent.velocity().length(), 0.0f);
    const Vec3 held = agent.position();
    run(1.0f);
    EXPECT_EQ(agent.position(), held);
    EXPECT_TRUE(agent.hasPath());
    agent.setIsStopped(false);
    run(6.0f);
    EXPECT_LT(agent.remainingDistance(), 1e-2f);
}

// Uses the largest finite float as the distance. Its square overflows to infinity, so the position
// is checked to be still finite after braking.
TEST_F(CrowdAgent, InfiniteStoppingDistanceHoldsPlace) {
    NavAgent agent = NavAgent::create(crowd, {0, 0, -8});
    ASSERT_TRUE(agent.setDestination({0, 0, 8}));
    run(1.0f);
    agent.setStoppingDistance(std::numeric_limits<float>::max());
    run(1.0f);
    EXPECT_EQ(agent.velocity().length(), 0.0f);
    EXPECT_TRUE(std::isfinite(agent.position().z));
}

// Switching an agent off and on again keeps its position but clears its path, stop flag and
// velocity. It needs a new destination before it moves.
TEST_F(CrowdAgent, EnablingAgainResetsAndTheAgentMovesAgain) {
    NavAgent agent = NavAgent::create(crowd, {0, 0, -8});
    ASSERT_TRUE(agent.setDestination({0, 0, 8}));
    run(0.5f);
    // Set before disabling, so that the check after enabling shows the flag was really cleared.
    agent.setIsStopped(true);
    agent.setEnabled(false);
    EXPECT_FALSE(agent.setDestination({0, 0, 0})) << "a disabled agent takes no destination";
    const Vec3 parked = agent.position();
    run(1.0f);
    EXPECT_EQ(agent.position(), parked) << "a disabled agent is not stepped";

    agent.setEnabled(true);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isStopped());
    EXPECT_EQ(agent.velocity(), Vec3{});
    run(0.5f);
    EXPECT_EQ(agent.position(), parked) << "no path after enabling, so no motion";

    ASSERT_TRUE(agent.setDestination({2, 0, -8}));
    run(3.0f);
    EXPECT_LT(flatDistance(agent.position(), {2, 0, -8}), 1e-2f);
}

// With position updates off, the simulation advances the next position while the reported one
// stays where the owner puts it.
TEST_F(CrowdAgent, PositionUpdatesOffMovesOnlyNextPosition) {
    NavAgent agent = NavAgent::create(crowd, {0, 0, 0});
    agent.setUpdatePosition(false);
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    run(0.5f);
    EXPECT_EQ(agent.position(), Vec3{});
    EXPECT_GT(agent.nextPosition().z, 0.2f);
    // The owner drags the agent along (a knock-back), then hands control back.
    agent.setPosition({1, 0, -1});
    EXPECT_EQ(agent.position(), Vec3(1, 0, -1));
    // Brings the simulated place to where the owner dragged the agent before updates are turned on
    // again, so both positions agree at the handover. The destination survives the drag, and the
    // agent walks on to it.
    agent.setNextPosition(agent.position());
    agent.setUpdatePosition(true);
    EXPECT_EQ(agent.position(), agent.nextPosition());
    run(4.0f);
    EXPECT_LT(flatDistance(agent.position(), {0, 0, 5}), 1e-2f);
}

TEST_F(CrowdAgent, WarpAndVelocityWrites) {
    NavAgent agent = NavAgent::create(crowd, {0, 0, 0});
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    run(0.5f);
    EXPECT_TRUE(agent.warp({2, 0, 2}));
    EXPECT_EQ(agent.position(), Vec3(2, 0, 2));
    EXPECT_EQ(agent.velocity(), Vec3{});
    EXPECT_TRUE(agent.hasPath()) << "warp keeps the path";

    // False does not mean that nothing happened: a point off the field still moves the agent to
    // the nearest field point. A target that is not a number also gives false, but leaves the
    // agent where it was.
    EXPECT_FALSE(agent.warp({1000, 1000, 1000})) << "off the field";
    EXPECT_EQ(agent.position(), Vec3(5.6f, 0, 11.2f)) << "stands at the nearest field point";
    EXPECT_FALSE(agent.warp({std::nanf(""), 0, 0}));
    EXPECT_EQ(agent.position(), Vec3(5.6f, 0, 11.2f));

    // A written velocity carries an agent at rest; it then brakes at its acceleration.
    NavAgent idle = NavAgent::create(crowd, {-3, 0, 0});
    idle.setVelocity({2, 0, 0});
    crowd.step(DT);
    // A step at speed 2 covers 0.04 at most, so passing 0.02 shows that most of the written
    // velocity was used.
    EXPECT_GT(idle.position().x, -3.0f + 0.02f);
    run(1.0f);
    EXPECT_EQ(idle.velocity().length(), 0.0f);
}

// A target off the field is accepted and replaced by the nearest field point, which destination()
// then reports. The expected values show edges at x = -5.6 and at z = -12.8 and 11.2, and the
// target's height is dropped.
TEST_F(CrowdAgent, DestinationsOffTheFieldAreClamped) {
    struct Case {
        const char* name;
        Vec3 target, expected;
    } cases[] = {
        {"past the red rear", {1, 0, 40}, {1, 0, 11.2f}},
        {"off the side", {-30, 0, 2}, {-5.6f, 0, 2}},
        {"behind blue, middle", {0, 0, -30}, {0, 0, -12.8f}},
        {"height ignored", {1, 7, 1}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent agent = NavAgent::create(crowd, {0, 0, 0});
        ASSERT_TRUE(agent.setDestination(c.target));
        EXPECT_EQ(agent.destination(), c.expected);
        run(12.0f);
        EXPECT_LT(flatDistance(agent.position(), c.expected), 1e-2f);
        EXPECT_TRUE(field.contains(agent.position().xz()));
        agent.destroy();
    }
    NavAgent agent = NavAgent::create(crowd, {0, 0, 0});
    // A target that is not a number cannot be clamped, so it is refused and no path is set.
    EXPECT_FALSE(agent.setDestination({std::nanf(""), 0, 0}));
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(CrowdAgent, StaleHandlesTouchNothing) {
    NavAgent first = NavAgent::create(crowd, {0, 0, 0});
    const eng::nav::AgentId old = first.id();
    first.destroy();
    EXPECT_FALSE(crowd.contains(old));
    NavAgent second = NavAgent::create(crowd, {1, 0, 1});
    // Both ids now share an index, so the index alone cannot tell them apart. The old id must
    // still be turned down.
    EXPECT_EQ(second.id().index, old.index) << "the slot is reused";
    NavAgent stale(crowd, old);
    EXPECT_FALSE(stale.setDestination({0, 0, 5}));
    // The return values of these writes are not looked at; that they did nothing shows in the
    // second agent's unchanged position and speed below.
    stale.warp({3, 0, 3});
    stale.setSpeed(0.0f);
    EXPECT_EQ(second.position(), Vec3(1, 0, 1));
    EXPECT_EQ(second.speed(), AgentParams{}.speed);
    EXPECT_EQ(crowd.agentCount(), 1u);
}

// A radius that is not a number also becomes zero. An agent with zero speed still accepts a
// destination but stays in place.
TEST_F(CrowdAgent, NegativeSettingsAreTakenAsZero) {
    AgentParams params;
    params.speed = -3.0f;
    params.radius = std::nanf("");
    NavAgent agent = NavAgent::create(crowd, {0, 0, 0}, params);
    EXPECT_EQ(agent.speed(), 0.0f);
    EXPECT_EQ(agent.radius(), 0.0f);
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    run(1.0f);
    EXPECT_EQ(agent.position(), Vec3{});
}

} // namespace
