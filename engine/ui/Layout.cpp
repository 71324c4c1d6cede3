/*
 * Measures the children of a layout group and places them. fit() turns their preferred sizes, or
 * the grid's rows, into the group's own sizeDelta; arrange() reads the group's local box, so the
 * group has to be placed between the two calls. Both pick children through laidOutChild() and so
 * agree on which ones count. put() writes only anchors, sizeDelta and anchoredPosition, and a
 * child's box follows when the child itself is placed. Elements and groups register on their
 * RectTransform while enabled, which is how sizesOf() finds a child's LayoutElement.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};

// The laid-out child at pIndex of pParent, or null.
RectTransform* laidOutChild(const Transform& pParent, int pIndex) {
    GameObject& o = pParent.child(pIndex).gameObject();
    if (!o.activeSelf()) return nullptr;
    RectTransform* r = findRect(o);
    if (!r) return nullptr;
    // A disabled LayoutElement is not registered on the box, so its ignoreLayout has no effect.
    if (const LayoutElement* e = r->layoutElement(); e && e->ignoreLayout) return nullptr;
    return r;
}

Sizes sizesOf(const RectTransform& pChild, bool pHorizontal, bool pControlled, bool pForceExpand) {
    // With point anchors sizeDelta is the size right now, even if it changed since the last
    // layout; with stretched ones only the last layout knows it.
    const Vec2 own = pChild.anchorMin == pChild.anchorMax ? pChild.sizeDelta : pChild.size();
    Sizes s;
    // On a controlled axis the current size is what the previous arrange() gave, so it is not
    // taken as a wish. A controlled child without a LayoutElement therefore prefers 0 and gets
    // only flexible room.
    s.preferred = pControlled ? 0 : (pHorizontal ? own.x : own.y);
    if (!pControlled) s.min = s.preferred;
    if (const LayoutElement* e = pChild.layoutElement()) {
        const float min = pHorizontal ? e->minWidth : e->minHeight;
        const float pref = pHorizontal ? e->preferredWidth : e->preferredHeight;
        const float flex = pHorizontal ? e->flexibleWidth : e->flexibleHeight;
        // Negative means unset, so an explicit 0 still overrides the values above.
        if (min >= 0) s.min = min;
        if (pref >= 0) s.preferred = pref;
        if (flex >= 0) s.flexible = flex;
    }
    // Keeps preferred at or above min, which the blend between the two in arrange() relies on.
    s.preferred = std::max(s.preferred, s.min);
    // Forced expansion gives a weight of at least 1; a larger weight of the child's own stays.
    if (pForceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// 0, 0.5 or 1: where the alignment puts leftover room along x (pHorizontal) or down from the top.
float alignFraction(TextAnchor pAnchor, bool pHorizontal) {
    // Needs TextAnchor to be numbered row by row from the top, three to a row, left to right:
    // value 5 gives 1 along x and 0.5 down.
    const int i = static_cast<int>(pAnchor);
    return pHorizontal ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

// Puts pChild's box at (pLeft, pTop) from the parent's top-left corner, pSize big.
void put(RectTransform& pChild, float pLeft, float pTop, Vec2 pSize) {
    pChild.setAnchors({0, 1}, {0, 1});
    pChild.sizeDelta = pSize;
    // The anchors sit at the parent's top-left corner and y points up, so going down is negative.
    // A 100x40 box at left 10, top 20 with a centred pivot gets (60, -40).
    pChild.anchoredPosition = {pLeft + pSize.x * pChild.pivot.x, -(pTop + pSize.y * (1 - pChild.pivot.y))};
}

// The box's width now: sizeDelta when the anchors meet, else as the last layout found it.
float widthOf(const RectTransform& pRect) {
    return pRect.anchorMin.x == pRect.anchorMax.x ? pRect.sizeDelta.x : pRect.size().x;
}

int gridColumns(const LayoutGroup& pGroup, float pInnerWidth) {
    if (pGroup.columns > 0) return pGroup.columns;
    const float step = pGroup.cellSize.x + pGroup.gridSpacing.x;
    // n cells need n - 1 gaps, so one gap is added to the width before dividing: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small term keeps rounding from
    // losing a column that just fits. The result is at least 1 because callers divide by it.
    return std::max(
        1, step > 0 ? static_cast<int>(std::floor((pInnerWidth + pGroup.gridSpacing.x) / step + 1e-4f)) : 1);
}

} // namespace

void LayoutElement::onEnable() {
    mRect = &rectOf(gameObject());
    mRect->mLayoutElement = this;
}

void LayoutElement::onDisable() {
    if (mRect && mRect->mLayoutElement == this) mRect->mLayoutElement = nullptr;
}

void LayoutGroup::onEnable() {
    mRect = &rectOf(gameObject());
    mRect->mLayoutGroup = this;
}

void LayoutGroup::onDisable() {
    if (mRect && mRect->mLayoutGroup == this) mRect->mLayoutGroup = nullptr;
}

void LayoutGroup::fit(RectTransform& pSelf) const {
    if (!fitContent) return;
    const Transform& t = pSelf.transform();
    int n = 0;
    float total = 0;
    const bool horizontal = kind == LayoutKind::Horizontal;
    for (int i = 0; i < t.childCount(); ++i) {
        RectTransform* c = laidOutChild(t, i);
        if (!c) continue;
        // Only preferred is read here, so force-expand, which touches just the flexible weight, is
        // passed as false.
        total +=
            sizesOf(*c, horizontal, horizontal ? childControlWidth : childControlHeight, false).preferred;
        ++n;
    }
    float extent;
    if (kind == LayoutKind::Grid) {
        // A grid's columns depend on its width and fit() changes only its height, so the count is
        // not disturbed by the result.
        const int cols = gridColumns(*this, widthOf(pSelf) - padding.left - padding.right);
        // Rounds up: 7 children in 3 columns make 9 / 3 = 3 rows. No children make 0 rows, leaving
        // just the padding.
        const int rows = (n + cols - 1) / cols;
        extent = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                 static_cast<float>(std::max(0, rows - 1)) * gridSpacing.y;
    } else {
        extent = total + spacing * static_cast<float>(std::max(0, n - 1)) +
                 (horizontal ? padding.left + padding.right : padding.top + padding.bottom);
    }
    // sizeDelta is the size beyond the anchors' span: none when they meet, else the span of the last layout.
    if (horizontal) {
        const float span = pSelf.anchorMin.x == pSelf.anchorMax.x ? 0 : pSelf.size().x - pSelf.sizeDelta.x;
        // A last width of 300 with sizeDelta -20 means a span of 320, so an extent of 500 needs
        // sizeDelta 180.
        pSelf.sizeDelta.x = extent - span;
    } else {
        const float span = pSelf.anchorMin.y == pSelf.anchorMax.y ? 0 : pSelf.size().y - pSelf.sizeDelta.y;
        pSelf.sizeDelta.y = extent - span;
    }
}

void LayoutGroup::arrange(RectTransform& pSelf) const {
    const Transform& t = pSelf.transform();
    const Rect box = pSelf.localRect();
    const float innerW = box.width - padding.left - padding.right;
    const float innerH = box.height - padding.top - padding.bottom;
    if (kind == LayoutKind::Grid) {
        const int cols = gridColumns(*this, innerW);
        // Counts laid-out children only, so skipped ones leave no empty cell.
        int k = 0;
        for (int i = 0; i < t.childCount(); ++i) {
            RectTransform* c = laidOutChild(t, i);
            if (!c) continue;
            const int row = k / cols, col = k % cols;
            put(*c, padding.left + static_cast<float>(col) * (cellSize.x + gridSpacing.x),
                padding.top + static_cast<float>(row) * (cellSize.y + gridSpacing.y), cellSize);
            ++k;
        }
        // Grid cells start at the top-left padding; childAlignment is not read for them.
        return;
    }
    const bool horizontal = kind == LayoutKind::Horizontal;
    const bool controlMain = horizontal ? childControlWidth : childControlHeight;
    const bool controlCross = horizontal ? childControlHeight : childControlWidth;
    const bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = horizontal ? childForceExpandHeight : childForceExpandWidth;
    const float mainRoom = horizontal ? innerW : innerH;
    const float crossRoom = horizontal ? innerH : innerW;

    // The first pass needs the totals of all children before any single size can be worked out.
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    int n = 0;
    for (int i = 0; i < t.childCount(); ++i)
        if (RectTransform* c = laidOutChild(t, i)) {
            const Sizes s = sizesOf(*c, horizontal, controlMain, expandMain && controlMain);
            sumMin += s.min;
            sumPref += s.preferred;
            sumFlex += s.flexible;
            ++n;
        }
    const float room = mainRoom - spacing * static_cast<float>(std::max(0, n - 1));
    // Below the preferred total the sizes go from min towards preferred; above it the flexible weights
    // share what is left.
    const float towardsPref =
        sumPref > sumMin ? std::clamp((room - sumMin) / (sumPref - sumMin), 0.0f, 1.0f) : 1;
    // Room 400 with a preferred total of 100 leaves 300; weights 1 and 2 then add 100 and 200.
    const float spare = controlMain && sumFlex > 0 ? std::max(0.0f, room - sumPref) : 0;
    // A child's size along the main axis.
    auto mainSize = [&](const Sizes& pSizes) {
        if (!controlMain) return pSizes.preferred;
        return pSizes.min + (pSizes.preferred - pSizes.min) * towardsPref +
               (sumFlex > 0 ? spare * pSizes.flexible / sumFlex : 0);
    };
    float used = spacing * static_cast<float>(std::max(0, n - 1));
    for (int i = 0; i < t.childCount(); ++i)
        if (RectTransform* c = laidOutChild(t, i))
            used += mainSize(sizesOf(*c, horizontal, controlMain, expandMain && controlMain));
    // Only real leftover is aligned. When the children overflow, the first one stays at the
    // padding and the excess runs out at the far end.
    float along = (horizontal ? padding.left : padding.top) +
                  std::max(0.0f, mainRoom - used) * alignFraction(childAlignment, horizontal);
    for (int i = 0; i < t.childCount(); ++i) {
        RectTransform* c = laidOutChild(t, i);
        if (!c) continue;
        const float main = mainSize(sizesOf(*c, horizontal, controlMain, expandMain && controlMain));
        // Both sizes are taken before put() overwrites the anchors and sizeDelta they may come
        // from.
        const Sizes cs = sizesOf(*c, !horizontal, controlCross, false);
        // A controlled child fills the cross axis if it is flexible or expansion is forced,
        // otherwise it is capped to the room. An uncontrolled one keeps its size even when that is
        // larger.
        float cross = controlCross
                          ? ((expandCross || cs.flexible > 0) ? crossRoom : std::min(cs.preferred, crossRoom))
                          : cs.preferred;
        // Not held at zero, unlike the main axis: a child of 120 centred in 100 starts 10 before
        // the padding edge and overhangs both sides.
        const float crossAt = (horizontal ? padding.top : padding.left) +
                              (crossRoom - cross) * alignFraction(childAlignment, !horizontal);
        if (horizontal)
            put(*c, along, crossAt, {main, cross});
        else
            put(*c, crossAt, along, {cross, main});
        along += main + spacing;
    }
}

} // namespace eng::ui
