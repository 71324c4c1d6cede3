/*
 * Creates the same random bodies in two worlds, one on the default grid and one with a single
 * cell, and checks that they answer alike. Each of 30 rounds moves some bodies, compares overlaps
 * and rays, then steps both worlds and compares their contacts. A random value is drawn once and
 * given to both worlds, so a difference can only come from the worlds themselves. Results are
 * compared by id, so both must create their bodies in the same order.
 */
#include "PhysicsTestWorld.h"

#include <random>

namespace {

using namespace physics_test;

// The grid is only a filter: a world whose grid is a single cell tests every body against every query
// and pair, so both must agree on everything. The bodies straddle the sizes at which the grid widens
// its scans or lists a body apart, lie partly beyond the grid and move by small and large steps.
TEST(WorldGrid, AgreesWithASingleCellWorld) {
    const LayerTable layers = shippedLayers();
    World grid(layers);
    World flat(layers, WorldConfig{{-500, -500}, 1000, 1, 1});
    std::mt19937 gen(11);
    auto range = [&](float pLo, float pHi) { return std::uniform_real_distribution<float>(pLo, pHi)(gen); };
    // The axis and the angle are arguments of one call, which C++ may evaluate in either order, so
    // the scene can differ between compilers. Both worlds still receive the same rotation.
    auto turn = [&] {
        return Quat::axisAngle(Vec3{range(-1, 1), range(-1, 1), range(-1, 1)}.normalized(), range(0, 360));
    };
    auto place = [&] { return Vec3{range(-30, 30), range(0, 2), range(-30, 30)}; };
    const int used[] = {0, layers.layerIndex("BlueTeam"), layers.layerIndex("RedTeam"),
                        layers.layerIndex("BlueBullet")};
    uint32_t mask = 0;
    for (const int l : used)
        mask |= layerMask(l);

    std::vector<BodyId> ids;
    for (int i = 0; i < 300; ++i) {
        BodyDesc d;
        switch (i % 3) {
        case 0:
            d.shape = Shape::sphere(range(0.05f, 1.5f));
            break;
        case 1:
            d.shape = Shape::capsule(range(0.05f, 0.8f), range(0, 1.5f));
            break;
        default:
            d.shape = Shape::box({range(0.05f, 2.5f), range(0.05f, 1), range(0.05f, 2.5f)});
            break;
        }
        d.position = place();
        // Shapes repeat every 3 bodies and rotations every 4, so each shape gets some turned
        // bodies: i = 0 is a turned sphere, 4 a turned capsule, 8 a turned box.
        d.rotation = i % 4 == 0 ? turn() : Quat{};
        d.type = static_cast<BodyType>(gen() % 3);
        d.layer = used[gen() % 4];
        d.velocity = {range(-8, 8), 0, range(-8, 8)};
        const BodyId a = grid.createBody(d), b = flat.createBody(d);
        ASSERT_EQ(a, b);
        ids.push_back(a);
    }
    auto compare = [](std::span<BodyId> pA, int pCountA, std::span<BodyId> pB, int pCountB) {
        // ASSERT leaves only this lambda, so after a count mismatch the ids are not compared but
        // the test goes on. The ids must also come in the same order.
        ASSERT_EQ(pCountA, pCountB);
        for (int i = 0; i < pCountA; ++i)
            EXPECT_EQ(pA[static_cast<size_t>(i)], pB[static_cast<size_t>(i)]);
    };
    // One slot per body, so no result is cut short by the buffer.
    BodyId outA[300], outB[300];
    int hits = 0, contacts = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const BodyId id : ids) {
            // Three rolls in eight move a body: 0 sends it anywhere, 1 nudges and turns it, 2 only
            // nudges it.
            const uint32_t roll = gen() % 8;
            if (roll > 2) continue;
            // The start pose is read from grid alone, so both worlds get exactly the same target.
            const Vec3 to =
                roll == 0 ? place() : grid.position(id) + Vec3{range(-0.4f, 0.4f), 0, range(-0.4f, 0.4f)};
            const Quat rot = roll == 1 ? turn() : grid.rotation(id);
            if (roll == 0 && gen() % 2) {
                grid.setPose(id, to, rot);
                flat.setPose(id, to, rot);
            } else {
                grid.movePose(id, to, rot);
                flat.movePose(id, to, rot);
            }
        }
        for (int q = 0; q < 40; ++q) {
            const uint32_t m = mask & static_cast<uint32_t>(gen());
            const Vec3 c = place();
            const Vec3 half{range(0.02f, 3), range(0.02f, 1), range(0.02f, 3)};
            const Quat rot = q % 2 ? turn() : Quat{};
            int a = grid.overlapBox(c, half, rot, m, outA), b = flat.overlapBox(c, half, rot, m, outB);
            compare(outA, a, outB, b);
            hits += a;
            const Vec3 e = c + Vec3{range(-3, 3), range(-1, 1), range(-3, 3)};
            const float r = range(0.02f, 2.5f);
            a = grid.overlapCapsule(c, e, r, m, outA);
            b = flat.overlapCapsule(c, e, r, m, outB);
            compare(outA, a, outB, b);
            hits += a;
            RayHit ha, hb;
            const Vec3 dir{range(-1, 1), range(-0.2f, 0.2f), range(-1, 1)};
            const bool ra = grid.raycast(c, dir, 40, m, ha), rb = flat.raycast(c, dir, 40, m, hb);
            ASSERT_EQ(ra, rb);
            if (ra) {
                EXPECT_EQ(ha.body, hb.body);
                // Distances must be equal to the bit, not just near.
                EXPECT_EQ(ha.distance, hb.distance);
            }
        }
        grid.step(0.02f);
        flat.step(0.02f);
        std::vector<uint64_t> a, b;
        // Packs a pair into one number, self above other: self 3 and other 5 give 3 * 2^32 + 5.
        // Comparing the vectors checks the order of dispatch too.
        grid.dispatchContacts(
            [&](const Contact& pC) { a.push_back(uint64_t{pC.self.index} << 32 | pC.other.index); });
        flat.dispatchContacts(
            [&](const Contact& pC) { b.push_back(uint64_t{pC.self.index} << 32 | pC.other.index); });
        EXPECT_EQ(a, b);
        EXPECT_EQ(grid.pairCount(), flat.pairCount());
        contacts += static_cast<int>(a.size());
    }
    // The scene is dense enough that the comparisons are not all of empty results.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(contacts, 100);
}

} // namespace
