// The battle's physics work per 0.02 s step at 450 soldiers, on our world and on Bullet, same scenario:
// 450 soldiers (capsules) moved a little, one vertical capsule overlap of radius 3.5 (an explosion),
// 300 small box overlaps (piercing bullets), 300 bullets moved one step and their new contacts.
// Bullet runs discrete detection on a DBVT broadphase, as a game would use it for this work.
#include "engine/physics/World.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace eng;
using namespace eng::physics;

constexpr int SOLDIERS = 450;
constexpr int BULLETS = 300;
constexpr float DT = 0.02f;
constexpr float FRAME_SECONDS = 0.0167f;
constexpr float SOLDIER_R = 0.3f, SOLDIER_HALF = 0.5f, BULLET_R = 0.05f;
constexpr int BLUE = 0, RED = 1, BLUE_BULLET = 2, RED_BULLET = 3;

struct Scenario {
    std::vector<Vec3> soldierPos, soldierVel;
    std::vector<Vec3> bulletPos, bulletVel, bulletStart;
    std::vector<int> bulletLayer;
    int steps = 0;

    Scenario() {
        std::mt19937 gen(7);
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
            bulletVel.push_back(Vec3{range(-2, 2), 0, blue ? 15.0f : -15.0f}.normalized() * 15);
            bulletLayer.push_back(blue ? BLUE_BULLET : RED_BULLET);
        }
    }
    // Soldiers pace back and forth so the scene stays the same over any number of steps.
    Vec3 soldierAt(int i) const {
        const float phase = static_cast<float>((steps / 100) % 2 ? 100 - steps % 100 : steps % 100) * DT;
        return soldierPos[static_cast<size_t>(i)] + soldierVel[static_cast<size_t>(i)] * phase;
    }
};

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
            d.user = static_cast<uint64_t>(i) + 1;
            mBullets.push_back(mWorld.createBody(d));
        }
    }
    int step() {
        ++mScene.steps;
        for (int i = 0; i < SOLDIERS; ++i)
            mWorld.movePose(mSoldiers[static_cast<size_t>(i)], mScene.soldierAt(i), Quat{});
        int found = mWorld.overlapCapsule({0, 0.5f, 0}, {0, 10.5f, 0}, 3.5f, layerMask(RED), mHits);
        for (int i = 0; i < BULLETS; ++i)
            found += mWorld.overlapBox(mWorld.position(mBullets[static_cast<size_t>(i)]), {0.1f, 0.1f, 0.2f},
                                       Quat{}, layerMask(i % 2 == 0 ? RED : BLUE), mHits);
        mWorld.step(DT);
        mWorld.dispatchContacts([&](const Contact& c) {
            if (c.selfUser == 0) return;
            ++found;
            mWorld.setPose(c.self, mScene.bulletStart[c.selfUser - 1], Quat{});
        });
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
    BodyId mHits[100];
};

struct CountHits : btCollisionWorld::ContactResultCallback {
    int hits = 0;
    btScalar addSingleResult(btManifoldPoint& pCp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (pCp.getDistance() <= 0) ++hits;
        return 0;
    }
};

class Peer {
public:
    Peer()
        : mDispatcher(&mConfig), mWorld(&mDispatcher, &mBroadphase, &mConfig),
          mSoldierShape(SOLDIER_R, 2 * SOLDIER_HALF), mBulletShape(BULLET_R), mProbeCapsule(3.5f, 10),
          mProbeBox(btVector3(0.1f, 0.1f, 0.2f)) {
        mProbeBox.setMargin(0);
        mSoldiers.resize(SOLDIERS);
        mBullets.resize(BULLETS);
        for (int i = 0; i < SOLDIERS; ++i) {
            auto& o = mSoldiers[static_cast<size_t>(i)];
            o.setCollisionShape(&mSoldierShape);
            o.setWorldTransform(transform(mScene.soldierAt(i)));
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            const int layer = i % 2 == 0 ? BLUE : RED;
            mWorld.addCollisionObject(&o, 1 << layer, 1 << (layer == BLUE ? RED_BULLET : BLUE_BULLET));
        }
        for (int i = 0; i < BULLETS; ++i) {
            auto& o = mBullets[static_cast<size_t>(i)];
            o.setCollisionShape(&mBulletShape);
            o.setWorldTransform(transform(mScene.bulletStart[static_cast<size_t>(i)]));
            o.setUserIndex(i);
            const int layer = mScene.bulletLayer[static_cast<size_t>(i)];
            mWorld.addCollisionObject(&o, 1 << layer, 1 << (layer == BLUE_BULLET ? RED : BLUE));
        }
        mProbe.setCollisionShape(&mProbeCapsule);
    }
    ~Peer() {
        for (auto& o : mSoldiers)
            mWorld.removeCollisionObject(&o);
        for (auto& o : mBullets)
            mWorld.removeCollisionObject(&o);
    }
    int step() {
        ++mScene.steps;
        for (int i = 0; i < SOLDIERS; ++i)
            mSoldiers[static_cast<size_t>(i)].setWorldTransform(transform(mScene.soldierAt(i)));
        CountHits hits;
        hits.m_collisionFilterGroup = -1;
        hits.m_collisionFilterMask = 1 << RED;
        mProbe.setCollisionShape(&mProbeCapsule);
        mProbe.setWorldTransform(transform({0, 5.5f, 0}));
        mWorld.contactTest(&mProbe, hits);
        mProbe.setCollisionShape(&mProbeBox);
        for (int i = 0; i < BULLETS; ++i) {
            hits.m_collisionFilterMask = 1 << (i % 2 == 0 ? RED : BLUE);
            mProbe.setWorldTransform(mBullets[static_cast<size_t>(i)].getWorldTransform());
            mWorld.contactTest(&mProbe, hits);
        }
        for (int i = 0; i < BULLETS; ++i) {
            auto& o = mBullets[static_cast<size_t>(i)];
            btTransform t = o.getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(mScene.bulletVel[static_cast<size_t>(i)].x, 0,
                                                  mScene.bulletVel[static_cast<size_t>(i)].z) *
                                            DT);
            if (std::abs(t.getOrigin().z()) > 11) t = transform(mScene.bulletStart[static_cast<size_t>(i)]);
            o.setWorldTransform(t);
        }
        mWorld.performDiscreteCollisionDetection();
        std::set<std::pair<const void*, const void*>> now;
        int found = hits.hits;
        btDispatcher* d = mWorld.getDispatcher();
        for (int m = 0; m < d->getNumManifolds(); ++m) {
            btPersistentManifold* pm = d->getManifoldByIndexInternal(m);
            bool touching = false;
            for (int p = 0; p < pm->getNumContacts(); ++p)
                touching = touching || pm->getContactPoint(p).getDistance() <= 0;
            if (!touching) continue;
            const auto key = std::make_pair(static_cast<const void*>(pm->getBody0()),
                                            static_cast<const void*>(pm->getBody1()));
            now.insert(key);
            if (mPairs.count(key)) continue;
            ++found;
            for (const btCollisionObject* o : {pm->getBody0(), pm->getBody1()})
                if (o->getCollisionShape() == &mBulletShape)
                    const_cast<btCollisionObject*>(o)->setWorldTransform(
                        transform(mScene.bulletStart[static_cast<size_t>(o->getUserIndex())]));
        }
        mPairs.swap(now);
        return found;
    }

private:
    static btTransform transform(Vec3 p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    Scenario mScene;
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    btCollisionWorld mWorld;
    btCapsuleShape mSoldierShape;
    btSphereShape mBulletShape;
    btCapsuleShape mProbeCapsule;
    btBoxShape mProbeBox;
    btCollisionObject mProbe;
    std::vector<btCollisionObject> mSoldiers, mBullets;
    std::set<std::pair<const void*, const void*>> mPairs;
};

template <class T> void runMix(benchmark::State& pState) {
    T sim;
    for (int i = 0; i < 200; ++i)
        benchmark::DoNotOptimize(sim.step()); // warm-up
    for (auto _ : pState)
        benchmark::DoNotOptimize(sim.step());
    // Time per step over a 16.7 ms frame, in percent.
    pState.counters["frame_pct"] =
        benchmark::Counter(static_cast<double>(pState.iterations()) * FRAME_SECONDS / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QueryMix_Ours(benchmark::State& pState) {
    runMix<Ours>(pState);
}
void BM_QueryMix_Bullet(benchmark::State& pState) {
    runMix<Peer>(pState);
}
BENCHMARK(BM_QueryMix_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryMix_Bullet)->Unit(benchmark::kMicrosecond);

template <class T> double secondsPerStep(int pSteps) {
    T sim;
    for (int i = 0; i < 200; ++i)
        benchmark::DoNotOptimize(sim.step());
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < pSteps; ++i)
        benchmark::DoNotOptimize(sim.step());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / pSteps;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ours = secondsPerStep<Ours>(1000);
    const double peer = secondsPerStep<Peer>(300);
    std::printf("\nquery mix at %d soldiers, %d bullets, per 0.02 s step:\n", SOLDIERS, BULLETS);
    std::printf("  ours   %8.1f us  %6.3f%% of a 16.7 ms frame  (goal <= 0.5%%)\n", ours * 1e6,
                ours / FRAME_SECONDS * 100);
    std::printf("  bullet %8.1f us  %6.3f%% of a 16.7 ms frame\n", peer * 1e6, peer / FRAME_SECONDS * 100);
    std::printf("  ours is %.1fx faster than bullet  (goal >= 10x)\n", peer / ours);
    return 0;
}
