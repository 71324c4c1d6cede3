// Collider and Rigidbody components on a headless engine with the shipped layer table: contacts
// through the frame, callbacks around deactivation, queries, teleports and sweeps, clones.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace eng;
using eng::physics::layerMask;

using Journal = std::vector<std::string>;

// Writes "tag>other" for a collision and "tag~other" for a trigger; runs an optional reaction.
class Hits : public Cloneable<Hits>, public ContactListener {
public:
    Hits(Journal& pJournal, std::string pTag) : mJournal(&pJournal), mTag(std::move(pTag)) {}
    std::function<void(Collider& pOther)> react;

    void onCollisionEnter(const Collision& pCollision) override {
        EXPECT_EQ(&pCollision.thisCollider->gameObject(), &gameObject());
        EXPECT_EQ(pCollision.gameObject, &pCollision.collider->gameObject());
        mJournal->push_back(mTag + ">" + pCollision.gameObject->name());
        if (react) react(*pCollision.collider);
    }
    void onTriggerEnter(Collider& pOther) override {
        mJournal->push_back(mTag + "~" + pOther.gameObject().name());
        if (react) react(pOther);
    }

private:
    Journal* mJournal;
    std::string mTag;
};

struct PhysicsComponents : ::testing::Test {
    testkit::HeadlessEngine headless;
    Journal journal;
    int blueBullet = Physics::nameToLayer("BlueBullet");
    int red = Physics::nameToLayer("RedTeam");

    // A red soldier: a thin upright capsule on a kinematic body.
    GameObject& soldier(const std::string& pName, Vec3 pAt, float pRadius = 0.1f) {
        GameObject& o = headless.create(pName);
        o.setLayer(red);
        o.transform().setPosition(pAt);
        o.addComponent<CapsuleCollider>(pRadius, 1.8f).setCenter({0, 0.9f, 0});
        o.addComponent<Rigidbody>().setKinematic(true);
        o.addComponent<Hits>(journal, pName);
        return o;
    }
    // A blue bullet flying along +z without gravity.
    GameObject& bullet(const std::string& pName, Vec3 pAt, float pSpeed) {
        GameObject& o = headless.create(pName);
        o.setLayer(blueBullet);
        o.transform().setPosition(pAt);
        o.addComponent<SphereCollider>(0.05f);
        auto& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity({0, 0, pSpeed});
        o.addComponent<Hits>(journal, pName);
        return o;
    }
    // Runs frames until exactly pCount more physics steps have run (a 1/60 s frame holds at most one).
    void steps(int pCount) {
        const int until = stepCount + pCount;
        ASSERT_TRUE(headless.runUntil([&] { return stepCount >= until; }, pCount * 3 + 3));
    }

    int stepCount = 0;
    Disposable counter =
        headless.engine().addFrameHook(FrameStage::PhysicsContacts, [this](float) { ++stepCount; });
};

TEST_F(PhysicsComponents, FastBulletMeetsThinSoldierOnceAndMovesItsTransform) {
    // 15 units/s covers 0.3 a step; the bullet stands at z = 1.8 and 2.1 after steps 6 and 7 and the
    // soldier spans 1.9 to 2.0 (1.85 to 2.05 with the bullet's radius), so only the sweep sees it.
    GameObject& shot = bullet("bullet", {0, 1, 0}, 15);
    soldier("soldier", {0, 0, 1.95f}, 0.05f);
    steps(30);
    EXPECT_EQ(journal, (Journal{"bullet>soldier", "soldier>bullet"}));
    EXPECT_GT(shot.transform().position().z, 8.0f); // written back, and not stopped: there is no response
    EXPECT_FLOAT_EQ(shot.transform().position().y, 1.0f);
    EXPECT_NEAR(shot.getComponent<Rigidbody>()->velocity().z, 15.0f, 1e-4f);
}

TEST_F(PhysicsComponents, LayersOutsideTheMatrixMakeNoContactAndALayerChangeIsFollowed) {
    GameObject& shot = bullet("bullet", {0, 1, 0}, 15);
    shot.setLayer(Physics::nameToLayer("RedBullet")); // a red bullet passes red soldiers
    soldier("soldier", {0, 0, 2.05f});
    steps(15);
    EXPECT_TRUE(journal.empty());
    // Taken back from a pool: new layer, new place, flying again.
    shot.setLayer(blueBullet);
    shot.transform().setPosition({0, 1, 0});
    steps(15);
    EXPECT_EQ(journal, (Journal{"bullet>soldier", "soldier>bullet"}));
}

struct SwitchOffCase {
    const char* name;
    bool bulletFirst; // made first: the lower body id, told first
    bool disableColliderOnly;
};

class SwitchOffInCallback : public PhysicsComponents, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(SwitchOffInCallback, TheOtherSideIsNotToldAfterItWasSwitchedOff) {
    const SwitchOffCase& c = GetParam();
    GameObject* first = c.bulletFirst ? &bullet("bullet", {0, 1, 0}, 15) : &soldier("soldier", {0, 0, 2.05f});
    GameObject* second =
        c.bulletFirst ? &soldier("soldier", {0, 0, 2.05f}) : &bullet("bullet", {0, 1, 0}, 15);
    first->getComponent<Hits>()->react = [&](Collider& pOther) {
        if (c.disableColliderOnly)
            pOther.setEnabled(false);
        else
            pOther.gameObject().setActive(false);
    };
    steps(30);
    EXPECT_EQ(journal, (Journal{first->name() + ">" + second->name()}));
    EXPECT_EQ(Physics::scene().world().pairCount(), 0u); // the switched-off side's pair is forgotten
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchOffInCallback,
                         ::testing::Values(SwitchOffCase{"BulletDeactivatesSoldier", true, false},
                                           SwitchOffCase{"BulletDisablesSoldierCollider", true, true},
                                           SwitchOffCase{"SoldierDeactivatesBullet", false, false},
                                           SwitchOffCase{"SoldierDisablesBulletCollider", false, true}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(PhysicsComponents, ASoldierDeactivatedByTheFirstBulletIsNotToldOfTheSecond) {
    GameObject& a = bullet("a", {0, 1, 0}, 15);
    bullet("b", {0.05f, 1, 0}, 15);
    GameObject& target = soldier("soldier", {0, 0, 2.05f});
    a.getComponent<Hits>()->react = [&](Collider&) { target.setActive(false); };
    steps(30);
    // Pairs go by (lower id, higher id): (a, soldier) then (b, soldier); the soldier hears neither.
    EXPECT_EQ(journal, (Journal{"a>soldier", "b>soldier"}));
}

TEST_F(PhysicsComponents, TriggersCallOnTriggerEnterOnBothSides) {
    GameObject& shot = bullet("heal", {0, 1, 0}, 15);
    shot.getComponent<SphereCollider>()->setTrigger(true);
    soldier("soldier", {0, 0, 2.05f});
    steps(30);
    EXPECT_EQ(journal, (Journal{"heal~soldier", "soldier~heal"}));
}

TEST_F(PhysicsComponents, QueriesSkipInactiveObjectsAndDisabledCollidersAndSortById) {
    GameObject& a = soldier("a", {0, 0, 1});
    GameObject& b = soldier("b", {0, 0, 2});
    GameObject& c = soldier("c", {0, 0, 3});
    steps(1);
    std::array<Collider*, 8> out{};
    const uint32_t redMask = layerMask(red);
    ASSERT_EQ(Physics::overlapSphere({0, 1, 2}, 1.5f, out, redMask), 3);
    EXPECT_EQ(&out[0]->gameObject(), &a);
    EXPECT_EQ(&out[2]->gameObject(), &c);
    EXPECT_EQ(Physics::overlapSphere({0, 1, 2}, 1.5f, out, layerMask(blueBullet)), 0);

    a.setActive(false);
    b.getComponent<Collider>()->setEnabled(false);
    ASSERT_EQ(Physics::overlapBox({0, 1, 2}, {1, 1, 2}, Quat::identity(), out, redMask), 1);
    EXPECT_EQ(&out[0]->gameObject(), &c);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit, 100, redMask));
    EXPECT_EQ(hit.gameObject(), &c);
    EXPECT_NEAR(hit.distance, 7.9f, 1e-4f);

    // A vertical capsule (a sphere swept up) from below the ground finds what stands above it.
    ASSERT_EQ(Physics::overlapCapsule({0, -1, 3}, {0, 9, 3}, 0.2f, out, redMask), 1);

    // Back on: moved while off, found where it is now (no sweep from where it was).
    a.transform().setPosition({5, 0, 5});
    a.setActive(true);
    b.getComponent<Collider>()->setEnabled(true);
    ASSERT_EQ(Physics::overlapSphere({5, 1, 5}, 0.5f, out, redMask), 1);
    EXPECT_EQ(&out[0]->gameObject(), &a);
    EXPECT_EQ(Physics::overlapSphere({0, 1, 2}, 1.5f, out, redMask), 2);
    // A short buffer keeps the lowest ids.
    std::array<Collider*, 1> one{};
    steps(1);
    ASSERT_EQ(Physics::overlapSphere({0, 1, 3}, 9, one, redMask), 1);
    EXPECT_EQ(&one[0]->gameObject(), &a);
}

TEST_F(PhysicsComponents, KinematicBodiesSweepWithTheirTransformWhileHandMovedDynamicOnesJump) {
    // A kinematic soldier stepped 3 units through a thin static trigger wall meets it on the way.
    GameObject& wall = headless.create("wall");
    wall.setLayer(Physics::nameToLayer("BlueBullet"));
    wall.transform().setPosition({0, 1, 1.5f});
    wall.addComponent<BoxCollider>(Vec3{4, 2, 0.05f}).setTrigger(true);
    wall.addComponent<Hits>(journal, "wall");
    GameObject& walker = soldier("walker", {0, 0, 0});
    steps(1);
    walker.transform().setPosition({0, 0, 3});
    steps(1);
    EXPECT_EQ(journal, (Journal{"wall~walker", "walker~wall"}));

    // A dynamic bullet put by hand on the far side of a soldier does not touch it on the way.
    journal.clear();
    GameObject& shot = bullet("bullet", {0, 1, 5}, 0);
    soldier("target", {0, 0, 6});
    steps(1);
    shot.transform().setPosition({0, 1, 7});
    steps(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(shot.transform().position().z, 7.0f);
}

TEST_F(PhysicsComponents, GravityAndForcesMoveDynamicBodiesUnderAParent) {
    GameObject& parent = headless.create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& ball = headless.create("ball", &parent);
    ball.transform().setLocalPosition({0, 5, 0});
    auto& sphere = ball.addComponent<SphereCollider>(0.25f);
    sphere.setCenter({0, 1, 0});
    auto& body = ball.addComponent<Rigidbody>();
    steps(50); // one second of free fall from y = 10, semi-implicit: v first, then x
    EXPECT_NEAR(ball.transform().position().y, 10 - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
    EXPECT_FLOAT_EQ(ball.transform().position().x, 10.0f);
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-4f);
    // The centre offset is scaled and follows the body: the shape is 2 units above the object.
    std::array<Collider*, 2> out{};
    EXPECT_EQ(Physics::overlapSphere(ball.transform().position() + Vec3{0, 2, 0}, 0.1f, out), 1);

    body.setUseGravity(false);
    body.setVelocity({});
    body.addForce({0, 0, 2}, ForceMode::Acceleration);
    steps(1);
    EXPECT_NEAR(body.velocity().z, 0.04f, 1e-5f); // applied over one step only
    steps(1);
    EXPECT_NEAR(body.velocity().z, 0.04f, 1e-5f);
    body.addForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().z, 1.04f, 1e-5f);
    body.setKinematic(true);
    const Vec3 held = ball.transform().position();
    steps(5);
    EXPECT_EQ(ball.transform().position(), held); // kinematic: only its transform moves it
}

TEST_F(PhysicsComponents, AKnockedBackSoldierStartsFromWhereItWalkedLast) {
    GameObject& s = soldier("soldier", {0, 0, 0});
    steps(1);
    s.transform().setPosition({0, 0, 1}); // walked there since the last step, as a kinematic body
    auto* body = s.getComponent<Rigidbody>();
    body->setKinematic(false);
    body->setUseGravity(false);
    body->setVelocity({1, 0, 0});
    steps(1);
    EXPECT_NEAR(s.transform().position().z, 1.0f, 1e-6f);
    EXPECT_NEAR(s.transform().position().x, 0.02f, 1e-6f);
}

TEST_F(PhysicsComponents, ARigidbodyWithoutCollidersStillMoves) {
    GameObject& o = headless.create("mover");
    auto& body = o.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    steps(10);
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-5f);
    // A collider added later takes over the motion.
    o.addComponent<SphereCollider>(0.5f);
    steps(10);
    EXPECT_NEAR(o.transform().position().x, 0.4f, 1e-5f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-6f);
}

TEST_F(PhysicsComponents, ClonesOfATemplateGetBodiesOfTheirOwn) {
    GameObject& tpl = headless.createTemplate("bulletTemplate");
    tpl.setLayer(blueBullet);
    tpl.addComponent<SphereCollider>(0.05f);
    auto& body = tpl.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({0, 0, 15});
    tpl.addComponent<Hits>(journal, "clone");
    EXPECT_FALSE(tpl.getComponent<Collider>()->hasBody());

    soldier("soldier", {0, 0, 2.05f});
    GameObject* a = instantiate(tpl, {0, 1, 0}, Quat::identity());
    GameObject* b = instantiate(tpl, {3, 1, 0}, Quat::identity());
    a->setName("a");
    b->setName("b");
    ASSERT_TRUE(a->getComponent<Collider>()->hasBody());
    EXPECT_FALSE(a->getComponent<Collider>()->bodyId() == b->getComponent<Collider>()->bodyId());
    EXPECT_FALSE(tpl.getComponent<Collider>()->hasBody());
    steps(30);
    // Both fly; only the one in line with the soldier hits it.
    EXPECT_EQ(journal, (Journal{"soldier>a", "clone>soldier"}));
    EXPECT_GT(b->transform().position().z, 8.0f);

    // Destroyed clones leave the world.
    destroy(a);
    headless.runFrames(1);
    std::array<Collider*, 4> out{};
    EXPECT_EQ(Physics::overlapSphere({0, 1, 0}, 50, out, layerMask(blueBullet)), 1);
}

} // namespace
