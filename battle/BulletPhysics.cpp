/*
 * Keeps game objects and their physics bodies aligned in both directions, and turns body ids back
 * into objects for queries and contacts. mEntries runs parallel to the world's body slots and
 * remembers the pose and layer last agreed with each owner, so a later difference means that other
 * code moved the object. Soldier and static bodies follow their objects; a dynamic body leads its
 * object after the world's step, but a move made from outside is taken over before it. Calls with
 * an id the world does not recognise are ignored.
 */
#include "battle/BulletPhysics.h"

#include "battle/Soldier.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

using eng::GameObject;
using eng::Quat;
using eng::Vec3;
using eng::physics::BodyId;
using eng::physics::BodyType;

namespace {
BulletPhysics* gCurrent = nullptr;
// A soldier that jumps further than this in one step was placed, not walked: no sweep.
constexpr float TELEPORT_DISTANCE = 2.0f;
} // namespace

BulletLayers BulletLayers::fromTable(const eng::physics::LayerTable& pTable) {
    BulletLayers l;
    l.LAYER_BLUE_TEAM = pTable.layerIndex("BlueTeam");
    l.LAYER_RED_TEAM = pTable.layerIndex("RedTeam");
    l.LAYER_BLUE_BULLET = pTable.layerIndex("BlueBullet");
    l.LAYER_RED_BULLET = pTable.layerIndex("RedBullet");
    l.LAYER_BLUE_BOMB = pTable.layerIndex("BlueBomb");
    l.LAYER_RED_BOMB = pTable.layerIndex("RedBomb");
    l.LAYER_BLUE_THROUGH_BULLET = pTable.layerIndex("BlueThroughBullet");
    l.LAYER_RED_THROUGH_BULLET = pTable.layerIndex("RedThroughBullet");
    l.LAYER_BLUE_HEAL = pTable.layerIndex("BlueHealBullet");
    l.LAYER_RED_HEAL = pTable.layerIndex("RedHealBullet");
    l.LAYER_GROUND = pTable.layerIndex("Ground");
    l.MASK_BLUE_TEAM = eng::physics::layerMask(l.LAYER_BLUE_TEAM);
    l.MASK_RED_TEAM = eng::physics::layerMask(l.LAYER_RED_TEAM);
    return l;
}

uint32_t BulletLayers::getTargetMask(const GameObject& pObject) const {
    const int layer = pObject.layer();
    const bool blue = layer == LAYER_BLUE_TEAM || layer == LAYER_BLUE_BULLET || layer == LAYER_BLUE_BOMB ||
                      layer == LAYER_BLUE_THROUGH_BULLET;
    return blue ? MASK_RED_TEAM : MASK_BLUE_TEAM;
}

int BulletLayers::myBulletLayer(const GameObject& pObject) const {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_BULLET : LAYER_RED_BULLET;
}
int BulletLayers::myBombLayer(const GameObject& pObject) const {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_BOMB : LAYER_RED_BOMB;
}
int BulletLayers::myThroughBulletLayer(const GameObject& pObject) const {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_THROUGH_BULLET : LAYER_RED_THROUGH_BULLET;
}
int BulletLayers::myHealBulletLayer(const GameObject& pObject) const {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_HEAL : LAYER_RED_HEAL;
}

BulletPhysics::BulletPhysics(eng::physics::LayerTable pLayers, eng::physics::WorldConfig pConfig)
    : mWorld(pLayers, pConfig), mLayers(BulletLayers::fromTable(pLayers)) {}

BulletPhysics::~BulletPhysics() {
    // Destroying an instance that has already been replaced must leave the newer installed one in
    // place.
    if (gCurrent == this) gCurrent = nullptr;
}

BulletPhysics* BulletPhysics::current() { return gCurrent; }
void BulletPhysics::install() { gCurrent = this; }

BodyId BulletPhysics::add(GameObject& pOwner, const eng::physics::Shape& pShape, Kind pKind) {
    eng::physics::BodyDesc desc;
    desc.shape = pShape;
    desc.position = pOwner.transform().position();
    desc.rotation = pOwner.transform().rotation();
    desc.type = pKind == Kind::Dynamic ? BodyType::Dynamic
                                       : (pKind == Kind::Soldier ? BodyType::Kinematic : BodyType::Static);
    desc.layer = pOwner.layer();
    desc.active = pOwner.activeInHierarchy();
    const BodyId id = mWorld.createBody(desc);
    // The slot number of the body is also its index here, so the table grows to reach it. A slot
    // can have served an earlier body, hence the reset before the new values go in.
    if (mEntries.size() <= id.index) mEntries.resize(id.index + 1);
    Entry& e = mEntries[id.index];
    e = Entry{};
    e.owner = &pOwner;
    e.kind = pKind;
    e.syncedPos = desc.position;
    e.syncedRot = desc.rotation;
    e.syncedLayer = desc.layer;
    return id;
}

BodyId BulletPhysics::addSoldier(Soldier& pSoldier, const eng::physics::Shape& pShape, float pCenterY) {
    GameObject& owner = pSoldier.gameObject();
    const BodyId id = add(owner, pShape, Kind::Soldier);
    Entry& e = mEntries[id.index];
    e.soldier = &pSoldier;
    e.centerY = pCenterY;
    // add() placed the body at the object's origin, so it is lifted here: with the object at y 0
    // and pCenterY 0.9 the body sits at y 0.9. The lifted position is also recorded, because
    // syncBody compares against a position that includes centerY.
    e.syncedPos = owner.transform().position() + Vec3{0, pCenterY, 0};
    mWorld.setPose(id, e.syncedPos, Quat::identity());
    mWorld.setEnabled(id, pSoldier.myCollider() != nullptr && pSoldier.myCollider()->enabled());
    return id;
}

BodyId BulletPhysics::addStatic(GameObject& pOwner, const eng::physics::Shape& pShape) {
    return add(pOwner, pShape, Kind::Static);
}

BodyId BulletPhysics::addDynamic(GameObject& pOwner, const eng::physics::Shape& pShape) {
    return add(pOwner, pShape, Kind::Dynamic);
}

void BulletPhysics::removeBody(BodyId pId) {
    if (!mWorld.isValid(pId)) return;
    mWorld.destroyBody(pId);
    // Clearing the entry drops the owner, which makes syncTransforms and the write-back in step()
    // pass over the slot until it is used again.
    mEntries[pId.index] = Entry{};
}

// Null for an id the world rejects, so callers can hold on to old ids. The pointer leads into
// mEntries and must not be kept across add(), which may resize the vector.
BulletPhysics::Entry* BulletPhysics::entry(BodyId pId) {
    if (!mWorld.isValid(pId) || pId.index >= mEntries.size()) return nullptr;
    return &mEntries[pId.index];
}

void BulletPhysics::teleportToObject(BodyId pId) {
    Entry* e = entry(pId);
    if (e == nullptr) return;
    GameObject* owner = e->owner.get();
    if (owner == nullptr) return;
    // Recording the pose along with setting it keeps the next syncBody from seeing the same jump
    // as a fresh move.
    e->syncedPos = owner->transform().position() + Vec3{0, e->centerY, 0};
    e->syncedRot = owner->transform().rotation();
    mWorld.setPose(pId, e->syncedPos, e->syncedRot);
    if (owner->layer() != e->syncedLayer) {
        e->syncedLayer = owner->layer();
        mWorld.setLayer(pId, e->syncedLayer);
    }
}

// On a soldier's body this lasts only until the next sync of the active soldier, which copies the
// state of its team collider again.
void BulletPhysics::setColliderEnabled(BodyId pId, bool pEnabled) {
    Entry* e = entry(pId);
    if (e == nullptr) return;
    e->colliderOn = pEnabled;
    mWorld.setEnabled(pId, pEnabled);
}

bool BulletPhysics::colliderEnabled(BodyId pId) const {
    return mWorld.isValid(pId) && mWorld.isEnabled(pId);
}

void BulletPhysics::setVelocity(BodyId pId, Vec3 pVelocity) {
    if (mWorld.isValid(pId)) mWorld.setVelocity(pId, pVelocity);
}

Vec3 BulletPhysics::velocity(BodyId pId) const { return mWorld.isValid(pId) ? mWorld.velocity(pId) : Vec3{}; }

void BulletPhysics::setAngularVelocity(BodyId pId, Vec3 pVelocity) {
    if (mWorld.isValid(pId)) mWorld.setAngularVelocity(pId, pVelocity);
}

void BulletPhysics::setGravity(BodyId pId, bool pOn, Vec3 pGravity) {
    if (!mWorld.isValid(pId)) return;
    mWorld.setUseGravity(pId, pOn);
    mWorld.setGravity(pId, pGravity);
}

void BulletPhysics::setShape(BodyId pId, const eng::physics::Shape& pShape) {
    if (mWorld.isValid(pId)) mWorld.setShape(pId, pShape);
}

void BulletPhysics::syncActive(BodyId pId) {
    Entry* e = entry(pId);
    if (e == nullptr) return;
    GameObject* owner = e->owner.get();
    mWorld.setActive(pId, owner != nullptr && owner->activeInHierarchy());
}

void BulletPhysics::syncBody(uint32_t pIndex, Entry& pEntry) {
    const BodyId id = mWorld.idAt(pIndex);
    if (id.isNull()) return;
    GameObject* owner = pEntry.owner.get();
    if (owner == nullptr) {
        removeBody(id);
        return;
    }
    const bool active = owner->activeInHierarchy();
    if (mWorld.isActive(id) != active) mWorld.setActive(id, active);
    // An inactive object's pose is not followed. The recorded pose stays old, so the first sync
    // after reactivation finds the whole difference and applies it.
    if (!active) return;
    if (owner->layer() != pEntry.syncedLayer) {
        pEntry.syncedLayer = owner->layer();
        mWorld.setLayer(id, pEntry.syncedLayer);
    }
    if (pEntry.kind == Kind::Soldier) {
        Soldier* soldier = pEntry.soldier.get();
        const bool on =
            soldier != nullptr && soldier->myCollider() != nullptr && soldier->myCollider()->enabled();
        if (mWorld.isEnabled(id) != on) mWorld.setEnabled(id, on);
    }
    const Vec3 pos = owner->transform().position() + Vec3{0, pEntry.centerY, 0};
    const Quat rot = owner->transform().rotation();
    // The comparison is exact: a body at rest costs no pose call, while the smallest change to the
    // transform is passed on.
    if (pos == pEntry.syncedPos && rot == pEntry.syncedRot) return;
    // A soldier synced at x 5 and now at x 6.5 has moved 1.5, within the limit of 2, so movePose
    // carries the body there as motion. At x 8 the distance is 3 and setPose places it directly.
    // Other kinds take setPose for a move of whatever length.
    const bool walked = pEntry.kind == Kind::Soldier && (pos - pEntry.syncedPos).length() <= TELEPORT_DISTANCE;
    if (walked)
        mWorld.movePose(id, pos, rot);
    else
        mWorld.setPose(id, pos, rot);
    pEntry.syncedPos = pos;
    pEntry.syncedRot = rot;
}

void BulletPhysics::syncTransforms() {
    for (uint32_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].owner) syncBody(i, mEntries[i]);
}

// The order matters: objects are read first so that the world steps from current poses, dynamic
// results are written back next, and contacts come last so that listeners find the bullets where
// the step left them.
void BulletPhysics::step(float pDt) {
    syncTransforms();
    mWorld.step(pDt);
    for (uint32_t i = 0; i < mEntries.size(); ++i) {
        Entry& e = mEntries[i];
        if (e.kind != Kind::Dynamic) continue;
        GameObject* owner = e.owner.get();
        const BodyId id = mWorld.idAt(i);
        if (owner == nullptr || id.isNull() || !mWorld.isActive(id)) continue;
        // The result is recorded as the agreed pose; otherwise the next sync would take the body's
        // own motion for an outside move and place it anew with setPose.
        e.syncedPos = mWorld.position(id);
        e.syncedRot = mWorld.rotation(id);
        owner->transform().setPositionAndRotation(e.syncedPos, e.syncedRot);
    }
    mWorld.dispatchContacts([this](const eng::physics::Contact& pContact) {
        // Entries are looked up afresh for each contact, since a listener called for an earlier
        // one may have removed either body.
        Entry* self = entry(pContact.self);
        Entry* other = entry(pContact.other);
        if (self == nullptr || other == nullptr) return;
        GameObject* selfObject = self->owner.get();
        GameObject* otherObject = other->owner.get();
        if (selfObject == nullptr || otherObject == nullptr || !selfObject->activeInHierarchy()) return;
        // The count is read again on each pass because a listener may change the object's
        // components. Each active component that implements BulletContactListener is told, not
        // just the first.
        for (int c = 0; c < selfObject->componentCount(); ++c) {
            eng::Component& component = selfObject->componentAt(c);
            if (!component.isActiveAndEnabled()) continue;
            if (auto* listener = dynamic_cast<BulletContactListener*>(&component))
                listener->onBulletContact(*otherObject);
            // Once a listener has deactivated the object, for instance by giving the bullet back
            // to its pool, its remaining components must not react to this hit.
            if (!selfObject->activeInHierarchy()) break;
        }
    });
}

// Translates the first pCount ids in mScratch into objects, keeping their order. Ids without a
// living owner are dropped and the gap closed, so 5 ids with one owner gone give 4 objects. pCount
// must not exceed pOut.size(), as no bound is checked here.
int BulletPhysics::collect(int pCount, std::span<GameObject*> pOut) {
    int written = 0;
    for (int i = 0; i < pCount; ++i) {
        Entry* e = entry(mScratch[static_cast<size_t>(i)]);
        GameObject* owner = e != nullptr ? e->owner.get() : nullptr;
        if (owner != nullptr) pOut[static_cast<size_t>(written++)] = owner;
    }
    return written;
}

int BulletPhysics::overlapCapsule(Vec3 pA, Vec3 pB, float pRadius, uint32_t pMask, std::span<GameObject*> pOut) {
    if (mScratch.size() < pOut.size()) mScratch.resize(pOut.size());
    // mScratch only grows and may be longer than pOut, so the span is cut to the caller's size:
    // with 200 scratch slots and room for 100 objects, the world is offered 100. This is what
    // keeps collect() within pOut.
    const int n = mWorld.overlapCapsule(pA, pB, pRadius, pMask, std::span<BodyId>(mScratch.data(), pOut.size()));
    return collect(n, pOut);
}

int BulletPhysics::overlapBox(Vec3 pCenter, Vec3 pHalfExtents, Quat pRotation, uint32_t pMask,
                              std::span<GameObject*> pOut) {
    // The same sizing rule as in overlapCapsule applies; both queries share mScratch, so its ids
    // hold only until the next query.
    if (mScratch.size() < pOut.size()) mScratch.resize(pOut.size());
    const int n = mWorld.overlapBox(pCenter, pHalfExtents, pRotation, pMask,
                                    std::span<BodyId>(mScratch.data(), pOut.size()));
    return collect(n, pOut);
}
