// Our queries against Bullet's on random scenes. Bullet rounds box corners by a collision margin, so
// boxes are built with margin 0 (spheres and capsules carry their radius as margin, which is exact).
// Bullet and we may honestly disagree on a shape that only grazes the query, so a body is compared only
// when the query gives the same answer for it grown and shrunk by TOLERANCE; rays are compared only when
// no shape grazes them. Body indexes equal scene order here (no body is destroyed).
#include "engine/physics/World.h"
#include "engine/physics/internal/Geometry.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace eng;
using namespace eng::physics;

constexpr float TOLERANCE = 0.01f;
constexpr float RAY_SLACK = 0.05f;
// randomMask draws 1 to 15, the non-empty combinations of these four layer bits, so the two must
// change together.
constexpr int LAYERS = 4;

struct Rng {
    std::mt19937 gen;
    explicit Rng(uint32_t pSeed) : gen(pSeed) {}
    float range(float pLo, float pHi) {
        // The top 24 bits over 2^24 fit a float exactly and stay below 1. Plain arithmetic avoids
        // std::uniform_real_distribution, whose results differ between standard libraries.
        return pLo + (pHi - pLo) * static_cast<float>(gen() >> 8) / 16777216.0f;
    }
    int below(int pN) { return static_cast<int>(gen() % static_cast<uint32_t>(pN)); }
    // The small x offset gives three zero draws a usable axis.
    Quat rotation() {
        return Quat::axisAngle(Vec3{range(-1, 1), range(-1, 1), range(-1, 1)} + Vec3{0.01f, 0, 0},
                               range(0, 360));
    }
};

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

struct SceneBody {
    BodyDesc desc;
    BodyId id;
    // Set only for bodies both enabled and active; the others exist in our world alone and must
    // not be reported by an overlap.
    bool inBullet = false;
};

// Core of a body's shape, grown (pGrow > 0) or shrunk; planes are handled apart.
detail::Core coreOf(const BodyDesc& pDesc, float pGrow) {
    detail::Core c;
    switch (pDesc.shape.type) {
    case ShapeType::Sphere:
        c.c = pDesc.position;
        c.r = std::max(0.0f, pDesc.shape.radius + pGrow);
        break;
    case ShapeType::Capsule:
        c.kind = detail::CoreKind::Segment;
        c.c = pDesc.position;
        // Half the segment, from the centre to one cap centre. The local axis is y, as in
        // btCapsuleShape.
        c.h = pDesc.rotation * Vec3{0, pDesc.shape.halfLength, 0};
        c.r = std::max(0.0f, pDesc.shape.radius + pGrow);
        break;
    case ShapeType::Box:
        // A box grows by gaining a radius, which rounds its edges, but a radius can't go negative,
        // so shrinking cuts the half extents instead: 0.05 shrunk by 0.01 becomes 0.04.
        if (pGrow >= 0) {
            c = detail::makeBoxCore(pDesc.position, pDesc.rotation, pDesc.shape.halfExtents);
            c.r = pGrow;
        } else {
            const Vec3 e = pDesc.shape.halfExtents + Vec3{pGrow, pGrow, pGrow};
            c = detail::makeBoxCore(pDesc.position, pDesc.rotation,
                                    {std::max(e.x, 0.0f), std::max(e.y, 0.0f), std::max(e.z, 0.0f)});
        }
        break;
    case ShapeType::Plane:
        break;
    }
    return c;
}

// Gathers the user indexes of the bodies touching the probe. A set, because one pair can report
// several contact points.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    std::set<int> hits;
    btScalar addSingleResult(btManifoldPoint& pCp, const btCollisionObjectWrapper* pA, int, int,
                             const btCollisionObjectWrapper* pB, int, int) override {
        if (pCp.getDistance() > 0) return 0; // within the breaking threshold but not touching
        // The probe can be on either side of the pair, so the other body is found by comparing
        // with query, which must be set before contactTest.
        const btCollisionObject* other =
            pA->getCollisionObject() == query ? pB->getCollisionObject() : pA->getCollisionObject();
        hits.insert(other->getUserIndex());
        return 0;
    }
};

// One random scene built twice, in our World and in a Bullet world, with the same body indexes on
// both sides. The seed drives the bodies and, through rng(), the queries that follow, so adding or
// reordering a draw changes what each seed tests.
class OracleScene {
public:
    explicit OracleScene(uint32_t pSeed) : mRng(pSeed), mWorld(makeLayers()) {
        mBullet = std::make_unique<btCollisionWorld>(&mDispatcher, &mBroadphase, &mConfig);
        const int count = 10 + mRng.below(40);
        for (int i = 0; i < count; ++i)
            addRandomBody();
        if (mRng.below(2) == 0) addGround();
        mBullet->updateAabbs();
    }
    ~OracleScene() {
        // mObjects is destroyed before mBullet, being declared after it, so the objects must leave
        // the Bullet world here or it would be left with dangling pointers.
        for (auto& o : mObjects)
            mBullet->removeCollisionObject(o.get());
    }

    Rng& rng() { return mRng; }
    World& world() { return mWorld; }

    // Compares one overlap; returns how many bodies were compared (not grazing).
    int compareOverlap(const detail::Core& pQuery, btCollisionShape& pShape, const btTransform& pPose,
                       uint32_t pMask, bool pCapsule) {
        // Larger than any scene, which has at most 49 random bodies and a ground, so the buffer
        // can't cut the result short.
        BodyId ours[128];
        const int n =
            pCapsule ? mWorld.overlapCapsule(pQuery.c - pQuery.h, pQuery.c + pQuery.h, pQuery.r, pMask, ours)
                     : mWorld.overlapBox(pQuery.c, pQuery.e, mQueryRotation, pMask, ours);
        std::set<int> mine;
        for (int i = 0; i < n; ++i)
            mine.insert(static_cast<int>(ours[i].index));
        EXPECT_TRUE(std::is_sorted(ours, ours + n, [](BodyId a, BodyId b) { return a.index < b.index; }));

        btCollisionObject probe;
        probe.setCollisionShape(&pShape);
        probe.setWorldTransform(pPose);
        ContactCollector theirs;
        theirs.query = &probe;
        // All group bits are set so that the test in this direction passes for every body; only
        // the mask below then selects layers.
        theirs.m_collisionFilterGroup = -1;
        theirs.m_collisionFilterMask = static_cast<int>(pMask);
        mBullet->contactTest(&probe, theirs);

        int compared = 0;
        for (const SceneBody& b : mBodies) {
            const int index = static_cast<int>(b.id.index);
            if (!b.inBullet || !(pMask & layerMask(b.desc.layer))) {
                EXPECT_FALSE(mine.count(index)) << "body " << index << " is off, inactive or masked out";
                continue;
            }
            // A sphere 0.005 from the query touches when grown but not when shrunk, so it is
            // skipped. At 0.02 neither version touches, so both engines must report a miss.
            const bool grown = touches(pQuery, b.desc, TOLERANCE);
            const bool shrunk = touches(pQuery, b.desc, -TOLERANCE);
            if (grown != shrunk) continue;
            ++compared;
            EXPECT_EQ(mine.count(index), theirs.hits.count(index))
                << "body " << index << " shape " << static_cast<int>(b.desc.shape.type);
            // Checks our answer against the direct geometry as well, so an error shared by both
            // engines still shows.
            EXPECT_EQ(mine.count(index) == 1, grown) << "body " << index;
        }
        return compared;
    }

    // Call this before a box overlap, with the rotation used for the query core and the Bullet
    // pose. compareOverlap reads it from here, and a stale value would compare two different
    // boxes.
    void setQueryRotation(Quat pRotation) { mQueryRotation = pRotation; }

    // Returns false when the ray grazes some shape and is not compared.
    bool compareRay(Vec3 pOrigin, Vec3 pDir, float pLength, uint32_t pMask) {
        // Every body that the ray may hit is checked, not just the nearest, because a grazed shape
        // can decide which hit is closest.
        for (const SceneBody& b : mBodies) {
            if (!b.inBullet || !(pMask & layerMask(b.desc.layer))) continue;
            if (b.desc.shape.type == ShapeType::Plane) continue; // rays here start well above the ground
            float t;
            Vec3 n;
            const bool grown = detail::rayCore(pOrigin, pDir, pLength, coreOf(b.desc, TOLERANCE), t, n);
            const bool shrunk = detail::rayCore(pOrigin, pDir, pLength, coreOf(b.desc, -TOLERANCE), t, n);
            if (grown != shrunk) return false;
        }
        RayHit mine;
        const bool ours = mWorld.raycast(pOrigin, pDir, pLength, pMask, mine);
        btCollisionWorld::ClosestRayResultCallback theirs(bt(pOrigin), bt(pOrigin + pDir * pLength));
        theirs.m_collisionFilterGroup = -1;
        theirs.m_collisionFilterMask = static_cast<int>(pMask);
        mBullet->rayTest(bt(pOrigin), bt(pOrigin + pDir * pLength), theirs);
        EXPECT_EQ(ours, theirs.hasHit());
        if (ours && theirs.hasHit()) {
            // Bullet's ray against a convex shape is an iterative cast that stops within a few hundredths
            // of the surface (its GJK variant misses margin-free boxes), so distances agree to RAY_SLACK
            // and the hit body must match unless another shape is entered within RAY_SLACK of it.
            const float theirDistance = theirs.m_closestHitFraction * pLength;
            EXPECT_NEAR(mine.distance, theirDistance, RAY_SLACK);
            const int theirBody = theirs.m_collisionObject->getUserIndex();
            // If ours is hit at 4.00 and Bullet names another body, that body passes when our own
            // ray enters it before 4.05.
            if (theirBody != static_cast<int>(mine.body.index)) {
                float t;
                Vec3 n;
                const SceneBody& other = mBodies[static_cast<size_t>(theirBody)];
                EXPECT_TRUE(detail::rayCore(pOrigin, pDir, pLength, coreOf(other.desc, 0), t, n) &&
                            t - mine.distance < RAY_SLACK)
                    << "ours " << mine.body.index << " at " << mine.distance << ", theirs " << theirBody
                    << " at " << theirDistance;
            }
        }
        return true;
    }

private:
    static LayerTable makeLayers() {
        LayerTable t;
        for (int i = 0; i < LAYERS; ++i)
            t.setLayer(i, std::string("L").append(std::to_string(i)));
        return t;
    }

    bool touches(const detail::Core& pQuery, const BodyDesc& pDesc, float pGrow) const {
        // The ground is the plane y = 0, so the query's lowest extent along up is compared with
        // the growth directly.
        if (pDesc.shape.type == ShapeType::Plane) return detail::minAlong(pQuery, Vec3::up()) <= pGrow;
        const detail::Core c = coreOf(pDesc, pGrow);
        // The distance is between the cores without their radii, so the shapes touch when it is no
        // more than the sum of the radii.
        return detail::gjkDistance(pQuery, {}, c, 1e9f) <= pQuery.r + c.r;
    }

    void addRandomBody() {
        BodyDesc d;
        const int kind = mRng.below(3);
        d.position = {mRng.range(-5, 5), mRng.range(0, 3), mRng.range(-5, 5)};
        d.rotation = mRng.rotation();
        d.layer = mRng.below(LAYERS);
        // Neither the trigger flag nor the body type is passed to Bullet or looked at in the
        // comparisons, so our queries must report such bodies like any other.
        d.isTrigger = mRng.below(5) == 0;
        d.enabled = mRng.below(10) != 0;
        d.active = mRng.below(10) != 0;
        d.type = static_cast<BodyType>(mRng.below(3));
        std::unique_ptr<btCollisionShape> shape;
        if (kind == 0) {
            d.shape = Shape::sphere(mRng.range(0.05f, 1.0f));
            shape = std::make_unique<btSphereShape>(d.shape.radius);
        } else if (kind == 1) {
            d.shape = Shape::capsule(mRng.range(0.05f, 0.6f), mRng.range(0.0f, 1.0f));
            // Bullet's height is the distance between the cap centres, hence twice halfLength
            // without the radius.
            shape = std::make_unique<btCapsuleShape>(d.shape.radius, 2 * d.shape.halfLength);
        } else {
            d.shape = Shape::box({mRng.range(0.05f, 1.0f), mRng.range(0.05f, 1.0f), mRng.range(0.05f, 1.0f)});
            shape = std::make_unique<btBoxShape>(bt(d.shape.halfExtents));
            shape->setMargin(0);
        }
        add(d, std::move(shape));
    }

    void addGround() {
        BodyDesc d;
        d.shape = Shape::plane();
        d.layer = mRng.below(LAYERS);
        add(d, std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
    }

    void add(const BodyDesc& pDesc, std::unique_ptr<btCollisionShape> pShape) {
        SceneBody b;
        b.desc = pDesc;
        b.id = mWorld.createBody(pDesc);
        b.inBullet = pDesc.enabled && pDesc.active;
        if (b.inBullet) {
            auto obj = std::make_unique<btCollisionObject>();
            // Bullet keeps a raw pointer to the shape. Moving the unique_ptr into mShapes below
            // doesn't change the address, and mShapes then keeps the shape alive.
            obj->setCollisionShape(pShape.get());
            obj->setWorldTransform(btTransform(bt(pDesc.rotation), bt(pDesc.position)));
            obj->setUserIndex(static_cast<int>(b.id.index));
            // The group is the body's layer bit and the mask accepts every query, so filtering
            // rests on the query's mask alone.
            mBullet->addCollisionObject(obj.get(), 1 << pDesc.layer, -1);
            mObjects.push_back(std::move(obj));
        }
        mShapes.push_back(std::move(pShape));
        mBodies.push_back(b);
    }

    Rng mRng;
    World mWorld;
    // Order matters here: the dispatcher takes the configuration's address, and mBullet uses the
    // dispatcher, broadphase and configuration, so it is declared after them and destroyed first.
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    std::unique_ptr<btCollisionWorld> mBullet;
    std::vector<std::unique_ptr<btCollisionShape>> mShapes;
    std::vector<std::unique_ptr<btCollisionObject>> mObjects;
    std::vector<SceneBody> mBodies;
    Quat mQueryRotation;
};

// The tests start from seeds 1, 1001 and 2001, so with 300 scenes each they share none.
constexpr uint32_t SCENES = 300;

uint32_t randomMask(Rng& pRng) {
    return pRng.below(4) == 0 ? 0xffffffffu : static_cast<uint32_t>(1 + pRng.below(15));
}

TEST(BulletOracle, VerticalCapsuleOverlapMatchesContactTest) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= SCENES; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        OracleScene scene(seed);
        Rng& rng = scene.rng();
        for (int q = 0; q < 3; ++q) {
            detail::Core query;
            query.kind = detail::CoreKind::Segment;
            const Vec3 start{rng.range(-5, 5), rng.range(-0.5f, 2.5f), rng.range(-5, 5)};
            // The first query has no height and becomes a sphere, which covers a capsule whose
            // ends coincide.
            const float height = q == 0 ? 0.0f : rng.range(0.5f, 10);
            // The start is the lower cap centre: at y = 1 with height 4, the centre is at 3 and
            // the half segment is 2, so the ends are at 1 and 5.
            query.c = start + Vec3{0, height * 0.5f, 0};
            query.h = {0, height * 0.5f, 0};
            query.r = q == 2 ? 3.5f : rng.range(0.1f, 2);
            std::unique_ptr<btConvexShape> shape;
            if (height == 0)
                shape = std::make_unique<btSphereShape>(query.r);
            else
                shape = std::make_unique<btCapsuleShape>(query.r, height);
            compared += scene.compareOverlap(
                query, *shape, btTransform(btQuaternion::getIdentity(), bt(query.c)), randomMask(rng), true);
        }
    }
    // Requires more than 9000 comparisons, over ten bodies a query on average, so the test can't
    // pass by skipping nearly everything as grazing.
    EXPECT_GT(compared, static_cast<int>(SCENES) * 3 * 10);
}

TEST(BulletOracle, OrientedBoxOverlapMatchesContactTest) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= SCENES; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        OracleScene scene(1000 + seed);
        Rng& rng = scene.rng();
        for (int q = 0; q < 3; ++q) {
            const Quat rot = rng.rotation();
            const detail::Core query =
                detail::makeBoxCore({rng.range(-5, 5), rng.range(-0.5f, 3), rng.range(-5, 5)}, rot,
                                    {rng.range(0.05f, 1.5f), rng.range(0.05f, 1.5f), rng.range(0.05f, 1.5f)});
            // The Bullet box takes its half extents from the query core, so both engines get the
            // same size.
            btBoxShape shape(bt(query.e));
            shape.setMargin(0);
            scene.setQueryRotation(rot);
            compared +=
                scene.compareOverlap(query, shape, btTransform(bt(rot), bt(query.c)), randomMask(rng), false);
        }
    }
    EXPECT_GT(compared, static_cast<int>(SCENES) * 3 * 10);
}

TEST(BulletOracle, ClosestRayHitMatchesRayTest) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= SCENES; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        OracleScene scene(2000 + seed);
        Rng& rng = scene.rng();
        for (int q = 0; q < 4; ++q) {
            // From above every shape, downward and across the field.
            const Vec3 origin{rng.range(-6, 6), rng.range(5, 8), rng.range(-6, 6)};
            // Body centres reach y = 3 and a box corner at most about 1.73 further, which stays
            // below the lowest origin at 5. Targets reach y = 2 at most, so the direction is never
            // zero and points downward.
            const Vec3 target{rng.range(-5, 5), rng.range(-1, 2), rng.range(-5, 5)};
            const Vec3 dir = (target - origin).normalized();
            if (scene.compareRay(origin, dir, rng.range(3, 20), randomMask(rng))) ++compared;
        }
    }
    // More than 900 of the 1200 rays must be free of grazing and so really compared.
    EXPECT_GT(compared, static_cast<int>(SCENES) * 3);
}

} // namespace
