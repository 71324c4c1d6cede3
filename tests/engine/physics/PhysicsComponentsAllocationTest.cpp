// Once warmed up, the component side of a physics step (transform sync, step, write-back, contact
// dispatch) and the component queries must not touch the heap. Counts global operator new calls.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace eng;
using eng::physics::layerMask;

// Lives outside the components so that one number covers the callbacks of all 80 objects.
int gContacts = 0;

class Counter : public Cloneable<Counter>, public ContactListener {
public:
    void onCollisionEnter(const Collision&) override { ++gContacts; }
};

// Warms up with 60 steps, which is three volleys (steps 0, 20 and 40), then counts allocations
// over 200 more steps, which is ten volleys.
TEST(PhysicsComponentsAllocation, StepsWithContactsAndQueriesAllocateNothingOnceWarm) {
    testkit::HeadlessEngine headless;
    PhysicsScene& scene = PhysicsScene::of(headless.engine());
    const int red = Physics::nameToLayer("RedTeam"), bullet = Physics::nameToLayer("BlueBullet");
    std::vector<GameObject*> shots;
    for (int i = 0; i < 40; ++i) {
        GameObject& soldier = headless.create("soldier");
        soldier.setLayer(red);
        // Forty soldiers stand in 8 columns (x from -4 to 3) and 5 rows (z from 0 to 4); the shots
        // use the same columns.
        soldier.transform().setPosition({static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8)});
        soldier.addComponent<CapsuleCollider>(0.3f, 1.8f);
        soldier.addComponent<Rigidbody>().setKinematic(true);
        soldier.addComponent<Counter>();
        GameObject& shot = headless.create("bullet");
        shot.setLayer(bullet);
        shot.addComponent<SphereCollider>(0.05f);
        shot.addComponent<Rigidbody>().setUseGravity(false);
        shot.addComponent<Counter>();
        shots.push_back(&shot);
    }
    std::array<Collider*, 64> out{};
    auto round = [&](int pStep) {
        for (size_t i = 0; i < shots.size(); ++i) {
            // Fired again from behind the rows every 20 steps: teleports, new pairs, new contacts.
            if (pStep % 20 == 0) {
                // At 15 units/s a shot covers 0.3 a step, so 20 steps carry it from z = -3 to z =
                // 3, through the first rows, before it is put back.
                shots[i]->transform().setPosition({static_cast<float>(i % 8) - 4, 0.5f, -3});
                shots[i]->getComponent<Rigidbody>()->setVelocity({0, 0, 15});
            }
        }
        // Stepped and dispatched by hand rather than by running engine frames, so the count covers
        // physics work only.
        scene.step(0.02f);
        scene.dispatchContacts();
        (void)scene.overlapCapsule({0, 0, 2}, {0, 10, 2}, 3, out, layerMask(red));
        (void)scene.overlapBox({0, 1, 2}, {2, 1, 2}, Quat::identity(), out, layerMask(red));
        RaycastHit hit;
        (void)scene.raycast({0, 1, -5}, {0, 0, 1}, hit, 50, layerMask(red));
    };
    for (int s = 0; s < 60; ++s)
        round(s);
    const int warmContacts = gContacts;
    // Read after the warm-up, so growth of buffers up to here is not counted.
    const long before = testkit::allocationCount();
    for (int s = 60; s < 260; ++s)
        round(s);
    EXPECT_EQ(testkit::allocationCount() - before, 0);
    // Without this, a setup in which nothing ever touches would pass the allocation check while
    // testing very little.
    EXPECT_GT(gContacts, warmContacts); // the rounds did make contacts
}

} // namespace
