// UiSystem: lays out every canvas's widget tree, keeps the draw list and routes the pointer and the
// keyboard to it. One per Engine (Engine::system).
// Layout (each frame before update, and again before render): each canvas's box is the window in canvas
// units; down the tree, parent before children, layout groups place their children, each box is placed
// by its anchors, and scroll content is held in its viewport. Inactive objects and objects without a
// RectTransform are skipped with their subtrees. A canvas below another is laid out as a root of its own
// (the whole window), in its own sorting place, not as part of the tree above it.
// Draw list: one entry per live graphic in draw order (canvases by sortingOrder then enable order, each
// tree parent before children, children in sibling order): its canvas box, the clip of the masks above it,
// the alpha of the canvas groups above it and whether it takes raycasts. The renderer draws exactly it.
// Input (before update): the topmost entry under the pointer that takes raycasts gets it; press, enter,
// exit and click go to the nearest object up from it with a PointerTarget that takes presses, drags
// (after the pointer moved DRAG_THRESHOLD pixels, which cancels the click) to the nearest that takes
// drags. Typed text and Backspace / Return go to the focused InputField.
// Cost: the layout walks every active widget once; the draw list keeps its capacity, so a warm frame
// allocates nothing.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

#include <span>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;
class Graphic;
class InputField;
class PointerTarget;
class RectTransform;

struct DrawItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    float canvasScale = 1; // the canvas's pixels per canvas unit at this layout
    Rect clip{};           // canvas units; only when clipped
    bool clipped = false;
    float alpha = 1;      // product of the canvas groups above
    bool raycast = false; // a raycast target, no group above blocks it
};

class UiSystem final : public EngineSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10; // window pixels

    explicit UiSystem(Engine& pEngine);
    ~UiSystem() override;
    [[nodiscard]] static UiSystem& of(Engine& pEngine) { return pEngine.system<UiSystem>(); }

    // Returns the canvas's enable order.
    uint64_t addCanvas(Canvas& pCanvas);
    void removeCanvas(Canvas& pCanvas);

    // Lays out every canvas and rebuilds the draw list now.
    void layout();
    // Valid until the next layout, or until the frame's deferred destroys (which may delete its widgets).
    [[nodiscard]] std::span<const DrawItem> drawList() const { return mDraw; }
    // The topmost raycast target at pScreen (window pixels) in the last layout, or null.
    [[nodiscard]] const DrawItem* raycast(Vec2 pScreen) const;
    // The nearest PointerTarget from pObject up that takes presses (pDrag: drags), or null.
    [[nodiscard]] static PointerTarget* handlerFor(GameObject& pObject, bool pDrag);

    [[nodiscard]] InputField* focus() const;
    void setFocus(InputField* pField);

    // "root/child/..." of pObject.
    [[nodiscard]] static std::string pathOf(const GameObject& pObject);

private:
    struct Ctx {
        Rect clip{};
        bool clipped = false;
        float alpha = 1;
        bool blocks = true;
    };
    void visit(RectTransform& pRect, Canvas& pCanvas, float pScale, Ctx pCtx);
    void processInput();

    Engine& mEngine;
    std::vector<Canvas*> mCanvases; // sorted before each layout
    std::vector<DrawItem> mDraw;
    uint64_t mNextOrder = 1;
    uint64_t mStamp = 0;
    Ref<PointerTarget> mHovered, mPressed, mDragging;
    Ref<InputField> mFocus;
    Vec2 mPressAt{}, mLastAt{};
    float mLastScale = 1; // the pressed canvas's scale, kept for the drag
    bool mPressActive = false, mDragActive = false, mClickEligible = false;
    Disposable mInputHook, mRenderHook;
};

} // namespace eng::ui
