/*
 * Converts the window size into canvas units and ties each Canvas or CanvasGroup to the
 * RectTransform of its object while it is enabled. canvasSize() divides the window by
 * scaleFactor(), so the two always agree. The enable hooks set a back pointer on the box and the
 * disable hooks clear it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

float Canvas::scaleFactor() const {
    if (!scaleWithScreen) return 1;
    const Vec2 screen = gameObject().engine().input().screenSize();
    // A zero size on either side would put a zero into the divisions or logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Interpolated in log space, so a match of 0.5 treats a doubled width and a halved height alike.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // A 2560x720 window against 1280x720 has logW 1 and logH 0: match 0 gives 2, match 1 gives 1
    // and match 0.5 about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return gameObject().engine().input().screenSize() / s;
}

void Canvas::awake() {
    mRect = &rectOf(gameObject());
    mRect->stretch();
}

void Canvas::onEnable() {
    mEnableOrder = UiSystem::of(gameObject().engine()).addCanvas(*this);
    mRect->mCanvas = this;
}

void Canvas::onDisable() {
    UiSystem::of(gameObject().engine()).removeCanvas(*this);
    // Cleared only if the box still names this canvas, so a later registration survives.
    if (mRect->mCanvas == this) mRect->mCanvas = nullptr;
}

void CanvasGroup::onEnable() {
    mRect = &rectOf(gameObject());
    mRect->mGroup = this;
}

void CanvasGroup::onDisable() {
    if (mRect && mRect->mGroup == this) mRect->mGroup = nullptr;
}

} // namespace eng::ui
