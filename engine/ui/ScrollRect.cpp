/*
 * Places scrolled content in its viewport and registers masks and scroll views on the
 * RectTransforms they act on, through the back pointers mMask and mScroll. Dragging moves the
 * content at once, while the position setters only store a clamped target. In the layout pass,
 * hold takes whichever applies, limits it to the scroll range and reports the normalized result.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng::ui {

void RectMask::onEnable() {
    mRect = &rectOf(gameObject());
    mRect->mMask = this;
}

void RectMask::onDisable() {
    // Cleared only while it is still this mask's, so another mask that has since registered on the
    // box stays.
    if (mRect && mRect->mMask == this) mRect->mMask = nullptr;
}

void ScrollRect::setContent(RectTransform* pContent) {
    // Must precede hook, which overwrites mHeld; otherwise the old content would keep pointing
    // here.
    unhook();
    mContent = pContent;
    if (isActiveAndEnabled()) hook();
}

void ScrollRect::hook() {
    if (RectTransform* c = mContent.get()) {
        c->mScroll = this;
        mHeld = c;
    }
}

void ScrollRect::unhook() {
    if (RectTransform* held = mHeld.get(); held && held->mScroll == this) held->mScroll = nullptr;
    mHeld = {};
}

void ScrollRect::onEnable() {
    hook();
}

void ScrollRect::onDisable() {
    unhook();
}

void ScrollRect::remapRefs(const RefRemap& pMap) {
    pMap.apply(mContent);
    mHeld = {};
}

void ScrollRect::setNormalizedPosition(Vec2 pPosition) {
    setHorizontalNormalizedPosition(pPosition.x);
    setVerticalNormalizedPosition(pPosition.y);
}

void ScrollRect::setVerticalNormalizedPosition(float pY) {
    mPendingY = std::clamp(pY, 0.0f, 1.0f);
}

void ScrollRect::setHorizontalNormalizedPosition(float pX) {
    mPendingX = std::clamp(pX, 0.0f, 1.0f);
}

void ScrollRect::beginDrag(const PointerEvent&) {
    // A target stored before the drag would override the dragged position in hold.
    mPendingX.reset();
    mPendingY.reset();
}

void ScrollRect::drag(const PointerEvent& pEvent) {
    RectTransform* c = mContent.get();
    if (!c) return;
    // Window pixels to the content's parent units.
    const Vec2 scale = c->canvasScale();
    const float s = pEvent.canvasScale;
    if (horizontal && scale.x != 0) c->anchoredPosition.x += pEvent.delta.x / (s * scale.x);
    if (vertical && scale.y != 0) c->anchoredPosition.y += pEvent.delta.y / (s * scale.y);
}

bool ScrollRect::hold(RectTransform& pContent, const RectTransform& pViewport) {
    const Rect v = pViewport.localRect();
    const Rect c = pContent.localRect();
    Vec2 move{};
    Vec2 norm = mNormalized;
    if (horizontal) {
        const float range = c.width - v.width;
        if (range <= 0) {
            move.x = v.x - c.x;
            norm.x = 0;
        } else {
            // scrolled = how far the content's left edge is left of the viewport's
            float scrolled = mPendingX ? *mPendingX * range : v.x - c.x;
            // Content 300 wide in a viewport of 100 has range 200: a pending 0.25 scrolls 50,
            // putting the left edge 50 left of the viewport's.
            scrolled = std::clamp(scrolled, 0.0f, range);
            move.x = (v.x - scrolled) - c.x;
            norm.x = scrolled / range;
        }
    }
    if (vertical) {
        const float range = c.height - v.height;
        const float cTop = c.y + c.height, vTop = v.y + v.height;
        if (range <= 0) {
            move.y = vTop - cTop;
            norm.y = 1;
        } else {
            // Y grows upward and 1 means the top, hence the inversion: with range 300, a pending
            // 0.75 puts the content's top 75 above the viewport's.
            float scrolled = mPendingY ? (1 - *mPendingY) * range : cTop - vTop;
            scrolled = std::clamp(scrolled, 0.0f, range);
            move.y = (vTop + scrolled) - cTop;
            norm.y = 1 - scrolled / range;
        }
    }
    // Reset before listeners run, so a target set inside onValueChanged survives until the next
    // pass.
    mPendingX.reset();
    mPendingY.reset();
    pContent.anchoredPosition += move;
    const bool changed = !(norm == mNormalized);
    mNormalized = norm;
    if (changed) onValueChanged.invoke(norm);
    return move.x != 0 || move.y != 0;
}

} // namespace eng::ui
