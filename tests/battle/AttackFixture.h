// Soldiers of the soldier fixture standing on their team layers with their team colliders, over a ground
// plane and a pool manager, in the engine's physics (the project's layer table): what the weapon, bullet
// and launcher tests need.
#pragma once

#include "tests/battle/SoldierFixture.h"

namespace attack_test {

using soldier_test::TestSoldier;
using soldier_test::UnitSpec;

class AttackFixture : public soldier_test::SoldierFixture {
public:
    AttackFixture();

    // A soldier on its team layer with its team capsule (radius 0.25, 1.1 tall), fighting.
    TestSoldier& soldier(SoldierTag pTag, eng::Vec3 pPosition, const UnitSpec& pSpec = {});
    // A template object in the template store with a T on it, a small sphere collider and a dynamic
    // rigid body without engine gravity (and a GravityForce when pGravity).
    template <class T> T& bulletTemplate(const char* pName, bool pGravity = false);
    // Physics steps (the soldiers are not stepped: the controller is idle).
    void physicsSteps(int pCount) { step(pCount); }

private:
    eng::GameObject* mGround = nullptr;
};

} // namespace attack_test

#include "battle/GravityForce.h"
#include "engine/core/GameObject.h"

namespace attack_test {
template <class T> T& AttackFixture::bulletTemplate(const char* pName, bool pGravity) {
    eng::GameObject& object = engine().createTemplate(pName);
    T& bullet = object.addComponent<T>();
    object.addComponent<eng::SphereCollider>(0.08f);
    object.addComponent<eng::Rigidbody>().setUseGravity(false);
    if (pGravity) {
        auto& gravity = object.addComponent<GravityForce>();
        if constexpr (requires { bullet.gravityForce; }) bullet.gravityForce = &gravity;
    }
    return bullet;
}
} // namespace attack_test
