/*
 * Holds one set of motion settings in the component and copies it into the physics bodies of the
 * attached colliders, or into a body of its own when it has one. The first attached collider's
 * body leads: velocity and rotation are read from it, and position is worked back from it. The
 * cached mVelocity and mAngularVelocity can therefore lag behind the world, so the setters that
 * end in applyToAll read both back first. attach and detach hand the motion over as bodies come
 * and go.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Copies settings and cached velocities but leaves mScene, mColliders and mOwnBody at their
// defaults, so a clone registers itself and never shares a body with its source.
Rigidbody::Rigidbody(const Rigidbody& pOther)
    : Cloneable(pOther), mKinematic(pOther.mKinematic), mUseGravity(pOther.mUseGravity),
      mGravity(pOther.mGravity), mMass(pOther.mMass), mVelocity(pOther.mVelocity),
      mAngularVelocity(pOther.mAngularVelocity) {}

Rigidbody::~Rigidbody() {
    // Has to come before removeRigidbody, because detach reaches the world through mScene.
    detachAll();
    if (mScene) mScene->removeRigidbody(*this);
}

void Rigidbody::awake() {
    if (!mScene) PhysicsScene::of(gameObject().engine()).addRigidbody(*this); // sets mScene
    // Picks up colliders that got their bodies before this component woke; attach ignores one it
    // already holds.
    for (Collider* c : gameObject().getComponents<Collider>())
        if (c->hasBody()) attach(*c);
}

void Rigidbody::onEnable() {
    // Takes the current pose as the reference, so that moves made before enabling do not count as
    // moves by hand.
    mSyncedPosition = transform().position();
    mSyncedRotation = transform().rotation();
}

void Rigidbody::onDestroy() {
    detachAll();
    if (mScene) mScene->removeRigidbody(*this);
}

void Rigidbody::attach(Collider& pCollider) {
    if (pCollider.mRigidbody == this) return;
    // attach can run before awake, so the scene may still have to be joined here.
    if (!mScene) PhysicsScene::of(pCollider.gameObject().engine()).addRigidbody(*this);
    // Read before the own body is destroyed and before the collider joins the list: afterwards
    // velocity() would ask the new collider's body, which does not have this motion yet.
    const Vec3 v = velocity(), w = angularVelocity();
    if (!mOwnBody.isNull()) {
        mScene->destroyBody(mOwnBody); // the collider's body leads from now on
        mOwnBody = {};
    }
    mColliders.push_back(&pCollider);
    pCollider.mRigidbody = this;
    mVelocity = v;
    mAngularVelocity = w;
    applyTo(pCollider.mBody);
    // Only the first collider, the new leader, resets the reference pose; later ones join a motion
    // already being tracked.
    if (mColliders.size() == 1) {
        mSyncedPosition = transform().position();
        mSyncedRotation = transform().rotation();
    }
}

void Rigidbody::detach(Collider& pCollider) {
    auto it = std::find(mColliders.begin(), mColliders.end(), &pCollider);
    if (it == mColliders.end()) return;
    // The leader's velocity is saved before the erase, since leadBody() then names another body or
    // none.
    if (it == mColliders.begin()) {
        mVelocity = velocity();
        mAngularVelocity = angularVelocity();
    }
    mColliders.erase(it);
    pCollider.mRigidbody = nullptr;
    // The collider keeps its body, which stays behind static, at rest and without gravity.
    if (pCollider.hasBody()) {
        physics::World& world = mScene->world();
        world.setType(pCollider.mBody, physics::BodyType::Static);
        world.setVelocity(pCollider.mBody, {});
        world.setAngularVelocity(pCollider.mBody, {});
        world.setUseGravity(pCollider.mBody, false);
    }
}

void Rigidbody::detachAll() {
    // Working from the back takes the leader last, so the velocities are saved once, from the body
    // that led throughout.
    while (!mColliders.empty())
        detach(*mColliders.back());
    if (!mOwnBody.isNull() && mScene) mScene->destroyBody(mOwnBody);
    mOwnBody = {};
}

// Writes the cached velocities as well, so a caller must refresh them first or the body falls back
// to an old speed.
void Rigidbody::applyTo(physics::BodyId pBody) const {
    if (pBody.isNull() || !mScene) return;
    physics::World& world = mScene->world();
    world.setType(pBody, bodyType());
    world.setUseGravity(pBody, mUseGravity);
    world.setGravity(pBody, mGravity);
    world.setMass(pBody, mMass);
    world.setVelocity(pBody, mVelocity);
    world.setAngularVelocity(pBody, mAngularVelocity);
}

void Rigidbody::applyToAll() const {
    for (const Collider* c : mColliders)
        applyTo(c->mBody);
    applyTo(mOwnBody);
}

physics::BodyId Rigidbody::leadBody() const {
    // Null when there is neither a collider nor an own body; callers then use the cached values or
    // the transform.
    return mColliders.empty() ? mOwnBody : mColliders.front()->mBody;
}

void Rigidbody::setKinematic(bool pKinematic) {
    if (mKinematic == pKinematic) return;
    // Must precede applyToAll, which would otherwise overwrite the speed gained in steps since the
    // last cache.
    mVelocity = velocity();
    mAngularVelocity = angularVelocity();
    mKinematic = pKinematic;
    applyToAll();
    // The bodies catch up with the transform's latest moves (swept, pairs kept), and from here the
    // step compares the transform with this pose to notice moves made by hand.
    const Vec3 pos = transform().position();
    const Quat rot = transform().rotation();
    if (mScene)
        for (Collider* c : mColliders)
            if (c->hasBody() && mScene->world().isActive(c->mBody)) {
                mScene->world().movePose(c->mBody, c->bodyPosition(pos, rot, c->mSyncedScale), rot);
                // Marks this collider as in line with the transform, matching the pose just given
                // to its body.
                c->mSyncedPosition = pos;
                c->mSyncedRotation = rot;
            }
    mSyncedPosition = pos;
    mSyncedRotation = rot;
}

void Rigidbody::setUseGravity(bool pUse) {
    mUseGravity = pUse;
    mVelocity = velocity();
    mAngularVelocity = angularVelocity();
    applyToAll();
}

void Rigidbody::setGravity(Vec3 pGravity) {
    mGravity = pGravity;
    mVelocity = velocity();
    mAngularVelocity = angularVelocity();
    applyToAll();
}

void Rigidbody::setMass(float pMass) {
    // Written as !(pMass > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negatives; isfinite refuses infinity.
    if (!(pMass > 0) || !std::isfinite(pMass)) {
        logError("Rigidbody::setMass: mass must be a positive number; kept " + std::to_string(mMass));
        return;
    }
    mMass = pMass;
    mVelocity = velocity();
    mAngularVelocity = angularVelocity();
    applyToAll();
}

Vec3 Rigidbody::velocity() const {
    const physics::BodyId lead = leadBody();
    return !lead.isNull() && mScene ? mScene->world().velocity(lead) : mVelocity;
}

void Rigidbody::setVelocity(Vec3 pVelocity) {
    // The cache is set even without a scene, so the value is there for applyTo once a body is
    // attached.
    mVelocity = pVelocity;
    if (!mScene) return;
    for (const Collider* c : mColliders)
        mScene->world().setVelocity(c->mBody, pVelocity);
    if (!mOwnBody.isNull()) mScene->world().setVelocity(mOwnBody, pVelocity);
}

Vec3 Rigidbody::angularVelocity() const {
    const physics::BodyId lead = leadBody();
    return !lead.isNull() && mScene ? mScene->world().angularVelocity(lead) : mAngularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 pRadiansPerSecond) {
    mAngularVelocity = pRadiansPerSecond;
    if (!mScene) return;
    for (const Collider* c : mColliders)
        mScene->world().setAngularVelocity(c->mBody, pRadiansPerSecond);
    if (!mOwnBody.isNull()) mScene->world().setAngularVelocity(mOwnBody, pRadiansPerSecond);
}

void Rigidbody::addForce(Vec3 pForce, ForceMode pMode) {
    if (mKinematic) return;
    switch (pMode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        // Every body of the object gets the same force and has the same mass, so they accelerate alike.
        const Vec3 force = pMode == ForceMode::Force ? pForce : pForce * mMass;
        // A force is stored in bodies, so without a scene it is dropped, whereas the two velocity
        // modes still change the cached value. With mass 2, an Acceleration of (0, 3, 0) is passed
        // on as the force (0, 6, 0).
        if (!mScene) return;
        for (const Collider* c : mColliders)
            mScene->world().addForce(c->mBody, force);
        if (!mOwnBody.isNull()) mScene->world().addForce(mOwnBody, force);
        return;
    }
    case ForceMode::Impulse:
        // Takes effect at once: with mass 2, an impulse of (0, 10, 0) adds (0, 5, 0) to the
        // velocity.
        setVelocity(velocity() + pForce / mMass);
        return;
    case ForceMode::VelocityChange:
        setVelocity(velocity() + pForce);
        return;
    }
}

Vec3 Rigidbody::position() const {
    if (mColliders.empty())
        return mOwnBody.isNull() || !mScene ? transform().position() : mScene->world().position(mOwnBody);
    const Collider& lead = *mColliders.front();
    const physics::World& world = mScene->world();
    const Quat rot = world.rotation(lead.mBody);
    // Takes the collider's scaled and rotated centre offset off the body position to get the
    // object's. Unrotated, with scale 2, centre (0, 1, 0) and the body at y = 5, the object is at
    // y = 3.
    return world.position(lead.mBody) - rot * lead.mSyncedScale.scaled(lead.mCenter);
}

Quat Rigidbody::rotation() const {
    const physics::BodyId lead = leadBody();
    return lead.isNull() || !mScene ? transform().rotation() : mScene->world().rotation(lead);
}

} // namespace eng
