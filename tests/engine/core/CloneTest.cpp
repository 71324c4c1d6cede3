/*
 * Checks weak object references and the deep copying of object trees from templates. Probe writes
 * its lifecycle hooks to a journal, which shows when hooks run and for which copy, while Gun
 * carries references that must be redirected to the copied tree. Templates live apart from the
 * running scenes, and instantiate turns them into live objects. Refs are read before and after a
 * frame, since destruction takes effect at the frame's end.
 */
#include "tests/engine/core/Probe.h"
#include "tests/testkit/HeadlessEngine.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Points at things inside and outside its tree.
struct Gun : eng::Cloneable<Gun> {
    eng::Ref<eng::GameObject> muzzle;
    eng::Ref<Probe> sibling;
    eng::Ref<eng::GameObject> outside;
    std::vector<eng::Ref<eng::GameObject>> parts;
    int ammo = 3;
    // Called on the copy to redirect its refs. The map changes refs to objects inside the cloned
    // tree and keeps those pointing outside, so outside can be passed like the rest. A new Ref
    // member has to be added here too; plain values such as ammo need no entry.
    void remapRefs(const eng::RefRemap& pMap) override {
        pMap.apply(muzzle);
        pMap.apply(sibling);
        pMap.apply(outside);
        pMap.applyAll(parts);
    }
};

// Derives from Component directly instead of Cloneable, so it has no way to be copied.
struct NotCloneable : eng::Component {};

TEST(RefTest, ReadsNullOnceTheObjectIsDeleted) {
    testkit::HeadlessEngine h;
    eng::GameObject& obj = h.create("obj");
    auto& gun = obj.addComponent<Gun>();
    eng::Ref<eng::GameObject> objRef(obj);
    eng::Ref<Gun> gunRef(gun);
    // A ref to a derived type converts to one of its base and still compares equal to it.
    eng::Ref<eng::Component> baseRef = gunRef;
    eng::Ref<eng::GameObject> copy = objRef;
    EXPECT_TRUE(baseRef == gunRef);
    // Destruction is deferred: the pointer stays usable until the frame ends. After that the
    // copied ref and the refs to the object's component must read null too.
    eng::destroy(&obj);
    EXPECT_EQ(objRef.get(), &obj) << "still valid within the frame";
    h.runFrames(1);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(gunRef);
    EXPECT_EQ(baseRef.get(), nullptr);
    EXPECT_TRUE(objRef == eng::Ref<eng::GameObject>()) << "a dead ref equals null";
}

TEST(CloneTest, DeepCopiesTheTreeAndRemapsRefsInsideIt) {
    Journal log;
    testkit::HeadlessEngine h;
    eng::GameObject& outsider = h.create("outsider");
    eng::GameObject& tmpl = h.createTemplate("Soldier");
    tmpl.setLayer(9);
    eng::GameObject& muzzle = *h.engine().templates().createObject("Muzzle", &tmpl.transform());
    muzzle.transform().setLocalPosition({0, 1, 2});
    eng::GameObject& hidden = *h.engine().templates().createObject("Hidden", &tmpl.transform());
    hidden.setActive(false);
    auto& probe = tmpl.addComponent<Probe>(log, "T");
    auto& gun = tmpl.addComponent<Gun>();
    gun.muzzle = muzzle;
    gun.sibling = probe;
    gun.outside = outsider;
    // hidden is the second entry, so parts[1] below stands for the inactive child.
    gun.parts = {muzzle, hidden};
    gun.ammo = 7;
    EXPECT_THAT(log, IsEmpty()) << "templates run no hooks";

    eng::GameObject& parent = h.create("army");
    parent.transform().setPosition({10, 0, 0});
    eng::GameObject* clone = eng::instantiate(tmpl, &parent.transform());
    ASSERT_NE(clone, nullptr);
    // The label is copied with the probe, so the clone logs as "T" too. One pair of entries means
    // one set of hooks, and both ran inside instantiate, before any frame.
    EXPECT_THAT(log, ElementsAre("T.awake", "T.onEnable")) << "hooks ran for the clone only";
    EXPECT_EQ(clone->parent(), &parent);
    EXPECT_EQ(clone->layer(), 9);
    EXPECT_TRUE(clone->activeInHierarchy());

    Gun* g = clone->getComponent<Gun>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ammo, 7);
    eng::Transform* cloneMuzzle = clone->transform().find("Muzzle");
    ASSERT_NE(cloneMuzzle, nullptr);
    EXPECT_EQ(g->muzzle.get(), &cloneMuzzle->gameObject());
    EXPECT_EQ(g->sibling.get(), clone->getComponent<Probe>());
    EXPECT_EQ(g->outside.get(), &outsider) << "refs leaving the tree are kept";
    EXPECT_EQ(g->parts[1].get(), &clone->transform().find("Hidden")->gameObject());
    EXPECT_FALSE(g->parts[1]->activeSelf()) << "active flags are copied";
    // Local positions are kept, so the parent's {10, 0, 0} plus the muzzle's {0, 1, 2} gives {10,
    // 1, 2}.
    EXPECT_EQ(cloneMuzzle->position(), (eng::Vec3{10, 1, 2}));
    EXPECT_EQ(gun.muzzle.get(), &muzzle) << "the template is untouched";
}

TEST(CloneTest, InstantiateAtAPoseAndWithoutParentGoesToTheActiveScene) {
    testkit::HeadlessEngine h;
    eng::GameObject& tmpl = h.createTemplate("Bullet");
    // A quarter turn about up takes forward from +z to +x.
    eng::GameObject* b = eng::instantiate(tmpl, {1, 2, 3}, eng::Quat::axisAngle(eng::Vec3::up(), 90));
    EXPECT_EQ(&b->scene(), &h.engine().scenes().activeScene());
    EXPECT_EQ(b->transform().position(), (eng::Vec3{1, 2, 3}));
    EXPECT_NEAR(b->transform().forward().x, 1.0f, 1e-6f);
}

TEST(CloneTest, ComponentWithoutCloneIsSkippedWithAnError) {
    testkit::HeadlessEngine h;
    std::vector<std::string> errors;
    // The sink writes to a local vector by reference, so it must be removed before the test
    // returns.
    eng::setLogSink([&](eng::LogLevel pLevel, std::string_view pText) {
        if (pLevel == eng::LogLevel::Error) errors.emplace_back(pText);
    });
    eng::GameObject& tmpl = h.createTemplate("T");
    tmpl.addComponent<NotCloneable>();
    tmpl.addComponent<Gun>();
    eng::GameObject* clone = eng::instantiate(tmpl);
    // Done ahead of the assertions, because a failing ASSERT leaves the function early.
    eng::setLogSink({});
    // Gun, added after the failing component, is still copied; the transform is not part of this
    // count.
    EXPECT_EQ(clone->componentCount(), 1);
    EXPECT_NE(clone->getComponent<Gun>(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NotCloneable"), std::string::npos);
}

} // namespace
