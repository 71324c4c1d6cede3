/*
 * Keeps one physics body in step with each collider component through its life. Enabling creates
 * the body from the transform, or brings an existing one up to date; disabling only switches it
 * off, and destruction gives it back to the scene. Size setters rebuild the shape through the
 * subclass's shapeFor, using the last synced scale. The synced pose, scale and layer are the
 * shared baseline that the scene later compares with the transform.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Sizes from outside must not put NaN or negative extents into the world.
float sanitized(float pValue) {
    // NaN, infinity, zero and negatives all become 0; the isfinite test is what stops infinity,
    // which would pass the comparison.
    return std::isfinite(pValue) && pValue > 0 ? pValue : 0.0f;
}
} // namespace

// Scene, body, rigidbody and synced state keep their defaults, so the copy never shares a body
// handle with the original.
Collider::Collider(const Collider& pOther)
    : Component(pOther), mCenter(pOther.mCenter), mTrigger(pOther.mTrigger) {}

Collider::~Collider() {
    releaseBody();
}

void Collider::setCenter(Vec3 pCenter) {
    mCenter = pCenter;
    // Without a body the stored offset is enough, since onEnable reads it when it creates one.
    if (!hasBody()) return;
    // A set-up change, not a motion: the body jumps.
    mScene->world().setPose(mBody, bodyPosition(mSyncedPosition, mSyncedRotation, mSyncedScale),
                            mSyncedRotation);
}

void Collider::setTrigger(bool pTrigger) {
    mTrigger = pTrigger;
    if (hasBody()) mScene->world().setTrigger(mBody, pTrigger);
}

void Collider::shapeChanged() {
    if (hasBody()) mScene->world().setShape(mBody, shapeFor(mSyncedScale));
}

void Collider::awake() {
    // Must run before onEnable, which dereferences mScene without a check.
    mScene = &PhysicsScene::of(gameObject().engine());
}

Vec3 Collider::shapeScale(const Transform& pTransform) {
    const Vec3 s = pTransform.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

void Collider::onEnable() {
    physics::World& world = mScene->world();
    const Transform& t = transform();
    mSyncedPosition = t.position();
    mSyncedRotation = t.rotation();
    mSyncedScale = shapeScale(t);
    mSyncedLayer = gameObject().layer();
    const Vec3 at = bodyPosition(mSyncedPosition, mSyncedRotation, mSyncedScale);
    if (!hasBody()) {
        physics::BodyDesc desc;
        desc.shape = shapeFor(mSyncedScale);
        desc.position = at;
        desc.rotation = mSyncedRotation;
        desc.layer = mSyncedLayer;
        desc.isTrigger = mTrigger;
        mBody = mScene->createBody(desc, this);
        if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->attach(*this);
        return;
    }
    // Back from a disabled collider or an inactive object: wherever the object is now, it did not
    // travel there through the world.
    world.setShape(mBody, shapeFor(mSyncedScale));
    // The scene's sync skips colliders that are off, so layer, scale and pose changes made
    // meanwhile are applied here.
    world.setLayer(mBody, mSyncedLayer);
    world.setActive(mBody, true);
    world.setEnabled(mBody, true);
    world.setPose(mBody, at, mSyncedRotation);
}

void Collider::onDisable() {
    if (!hasBody()) return;
    physics::World& world = mScene->world();
    world.setEnabled(mBody, enabled());
    world.setActive(mBody, gameObject().activeInHierarchy());
}

void Collider::onDestroy() {
    releaseBody();
}

// Reached from both onDestroy and the destructor; clearing mBody keeps the second call from
// destroying the body twice.
void Collider::releaseBody() {
    if (mRigidbody) mRigidbody->detach(*this);
    if (!hasBody()) return;
    mScene->destroyBody(mBody);
    mBody = {};
}

void SphereCollider::setRadius(float pRadius) {
    mRadius = pRadius;
    shapeChanged();
}

physics::Shape SphereCollider::shapeFor(Vec3 pScale) const {
    return physics::Shape::sphere(sanitized(mRadius * std::max({pScale.x, pScale.y, pScale.z})));
}

void CapsuleCollider::setRadius(float pRadius) {
    mRadius = pRadius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float pHeight) {
    mHeight = pHeight;
    shapeChanged();
}

physics::Shape CapsuleCollider::shapeFor(Vec3 pScale) const {
    const float radius = sanitized(mRadius * std::max(pScale.x, pScale.z));
    // A capsule shorter than its two caps is a sphere.
    const float halfLength = sanitized(mHeight * pScale.y * 0.5f - radius);
    // With radius 0.5, height 2 and scale (1, 2, 3), the radius is 1.5 and the half length 2 - 1.5
    // = 0.5.
    return physics::Shape::capsule(radius, halfLength);
}

void BoxCollider::setSize(Vec3 pSize) {
    mSize = pSize;
    shapeChanged();
}

physics::Shape BoxCollider::shapeFor(Vec3 pScale) const {
    const Vec3 half = pScale.scaled(mSize) * 0.5f;
    return physics::Shape::box({sanitized(half.x), sanitized(half.y), sanitized(half.z)});
}

physics::Shape PlaneCollider::shapeFor(Vec3) const {
    return physics::Shape::plane();
}

} // namespace eng
