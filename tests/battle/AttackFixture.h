// Soldiers of the soldier fixture standing on their team layers with team bodies in a bullet physics
// world (the project's layer table, a ground plane), stepped by the engine's physics-step hook: what the
// weapon, bullet and launcher tests need.
#pragma once

#include "battle/BulletPhysics.h"
#include "tests/battle/SoldierFixture.h"

#include <memory>

namespace attack_test {

using soldier_test::TestSoldier;
using soldier_test::UnitSpec;

class AttackFixture : public soldier_test::SoldierFixture {
public:
    AttackFixture();
    ~AttackFixture();

    // A soldier on its team layer with a team body (capsule of radius 0.25, 1.1 tall), fighting.
    TestSoldier& soldier(SoldierTag pTag, eng::Vec3 pPosition, const UnitSpec& pSpec = {});
    // A template object in the template store with a T on it (and a GravityForce when pGravity).
    template <class T> T& bulletTemplate(const char* pName, bool pGravity = false);
    // Physics steps (with the soldiers stepped too when pSoldiers).
    void physicsSteps(int pCount);

    [[nodiscard]] BulletPhysics& physics() { return *mPhysics; }
    [[nodiscard]] const BulletLayers& layers() const { return mPhysics->layers(); }

private:
    std::unique_ptr<BulletPhysics> mPhysics;
    eng::Disposable mHook;
    eng::GameObject* mGround = nullptr;
};

} // namespace attack_test

#include "battle/GravityForce.h"
#include "engine/core/GameObject.h"

namespace attack_test {
template <class T> T& AttackFixture::bulletTemplate(const char* pName, bool pGravity) {
    eng::GameObject& object = engine().createTemplate(pName);
    T& bullet = object.addComponent<T>();
    if (pGravity) {
        auto& gravity = object.addComponent<GravityForce>();
        if constexpr (requires { bullet.gravityForce; }) bullet.gravityForce = &gravity;
    }
    return bullet;
}
} // namespace attack_test
