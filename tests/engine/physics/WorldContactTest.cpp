/*
 * Drives the physics world directly, without components, and checks which contacts come out of a
 * step and in what order. Each test builds a TestWorld on the shipped layer table, calls step,
 * which finds touching pairs and queues events, and then dispatch, which delivers them and returns
 * them as a list. A new pair normally yields two entries, the lower index being told first, and
 * stays silent until the pair ends or is forgotten. Several tests change bodies between step and
 * dispatch, or during dispatch, to pin down what happens to events already queued.
 */
#include "PhysicsTestWorld.h"

#include <functional>

namespace {

using namespace physics_test;

// Plain indexes with memberwise equality, so a whole delivery sequence can be compared at once,
// order included.
struct Delivered {
    uint32_t self, other;
    bool trigger;
    bool operator==(const Delivered&) const = default;
};

// Each contact is recorded before pExtra runs, so the list shows what was delivered even when the
// handler then switches bodies off.
std::vector<Delivered> dispatch(World& pWorld, const std::function<void(const Contact&)>& pExtra = {}) {
    std::vector<Delivered> out;
    pWorld.dispatchContacts([&](const Contact& c) {
        out.push_back({c.self.index, c.other.index, c.isTrigger});
        if (pExtra) pExtra(c);
    });
    return out;
}

constexpr float DT = 0.02f;

TEST(WorldContact, BulletAtFifteenUnitsPerSecondNeverTunnels) {
    // Each step moves the bullet 0.3 (or 1.5 at dt 0.1), several times the soldier's thickness.
    for (const float dt : {0.02f, 0.1f}) {
        // Nine starting offsets spread over one 0.3 step. With offset 0.148 at dt 0.02 the bullet
        // stands at z = -0.152 and then 0.148, both outside the touching range of 0.11 either way,
        // so checking end positions alone would miss it.
        for (float offset = 0; offset < 0.3f; offset += 0.037f) {
            SCOPED_TRACE("dt " + std::to_string(dt) + " offset " + std::to_string(offset));
            TestWorld t;
            const BodyId s = t.soldier({0, 0, 0}, t.red, 0.08f);
            const BodyId b = t.bullet({0, 0.8f, -3 + offset}, {0, 0, 15}, t.blueBullet, 0.03f);
            int contacts = 0;
            for (int i = 0; i < 40; ++i) {
                t.world.step(dt);
                for (const Delivered& d : dispatch(t.world)) {
                    EXPECT_TRUE((d.self == b.index && d.other == s.index) ||
                                (d.self == s.index && d.other == b.index));
                    ++contacts;
                }
            }
            EXPECT_EQ(contacts, 2) << "one pair, delivered to each side once";
        }
    }
}

TEST(WorldContact, BothSidesMovingStillMeet) {
    // Two fast bodies crossing head-on within one step.
    TestWorld t;
    const BodyId s = t.add(Shape::sphere(0.05f), {0, 1, -0.5f}, t.red, BodyType::Dynamic);
    t.world.setVelocity(s, {0, 0, 30});
    const BodyId b = t.bullet({0, 1, 0.5f}, {0, 0, -30}, t.blueBullet, 0.05f);
    // They end at z = 0.1 and -0.1, which is 0.2 apart while the radii add up to 0.1, so neither
    // the start nor the end positions overlap.
    t.world.step(DT); // each moves 0.6: they pass each other inside the step
    EXPECT_EQ(dispatch(t.world),
              (std::vector<Delivered>{{s.index, b.index, false}, {b.index, s.index, false}}));
}

TEST(WorldContact, OnePerPairUntilTheyPartOrAreReset) {
    TestWorld t;
    const BodyId s = t.soldier({0, 0, 0}, t.red);
    const BodyId b = t.bullet({0, 0.8f, 0}, {}, t.blueBullet, 0.1f); // resting inside the soldier
    t.world.step(DT);
    EXPECT_EQ(dispatch(t.world).size(), 2u);

    struct Case {
        const char* name;
        std::function<void()> act;
        size_t expectedDeliveries;
    };
    // The cases share one world and run in this order, each starting from the pair state the
    // previous one left.
    const Case cases[] = {
        {"still touching", [] {}, 0},
        {"kinematic move keeps the pair",
         [&] {
             // A shift of 0.05 leaves the shapes overlapping (radii 0.3 and 0.1), so the known
             // pair goes on and nothing new is delivered.
             t.world.movePose(s, {0.05f, 0.8f, 0}, Quat{});
         },
         0},
        {"teleport in place forgets the pair", [&] { t.world.setPose(b, t.world.position(b), Quat{}); }, 2},
        {"collider off and on",
         [&] {
             // No step runs between the two calls, so the pair has to be dropped by the switch
             // itself and not noticed later by a step.
             t.world.setEnabled(s, false);
             t.world.setEnabled(s, true);
         },
         2},
        {"deactivated and back",
         [&] {
             t.world.setActive(b, false);
             t.world.setActive(b, true);
         },
         2},
        {"parting",
         [&] {
             // Ending a pair delivers nothing, but it must be forgotten here for the next case to
             // report a fresh contact.
             t.world.movePose(s, {5, 0.8f, 0}, Quat{});
         },
         0},
        {"touching again",
         [&] {
             t.world.movePose(s, {0, 0.8f, 0}, Quat{});
         },
         2},
        {"disabled body makes no contact",
         [&] {
             // The teleport alone would bring two deliveries, as shown above, so the zero comes
             // from the disabled body.
             t.world.setPose(b, {0, 0.8f, 0}, Quat{});
             t.world.setEnabled(b, false);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        t.world.step(DT);
        EXPECT_EQ(dispatch(t.world).size(), c.expectedDeliveries);
    }
}

TEST(WorldContact, NothingReachesABodySwitchedOffEarlierInTheSameDispatch) {
    TestWorld t;
    // Soldier 0 is hit by bullets 1 and 2 in the same step; pairs go (0,1) then (0,2).
    const BodyId s = t.soldier({0, 0, 0}, t.red);
    const BodyId b1 = t.bullet({0, 0.6f, 0}, {}, t.blueBullet);
    const BodyId b2 = t.bullet({0, 1.0f, 0}, {}, t.blueBullet);
    t.world.step(DT);
    // The first bullet's handler switches the second bullet's collider off and deactivates the soldier.
    const auto got = dispatch(t.world, [&](const Contact& c) {
        // By now the soldier has already been told of b1, as the lower index. The second pair then
        // has both sides switched off, so neither of them hears of it.
        if (c.self == b1) {
            t.world.setEnabled(b2, false);
            t.world.setActive(s, false);
        }
    });
    EXPECT_EQ(got, (std::vector<Delivered>{{s.index, b1.index, false}, {b1.index, s.index, false}}));
    // Switching a body off forgets its pairs at once, without waiting for another step.
    EXPECT_EQ(t.world.pairCount(), 0u);
}

TEST(WorldContact, MatrixDecidesWhichLayersMeet) {
    TestWorld t;
    t.soldier({0, 0, 0}, t.blue); // own side: no contact
    t.soldier({0, 0, 0}, t.red);  // target
    t.bullet({0, 0.8f, 0}, {}, t.blueBullet);
    t.bullet({0, 0.8f, 0}, {}, t.layers.layerIndex("BlueThroughBullet")); // finds soldiers by overlap only
    t.world.step(DT);
    const auto got = dispatch(t.world);
    // Indexes follow creation order: 0 is the blue soldier, 1 the red one, 2 the bullet and 3 the
    // piercing bullet. All four overlap, so only the matrix can reduce them to one pair.
    EXPECT_EQ(got, (std::vector<Delivered>{{1, 2, false}, {2, 1, false}}));
}

TEST(WorldContact, TriggersReportAndStaticPairsDoNot) {
    TestWorld t;
    const BodyId zone = t.add(Shape::box({1, 1, 1}), {}, t.red, BodyType::Static);
    t.world.setTrigger(zone, true);
    // Its layer may meet the zone's layer and the shapes overlap, so only the body types keep this
    // pair out.
    t.add(Shape::sphere(0.5f), {}, t.blueBullet, BodyType::Static); // static with static: never
    const BodyId b = t.bullet({0, 0, 0}, {}, t.blueBullet);
    t.world.step(DT);
    // The flag is set on the zone alone, yet both sides receive the contact as a trigger.
    EXPECT_EQ(dispatch(t.world),
              (std::vector<Delivered>{{zone.index, b.index, true}, {b.index, zone.index, true}}));
}

TEST(WorldContact, FallingBombUnderItsOwnGravityHitsTheGround) {
    TestWorld t;
    const BodyId ground = t.add(Shape::plane(), {}, t.ground, BodyType::Static);
    const BodyId bomb = t.bullet({0, 3, 0}, {2, 0, 0}, t.blueBomb, 0.1f);
    t.world.setUseGravity(bomb, true);
    t.world.setGravity(bomb, {0, -9.81f, 0});
    int steps = 0;
    bool hit = false;
    // The limit of 200 steps lets a bomb that never lands fail the check below instead of looping
    // forever.
    while (!hit && steps < 200) {
        t.world.step(DT);
        ++steps;
        for (const Delivered& d : dispatch(t.world))
            hit = hit || (d.self == bomb.index && d.other == ground.index);
    }
    ASSERT_TRUE(hit);
    // Semi-implicit Euler: y after n steps = 3 - g dt^2 n(n+1)/2; the bomb's bottom (r 0.1) reaches 0 at n
    // = 38.
    EXPECT_EQ(steps, 38);
    EXPECT_NEAR(t.world.position(bomb).x, 2 * DT * 38, 1e-4f);
}

TEST(WorldContact, MotionByBodyType) {
    TestWorld t;
    const BodyId kin = t.add(Shape::sphere(0.1f), {}, t.red, BodyType::Kinematic);
    t.world.setVelocity(kin, {1, 0, 0});
    const BodyId dyn = t.add(Shape::sphere(0.1f), {}, t.red, BodyType::Dynamic);
    t.world.setMass(dyn, 2);
    // Force 4 on mass 2 gives velocity 1 after 0.5 s. Velocity is updated before position, so the
    // body moves 1 * 0.5 = 0.5 in that same step.
    t.world.addForce(dyn, {4, 0, 0}); // 2 units/s^2 for one step
    t.world.setAngularVelocity(dyn, {0, PI, 0});
    t.world.step(0.5f);
    EXPECT_EQ(t.world.position(kin), Vec3{}) << "kinematic bodies move only by their pose";
    EXPECT_NEAR(t.world.velocity(dyn).x, 1, 1e-6f);
    EXPECT_NEAR(t.world.position(dyn).x, 0.5f, 1e-6f);
    EXPECT_NEAR(t.world.rotation(dyn).yawDegrees(), 90, 3) << "half a turn per second for half a second";
    t.world.step(0.5f);
    EXPECT_NEAR(t.world.velocity(dyn).x, 1, 1e-6f) << "forces last one step";
    // Kinematic off: the stored velocity now moves it; no gravity unless asked for.
    t.world.setType(kin, BodyType::Dynamic);
    t.world.step(0.5f);
    EXPECT_NEAR(t.world.position(kin).x, 0.5f, 1e-6f);
    EXPECT_EQ(t.world.position(kin).y, 0);
    // An inactive body does not move.
    t.world.setActive(dyn, false);
    const Vec3 before = t.world.position(dyn);
    t.world.step(0.5f);
    EXPECT_EQ(t.world.position(dyn), before);
}

TEST(WorldContact, KinematicMoveIsSweptButTeleportIsNot) {
    TestWorld t;
    const BodyId target = t.bullet({0, 0.8f, 0}, {}, t.blueBullet, 0.05f);
    const BodyId wall = t.add(Shape::box({0.05f, 1, 1}), {-2, 0.8f, 0}, t.red, BodyType::Kinematic);
    t.world.step(DT);
    (void)dispatch(t.world);
    // The target stays at x = 0 between the wall's two places, so the same path gives a contact or
    // not purely by which call moved the wall.
    t.world.setPose(wall, {2, 0.8f, 0}, Quat{}); // jumps across: no contact
    t.world.step(DT);
    EXPECT_TRUE(dispatch(t.world).empty());
    t.world.movePose(wall, {-2, 0.8f, 0}, Quat{}); // moves back across: swept
    t.world.step(DT);
    EXPECT_EQ(dispatch(t.world).size(), 2u);
    (void)target;
}

TEST(WorldContact, DestroyedBodiesAndStaleHandles) {
    TestWorld t;
    const BodyId s = t.soldier({0, 0, 0}, t.red);
    const BodyId b = t.bullet({0, 0.8f, 0}, {}, t.blueBullet);
    t.world.step(DT);
    // Destroyed after the step has queued its contact and before the dispatch delivers it.
    t.world.destroyBody(b);
    EXPECT_FALSE(t.world.isValid(b));
    const BodyId reused = t.bullet({5, 0.8f, 0}, {}, t.blueBullet);
    EXPECT_EQ(reused.index, b.index);
    // The slot is the same but the handles differ, so compare whole handles and not indexes to
    // tell whether a body is still the one meant.
    EXPECT_FALSE(reused == b);
    // The queued event of the destroyed body reaches only the soldier.
    EXPECT_EQ(dispatch(t.world), (std::vector<Delivered>{{s.index, b.index, false}}));
    // The new bullet in the reused slot inherits no pair from the old one.
    EXPECT_EQ(t.world.pairCount(), 0u);
}

// Same inputs, same events: two worlds built and stepped alike deliver identical sequences.
TEST(WorldContact, DeterministicAcrossRuns) {
    // Each run builds its own world, so nothing carries over from the first to the second.
    auto run = [] {
        TestWorld t;
        std::vector<Delivered> all;
        for (int i = 0; i < 60; ++i)
            t.soldier({-6 + 0.4f * (i % 30), 0, (i / 30) * 0.6f}, t.red);
        for (int i = 0; i < 40; ++i)
            t.bullet({-6 + 0.3f * i, 0.8f, -3}, {0.1f * (i % 5), 0, 15}, t.blueBullet, 0.05f);
        for (int s = 0; s < 30; ++s) {
            t.world.step(DT);
            for (const Delivered& d : dispatch(t.world))
                all.push_back(d);
        }
        return all;
    };
    const auto first = run();
    // Two empty lists would be equal too, so the comparison needs at least one event to mean
    // something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

} // namespace
