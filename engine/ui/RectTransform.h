// RectTransform: the box of a UI object inside its parent's box. Anchors (fractions of the parent's box)
// pin the corners, the pivot is the point the box grows from and scales about, anchoredPosition moves the
// pivot from the anchors' reference point and sizeDelta is the size beyond the anchors' span. The box is
// worked out by the UiSystem's layout pass, in canvas units (origin bottom left, y up), together with the
// scale and offset that map this box's local units onto the canvas; read them after a layout.
// The object's Transform local scale scales the box about its pivot; its local position is not used.
// setSize() with stretched anchors is exact after a layout (it needs the anchors' span).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace eng::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;
class ScrollRect;

class RectTransform final : public Cloneable<RectTransform> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    RectTransform() = default;
    // The copy takes the layout values; the cached parts and boxes are found again when it goes live.
    RectTransform(const RectTransform& pOther);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Sets both anchors.
    void setAnchors(Vec2 pMin, Vec2 pMax) {
        anchorMin = pMin;
        anchorMax = pMax;
    }
    // Stretches over the whole parent box, inset by nothing.
    void stretch();
    // Size along x and y as it stands after the last layout (sizeDelta for point anchors).
    [[nodiscard]] Vec2 size() const { return {mLocalRect.width, mLocalRect.height}; }
    void setSize(Vec2 pSize);

    // The box in its own local units: the parent's box laid out by the anchors (valid after a layout).
    [[nodiscard]] const Rect& localRect() const { return mLocalRect; }
    // The box on the canvas, scaled (valid after a layout).
    [[nodiscard]] const Rect& canvasRect() const { return mCanvasRect; }
    // Canvas units per local unit along x and y (the product of the scales above).
    [[nodiscard]] Vec2 canvasScale() const { return mScale; }
    [[nodiscard]] Vec2 canvasOffset() const { return mOffset; }
    // Local units (of this box's frame) to canvas units.
    [[nodiscard]] Vec2 toCanvas(Vec2 pLocal) const {
        return {pLocal.x * mScale.x + mOffset.x, pLocal.y * mScale.y + mOffset.y};
    }
    [[nodiscard]] Vec2 fromCanvas(Vec2 pCanvas) const;
    // Frame counter of the layout that placed it last; 0 before any.
    [[nodiscard]] uint64_t layoutStamp() const { return mStamp; }

    // The parts on this object the layout and the raycast use, registered by them while they are live.
    [[nodiscard]] Graphic* graphic() const { return mGraphic; }
    [[nodiscard]] CanvasGroup* group() const { return mGroup; }
    [[nodiscard]] LayoutGroup* layoutGroup() const { return mLayoutGroup; }
    [[nodiscard]] LayoutElement* layoutElement() const { return mLayoutElement; }
    [[nodiscard]] RectMask* mask() const { return mMask; }
    // The scroll rect that holds this box as its content.
    [[nodiscard]] ScrollRect* scroll() const { return mScroll; }
    // The live canvas whose root this box is.
    [[nodiscard]] Canvas* canvasRoot() const { return mCanvas; }

    // Places this box inside pParentLocal (the parent's local box) mapped to the canvas by pParentScale
    // and pParentOffset.
    void place(const Rect& pParentLocal, Vec2 pParentScale, Vec2 pParentOffset, uint64_t pStamp);

private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class LayoutGroup;
    friend class LayoutElement;
    friend class RectMask;
    friend class ScrollRect;

    Rect mLocalRect{};
    Rect mCanvasRect{};
    Vec2 mScale{1, 1};
    Vec2 mOffset{};
    uint64_t mStamp = 0;
    Graphic* mGraphic = nullptr;
    CanvasGroup* mGroup = nullptr;
    LayoutGroup* mLayoutGroup = nullptr;
    LayoutElement* mLayoutElement = nullptr;
    RectMask* mMask = nullptr;
    ScrollRect* mScroll = nullptr;
    Canvas* mCanvas = nullptr;
};

// The RectTransform of pObject, added when it has none.
RectTransform& rectOf(GameObject& pObject);
// The RectTransform of pObject or null; cheaper than getComponent (the layout asks it of every widget).
[[nodiscard]] RectTransform* findRect(const GameObject& pObject);

} // namespace eng::ui
