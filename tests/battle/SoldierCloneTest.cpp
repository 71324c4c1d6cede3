// A cloned soldier drives the parts of its own copy: every part it was given on the template points into
// the clone's tree, none into the template's.
#include "tests/battle/SoldierFixture.h"

#include "battle/HpBarController.h"
#include "battle/SoldierColorController.h"
#include "battle/SoldierSkinController.h"
#include "battle/UnitSkill.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace soldier_test;

namespace {

// Names the object each part of the soldier sits on, read from its fields directly, so that a part the
// clone forgets to take or to re-point shows here even when no accessor exposes it.
class PartsProbe : public eng::Cloneable<PartsProbe, Soldier> {
public:
    struct Part {
        std::string name;
        const eng::GameObject* object;
    };
    [[nodiscard]] std::vector<Part> parts() const {
        return {{"animator", objectOf(mAnimator)},
                {"team collider", objectOf(mMyCollider)},
                {"box collider", objectOf(mMyBoxCollider)},
                {"rigid body", objectOf(mRb)},
                {"agent", objectOf(mAgent)},
                {"attack", objectOf(mSoldierAttack)},
                {"unit skill", mUnitSkills.empty() ? nullptr : objectOf(mUnitSkills.front())},
                {"skin controller", objectOf(mSkinController)},
                {"colour controller", objectOf(mSoldierColorController)},
                {"shadow", mShadow},
                {"hp bar", objectOf(mHpBarController)}};
    }

private:
    static const eng::GameObject* objectOf(const eng::Component* pPart) {
        return pPart != nullptr ? &pPart->gameObject() : nullptr;
    }
};

const eng::GameObject* rootOf(const eng::GameObject& pObject) {
    const eng::Transform* t = &pObject.transform();
    while (t->parent() != nullptr)
        t = t->parent();
    return &t->gameObject();
}

} // namespace

TEST(SoldierClone, EveryPartOfTheCloneLiesInTheClonesOwnTree) {
    testkit::HeadlessEngine engine;
    eng::GameObject& root = engine.createTemplate("unit");
    const auto child = [&](const char* pName) -> eng::GameObject& {
        return *engine.engine().templates().createObject(pName, &root.transform());
    };
    auto& soldier = root.addComponent<PartsProbe>();
    root.addComponent<eng::Rigidbody>().setKinematic(true);
    root.addComponent<eng::CapsuleCollider>(0.25f, 1.1f);
    root.addComponent<eng::BoxCollider>(eng::Vec3{0.5f, 1.1f, 0.5f});
    root.addComponent<eng::NavAgent>(eng::nav::AgentParams{});
    root.addComponent<eng::Animator>();
    root.addComponent<SoldierSkinController>();
    child("weapon").addComponent<ScriptedAttack>().unit = &soldier;
    child("skill").addComponent<UnitSkill>();
    child("tint").addComponent<SoldierColorController>();
    child("hp bar").addComponent<HpBarController>();
    soldier.setShadow(&child("shadow"));
    soldier.fillReferences();

    eng::GameObject* copy = eng::instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* clone = copy->getComponent<PartsProbe>();
    ASSERT_NE(clone, nullptr);

    const std::vector<PartsProbe::Part> given = soldier.parts();
    const std::vector<PartsProbe::Part> cloned = clone->parts();
    ASSERT_EQ(given.size(), cloned.size());
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(given[i].name);
        ASSERT_NE(given[i].object, nullptr) << "the template lacks the part";
        ASSERT_NE(cloned[i].object, nullptr) << "the clone lost the part";
        EXPECT_EQ(rootOf(*cloned[i].object), copy) << "the clone still points into the template";
        EXPECT_EQ(cloned[i].object->name(), given[i].object->name());
    }
    // The clone's skill and weapon serve the clone.
    EXPECT_EQ(clone->unitSkills().front()->unit, clone);
    EXPECT_EQ(clone->soldierAttack()->unit, clone);
}
