// The battle's physics work per 0.02 s step at 450 soldiers, on our world and on Bullet, same scenario:
// 450 soldiers (capsules) moved a little, one vertical capsule overlap of radius 3.5 (an explosion),
// 300 small box overlaps (piercing bullets), 300 bullets moved one step and their new contacts, each
// found by a sweep over the step on both sides. Each side prints what it found beside its time; the
// comparison at the end (BM_QueryMix_Ours_vs_Bullet to the filter) times the two interleaved in this process.
#include "engine/physics/World.h"

#include "bench/common/Interleaved.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace eng;
using namespace eng::physics;

constexpr int SOLDIERS = 450;
constexpr int BULLETS = 300;
constexpr float DT = 0.02f;
constexpr int WARM_STEPS = 200;
constexpr float FRAME_SECONDS = 0.0167f;
// SOLDIER_HALF is half the capsule's straight part, without the caps: a soldier is 2 * (0.5 + 0.3)
// = 1.6 tall, and a centre at 0.8 puts its lowest point at y = 0.
constexpr float SOLDIER_R = 0.3f, SOLDIER_HALF = 0.5f, BULLET_R = 0.05f;
// Even-numbered soldiers and bullets are blue, odd ones red. The values also serve as bit
// positions (1 << layer) in Peer's filters, so they must stay distinct and small.
constexpr int BLUE = 0, RED = 1, BLUE_BULLET = 2, RED_BULLET = 3;

// Each side owns a copy and advances steps itself. The fixed seed makes the copies identical, so a
// new random draw or a changed order of draws shifts all values after it, for both sides alike.
struct Scenario {
    std::vector<Vec3> soldierPos, soldierVel;
    std::vector<Vec3> bulletPos, bulletVel, bulletStart;
    std::vector<int> bulletLayer;
    int steps = 0;

    Scenario() {
        std::mt19937 gen(7);
        // Keeps the top 24 bits of a draw and divides by 2^24, which a float holds exactly, giving
        // a fraction from 0 to just under 1. Unlike the standard distributions, this arithmetic
        // does not depend on the library's implementation.
        auto range = [&](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(gen() >> 8) / 16777216.0f;
        };
        for (int i = 0; i < SOLDIERS; ++i) {
            const bool blue = i % 2 == 0;
            soldierPos.push_back(
                {range(-8, 8), SOLDIER_R + SOLDIER_HALF, blue ? range(-10, -0.5f) : range(0.5f, 10)});
            soldierVel.push_back({range(-0.5f, 0.5f), 0, blue ? 1.0f : -1.0f});
        }
        for (int i = 0; i < BULLETS; ++i) {
            const bool blue = i % 2 == 0;
            const Vec3 start{range(-8, 8), 0.8f, blue ? range(-10, -2) : range(2, 10)};
            bulletStart.push_back(start);
            bulletPos.push_back(start);
            // Normalising after the sideways spread gives each bullet a speed of 15, so it covers
            // 15 * 0.02 = 0.3 m a step whatever its direction.
            bulletVel.push_back(Vec3{range(-2, 2), 0, blue ? 15.0f : -15.0f}.normalized() * 15);
            bulletLayer.push_back(blue ? BLUE_BULLET : RED_BULLET);
        }
    }
    // Soldiers pace back and forth so the scene stays the same over any number of steps.
    Vec3 soldierAt(int i) const {
        // A triangle wave in seconds: step 50 gives 1.0, step 100 gives 2.0, step 150 gives 1.0
        // again and step 200 is back at 0. Positions are worked out from the start each time, so
        // no rounding error builds up.
        const float phase = static_cast<float>((steps / 100) % 2 ? 100 - steps % 100 : steps % 100) * DT;
        return soldierPos[static_cast<size_t>(i)] + soldierVel[static_cast<size_t>(i)] * phase;
    }
};

// What one step found: soldiers inside the overlap queries, and bullets that hit a soldier.
struct Hits {
    long queries = 0, bullets = 0;
    Hits& operator+=(const Hits& pOther) {
        queries += pOther.queries;
        bullets += pOther.bullets;
        return *this;
    }
};

// Switches on the two pairs of bullet against opposing team. Peer states the same pairs through
// its filter bits, so a change here needs the matching change there.
LayerTable benchLayers() {
    LayerTable t;
    t.setLayer(BLUE, "BlueTeam");
    t.setLayer(RED, "RedTeam");
    t.setLayer(BLUE_BULLET, "BlueBullet");
    t.setLayer(RED_BULLET, "RedBullet");
    t.setCollides(BLUE_BULLET, RED, true);
    t.setCollides(RED_BULLET, BLUE, true);
    return t;
}

class Ours {
public:
    Ours() : mWorld(benchLayers()) {
        for (int i = 0; i < SOLDIERS; ++i) {
            BodyDesc d;
            d.shape = Shape::capsule(SOLDIER_R, SOLDIER_HALF);
            d.position = mScene.soldierAt(i);
            d.type = BodyType::Kinematic;
            d.layer = i % 2 == 0 ? BLUE : RED;
            mSoldiers.push_back(mWorld.createBody(d));
        }
        for (int i = 0; i < BULLETS; ++i) {
            BodyDesc d;
            d.shape = Shape::sphere(BULLET_R);
            d.position = mScene.bulletStart[static_cast<size_t>(i)];
            d.velocity = mScene.bulletVel[static_cast<size_t>(i)];
            d.type = BodyType::Dynamic;
            d.layer = mScene.bulletLayer[static_cast<size_t>(i)];
            // Offset by one so that bullet 0 is told apart from the 0 the contact handler skips;
            // the handler subtracts the one again to index its arrays.
            d.user = static_cast<uint64_t>(i) + 1;
            mBullets.push_back(mWorld.createBody(d));
        }
    }
    // Keeps the same order as Peer::step: soldiers move, the queries run at the bullets' old
    // positions, then the bullets fly and are put back. Changing the order on one side alone would
    // make the two hit counts incomparable.
    Hits step() {
        ++mScene.steps;
        for (int i = 0; i < SOLDIERS; ++i)
            mWorld.movePose(mSoldiers[static_cast<size_t>(i)], mScene.soldierAt(i), Quat{});
        Hits found;
        // The segment from y = 0.5 to 10.5 is 10 long with its middle at 5.5, matching Peer's
        // probe capsule. mHits is only scratch space that the next query reuses; the returned
        // counts are what is summed.
        found.queries = mWorld.overlapCapsule({0, 0.5f, 0}, {0, 10.5f, 0}, 3.5f, layerMask(RED), mHits);
        for (int i = 0; i < BULLETS; ++i)
            found.queries +=
                mWorld.overlapBox(mWorld.position(mBullets[static_cast<size_t>(i)]), {0.1f, 0.1f, 0.2f},
                                  Quat{}, layerMask(i % 2 == 0 ? RED : BLUE), mHits);
        mWorld.step(DT);
        // A bullet that touched two soldiers over the step is one hit, as the peer's closest hit is.
        mWorld.dispatchContacts([&](const Contact& c) {
            if (c.selfUser == 0) return;
            int& hitAt = mHitStep[c.selfUser - 1];
            // The first contact in a step records the step number, so later contacts of the same
            // bullet in that step are neither counted nor allowed to reset it again.
            if (hitAt == mScene.steps) return;
            hitAt = mScene.steps;
            ++found.bullets;
            mWorld.setPose(c.self, mScene.bulletStart[c.selfUser - 1], Quat{});
        });
        // Returns bullets that missed. Soldiers' centres stay within 10 of the middle in z, so
        // beyond 11 nothing is left to hit, and the number of bullets in flight stays constant.
        for (int i = 0; i < BULLETS; ++i) {
            const BodyId b = mBullets[static_cast<size_t>(i)];
            if (std::abs(mWorld.position(b).z) > 11)
                mWorld.setPose(b, mScene.bulletStart[static_cast<size_t>(i)], Quat{});
        }
        return found;
    }

private:
    Scenario mScene;
    World mWorld;
    std::vector<BodyId> mSoldiers, mBullets;
    std::vector<int> mHitStep = std::vector<int>(BULLETS, -1); // step of each bullet's last hit
    BodyId mHits[100];
};

// Adds up over all the tests it is passed to. It counts reported contact points, and the distance
// check leaves out points where the shapes are near but still apart.
struct CountHits : btCollisionWorld::ContactResultCallback {
    int hits = 0;
    btScalar addSingleResult(btManifoldPoint& pCp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (pCp.getDistance() <= 0) ++hits;
        return 0;
    }
};

// Soldiers are collision objects on a DBVT broadphase; bullets are spheres swept over each step against
// the other side's soldiers (convexSweepTest, Bullet's continuous test), as our world sweeps them.
class Peer {
public:
    // Bullet's capsule height leaves out the caps, hence 2 * SOLDIER_HALF, and its box takes half
    // extents.
    Peer()
        : mDispatcher(&mConfig), mWorld(&mDispatcher, &mBroadphase, &mConfig),
          mSoldierShape(SOLDIER_R, 2 * SOLDIER_HALF), mBulletShape(BULLET_R), mProbeCapsule(3.5f, 10),
          mProbeBox(btVector3(0.1f, 0.1f, 0.2f)) {
        // Removes the collision margin Bullet gives a box by default, so that the small probe is
        // tested without it.
        mProbeBox.setMargin(0);
        // Sized once, before any address is taken: the world keeps pointers to these elements, and
        // a later reallocation would leave them dangling.
        mSoldiers.resize(SOLDIERS);
        for (int i = 0; i < SOLDIERS; ++i) {
            auto& o = mSoldiers[static_cast<size_t>(i)];
            o.setCollisionShape(&mSoldierShape);
            o.setWorldTransform(transform(mScene.soldierAt(i)));
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            const int layer = i % 2 == 0 ? BLUE : RED;
            // Bullet needs a match both ways, group against mask. A blue soldier has group 1 and
            // mask 1 << 3 = 8, so it meets red bullets but no other soldier.
            mWorld.addCollisionObject(&o, 1 << layer, 1 << (layer == BLUE ? RED_BULLET : BLUE_BULLET));
        }
        mBulletPos = mScene.bulletStart;
    }
    // mSoldiers is declared after mWorld and so destroyed before it; the world must let go of the
    // objects while they still exist.
    ~Peer() {
        for (auto& o : mSoldiers)
            mWorld.removeCollisionObject(&o);
    }
    Hits step() {
        ++mScene.steps;
        for (int i = 0; i < SOLDIERS; ++i)
            mSoldiers[static_cast<size_t>(i)].setWorldTransform(transform(mScene.soldierAt(i)));
        // The soldiers' bounds and the broadphase tree follow the moves; no soldier pair collides.
        mWorld.performDiscreteCollisionDetection();
        CountHits probe;
        // All bits set, so the probe passes the soldiers' masks, which accept only bullet layers.
        // With the callback's default group the queries would find nothing.
        probe.m_collisionFilterGroup = -1;
        probe.m_collisionFilterMask = 1 << RED;
        mProbe.setCollisionShape(&mProbeCapsule);
        mProbe.setWorldTransform(transform({0, 5.5f, 0}));
        mWorld.contactTest(&mProbe, probe);
        mProbe.setCollisionShape(&mProbeBox);
        for (int i = 0; i < BULLETS; ++i) {
            probe.m_collisionFilterMask = 1 << (i % 2 == 0 ? RED : BLUE);
            mProbe.setWorldTransform(transform(mBulletPos[static_cast<size_t>(i)]));
            mWorld.contactTest(&mProbe, probe);
        }
        // Taken after the capsule and all 300 boxes, since the probe has been summing throughout.
        Hits found{probe.hits, 0};
        for (int i = 0; i < BULLETS; ++i) {
            const size_t k = static_cast<size_t>(i);
            const Vec3 from = mBulletPos[k], to = from + mScene.bulletVel[k] * DT;
            btCollisionWorld::ClosestConvexResultCallback sweep(vec(from), vec(to));
            sweep.m_collisionFilterGroup = 1 << mScene.bulletLayer[k];
            sweep.m_collisionFilterMask = 1 << (i % 2 == 0 ? RED : BLUE);
            mWorld.convexSweepTest(&mBulletShape, transform(from), transform(to), sweep);
            // A hit sends the bullet back to its start in the same step, and a miss moves it to
            // the end of the sweep unless that lies beyond the limit, as in Ours::step.
            if (sweep.hasHit()) {
                ++found.bullets;
                mBulletPos[k] = mScene.bulletStart[k];
            } else {
                mBulletPos[k] = std::abs(to.z) > 11 ? mScene.bulletStart[k] : to;
            }
        }
        return found;
    }

private:
    static btVector3 vec(Vec3 p) { return {p.x, p.y, p.z}; }
    static btTransform transform(Vec3 p) { return btTransform(btQuaternion::getIdentity(), vec(p)); }

    Scenario mScene;
    // mWorld is built from pointers to the configuration, dispatcher and broadphase, so these must
    // stay declared above it to be built first and destroyed last.
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    btCollisionWorld mWorld;
    btCapsuleShape mSoldierShape;
    btSphereShape mBulletShape;
    btCapsuleShape mProbeCapsule;
    btBoxShape mProbeBox;
    btCollisionObject mProbe;
    std::vector<btCollisionObject> mSoldiers;
    std::vector<Vec3> mBulletPos;
};

template <class T> void runMix(benchmark::State& pState) {
    T sim;
    for (int i = 0; i < WARM_STEPS; ++i)
        sim.step();
    Hits hits;
    for (auto _ : pState)
        hits += sim.step();
    // Time per step over a 16.7 ms frame, in percent.
    pState.counters["frame_pct"] =
        benchmark::Counter(static_cast<double>(pState.iterations()) * FRAME_SECONDS / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // At least 1, so that the averages below never divide by zero.
    const double steps = static_cast<double>(std::max<benchmark::IterationCount>(1, pState.iterations()));
    pState.counters["query_hits"] = static_cast<double>(hits.queries) / steps;
    pState.counters["bullet_hits"] = static_cast<double>(hits.bullets) / steps;
}

void BM_QueryMix_Ours(benchmark::State& pState) {
    runMix<Ours>(pState);
}
void BM_QueryMix_Bullet(benchmark::State& pState) {
    runMix<Peer>(pState);
}
BENCHMARK(BM_QueryMix_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryMix_Bullet)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of using the library's main macro because the interleaved comparison has to
// follow the registered benchmarks. An unknown argument ends the run with 1 before anything is
// measured.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!benchkit::selected("BM_QueryMix_Ours_vs_Bullet")) return 0;

    constexpr int ROUNDS = 15, STEPS_PER_ROUND = 100;
    Ours ours;
    Peer peer;
    Hits oursHits, peerHits;
    // Both sides take the same number of warm steps, so their scenes are at the same point of the
    // walk when the timing begins. These hits are not counted.
    for (int i = 0; i < WARM_STEPS; ++i) {
        ours.step();
        peer.step();
    }
    const benchkit::PairTimes t = benchkit::interleaved(
        [&] { oursHits += ours.step(); }, [&] { peerHits += peer.step(); }, ROUNDS, STEPS_PER_ROUND);
    // The hit averages rely on each side being stepped 15 * 100 = 1500 times above.
    const double steps = ROUNDS * STEPS_PER_ROUND;
    std::printf(
        "\nquery mix at %d soldiers, %d bullets, per 0.02 s step, interleaved (best of %d rounds of %d "
        "steps):\n",
        SOLDIERS, BULLETS, ROUNDS, STEPS_PER_ROUND);
    std::printf("  %-7s %9s %9s %12s %12s\n", "", "us", "frame", "query hits", "bullet hits");
    // pSeconds is the time of one step: 0.0000835 prints as 83.5 us and 0.500% of a frame.
    auto row = [&](const char* pWho, double pSeconds, const Hits& pHits) {
        std::printf("  %-7s %9.1f %8.3f%% %12.1f %12.2f\n", pWho, pSeconds * 1e6,
                    pSeconds / FRAME_SECONDS * 100, static_cast<double>(pHits.queries) / steps,
                    static_cast<double>(pHits.bullets) / steps);
    };
    row("ours", t.ours, oursHits);
    row("bullet", t.peer, peerHits);
    // The goals are only printed for the reader; the exit code is 0 whether or not they are met.
    std::printf("  ours is %.1fx faster than bullet  (goals: <= 0.5%% of a frame, >= 10x)\n", t.ratio());
    return 0;
}
