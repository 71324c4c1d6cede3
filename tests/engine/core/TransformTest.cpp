#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

void expectNear(eng::Vec3 pA, eng::Vec3 pB) {
    EXPECT_NEAR(pA.x, pB.x, 1e-5f);
    EXPECT_NEAR(pA.y, pB.y, 1e-5f);
    EXPECT_NEAR(pA.z, pB.z, 1e-5f);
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
    expectNear(arm.transform().localPosition(), {0, 2, 0});
    expectNear(arm.transform().inverseTransformPoint(arm.transform().transformPoint({1, 2, 3})), {1, 2, 3});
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
    item.transform().setParent(&a.transform());
    expectNear(item.transform().position(), {1, 1, 1});
    expectNear(item.transform().lossyScale(), {1, 1, 1});
    item.transform().setParent(nullptr, false);
    expectNear(item.transform().position(), item.transform().localPosition());
}

TEST(TransformTest, RefusesCyclesAndKeepsSiblingOrder) {
    testkit::HeadlessEngine h;
    eng::GameObject& root = h.create("root");
    eng::GameObject& a = h.create("a", &root);
    eng::GameObject& b = h.create("b", &root);
    eng::GameObject& c = h.create("c", &root);
    eng::GameObject& deep = h.create("deep", &a);
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    root.transform().setParent(&deep.transform());
    a.transform().setParent(&a.transform());
    eng::setLogSink({});
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(a.parent(), &root);

    c.transform().setAsFirstSibling();
    a.transform().setSiblingIndex(99);
    ASSERT_EQ(root.transform().childCount(), 3);
    EXPECT_EQ(&root.transform().child(0).gameObject(), &c);
    EXPECT_EQ(&root.transform().child(1).gameObject(), &b);
    EXPECT_EQ(&root.transform().child(2).gameObject(), &a);
    EXPECT_EQ(a.transform().siblingIndex(), 2);
    EXPECT_EQ(root.transform().find("a/deep"), &deep.transform());
    EXPECT_EQ(root.transform().find("a/missing"), nullptr);
    EXPECT_EQ(root.transform().find(""), nullptr);
}

} // namespace
