// The NavAgent component on a headless engine: walking through the frame with the transform in step,
// resets on re-enable, hand moves, updatePosition off, clones.
#include "engine/nav/NavAgentComponent.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace eng;

struct NavAgentComponent : ::testing::Test {
    // A member of the fixture, so each test gets a fresh engine with no agents left from another.
    testkit::HeadlessEngine headless;

    // The transform is placed before the component is added, so the agent finds its starting point
    // already set.
    NavAgent& walker(const std::string& pName, Vec3 pAt) {
        GameObject& o = headless.create(pName);
        o.transform().setPosition(pAt);
        return o.addComponent<NavAgent>();
    }
    // Compares x and z separately and ignores y, so a height difference must be checked on its
    // own. The bound is inclusive: a tolerance of 0 demands equal coordinates.
    static bool near(Vec3 pA, Vec3 pB, float pTolerance) {
        return std::fabs(pA.x - pB.x) <= pTolerance && std::fabs(pA.z - pB.z) <= pTolerance;
    }
};

TEST_F(NavAgentComponent, WalksToItsDestinationAndTheTransformFollowsAndTurns) {
    NavAgent& agent = walker("soldier", {0, 0.5f, 0});
    agent.setSpeed(3);
    agent.setStoppingDistance(0.1f);
    ASSERT_TRUE(agent.setDestination({4, 0, 0}));
    Transform& t = agent.transform();
    // Both conditions are needed, since an agent can be in range while still moving. The 0.11 is
    // the stopping distance of 0.1 plus a little slack.
    ASSERT_TRUE(headless.runUntil(
        [&] { return agent.remainingDistance() < 0.11f && agent.velocity().length() < 0.01f; }, 600));
    EXPECT_TRUE(near(t.position(), {4, 0, 0}, 0.12f));
    EXPECT_FLOAT_EQ(t.position().y, 0.5f);               // the transform keeps its own height
    EXPECT_NEAR(t.rotation().yawDegrees(), 90.0f, 1.0f); // faced +x, where it walked
    EXPECT_TRUE(near(t.position(), agent.nextPosition(), 1e-5f));
}

TEST_F(NavAgentComponent, ReEnablingResetsPathStopFlagAndVelocityAtTheTransform) {
    NavAgent& agent = walker("soldier", {0, 0, 0});
    agent.setDestination({0, 0, 8});
    headless.runFrames(20);
    // Makes sure there is a speed to lose; otherwise the zero velocity expected after re-enabling
    // would prove nothing.
    ASSERT_GT(agent.velocity().length(), 0.5f);
    agent.setIsStopped(true);
    agent.setEnabled(false);
    EXPECT_FALSE(agent.setDestination({1, 0, 1})); // a disabled agent takes no destination
    // Moved while disabled, so the position checked after re-enabling can only come from the
    // transform and not from where the agent had walked.
    agent.transform().setPosition({-3, 0, 2});
    headless.runFrames(5);
    EXPECT_TRUE(near(agent.transform().position(), {-3, 0, 2}, 0)); // nothing moves it while disabled

    agent.setEnabled(true);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isStopped());
    EXPECT_EQ(agent.velocity(), Vec3{});
    EXPECT_TRUE(near(agent.nextPosition(), {-3, 0, 2}, 1e-6f));
    headless.runFrames(10);
    EXPECT_TRUE(near(agent.transform().position(), {-3, 0, 2}, 1e-6f)); // no path: stays

    // The same through the object's activation.
    agent.setDestination({-3, 0, 8});
    headless.runFrames(10);
    // No frame runs between the two calls or before the checks, so the reset has to happen in the
    // activation itself and not in a later step.
    agent.gameObject().setActive(false);
    agent.gameObject().setActive(true);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vec3{});
}

TEST_F(NavAgentComponent, HandMovesAndTurnsReachTheAgent) {
    NavAgent& agent = walker("soldier", {0, 0, 0});
    // A red soldier faces -z until it walks.
    agent.transform().setRotation(Quat::axisAngle(Vec3::up(), 180));
    headless.runFrames(5);
    // The absolute value is compared because 180 and -180 degrees are the same facing.
    EXPECT_NEAR(std::fabs(agent.agent().heading()), 180.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(agent.transform().rotation().yawDegrees()), 180.0f, 1e-3f);

    agent.setDestination({0, 0, 5});
    headless.runFrames(10);
    agent.transform().setPosition({2, 0, 0}); // moved by hand mid-walk
    headless.runFrames(1);
    // The tolerance leaves room for the one frame in which the agent already walks on from x = 2
    // towards its goal at x = 0.
    EXPECT_NEAR(agent.nextPosition().x, 2.0f, 0.1f);
    // Unlike disabling and enabling, a hand move keeps the path.
    EXPECT_TRUE(agent.hasPath());

    // warp moves the transform at once, off-field points land on the field.
    EXPECT_FALSE(agent.warp({50, 0, 0}));
    EXPECT_NEAR(agent.transform().position().x, 5.6f, 1e-5f);
    EXPECT_EQ(agent.velocity(), Vec3{});
}

TEST_F(NavAgentComponent, WithUpdatePositionOffOnlyTheSimulationMoves) {
    NavAgent& agent = walker("soldier", {0, 0, 0});
    agent.setUpdatePosition(false);
    agent.setDestination({0, 0, 3});
    headless.runFrames(30);
    EXPECT_GT(agent.nextPosition().z, 0.5f);
    EXPECT_EQ(agent.transform().position(), Vec3{});
    // Switching it back on brings the transform to the simulated position; the agent is not pulled
    // back to the origin where the transform waited.
    agent.setUpdatePosition(true);
    headless.runFrames(2);
    EXPECT_GT(agent.transform().position().z, 0.5f);
}

TEST_F(NavAgentComponent, ClonesGetAgentsOfTheirOwnWithTheTemplateSettings) {
    GameObject& tpl = headless.createTemplate("soldierTemplate");
    tpl.addComponent<NavAgent>().setSpeed(1.5f);
    nav::Crowd& crowd = NavSystem::of(headless.engine()).crowd();
    // The template's component has no agent in the crowd; the count rises only with the two
    // clones.
    EXPECT_EQ(crowd.agentCount(), 0u);
    GameObject* a = instantiate(tpl, {-2, 0, 0}, Quat::identity());
    GameObject* b = instantiate(tpl, {2, 0, 0}, Quat::identity());
    EXPECT_EQ(crowd.agentCount(), 2u);
    auto* agentA = a->getComponent<NavAgent>();
    // Read from the crowd's agent and not from the component, which shows that the copied setting
    // reached the simulation.
    EXPECT_FLOAT_EQ(agentA->agent().speed(), 1.5f);
    EXPECT_TRUE(near(agentA->nextPosition(), {-2, 0, 0}, 1e-6f));
    agentA->setDestination({-2, 0, 5});
    headless.runFrames(120);
    EXPECT_GT(a->transform().position().z, 2.0f);
    // Compared exactly: the second clone has no destination, so its sibling's walk must not shift
    // it at all.
    EXPECT_EQ(b->transform().position(), (Vec3{2, 0, 0}));
    destroy(a);
    headless.runFrames(1);
    EXPECT_EQ(crowd.agentCount(), 1u);
    // Tried while the second clone's agent is still in the crowd, and the field change is refused.
    EXPECT_FALSE(NavSystem::of(headless.engine()).setField(std::make_unique<nav::RectUnionField>()));
}

} // namespace
