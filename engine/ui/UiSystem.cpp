/*
 * Turns the canvases' widget trees into one flat draw list twice a frame and feeds pointer and
 * keyboard input to the widgets found through it. layout sorts the canvases, and visit walks each
 * tree, passing clip, alpha and blocking down while it appends entries. processInput needs a fresh
 * layout before it, since raycast reads only that list. The hovered, pressed, dragged and focused
 * widgets are kept between frames as Refs.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

bool contains(const Rect& pRect, Vec2 pPoint) {
    return pPoint.x >= pRect.xMin() && pPoint.x < pRect.xMax() && pPoint.y >= pRect.yMin() &&
           pPoint.y < pRect.yMax();
}

Rect intersect(const Rect& pA, const Rect& pB) {
    const float x0 = std::max(pA.xMin(), pB.xMin()), y0 = std::max(pA.yMin(), pB.yMin());
    const float x1 = std::min(pA.xMax(), pB.xMax()), y1 = std::min(pA.yMax(), pB.yMax());
    // Boxes that don't overlap give a zero size, not a negative one: x spans 0..10 and 20..30 give
    // x0 = 20, x1 = 10 and width 0, and contains then rejects every point.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

UiSystem::UiSystem(Engine& pEngine) : mEngine(pEngine) {
    mInputHook = pEngine.addFrameHook(FrameStage::PreUpdate, [this](float) {
        layout();
        processInput();
    });
    mRenderHook = pEngine.addFrameHook(FrameStage::Render, [this](float) { layout(); });
}

UiSystem::~UiSystem() {
    mInputHook.dispose();
    mRenderHook.dispose();
}

uint64_t UiSystem::addCanvas(Canvas& pCanvas) {
    if (std::find(mCanvases.begin(), mCanvases.end(), &pCanvas) == mCanvases.end())
        mCanvases.push_back(&pCanvas);
    return mNextOrder++;
}

void UiSystem::removeCanvas(Canvas& pCanvas) {
    std::erase(mCanvases, &pCanvas);
}

void UiSystem::layout() {
    ++mStamp;
    mDraw.clear();
    // Insertion sort: the list is short and nearly always sorted already; std::stable_sort may allocate.
    for (size_t i = 1; i < mCanvases.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            const Canvas& a = *mCanvases[j - 1];
            const Canvas& b = *mCanvases[j];
            // On equal sortingOrder the enable order decides: 5 before 3 is swapped, so the canvas
            // enabled later is drawn later, on top.
            if (a.sortingOrder < b.sortingOrder ||
                (a.sortingOrder == b.sortingOrder && a.enableOrder() <= b.enableOrder()))
                break;
            std::swap(mCanvases[j - 1], mCanvases[j]);
        }
    for (Canvas* canvas : mCanvases) {
        RectTransform& root = canvas->rect();
        const float scale = canvas->scaleFactor();
        const Vec2 size = mEngine.input().screenSize() / scale;
        root.place(Rect(0, 0, size.x, size.y), {1, 1}, {}, mStamp);
        visit(root, *canvas, scale, Ctx{});
    }
}

void UiSystem::visit(RectTransform& pRect, Canvas& pCanvas, float pScale, Ctx pCtx) {
    // pCtx is a copy, so changes reach this box and its subtree but not its siblings. Nested
    // alphas of 0.5 and 0.5 give 0.25, and once a group stops blocking, none below can turn it
    // back on.
    if (const CanvasGroup* g = pRect.group()) {
        pCtx.alpha *= g->alpha;
        pCtx.blocks = pCtx.blocks && g->blocksRaycasts;
    }
    if (Graphic* graphic = pRect.graphic())
        mDraw.push_back({graphic, &pRect, &pCanvas, pScale, pCtx.clip, pCtx.clipped, pCtx.alpha,
                         pCtx.blocks && graphic->raycastTarget});
    // Set after the box's own graphic was added, so a mask clips its descendants but not itself.
    if (pRect.mask()) {
        pCtx.clip = pCtx.clipped ? intersect(pCtx.clip, pRect.canvasRect()) : pRect.canvasRect();
        pCtx.clipped = true;
    }
    if (const LayoutGroup* group = pRect.layoutGroup()) group->arrange(pRect);
    const Transform& t = pRect.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& o = t.child(i).gameObject();
        if (!o.activeSelf()) continue;
        RectTransform* child = findRect(o);
        if (!child || child->canvasRoot()) continue; // a canvas below is a root of its own
        if (const LayoutGroup* group = child->layoutGroup()) group->fit(*child);
        child->place(pRect.localRect(), pRect.canvasScale(), pRect.canvasOffset(), mStamp);
        // hold works on the box just placed; when it returns true, the box is placed again before
        // its subtree is visited.
        if (ScrollRect* scroll = child->scroll();
            scroll && scroll->isActiveAndEnabled() && scroll->hold(*child, pRect))
            child->place(pRect.localRect(), pRect.canvasScale(), pRect.canvasOffset(), mStamp);
        visit(*child, pCanvas, pScale, pCtx);
    }
}

const DrawItem* UiSystem::raycast(Vec2 pScreen) const {
    // The last drawn is topmost, so the search runs backwards. A point outside an entry's clip
    // falls through to the entries beneath it.
    for (size_t i = mDraw.size(); i-- > 0;) {
        const DrawItem& item = mDraw[i];
        if (!item.raycast) continue;
        const Vec2 p = pScreen / item.canvasScale;
        if (!contains(item.rect->canvasRect(), p)) continue;
        if (item.clipped && !contains(item.clip, p)) continue;
        return &item;
    }
    return nullptr;
}

PointerTarget* UiSystem::handlerFor(GameObject& pObject, bool pDrag) {
    // Press and drag are looked up apart, so a child can take the press while an ancestor takes
    // the drag. Disabled targets are passed over.
    for (GameObject* o = &pObject; o; o = o->parent())
        for (int i = 0; i < o->componentCount(); ++i) {
            auto* target = dynamic_cast<PointerTarget*>(&o->componentAt(i));
            if (target && target->isActiveAndEnabled() &&
                (pDrag ? target->handlesDrag() : target->handlesPress()))
                return target;
        }
    return nullptr;
}

InputField* UiSystem::focus() const {
    return mFocus.get();
}

void UiSystem::setFocus(InputField* pField) {
    InputField* old = mFocus.get();
    // Replaced first, so focus() already returns the new field while the old one's endEdit runs.
    mFocus = pField;
    if (old && old != pField && old->isFocused()) old->endEdit();
}

std::string UiSystem::pathOf(const GameObject& pObject) {
    std::string path = pObject.name();
    for (const GameObject* o = pObject.parent(); o; o = o->parent())
        path = o->name() + "/" + path;
    return path;
}

void UiSystem::processInput() {
    const Input& in = mEngine.input();
    const Vec2 at = in.pointerPosition();
    const DrawItem* hit = raycast(at);
    GameObject* hitObject = hit ? &hit->rect->gameObject() : nullptr;
    PointerEvent event{at, {}, hit ? hit->canvasScale : 1};
    // During a press with a drag target the pressed canvas's scale stays in use, even over another
    // canvas or none.
    if (mPressActive && mDragging) event.canvasScale = mLastScale;

    PointerTarget* hover = hitObject ? handlerFor(*hitObject, false) : nullptr;
    if (hover != mHovered.get()) {
        if (PointerTarget* old = mHovered.get()) old->pointerExit(event);
        mHovered = hover;
        if (hover) hover->pointerEnter(event);
    }

    if (in.buttonDown(MouseButton::Left)) {
        mPressActive = true;
        mDragActive = false;
        mClickEligible = true;
        mPressAt = mLastAt = at;
        mLastScale = event.canvasScale;
        mPressed = hover;
        mDragging = hitObject ? handlerFor(*hitObject, true) : nullptr;
        // A press on nothing or on another target ends the edit, before that target gets
        // pointerDown.
        if (InputField* focused = mFocus.get(); focused && focused != dynamic_cast<InputField*>(hover))
            focused->endEdit();
        if (hover) hover->pointerDown(event);
    }
    if (mPressActive && (in.button(MouseButton::Left) || in.buttonUp(MouseButton::Left))) {
        PointerTarget* dragger = mDragging.get();
        event.canvasScale = mLastScale;
        // Pressed at (100, 100), now at (106, 108): the length is 10, so the drag starts, and its
        // first delta is the whole (6, 8) since the press. Without a dragger the click stays
        // eligible however far the pointer goes.
        if (!mDragActive && dragger && (at - mPressAt).length() >= DRAG_THRESHOLD) {
            mDragActive = true;
            mClickEligible = false;
            event.delta = at - mLastAt;
            dragger->beginDrag(event);
            dragger->drag(event);
            mLastAt = at;
        } else if (mDragActive && dragger && !(at == mLastAt)) {
            event.delta = at - mLastAt;
            dragger->drag(event);
            mLastAt = at;
        }
        event.delta = {};
    }
    if (mPressActive && in.buttonUp(MouseButton::Left)) {
        mPressActive = false;
        if (PointerTarget* pressed = mPressed.get()) {
            pressed->pointerUp(event);
            // A click needs the release over the target that was pressed. The dragger may be
            // another object, so endDrag is sent separately.
            if (mClickEligible && pressed == hover) pressed->pointerClick(event);
        }
        if (PointerTarget* dragger = mDragging.get(); dragger && mDragActive) dragger->endDrag(event);
        mPressed = nullptr;
        mDragging = nullptr;
        mDragActive = false;
    }

    if (InputField* field = mFocus.get()) {
        if (!field->isActiveAndEnabled()) {
            field->endEdit();
        } else {
            // Text goes in before Return is handled, so characters typed in the same frame still
            // reach the field.
            if (!in.textInput().empty()) field->typeText(in.textInput());
            if (in.keyDown(Key::Backspace)) field->backspace();
            if (in.keyDown(Key::Return)) field->endEdit();
        }
    }
}

} // namespace eng::ui
