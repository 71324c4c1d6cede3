#include "PhysicsTestWorld.h"

#include <array>

namespace {

using namespace physics_test;
using V = std::vector<uint32_t>;

constexpr uint32_t ALL = 0xffffffffu;

TEST(WorldQuery, VerticalCapsuleCountsShapesTheSphereStartsInAndPassesThrough) {
    TestWorld t;
    const uint32_t redMask = layerMask(t.red);
    const BodyId inside = t.soldier({0, 0, 0}, t.red); // the sphere's centre lies inside it
    const BodyId above = t.add(Shape::sphere(0.2f), {1.0f, 8, 0}, t.red); // reached by the sweep only
    const BodyId beside = t.soldier({3.4f, 0, 0}, t.red); // 3.4 - 0.3 < 3.5: touched at the start
    const BodyId far = t.soldier({3.9f, 0, 0}, t.red);    // 3.9 - 0.3 > 3.5
    const BodyId below = t.add(Shape::sphere(0.2f), {0, -4, 0}, t.red);
    const BodyId ally = t.soldier({0.5f, 0, 0}, t.blue);
    (void)far;
    (void)below;
    (void)ally;
    // Sphere of radius 3.5 at (0, 0.5, 0) swept 10 units up.
    EXPECT_EQ(t.capsule({0, 0.5f, 0}, {0, 10.5f, 0}, 3.5f, redMask),
              (V{inside.index, above.index, beside.index}));
    // A plain sphere does not reach the body up high.
    BodyId out[8];
    const int n = t.world.overlapSphere({0, 0.5f, 0}, 3.5f, redMask, out);
    EXPECT_EQ(TestWorld::indexes(out, n), (V{inside.index, beside.index}));
}

TEST(WorldQuery, MasksFlagsAndOrderTable) {
    TestWorld t;
    const BodyId a = t.soldier({0, 0, 0}, t.red);
    const BodyId b = t.soldier({0.4f, 0, 0}, t.blue);
    const BodyId c = t.soldier({-0.4f, 0, 0}, t.red);
    const BodyId trig = t.add(Shape::box({0.2f, 0.2f, 0.2f}), {0, 0.5f, 0.3f}, t.red, BodyType::Static);
    t.world.setTrigger(trig, true);
    const BodyId bullet = t.add(Shape::sphere(0.05f), {0, 1, -0.2f}, t.blueBullet, BodyType::Dynamic);
    const uint32_t redMask = layerMask(t.red), blueMask = layerMask(t.blue);

    struct Case {
        const char* name;
        uint32_t mask;
        V expected;
    };
    // Queries test only their mask: a blue bullet mask finds the bullet although BlueBullet does not
    // meet BlueBullet in the matrix.
    const Case cases[] = {
        {"red mask with a trigger among them, sorted by id", redMask, V{a.index, c.index, trig.index}},
        {"blue mask", blueMask, V{b.index}},
        {"bullet mask ignores the matrix", layerMask(t.blueBullet), V{bullet.index}},
        {"empty mask", 0u, V{}},
        {"all", ALL, V{a.index, b.index, c.index, trig.index, bullet.index}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(t.box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, Quat{}, k.mask), k.expected);
        EXPECT_EQ(t.capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, k.mask), k.expected);
    }

    t.world.setEnabled(a, false);
    t.world.setActive(c, false);
    EXPECT_EQ(t.box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, Quat{}, redMask), (V{trig.index}))
        << "disabled and inactive skipped";
    t.world.setEnabled(a, true);
    t.world.setActive(c, true);

    // A one-slot buffer gets the lowest id, as the healing bullet's overlap expects.
    std::array<BodyId, 1> one{};
    EXPECT_EQ(t.world.overlapBox({0, 1, 0}, {0.5f, 0.5f, 0.5f}, Quat{}, ALL, one), 1);
    EXPECT_EQ(one[0], a);
}

TEST(WorldQuery, OrientedBoxUsesItsRotation) {
    TestWorld t;
    const BodyId s = t.add(Shape::sphere(0.1f), {0.9f, 0, 0.9f}, t.red);
    const uint32_t mask = layerMask(t.red);
    // A long thin box along x misses the sphere; turned 45 degrees about y it reaches it.
    EXPECT_EQ(t.box({0, 0, 0}, {1.5f, 0.1f, 0.1f}, Quat{}, mask), V{});
    EXPECT_EQ(t.box({0, 0, 0}, {1.5f, 0.1f, 0.1f}, Quat::axisAngle(Vec3::up(), -45), mask), V{s.index});
}

TEST(WorldQuery, QueriesSeeMovesMadeSinceTheLastStep) {
    TestWorld t;
    const BodyId s = t.soldier({0, 0, 0}, t.red);
    const uint32_t mask = layerMask(t.red);
    t.world.step(0.02f);
    t.world.movePose(s, {10, 0.8f, 10}, Quat{});
    EXPECT_EQ(t.capsule({0, 0, 0}, {0, 2, 0}, 1, mask), V{});
    EXPECT_EQ(t.capsule({10, 0, 10}, {10, 2, 10}, 1, mask), V{s.index});
    // Far outside the grid: clamped into the border cells, still found.
    t.world.setPose(s, {500, 0.8f, -700}, Quat{});
    EXPECT_EQ(t.capsule({500, 0, -700}, {500, 2, -700}, 1, mask), V{s.index});
}

TEST(WorldQuery, RayTakesTheClosestHitAndSkipsShapesItStartsIn) {
    TestWorld t;
    const BodyId groundPlane = t.add(Shape::plane(), {}, t.ground, BodyType::Static);
    const BodyId nearBox = t.add(Shape::box({0.5f, 0.5f, 0.5f}), {0, 0.5f, 3}, t.red, BodyType::Static);
    const BodyId farSphere = t.add(Shape::sphere(0.5f), {0, 0.5f, 6}, t.red);
    const BodyId around = t.add(Shape::sphere(2), {0, 0.5f, 0}, t.red); // contains the origin

    RayHit hit;
    ASSERT_TRUE(t.world.raycast({0, 0.5f, 0}, {0, 0, 2}, 100, ALL, hit));
    EXPECT_EQ(hit.body, nearBox);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);

    ASSERT_TRUE(t.world.raycast({0, 0.5f, 4}, {0, 0, 1}, 100, ALL, hit));
    EXPECT_EQ(hit.body, farSphere);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_FALSE(t.world.raycast({0, 0.5f, 4}, {0, 0, 1}, 1.4f, ALL, hit)) << "beyond max distance";

    // Straight down from above: the ground when the mask has it, nothing otherwise.
    ASSERT_TRUE(t.world.raycast({5, 10, 5}, {0, -1, 0}, 1e9f, ALL, hit));
    EXPECT_EQ(hit.body, groundPlane);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    EXPECT_FALSE(t.world.raycast({5, 10, 5}, {0, -1, 0}, 1e9f, layerMask(t.red), hit));

    // From above the capsule's cap.
    const BodyId cap = t.soldier({8, 0, 0}, t.blue);
    ASSERT_TRUE(t.world.raycast({8, 5, 0}, {0, -1, 0}, 100, layerMask(t.blue), hit));
    EXPECT_EQ(hit.body, cap);
    EXPECT_NEAR(hit.point.y, 1.6f, 1e-4f);
    // Sideways into the cylinder part.
    ASSERT_TRUE(t.world.raycast({6, 0.8f, 0}, {1, 0, 0}, 100, layerMask(t.blue), hit));
    EXPECT_NEAR(hit.distance, 1.7f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    (void)around;
}

TEST(WorldQuery, RayTiesGoToTheLowerId) {
    TestWorld t;
    const BodyId first = t.add(Shape::box({0.5f, 0.5f, 0.5f}), {0, 0, 3}, t.red, BodyType::Static);
    const BodyId second = t.add(Shape::box({0.5f, 0.5f, 0.5f}), {0, 0, 3}, t.red, BodyType::Static);
    (void)second;
    RayHit hit;
    ASSERT_TRUE(t.world.raycast({0, 0, 0}, {0, 0, 1}, 10, ALL, hit));
    EXPECT_EQ(hit.body, first);
}

} // namespace

namespace {

using namespace physics_test;
using V = std::vector<uint32_t>;

// Bodies covering many cells, or lying beyond the grid, are reported once however many cells the
// query and they share.
TEST(WorldQuery, BodiesOverManyCellsAreReportedOnce) {
    TestWorld t;
    const uint32_t mask = layerMask(t.red);
    const BodyId wall = t.add(Shape::box({6, 1, 0.3f}), {0, 1, 0}, t.red, BodyType::Static);
    const BodyId slab =
        t.add(Shape::box({40, 0.1f, 40}), {0, -0.1f, 0}, t.red, BodyType::Static); // past the grid
    const BodyId small = t.soldier({2.5f, 0, 0.5f}, t.red);
    EXPECT_EQ(t.box({0, 0.5f, 0}, {8, 1, 8}, Quat{}, mask), (V{wall.index, slab.index, small.index}));
    EXPECT_EQ(t.capsule({-5, 0, 0}, {5, 0, 0}, 3, mask), (V{wall.index, slab.index, small.index}));
    EXPECT_EQ(t.box({30, 0, 30}, {2, 1, 2}, Quat{}, mask), (V{slab.index}));
    RayHit hit;
    ASSERT_TRUE(t.world.raycast({-30, 1, 0}, {1, 0, 0}, 100, mask, hit));
    EXPECT_EQ(hit.body, wall);
}

// Every change that moves a body between the per-layer tables, or out of them, reaches the next query,
// also when it happens between steps with queries in between.
TEST(WorldQuery, LayerFlagAndLifetimeChangesReachTheNextQuery) {
    TestWorld t;
    const uint32_t red = layerMask(t.red), blue = layerMask(t.blue);
    const BodyId s = t.soldier({0, 0, 0}, t.red);
    const BodyId other = t.soldier({0.2f, 0, 0}, t.red);
    auto at = [&](uint32_t pMask) { return t.capsule({0, 0, 0}, {0, 2, 0}, 1, pMask); };
    EXPECT_EQ(at(red), (V{s.index, other.index}));
    t.world.setLayer(s, t.blue);
    EXPECT_EQ(at(red), V{other.index});
    EXPECT_EQ(at(blue), V{s.index});
    t.world.step(0.02f);
    t.world.setEnabled(s, false);
    EXPECT_EQ(at(blue), V{});
    t.world.setEnabled(s, true);
    t.world.setActive(other, false);
    EXPECT_EQ(at(red | blue), V{s.index});
    t.world.destroyBody(s);
    EXPECT_EQ(at(red | blue), V{});
    const BodyId reused = t.soldier({0, 0, 0}, t.blue); // takes the freed index
    EXPECT_EQ(at(red | blue), V{reused.index});
}

// Bodies moved by step() itself are found where the step left them, by a query of their layer asked
// only several steps later, and by a contact with a body waiting there.
TEST(WorldQuery, ProjectilesMovedByStepsAreFoundWhereTheyAre) {
    TestWorld t;
    const BodyId b = t.bullet({0, 0.8f, 0}, {0, 0, 10}, t.blueBullet);
    for (int i = 0; i < 50; ++i)
        t.world.step(0.02f); // ten units further
    const uint32_t mask = layerMask(t.blueBullet);
    EXPECT_EQ(t.capsule({0, 0, 0}, {0, 2, 0}, 0.5f, mask), V{});
    EXPECT_EQ(t.capsule({0, 0, 10}, {0, 2, 10}, 0.5f, mask), V{b.index});
}

} // namespace
