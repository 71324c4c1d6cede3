// Collider components: the shape an object has in the physics world (sphere, capsule, box or the
// ground plane), with a centre offset in the object's local space and a trigger flag. Each collider
// owns one body of its engine's PhysicsScene, made the first time it is enabled on an active object
// (so cloning a template makes bodies for the clone) and removed when it is destroyed. The body's
// layer is the object's layer; sizes are scaled by the object's world scale.
//
// Motion: without a Rigidbody on the same object the body is static and a moved transform jumps
// (teleports, forgetting its contact pairs); with a kinematic Rigidbody the body follows its transform
// swept over each step; with a dynamic one the physics step moves the object (see Rigidbody.h).
// Disabling the collider or deactivating its object takes the body out of queries and forgets its
// pairs at once. Transform changes reach the body at the next physics step (or Physics::syncTransforms).
//
// Contacts: components that also derive from ContactListener get onCollisionEnter / onTriggerEnter
// once per new touching pair, after the physics step. Not here: contact-stay or contact-exit events,
// contact points, colliders on child objects of a Rigidbody (those move as kinematic bodies of their own).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/World.h"

namespace eng {

class Collider;
class GameObject;
class PhysicsScene;
class Rigidbody;

// The other side of a non-trigger contact, as one side sees it. Pointers are valid during the call.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Collider* thisCollider = nullptr; // this object's collider that touched it
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other object's Rigidbody, or null
};

// Mix into a component to hear the contacts of its object's colliders. A trigger contact (either
// collider a trigger) calls onTriggerEnter, any other onCollisionEnter; both sides are told.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void onCollisionEnter(const Collision& pCollision) { (void)pCollision; }
    virtual void onTriggerEnter(Collider& pOther) { (void)pOther; }
};

class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape's centre in the object's local space.
    [[nodiscard]] Vec3 center() const { return mCenter; }
    void setCenter(Vec3 pCenter);
    [[nodiscard]] bool isTrigger() const { return mTrigger; }
    void setTrigger(bool pTrigger);

    // The Rigidbody on this object that moves this collider, or null.
    [[nodiscard]] Rigidbody* attachedRigidbody() const { return mRigidbody; }
    // Null until the collider is first enabled on an active object.
    [[nodiscard]] physics::BodyId bodyId() const { return mBody; }
    [[nodiscard]] bool hasBody() const { return !mBody.isNull(); }

    // The world shape for an object of this world scale.
    [[nodiscard]] virtual physics::Shape shapeFor(Vec3 pScale) const = 0;

protected:
    Collider() = default;
    // Copies the settings; the copy has no body yet.
    Collider(const Collider& pOther);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Subclasses call this when their size changes.
    void shapeChanged();

private:
    friend class PhysicsScene;
    friend class Rigidbody;

    void releaseBody();
    // The object's world scale with each axis made positive: what sizes the shape.
    [[nodiscard]] static Vec3 shapeScale(const Transform& pTransform);
    // World pose of the shape's centre for an object at this pose and scale.
    [[nodiscard]] Vec3 bodyPosition(Vec3 pPosition, Quat pRotation, Vec3 pScale) const {
        return pPosition + pRotation * pScale.scaled(mCenter);
    }

    Vec3 mCenter{};
    bool mTrigger = false;
    PhysicsScene* mScene = nullptr;
    physics::BodyId mBody;
    Rigidbody* mRigidbody = nullptr;
    // Object pose, scale and layer last given to the body: a difference is a change made by hand.
    Vec3 mSyncedPosition{};
    Quat mSyncedRotation{};
    Vec3 mSyncedScale{1, 1, 1};
    int mSyncedLayer = 0;
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    SphereCollider() = default;
    explicit SphereCollider(float pRadius) : mRadius(pRadius) {}
    [[nodiscard]] float radius() const { return mRadius; }
    void setRadius(float pRadius);
    // Scaled by the largest axis of the scale.
    [[nodiscard]] physics::Shape shapeFor(Vec3 pScale) const override;

private:
    float mRadius = 0.5f;
};

// Upright (along the object's local y): height is the whole length, caps included.
class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    CapsuleCollider() = default;
    CapsuleCollider(float pRadius, float pHeight) : mRadius(pRadius), mHeight(pHeight) {}
    [[nodiscard]] float radius() const { return mRadius; }
    void setRadius(float pRadius);
    [[nodiscard]] float height() const { return mHeight; }
    void setHeight(float pHeight);
    // Radius by the larger of the x and z scales, height by the y scale.
    [[nodiscard]] physics::Shape shapeFor(Vec3 pScale) const override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    BoxCollider() = default;
    explicit BoxCollider(Vec3 pSize) : mSize(pSize) {}
    // Full edge lengths in local units.
    [[nodiscard]] Vec3 size() const { return mSize; }
    void setSize(Vec3 pSize);
    [[nodiscard]] physics::Shape shapeFor(Vec3 pScale) const override;

private:
    Vec3 mSize{1, 1, 1};
};

// The solid half-space below the plane through the object's position, normal along its local y:
// the ground that bullets and grenades land on. The centre offset moves the plane.
class PlaneCollider final : public Cloneable<PlaneCollider, Collider> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    [[nodiscard]] physics::Shape shapeFor(Vec3 pScale) const override;
};

} // namespace eng
