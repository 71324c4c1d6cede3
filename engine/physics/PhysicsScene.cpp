/*
 * Connects components to the physics world once per frame stage. The step hook pushes transform
 * changes into bodies, advances the world and writes dynamic bodies back to their transforms; a
 * separate hook then hands contacts to listeners. Synced poses stored on the components separate a
 * move by hand from one the simulation made. Each collider's address is its body's user value,
 * which is how contacts and query results find their way back to components.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/internal/Guarded.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Does not fail: a missing or invalid asset is logged and replaced by a table where layer 0
// collides with itself and no other layers make contacts.
physics::LayerTable loadLayers(Engine& pEngine) {
    const auto text = pEngine.resources().loadText(PhysicsScene::LAYERS_ASSET);
    if (text) {
        auto result = physics::LayerTable::parse(*text, PhysicsScene::LAYERS_ASSET);
        if (result.table) return std::move(*result.table);
        logError("physics layers: " + result.error + "; using the Default layer only");
    } else {
        logError(std::string("physics layers: no asset ") + PhysicsScene::LAYERS_ASSET +
                 "; using the Default layer only");
    }
    physics::LayerTable table;
    table.setLayer(0, "Default");
    table.setCollides(0, 0, true);
    return table;
}

} // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

PhysicsScene::PhysicsScene(Engine& pEngine) : mWorld(std::make_unique<physics::World>(loadLayers(pEngine))) {
    // The hooks capture this, so the destructor disposes of them before anything else.
    mStepHook = pEngine.addFrameHook(FrameStage::PhysicsStep, [this](float pDt) { step(pDt); });
    mContactHook = pEngine.addFrameHook(FrameStage::PhysicsContacts, [this](float) { dispatchContacts(); });
}

PhysicsScene::~PhysicsScene() {
    mStepHook.dispose();
    mContactHook.dispose();
    // Components outlive their scene only when an engine is torn down out of order; cut them loose.
    for (Collider* c : mColliders) {
        // With a null body handle, a collider destroyed later returns from releaseBody before it
        // reaches for the scene.
        c->mScene = nullptr;
        c->mBody = {};
    }
    for (Rigidbody* r : mRigidbodies) {
        r->mScene = nullptr;
        r->mOwnBody = {};
    }
}

// A body's owning collider is its world user value (0 for a rigid body's own body).
Collider* PhysicsScene::colliderOf(physics::BodyId pBody) const {
    // A handle can outlive its body, for instance when a contact handler destroys a collider, so
    // validity is tested before the user value is read.
    if (!mWorld->isValid(pBody)) return nullptr;
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>(mWorld->userValue(pBody)));
}

physics::BodyId PhysicsScene::createBody(const physics::BodyDesc& pDesc, Collider* pOwner) {
    physics::BodyDesc desc = pDesc;
    // Set on a copy, replacing whatever user value the caller gave; colliderOf relies on it being
    // the owner's address or 0.
    desc.user = reinterpret_cast<uintptr_t>(pOwner);
    const physics::BodyId id = mWorld->createBody(desc);
    if (pOwner) addCollider(*pOwner);
    return id;
}

void PhysicsScene::destroyBody(physics::BodyId pBody) {
    // The owner must be looked up first, since colliderOf returns null once the body is gone.
    if (Collider* owner = colliderOf(pBody)) removeCollider(*owner);
    if (mWorld->isValid(pBody)) mWorld->destroyBody(pBody);
}

void PhysicsScene::addCollider(Collider& pCollider) {
    pCollider.mScene = this;
    mColliders.push_back(&pCollider);
}

void PhysicsScene::removeCollider(Collider& pCollider) {
    std::erase(mColliders, &pCollider);
}

void PhysicsScene::addRigidbody(Rigidbody& pBody) {
    pBody.mScene = this;
    // Takes the current pose as the baseline, so the first sync does not mistake it for a move by
    // hand.
    pBody.mSyncedPosition = pBody.transform().position();
    pBody.mSyncedRotation = pBody.transform().rotation();
    mRigidbodies.push_back(&pBody);
}

void PhysicsScene::removeRigidbody(Rigidbody& pBody) {
    std::erase(mRigidbodies, &pBody);
}

void PhysicsScene::syncTransforms() {
    // Index loops: nothing here adds or removes components, but keep it robust to growth all the same.
    for (size_t i = 0; i < mRigidbodies.size(); ++i)
        syncRigidbody(*mRigidbodies[i]);
    for (size_t i = 0; i < mColliders.size(); ++i)
        if (mColliders[i]->isActiveAndEnabled()) syncCollider(*mColliders[i]);
}

void PhysicsScene::syncRigidbody(Rigidbody& pBody) {
    const bool active = pBody.gameObject().activeInHierarchy();
    if (!pBody.mOwnBody.isNull()) mWorld->setActive(pBody.mOwnBody, active);
    // Kinematic bodies need nothing here; syncCollider moves them.
    if (!active || !pBody.isDynamic()) return;
    const Transform& t = pBody.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    // Only an object with no attached colliders gets a body of its own. It is created with a null
    // owner, so colliderOf yields null for it and it never enters mColliders.
    if (pBody.mColliders.empty() && pBody.mOwnBody.isNull()) {
        // Motion without a shape: a body that is never queried and never touches anything.
        physics::BodyDesc desc;
        desc.shape = physics::Shape::sphere(0);
        desc.position = pos;
        desc.rotation = rot;
        desc.enabled = false;
        pBody.mOwnBody = createBody(desc, nullptr);
        pBody.applyTo(pBody.mOwnBody);
        pBody.mSyncedPosition = pos;
        pBody.mSyncedRotation = rot;
        return;
    }
    // An exact comparison works because writeBack stores the pose as read back from the transform,
    // not the one it computed.
    if (pos == pBody.mSyncedPosition && rot == pBody.mSyncedRotation) return;
    // Moved by hand since the last step: every body of the object jumps there.
    for (Collider* c : pBody.mColliders) {
        // Uses the last synced scale; a new scale is picked up afterwards by syncCollider, which
        // also reshapes the body.
        mWorld->setPose(c->mBody, c->bodyPosition(pos, rot, c->mSyncedScale), rot);
        c->mSyncedPosition = pos;
        c->mSyncedRotation = rot;
    }
    if (!pBody.mOwnBody.isNull()) mWorld->setPose(pBody.mOwnBody, pos, rot);
    pBody.mSyncedPosition = pos;
    pBody.mSyncedRotation = rot;
}

// Called only for active, enabled colliders. Layer and scale are compared before the dynamic early
// return, so those changes reach dynamic bodies too.
void PhysicsScene::syncCollider(Collider& pCollider) {
    const Transform& t = pCollider.transform();
    const physics::BodyId body = pCollider.mBody;
    const int layer = pCollider.gameObject().layer();
    if (layer != pCollider.mSyncedLayer) {
        mWorld->setLayer(body, layer);
        pCollider.mSyncedLayer = layer;
    }
    const Vec3 scale = Collider::shapeScale(t);
    const bool rescaled = !(scale == pCollider.mSyncedScale);
    if (rescaled) {
        mWorld->setShape(body, pCollider.shapeFor(scale));
        pCollider.mSyncedScale = scale;
    }
    const Rigidbody* rb = pCollider.mRigidbody;
    const bool dynamic = rb && rb->isDynamic();
    // A rescaled dynamic body goes on to be placed again, because the centre offset grows with the
    // scale.
    if (dynamic && !rescaled) return; // the rigid body keeps its bodies where the transform is
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (!rescaled && pos == pCollider.mSyncedPosition && rot == pCollider.mSyncedRotation) return;
    const Vec3 at = pCollider.bodyPosition(pos, rot, scale);
    if (rb && !dynamic)
        mWorld->movePose(body, at, rot); // kinematic: swept, pairs kept
    else
        mWorld->setPose(body, at, rot); // static or reshaped: a jump
    pCollider.mSyncedPosition = pos;
    pCollider.mSyncedRotation = rot;
}

// Derives the object's pose from one leading body, then lines up the other colliders with it.
// Kinematic and static objects are left out, as their transforms drive the bodies.
void PhysicsScene::writeBack(Rigidbody& pBody) {
    if (!pBody.isDynamic()) return;
    const physics::BodyId lead = pBody.leadBody();
    if (lead.isNull() || !mWorld->isActive(lead)) return;
    const Quat rot = mWorld->rotation(lead);
    Vec3 origin = mWorld->position(lead);
    if (!pBody.mColliders.empty()) {
        const Collider& c = *pBody.mColliders.front();
        // The body sits at the shape's centre, so the scaled, rotated offset is removed to find
        // the object's origin. With centre (0, 1, 0), scale 2, no rotation and a body at (5, 3,
        // 0), the origin is (5, 1, 0). This needs the lead body to be the first collider's.
        origin -= rot * c.mSyncedScale.scaled(c.mCenter);
    }
    Transform& t = pBody.transform();
    t.setPositionAndRotation(origin, rot);
    // Read back, so that rounding through the parent chain does not look like a move by hand.
    const Vec3 pos = t.position();
    const Quat readRot = t.rotation();
    pBody.mSyncedPosition = pos;
    pBody.mSyncedRotation = readRot;
    for (size_t i = 0; i < pBody.mColliders.size(); ++i) {
        Collider& c = *pBody.mColliders[i];
        c.mSyncedPosition = pos;
        c.mSyncedRotation = readRot;
        // The first collider led the pose and is already in place.
        if (i == 0) continue;
        // The others integrate alike but turn about their own centres: keep them at their offsets.
        const Vec3 at = c.bodyPosition(pos, readRot, c.mSyncedScale);
        // Bodies that already match exactly are left alone; the rest use movePose rather than
        // setPose, so their contact pairs are kept.
        if (!(at == mWorld->position(c.mBody)) || !(readRot == mWorld->rotation(c.mBody)))
            mWorld->movePose(c.mBody, at, readRot);
    }
}

// The order matters: hand-made moves must enter the world before it advances, or writeBack would
// overwrite them with the simulated pose.
void PhysicsScene::step(float pDt) {
    syncTransforms();
    mWorld->step(pDt);
    for (size_t i = 0; i < mRigidbodies.size(); ++i)
        writeBack(*mRigidbodies[i]);
}

void PhysicsScene::dispatchContacts() {
    mWorld->dispatchContacts([this](const physics::Contact& pContact) {
        Collider* self = colliderOf(pContact.self);
        Collider* other = colliderOf(pContact.other);
        // Either side may be null, through a body destroyed by an earlier handler or one without a
        // collider; such a contact is dropped.
        if (self && other) deliver(*self, *other, pContact.isTrigger);
    });
}

// Tells one side only; the other side hears of the contact through its own call with the roles
// swapped.
void PhysicsScene::deliver(Collider& pSelf, Collider& pOther, bool pTrigger) {
    GameObject& object = pSelf.gameObject();
    // Colliders of one object never make contacts with each other.
    if (&object == &pOther.gameObject()) return;
    // The count is read again on each pass, so components added by a handler are reached as well.
    for (int i = 0; i < object.componentCount(); ++i) {
        // A handler that switched this collider or its object off ends the delivery to this side.
        if (!pSelf.isActiveAndEnabled()) return;
        Component& component = object.componentAt(i);
        if (!component.isActiveAndEnabled()) continue;
        // ContactListener is not a Component, so only a run-time cast can tell whether this
        // component also derives from it.
        auto* listener = dynamic_cast<ContactListener*>(&component);
        if (!listener) continue;
        if (pTrigger) {
            detail::guarded("onTriggerEnter", [&] { listener->onTriggerEnter(pOther); });
        } else {
            const Collision collision{&pOther, &pSelf, &pOther.gameObject(), pOther.attachedRigidbody()};
            detail::guarded("onCollisionEnter", [&] { listener->onCollisionEnter(collision); });
        }
    }
}

// The buffer only grows and is shared by the overlap queries. A returned span is good until the
// next query, which may overwrite or reallocate it.
std::span<physics::BodyId> PhysicsScene::scratch(size_t pSize) {
    if (mScratch.size() < pSize) mScratch.resize(pSize);
    return {mScratch.data(), pSize};
}

// Turns the first pCount ids in mScratch into colliders, closing gaps: three ids whose second has
// no collider give two results. pOut must hold pCount entries, which the callers ensure by sizing
// the scratch span to match it.
int PhysicsScene::collect(int pCount, std::span<Collider*> pOut) {
    // Every body the world returns is live, and only colliders' bodies are live.
    int written = 0;
    for (int i = 0; i < pCount; ++i)
        if (Collider* c = colliderOf(mScratch[static_cast<size_t>(i)]))
            pOut[static_cast<size_t>(written++)] = c;
    return written;
}

bool PhysicsScene::raycast(Vec3 pOrigin, Vec3 pDirection, RaycastHit& pHit, float pMaxDistance,
                           uint32_t pMask) {
    physics::RayHit hit;
    // pHit is written only on success, so a miss leaves the caller's value untouched.
    if (!mWorld->raycast(pOrigin, pDirection, pMaxDistance, pMask, hit)) return false;
    Collider* c = colliderOf(hit.body);
    if (!c) return false;
    pHit = {c, hit.distance, hit.point, hit.normal};
    return true;
}

int PhysicsScene::overlapSphere(Vec3 pCenter, float pRadius, std::span<Collider*> pOut, uint32_t pMask) {
    // A capsule whose two ends coincide is a sphere.
    return overlapCapsule(pCenter, pCenter, pRadius, pOut, pMask);
}

int PhysicsScene::overlapCapsule(Vec3 pA, Vec3 pB, float pRadius, std::span<Collider*> pOut, uint32_t pMask) {
    // No room for results means no query; otherwise the result count is capped by the size of
    // pOut, and overlaps beyond it are not reported.
    if (pOut.empty()) return 0;
    return collect(mWorld->overlapCapsule(pA, pB, pRadius, pMask, scratch(pOut.size())), pOut);
}

int PhysicsScene::overlapBox(Vec3 pCenter, Vec3 pHalfExtents, Quat pRotation, std::span<Collider*> pOut,
                             uint32_t pMask) {
    if (pOut.empty()) return 0;
    return collect(mWorld->overlapBox(pCenter, pHalfExtents, pRotation, pMask, scratch(pOut.size())), pOut);
}

} // namespace eng
