// Counts heap allocations through a replaced global operator new: once its buffers have grown, a battle
// step (moves, queries, step, dispatch) must not allocate, nor a step whose pairs, contacts and query
// hits reach a peak never seen before.
#include "PhysicsTestWorld.h"
#include "tests/testkit/AllocCounter.h"

namespace {

using namespace physics_test;

TEST(WorldAllocation, BattleStepsAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    TestWorld t;
    // Made first, then the soldiers, then the bullets; the contact handler below relies on bullets
    // having the highest indexes.
    t.add(Shape::plane(), {}, t.ground, BodyType::Static);
    std::vector<BodyId> soldiers, bullets;
    // Rows of 23 soldiers, 0.8 apart, with the sides alternating; only the red half can be hit by
    // blue bullets.
    for (int i = 0; i < 450; ++i)
        soldiers.push_back(
            t.soldier({-9 + 0.8f * static_cast<float>(i % 23), 0, -8 + 0.8f * static_cast<float>(i / 23)},
                      i % 2 ? t.red : t.blue));
    for (int i = 0; i < 300; ++i)
        bullets.push_back(t.bullet({-9 + 0.06f * static_cast<float>(i), 0.8f, -9}, {0, 0, 15}, t.blueBullet));
    // Smaller than the number of soldiers, so a query over a dense area has to cope with a full
    // buffer.
    BodyId hits[100];
    int delivered = 0;
    // One battle step in order: move the soldiers, run the queries, step, deliver contacts,
    // recycle the bullets.
    auto frame = [&](int pStep) {
        for (size_t i = 0; i < soldiers.size(); ++i) {
            const Vec3 p = t.world.position(soldiers[i]);
            // The sideways shift cycles through -0.01, 0 and 0.01, and the drift along z turns
            // round every 20 steps. Both cancel out over time, so the crowd keeps moving without
            // wandering off.
            t.world.movePose(soldiers[i],
                             p + Vec3{0.01f * static_cast<float>((pStep + static_cast<int>(i)) % 3 - 1), 0,
                                      (pStep / 20) % 2 ? 0.02f : -0.02f},
                             Quat{});
        }
        (void)t.world.overlapCapsule({0, 0.5f, 0}, {0, 10.5f, 0}, 3.5f, layerMask(t.red), hits);
        for (const BodyId b : bullets)
            (void)t.world.overlapBox(t.world.position(b), {0.1f, 0.1f, 0.2f}, Quat{}, layerMask(t.red), hits);
        t.world.step(0.02f);
        t.world.dispatchContacts([&](const Contact& c) {
            ++delivered;
            // A bullet that hit is sent back from inside the dispatch, so changing a pose during
            // delivery is covered too. The index test picks the bullet's side of the contact.
            if (c.self.index >= bullets.front().index) t.world.setPose(c.self, {0, 0.8f, -9}, Quat{});
        });
        // Bullets that missed are returned to the start in their own column, which keeps the
        // stream of hits going.
        for (const BodyId b : bullets)
            if (t.world.position(b).z > 9) t.world.setPose(b, {t.world.position(b).x, 0.8f, -9}, Quat{});
    };
    for (int s = 0; s < 200; ++s)
        frame(s); // warm-up: cells and buffers reach their working size
    const long before = testkit::allocationCount();
    for (int s = 200; s < 300; ++s)
        frame(s);
    EXPECT_EQ(testkit::allocationCount() - before, 0);
    EXPECT_GT(delivered, 0);
}

// Warms up without a single pair, then makes all of them in one step, so buffers sized only by
// past use would have to grow inside the counted part.
TEST(WorldAllocation, PairsContactsAndHitsAtANewPeakAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    TestWorld t;
    t.add(Shape::plane(), {}, t.ground, BodyType::Static);
    constexpr int N = 200;
    std::vector<BodyId> soldiers, bullets;
    for (int i = 0; i < N; ++i)
        soldiers.push_back(
            t.soldier({-10 + static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, t.red, 0.3f));
    for (int i = 0; i < N; ++i)
        bullets.push_back(
            t.bullet({-10 + 0.1f * static_cast<float>(i), 0.8f, -20}, {0, 0, 0.5f}, t.blueBullet));
    // Bullets creep 0.01 a step from z = -20, so after 20 steps they are at -19.8, far from the
    // first soldiers at z = 0.
    for (int s = 0; s < 20; ++s) {
        t.world.step(0.02f); // nothing touches yet
        t.world.dispatchContacts([](const Contact&) {});
    }
    ASSERT_EQ(t.world.pairCount(), 0u);

    // One slot more than the soldiers, so a surplus hit would show up as N + 1 instead of being
    // cut off.
    BodyId hits[N + 1];
    const long before = testkit::allocationCount();
    // Every bullet into a soldier at once, and one query that meets every soldier.
    for (int i = 0; i < N; ++i)
        t.world.setPose(bullets[static_cast<size_t>(i)], t.world.position(soldiers[static_cast<size_t>(i)]),
                        Quat{});
    // Soldiers stand 1 apart with radius 0.3, so a bullet of radius 0.05 at one centre reaches no
    // neighbour: exactly N pairs, each delivered to both sides.
    t.world.step(0.02f);
    int delivered = 0;
    t.world.dispatchContacts([&](const Contact&) { ++delivered; });
    const int found = t.world.overlapBox({0, 1, 4.5f}, {11, 2, 6}, Quat{}, layerMask(t.red), hits);
    // Taken before the checks, so that whatever the test framework allocates is not counted.
    const long made = testkit::allocationCount() - before;

    EXPECT_EQ(made, 0);
    EXPECT_EQ(t.world.pairCount(), static_cast<size_t>(N));
    EXPECT_EQ(delivered, 2 * N);
    EXPECT_EQ(found, N);
}

} // namespace
