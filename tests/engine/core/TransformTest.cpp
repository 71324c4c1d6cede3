/*
 * Checks the transform hierarchy: world poses, reparenting, cloning and sibling order. The central
 * tool is a reference pose that is recomputed from local values up the parent chain, with no use
 * of the world values a transform reports. A test changes something and then compares the reported
 * world pose with that reference. World values are read once before the change, since a value that
 * was never read could not turn out stale. A few fixed positions, worked out by hand, guard
 * against both sides being wrong in the same way.
 */
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

void expectNear(eng::Vec3 pA, eng::Vec3 pB) {
    EXPECT_NEAR(pA.x, pB.x, 1e-5f);
    EXPECT_NEAR(pA.y, pB.y, 1e-5f);
    EXPECT_NEAR(pA.z, pB.z, 1e-5f);
}

// Compares component by component, so a quaternion and its negative, which describe the same
// rotation, count as different here.
void expectNear(eng::Quat pA, eng::Quat pB) {
    EXPECT_NEAR(pA.x, pB.x, 1e-5f);
    EXPECT_NEAR(pA.y, pB.y, 1e-5f);
    EXPECT_NEAR(pA.z, pB.z, 1e-5f);
    EXPECT_NEAR(pA.w, pB.w, 1e-5f);
}

struct Pose {
    eng::Vec3 position;
    eng::Quat rotation;
    eng::Vec3 scale;
};

// The world pose composed afresh from the local values up the parent chain.
Pose composed(const eng::Transform& pT) {
    const eng::Transform* p = pT.parent();
    // For a root, local and world values are the same, which ends the recursion.
    if (!p) return {pT.localPosition(), pT.localRotation(), pT.localScale()};
    const Pose up = composed(*p);
    // Scale first, then rotate, then move. With a parent at (10,0,0), turned 90 degrees about up
    // and scaled by 2, a local (0,0,1) becomes (0,0,2), then (2,0,0), then (12,0,0). Scales simply
    // multiply per axis and ignore the rotation between them.
    return {up.position + up.rotation * up.scale.scaled(pT.localPosition()), up.rotation * pT.localRotation(),
            up.scale.scaled(pT.localScale())};
}

// Proves only that world values agree with the current local ones. If a setter stored a wrong
// local value, both sides would agree on it, so tests of setters also check the target itself.
void expectFresh(const eng::Transform& pT) {
    SCOPED_TRACE(pT.gameObject().name());
    const Pose want = composed(pT);
    expectNear(pT.position(), want.position);
    expectNear(pT.rotation(), want.rotation);
    expectNear(pT.lossyScale(), want.scale);
    expectNear(pT.transformPoint({1, 2, 3}), want.position + want.rotation * want.scale.scaled({1, 2, 3}));
}

TEST(TransformTest, WorldPoseComposesThroughParents) {
    testkit::HeadlessEngine h;
    eng::GameObject& base = h.create("base");
    base.transform().setLocalPosition({10, 0, 0});
    base.transform().setLocalRotation(eng::Quat::axisAngle(eng::Vec3::up(), 90)); // +z becomes +x
    base.transform().setLocalScale({2, 2, 2});
    eng::GameObject& arm = h.create("arm", &base);
    arm.transform().setLocalPosition({0, 0, 1});
    expectNear(arm.transform().position(), {12, 0, 0});
    expectNear(arm.transform().forward(), {1, 0, 0});

    arm.transform().setPosition({10, 4, 0});
    // The world offset from the base is (0,4,0). The turn about up leaves it alone and the scale
    // of 2 halves it.
    expectNear(arm.transform().localPosition(), {0, 2, 0});
    expectNear(arm.transform().inverseTransformPoint(arm.transform().transformPoint({1, 2, 3})), {1, 2, 3});
    // Sets the world rotation, so the arm faces +z again although its parent is still turned.
    arm.transform().setRotation(eng::Quat::identity());
    expectNear(arm.transform().forward(), {0, 0, 1});
}

TEST(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNot) {
    testkit::HeadlessEngine h;
    eng::GameObject& a = h.create("a");
    a.transform().setPosition({5, 0, 0});
    a.transform().setLocalScale({2, 1, 1});
    eng::GameObject& item = h.create("item");
    item.transform().setPosition({1, 1, 1});
    // Keeping the world pose changes the local one: x becomes (1 - 5) / 2 = -2, and the local x
    // scale 0.5 cancels the parent's 2.
    item.transform().setParent(&a.transform());
    expectNear(item.transform().position(), {1, 1, 1});
    expectNear(item.transform().lossyScale(), {1, 1, 1});
    // Without keeping the world pose the local values stay, so the item jumps in the world, and as
    // a root its two positions must match.
    item.transform().setParent(nullptr, false);
    expectNear(item.transform().position(), item.transform().localPosition());
}

// Every change that moves an object in the world must reach the world values already read for it
// and for its descendants, however deep, and must leave others alone.
TEST(TransformTest, WorldValuesFollowEveryChangeAfterTheyWereRead) {
    // A chain of four, root to tip, so that changes have to travel several levels, plus a sibling
    // and a second root to reparent onto.
    struct Tree {
        eng::GameObject* root;
        eng::GameObject* mid;
        eng::GameObject* leaf;
        eng::GameObject* tip;
        eng::GameObject* sibling; // of mid
        eng::GameObject* other;   // a second root
    };
    const eng::Quat turn = eng::Quat::axisAngle(eng::Vec3::up(), 90);
    // An axis off the main ones mixes the coordinates, so a wrong multiplication order shows up.
    const eng::Quat tilt = eng::Quat::axisAngle({1, 0, 1}, 30);
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"grandparent moved",
         [](Tree& t) {
             t.root->transform().setLocalPosition({-4, 2, 7});
         }},
        {"grandparent rotated", [&](Tree& t) { t.root->transform().setLocalRotation(tilt); }},
        {"grandparent scaled unevenly",
         [](Tree& t) {
             t.root->transform().setLocalScale({3, 0.5f, 2});
         }},
        {"parent placed in world terms",
         [&](Tree& t) {
             t.mid->transform().setPositionAndRotation({9, 9, 9}, tilt);
         }},
        {"parent reparented, world kept",
         [](Tree& t) { t.mid->transform().setParent(&t.other->transform()); }},
        {"parent reparented, local kept",
         [](Tree& t) { t.mid->transform().setParent(&t.other->transform(), false); }},
        {"new ancestor moved after a reparent",
         [&](Tree& t) {
             // Reading the tip after the move gives it a fresh value under the new parent. The two
             // changes below must then reach it through that new link.
             t.leaf->transform().setParent(&t.other->transform());
             (void)t.tip->transform().position();
             t.other->transform().setLocalRotation(tilt);
             t.other->transform().setLocalScale({2, 2, 2});
         }},
        {"old ancestor moved after a reparent",
         [](Tree& t) {
             // The leaf no longer hangs under root, so moving root must leave the values just read
             // for leaf and tip correct.
             t.leaf->transform().setParent(&t.other->transform());
             (void)t.tip->transform().position();
             t.root->transform().setLocalPosition({50, 0, 0});
         }},
        {"made a root, local kept", [](Tree& t) { t.leaf->transform().setParent(nullptr, false); }},
        {"sibling moved",
         [](Tree& t) {
             t.sibling->transform().setLocalPosition({1, 1, 1});
         }},
        {"ancestor moved while a descendant is stale",
         [&](Tree& t) {
             t.leaf->transform().setLocalRotation(turn); // leaf and tip stale
             (void)t.leaf->transform().position();       // leaf fresh again, tip still stale
             // Must reach the leaf, which is fresh, as well as the tip, which was stale already.
             // Stopping the spread at a transform because something near it is stale would miss
             // one of them.
             t.root->transform().setLocalScale({1, 2, 1});
         }},
        {"world setter right after an ancestor moved",
         [&](Tree& t) {
             t.root->transform().setLocalRotation(tilt);
             t.mid->transform().setLocalScale({2, 1, 3});
             // The world target has to be converted with the ancestors' new pose, not with the one
             // read before the two changes above.
             t.tip->transform().setPosition({1, 2, 3});
             t.tip->transform().setRotation(turn);
             // The target is checked here because expectFresh would also accept a wrong local
             // value. The rotation set in between must not have shifted the position.
             expectNear(t.tip->transform().position(), {1, 2, 3});
             expectNear(t.tip->transform().rotation(), turn);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::HeadlessEngine h;
        Tree t;
        t.root = &h.create("root");
        t.mid = &h.create("mid", t.root);
        t.leaf = &h.create("leaf", t.mid);
        t.tip = &h.create("tip", t.leaf);
        t.sibling = &h.create("sibling", t.root);
        t.other = &h.create("other");
        // Different moves, turns and uneven scales at several levels, so that leaving out one
        // ancestor changes the result.
        t.root->transform().setLocalPosition({10, 0, 0});
        t.root->transform().setLocalRotation(turn);
        t.root->transform().setLocalScale({2, 1, 1});
        t.mid->transform().setLocalPosition({0, 1, 2});
        t.mid->transform().setLocalRotation(tilt);
        t.leaf->transform().setLocalPosition({1, 0, 0});
        t.leaf->transform().setLocalScale({1, 3, 1});
        t.tip->transform().setLocalPosition({0, 0, 1});
        t.other->transform().setLocalPosition({-3, 0, 5});
        t.other->transform().setLocalRotation(tilt);
        const std::vector<eng::GameObject*> all{t.root, t.mid, t.leaf, t.tip, t.sibling, t.other};
        // Makes the transforms compute their world values before the change; without this, the
        // check below could not catch a stale one.
        for (eng::GameObject* o : all)
            (void)o->transform().position();
        c.change(t);
        // Covers the objects the change should not have touched, too.
        for (eng::GameObject* o : all)
            expectFresh(o->transform());
    }
}

TEST(TransformTest, ClonesPlaceFromTheirNewParent) {
    testkit::HeadlessEngine h;
    eng::GameObject& tmpl = h.createTemplate("tmpl");
    h.create("child", &tmpl).transform().setLocalPosition({0, 0, 1});
    // The template's child is read next and stands at (1,0,1) in the world. The clone must not go
    // on showing that value.
    tmpl.transform().setLocalPosition({1, 0, 0});
    (void)tmpl.transform().child(0).position();
    eng::GameObject& parent = h.create("parent");
    parent.transform().setLocalRotation(eng::Quat::axisAngle(eng::Vec3::up(), 90));
    parent.transform().setLocalScale({2, 2, 2});
    (void)parent.transform().position();
    eng::GameObject* clone = eng::instantiate(tmpl, &parent.transform());
    ASSERT_NE(clone, nullptr);
    expectFresh(clone->transform());
    expectFresh(clone->transform().child(0));
    // The clone keeps the template's local offset, so the child sits at (1,0,1) in the parent's
    // space. Scaling gives (2,0,2), and the 90 degree turn sends +z to +x and +x to -z.
    expectNear(clone->transform().child(0).position(), {2, 0, -2});
    // The clone's child has been read by now, so this also checks that a cloned child follows its
    // new ancestors.
    parent.transform().setLocalPosition({0, 5, 0});
    expectFresh(clone->transform().child(0));
}

TEST(TransformTest, RefusesCyclesAndKeepsSiblingOrder) {
    testkit::HeadlessEngine h;
    eng::GameObject& root = h.create("root");
    eng::GameObject& a = h.create("a", &root);
    eng::GameObject& b = h.create("b", &root);
    eng::GameObject& c = h.create("c", &root);
    eng::GameObject& deep = h.create("deep", &a);
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    // The first call would put root below its own grandchild, the second would make a its own
    // parent. Both must leave the hierarchy as it was.
    root.transform().setParent(&deep.transform());
    a.transform().setParent(&a.transform());
    eng::setLogSink({});
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(a.parent(), &root);

    c.transform().setAsFirstSibling();
    // An index past the end means last. The order goes from a, b, c to c, a, b and then to c, b,
    // a.
    a.transform().setSiblingIndex(99);
    ASSERT_EQ(root.transform().childCount(), 3);
    EXPECT_EQ(&root.transform().child(0).gameObject(), &c);
    EXPECT_EQ(&root.transform().child(1).gameObject(), &b);
    EXPECT_EQ(&root.transform().child(2).gameObject(), &a);
    EXPECT_EQ(a.transform().siblingIndex(), 2);
    EXPECT_EQ(root.transform().find("a/deep"), &deep.transform());
    EXPECT_EQ(root.transform().find("a/missing"), nullptr);
    // An empty path finds nothing; it does not stand for the transform itself.
    EXPECT_EQ(root.transform().find(""), nullptr);
}

} // namespace
