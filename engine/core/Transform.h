// Position, rotation and scale of a GameObject, and its place in the object tree.
// World values are computed on demand from the parent chain (cost: depth of the
// object); nothing is cached, so a read always matches the latest writes.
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
    void setLocalPosition(Vec3 pValue) { mLocalPosition = pValue; }
    void setLocalRotation(Quat pValue) { mLocalRotation = pValue; }
    void setLocalScale(Vec3 pValue) { mLocalScale = pValue; }

    [[nodiscard]] Vec3 position() const;
    [[nodiscard]] Quat rotation() const;
    [[nodiscard]] Vec3 lossyScale() const;
    void setPosition(Vec3 pWorld);
    void setRotation(Quat pWorld);
    void setPositionAndRotation(Vec3 pWorld, Quat pRotation);

    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }
    [[nodiscard]] Vec3 transformPoint(Vec3 pLocal) const;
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
    GameObject* mOwner;
    Vec3 mLocalPosition{};
    Quat mLocalRotation{};
    Vec3 mLocalScale = Vec3::one();
};

} // namespace eng
