// Rigidbody: makes the colliders on its object move. Kinematic: the bodies follow the object's
// transform, swept over each physics step so that nothing is passed through; contact pairs are kept.
// Dynamic: the physics step integrates velocity, gravity and forces and writes the pose back to the
// transform; a transform moved by hand in between teleports the bodies (their pairs are forgotten).
// All colliders on the object share the motion: the first one's body leads and the others are kept
// at their offsets. A Rigidbody without colliders keeps a body of its own that takes part in nothing
// but motion. The settings live in the component, so they are kept while the object is inactive and
// copied by cloning.
//
// What it does not do: no collision response (bodies pass through each other; game code stops or
// deactivates them on contact), no friction, drag, sleep or interpolation, no centre of mass (angular
// velocity turns each body about its own centre). The component's enabled flag does not switch the
// body off; destroying the component leaves the colliders static.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/World.h"

#include <vector>

namespace eng {

class Collider;
class PhysicsScene;

enum class ForceMode {
    Force,          // mass units * units/s^2, applied over the next step
    Acceleration,   // units/s^2 regardless of mass, over the next step
    Impulse,        // mass units * units/s, at once
    VelocityChange, // units/s regardless of mass, at once
};

class Rigidbody final : public Cloneable<Rigidbody> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    static constexpr Vec3 DEFAULT_GRAVITY{0, -9.81f, 0};

    Rigidbody() = default;
    Rigidbody(const Rigidbody& pOther);
    ~Rigidbody() override;

    [[nodiscard]] bool isKinematic() const { return mKinematic; }
    void setKinematic(bool pKinematic);
    // Gravity is per body; on by default, at DEFAULT_GRAVITY.
    [[nodiscard]] bool useGravity() const { return mUseGravity; }
    void setUseGravity(bool pUse);
    [[nodiscard]] Vec3 gravity() const { return mGravity; }
    void setGravity(Vec3 pGravity);
    // > 0; other values are refused (logged).
    [[nodiscard]] float mass() const { return mMass; }
    void setMass(float pMass);

    // Units per second, world axes. A kinematic body keeps the value but is moved only by its transform.
    [[nodiscard]] Vec3 velocity() const;
    void setVelocity(Vec3 pVelocity);
    // Radians per second about world axes.
    [[nodiscard]] Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 pRadiansPerSecond);
    // Dynamic bodies only; ignored on a kinematic one.
    void addForce(Vec3 pForce, ForceMode pMode = ForceMode::Force);

    // The object's pose as the physics world has it (the transform's after the last step).
    [[nodiscard]] Vec3 position() const;
    [[nodiscard]] Quat rotation() const;

    [[nodiscard]] const std::vector<Collider*>& colliders() const { return mColliders; }

protected:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    friend class Collider;
    friend class PhysicsScene;

    void attach(Collider& pCollider);
    void detach(Collider& pCollider);
    void detachAll();
    // Gives one body this rigid body's type and motion settings.
    void applyTo(physics::BodyId pBody) const;
    void applyToAll() const;
    [[nodiscard]] physics::BodyId leadBody() const;
    [[nodiscard]] physics::BodyType bodyType() const {
        return mKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    }
    [[nodiscard]] bool isDynamic() const { return !mKinematic; }

    bool mKinematic = false;
    bool mUseGravity = true;
    Vec3 mGravity = DEFAULT_GRAVITY;
    float mMass = 1;
    Vec3 mVelocity{};
    Vec3 mAngularVelocity{};
    PhysicsScene* mScene = nullptr;
    std::vector<Collider*> mColliders; // attached, in attach order; the first leads
    physics::BodyId mOwnBody;          // only while there is no collider
    // Object pose after the last step: a difference is a move made by hand.
    Vec3 mSyncedPosition{};
    Quat mSyncedRotation{};
};

} // namespace eng
