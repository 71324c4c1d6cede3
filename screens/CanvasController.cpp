/*
 * Keeps the canvas match in step with the window shape: start fits once, and lateUpdate fits again
 * only when the size differs from the last one tried.
 */
#include "screens/CanvasController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

float CanvasController::matchFor(float pAspect) {
    if (pAspect > 2.166666f) return 1.0f;
    // Rises from 0 at 1.625 to 1 at 2.166666; a 16:9 window (1.7778) gets about 0.28.
    if (pAspect > 1.625f) return (2.166666f - pAspect) / -0.541666f + 1.0f;
    // Falls from 0.35 at 1.333333 to 0 at 1.625; a 3:2 window gets 0.125 * 0.35 / 0.291667 = 0.15.
    if (pAspect > 1.333333f) return (1.625f - pAspect) * 0.35f / 0.291667f;
    return 0.35f;
}

void CanvasController::start() {
    if (!canvasScaler) canvasScaler = gameObject().getComponent<eng::ui::Canvas>();
    fitScreen(gameObject().engine().input().screenSize());
}

void CanvasController::lateUpdate() {
    const eng::Vec2 screen = gameObject().engine().input().screenSize();
    if (screen.x != mFittedScreen.x || screen.y != mFittedScreen.y) fitScreen(screen);
}

void CanvasController::fitScreen(eng::Vec2 pScreen) {
    // Stored before the size check, so an empty window is not tried again every frame.
    mFittedScreen = pScreen;
    if (pScreen.x <= 0 || pScreen.y <= 0) return;
    if (eng::ui::Canvas* canvas = canvasScaler.get())
        canvas->matchWidthOrHeight = matchFor(pScreen.x / pScreen.y);
}
