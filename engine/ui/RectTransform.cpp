/*
 * Computes a UI box from its parent's box and finds or adds the RectTransform of an object.
 * place() takes the parent's local box, scale and offset and stores this box's own, which its
 * children need in turn, so parents have to be placed before children. Between layouts the stored
 * boxes keep their last values, apart from the size that setSize() writes.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace eng::ui {

// The part pointers and the stamp keep their defaults: copied pointers would name the source's
// components, and a copied stamp would claim a layout the copy never had.
RectTransform::RectTransform(const RectTransform& pOther)
    : Cloneable<RectTransform>(pOther), anchorMin(pOther.anchorMin), anchorMax(pOther.anchorMax),
      pivot(pOther.pivot), anchoredPosition(pOther.anchoredPosition), sizeDelta(pOther.sizeDelta),
      mLocalRect(pOther.mLocalRect), mCanvasRect(pOther.mCanvasRect), mScale(pOther.mScale),
      mOffset(pOther.mOffset) {}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::setSize(Vec2 pSize) {
    // sizeDelta is what the size adds to the anchors' span: none for point anchors, else the span the
    // last layout found.
    const Vec2 span = anchorMin == anchorMax ? Vec2{} : size() - sizeDelta;
    // Over a span of 400, a size of 300 gives sizeDelta -100.
    sizeDelta = pSize - span;
    // Keeps size() and sizeDelta in step until the next layout, so a second setSize() finds the
    // same span: 300 - (-100) = 400.
    mLocalRect.width = pSize.x;
    mLocalRect.height = pSize.y;
}

Vec2 RectTransform::fromCanvas(Vec2 pCanvas) const {
    // A scale of zero cannot be inverted, so that axis gives 0.
    return {mScale.x != 0 ? (pCanvas.x - mOffset.x) / mScale.x : 0,
            mScale.y != 0 ? (pCanvas.y - mOffset.y) / mScale.y : 0};
}

void RectTransform::place(const Rect& pParent, Vec2 pParentScale, Vec2 pParentOffset, uint64_t pStamp) {
    const float x0 = pParent.x + pParent.width * anchorMin.x;
    const float x1 = pParent.x + pParent.width * anchorMax.x;
    const float y0 = pParent.y + pParent.height * anchorMin.y;
    const float y1 = pParent.y + pParent.height * anchorMax.y;
    const float w = (x1 - x0) + sizeDelta.x;
    const float h = (y1 - y0) + sizeDelta.y;
    // In a parent 400 wide, full stretch with sizeDelta -20 and a centred pivot gives w 380, a
    // pivot at 200 and a left edge at 10.
    const Vec2 pivotAt{x0 + (x1 - x0) * pivot.x + anchoredPosition.x,
                       y0 + (y1 - y0) * pivot.y + anchoredPosition.y};
    mLocalRect = Rect(pivotAt.x - w * pivot.x, pivotAt.y - h * pivot.y, w, h);
    // Scaling about the pivot inside the parent's frame: p -> pivot + (p - pivot) * s.
    const Vec3 s = transform().localScale();
    mScale = {pParentScale.x * s.x, pParentScale.y * s.y};
    // The constant part of that formula, mapped by the parent. With a pivot at 100, scale 2 and an
    // unscaled parent the offset is -100: 100 stays at 100 and 110 goes to 120.
    mOffset = {pParentScale.x * pivotAt.x * (1 - s.x) + pParentOffset.x,
               pParentScale.y * pivotAt.y * (1 - s.y) + pParentOffset.y};
    const Vec2 a = toCanvas({mLocalRect.x, mLocalRect.y});
    const Vec2 b = toCanvas({mLocalRect.x + w, mLocalRect.y + h});
    // A negative scale swaps the corners; min and abs keep the rectangle's width and height from
    // going negative.
    mCanvasRect = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    mStamp = pStamp;
}

RectTransform* findRect(const GameObject& pObject) {
    // A final class: its exact type is enough, a compare instead of a cast per component.
    for (int i = 0; i < pObject.componentCount(); ++i) {
        Component& c = pObject.componentAt(i);
        if (typeid(c) == typeid(RectTransform)) return static_cast<RectTransform*>(&c);
    }
    return nullptr;
}

RectTransform& rectOf(GameObject& pObject) {
    if (auto* rect = findRect(pObject)) return *rect;
    return pObject.addComponent<RectTransform>();
}

} // namespace eng::ui
