// Position, rotation and scale of a GameObject, and its place in the object tree.
// World values are cached per transform and recomputed from the parent's on the first
// read after a change: a local setter or a new parent marks the object and its
// subtree stale (a stale object's subtree is stale already, so repeated writes cost
// nothing more). A read of an unchanged object is a load; a read always matches the
// latest writes.
// Children are kept in order (sibling index), the order used by every tree walk.
// Scale composes per axis; skew from rotated non-uniform parents is not modelled.
#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& pOwner) : mOwner(&pOwner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *mOwner; }

    [[nodiscard]] Vec3 localPosition() const { return mLocalPosition; }
    [[nodiscard]] Quat localRotation() const { return mLocalRotation; }
    [[nodiscard]] Vec3 localScale() const { return mLocalScale; }
    void setLocalPosition(Vec3 pValue) {
        mLocalPosition = pValue;
        invalidate();
    }
    void setLocalRotation(Quat pValue) {
        mLocalRotation = pValue;
        invalidate();
    }
    void setLocalScale(Vec3 pValue) {
        mLocalScale = pValue;
        invalidate();
    }

    [[nodiscard]] Vec3 position() const { return world().position; }
    [[nodiscard]] Quat rotation() const { return world().rotation; }
    [[nodiscard]] Vec3 lossyScale() const { return world().scale; }
    void setPosition(Vec3 pWorld);
    void setRotation(Quat pWorld);
    void setPositionAndRotation(Vec3 pWorld, Quat pRotation);

    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }
    [[nodiscard]] Vec3 transformPoint(Vec3 pLocal) const {
        const WorldPose& w = world();
        return w.position + w.rotation * w.scale.scaled(pLocal);
    }
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 pWorld) const;
    [[nodiscard]] Vec3 transformDirection(Vec3 pLocal) const { return rotation() * pLocal; }
    [[nodiscard]] Vec3 inverseTransformDirection(Vec3 pWorld) const { return rotation().inverse() * pWorld; }

    // Null for a root object.
    [[nodiscard]] Transform* parent() const;
    [[nodiscard]] Transform& root();
    // Moves the object under pParent (null: a root of its current scene), keeping its
    // world pose when pWorldPositionStays. Runs enable/disable hooks if activity changes.
    // Refused (logged) when pParent is this object or one of its descendants.
    void setParent(Transform* pParent, bool pWorldPositionStays = true);
    [[nodiscard]] bool isChildOf(const Transform& pAncestor) const;

    [[nodiscard]] int childCount() const;
    // pIndex in [0, childCount()).
    [[nodiscard]] Transform& child(int pIndex) const;
    // Index among the parent's children (or among the scene's roots).
    [[nodiscard]] int siblingIndex() const;
    // Clamped to the valid range.
    void setSiblingIndex(int pIndex);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    // Descendant by a path of names "a/b/c" from this transform, inactive objects
    // included; the first matching child at each level; null when absent.
    [[nodiscard]] Transform* find(std::string_view pPath) const;

private:
    friend class GameObject;

    struct WorldPose {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale = Vec3::one();
    };

    [[nodiscard]] const WorldPose& world() const { return mWorldValid ? mWorld : refreshWorld(); }
    const WorldPose& refreshWorld() const;
    // Marks this object's world pose and its subtree's stale.
    void invalidate() {
        if (mWorldValid) invalidateTree();
    }
    void invalidateTree();

    GameObject* mOwner;
    Vec3 mLocalPosition{};
    Quat mLocalRotation{};
    Vec3 mLocalScale = Vec3::one();
    // Valid only while mWorldValid; a valid pose implies a valid parent's.
    mutable WorldPose mWorld;
    mutable bool mWorldValid = false;
};

} // namespace eng
