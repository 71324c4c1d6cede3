/*
 * Computes world poses lazily up the parent chain and edits the object tree that those poses
 * depend on. World setters convert their argument into the parent's space and go through the local
 * setters, which mark the subtree stale. The tree itself is held by the GameObjects, whose child
 * lists own their entries, so reparenting and reordering work on those lists.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {
// A parent axis scaled to 0 has no inverse; giving 0 there keeps infinities and NaN out of local
// values.
float safeDiv(float pA, float pB) {
    return pB != 0 ? pA / pB : 0;
}
Vec3 divide(Vec3 pA, Vec3 pB) {
    return {safeDiv(pA.x, pB.x), safeDiv(pA.y, pB.y), safeDiv(pA.z, pB.z)};
}
} // namespace

Transform* Transform::parent() const {
    return mOwner->mParent ? &mOwner->mParent->mTransform : nullptr;
}

// Recurses through world() up to the nearest valid ancestor, so the parent is valid before this
// pose is marked so. With a parent at x = 10, scale 2 and no rotation, local x = 3 gives 10 + 2 *
// 3 = 16.
const Transform::WorldPose& Transform::refreshWorld() const {
    if (const Transform* p = parent()) {
        const WorldPose& up = p->world();
        mWorld.position = up.position + up.rotation * up.scale.scaled(mLocalPosition);
        mWorld.rotation = up.rotation * mLocalRotation;
        mWorld.scale = up.scale.scaled(mLocalScale);
    } else {
        mWorld = {mLocalPosition, mLocalRotation, mLocalScale};
    }
    mWorldValid = true;
    return mWorld;
}

void Transform::invalidateTree() {
    mWorldValid = false;
    for (const auto& c : mOwner->mChildren)
        c->mTransform.invalidate();
}

void Transform::setPosition(Vec3 pWorld) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(pWorld) : pWorld);
}

void Transform::setRotation(Quat pWorld) {
    const Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * pWorld : pWorld);
}

void Transform::setPositionAndRotation(Vec3 pWorld, Quat pRotation) {
    setPosition(pWorld);
    setRotation(pRotation);
}

Vec3 Transform::inverseTransformPoint(Vec3 pWorld) const {
    const WorldPose& w = world();
    return divide(w.rotation.inverse() * (pWorld - w.position), w.scale);
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return *t;
}

// Starts at this transform, so it is true for itself too; setParent relies on that to refuse an
// object as its own parent.
bool Transform::isChildOf(const Transform& pAncestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &pAncestor) return true;
    return false;
}

void Transform::setParent(Transform* pParent, bool pWorldPositionStays) {
    if (pParent == parent()) return;
    if (pParent && pParent->isChildOf(*this)) {
        logError("setParent: '" + mOwner->name() + "' cannot become a child of itself or its descendant");
        return;
    }
    // Read the world pose while the old parent is still linked; after detach it could no longer be
    // derived.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    Scene& oldScene = mOwner->scene();
    // From here this pointer owns the object, so it must reach a new list or the object dies with
    // it.
    std::unique_ptr<GameObject> owned = mOwner->detach();
    if (pParent) {
        mOwner->mParent = pParent->mOwner;
        pParent->mOwner->mChildren.push_back(std::move(owned));
    } else {
        oldScene.adopt(std::move(owned));
    }
    if (pWorldPositionStays) {
        const Transform* p = parent();
        setLocalScale(p ? divide(worldScale, p->lossyScale()) : worldScale);
        setRotation(worldRot);
        setPosition(worldPos);
    }
    // Comes last, so that hooks run by an activity change see the new parent and the final pose.
    mOwner->refreshLive();
}

int Transform::childCount() const {
    return static_cast<int>(mOwner->mChildren.size());
}

Transform& Transform::child(int pIndex) const {
    assert(pIndex >= 0 && pIndex < childCount());
    return mOwner->mChildren[static_cast<size_t>(pIndex)]->mTransform;
}

int Transform::siblingIndex() const {
    const auto& list = mOwner->ownerList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == mOwner) return static_cast<int>(i);
    return 0;
}

void Transform::setSiblingIndex(int pIndex) {
    auto& list = mOwner->ownerList();
    const int from = siblingIndex();
    const int to = std::clamp(pIndex, 0, static_cast<int>(list.size()) - 1);
    // Rotating only the span between both places keeps the others in order: in A B C D, moving 0
    // to 2 gives B C A D.
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else if (to < from)
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    mOwner->mEngine->liveSetChanged();
}

void Transform::setAsLastSibling() {
    setSiblingIndex(static_cast<int>(mOwner->ownerList().size()) - 1);
}

// Takes one name per pass and does not go back to a later sibling of the same name when a deeper
// level misses. An empty path, or the end of "a/", looks for a child with an empty name.
Transform* Transform::find(std::string_view pPath) const {
    const Transform* t = this;
    size_t start = 0;
    while (start <= pPath.size()) {
        const size_t end = std::min(pPath.find('/', start), pPath.size());
        const std::string_view name = pPath.substr(start, end - start);
        const Transform* next = nullptr;
        for (const auto& c : t->mOwner->mChildren)
            if (c->name() == name) {
                next = &c->mTransform;
                break;
            }
        if (!next) return nullptr;
        t = next;
        start = end + 1;
    }
    return const_cast<Transform*>(t);
}

} // namespace eng
