/*
 * Turns a world point into canvas coordinates measured from the canvas centre, by way of a
 * camera's viewport.
 */
#include "framework/CanvasPlacement.h"

#include "engine/core/Engine.h"

std::optional<eng::Vec2> CanvasPlacement::WorldToCanvas(eng::Vec2 pCanvasSize, eng::Vec3 pWorldPoint,
                                                        const eng::Camera* pCamera) {
    // The main camera is looked up only while an engine is current; otherwise the result is
    // nullopt.
    if (!pCamera) pCamera = eng::Engine::hasCurrent() ? eng::Camera::main() : nullptr;
    if (!pCamera) return std::nullopt;
    const eng::Vec3 viewport = pCamera->worldToViewportPoint(pWorldPoint);
    // Viewport 0.5 maps to the centre: on an 800 by 600 canvas, (0.75, 0.5) gives (200, 0).
    return eng::Vec2{viewport.x * pCanvasSize.x - pCanvasSize.x * 0.5f,
                     viewport.y * pCanvasSize.y - pCanvasSize.y * 0.5f};
}

std::optional<eng::Vec2> CanvasPlacement::WorldToCanvasPosition(const eng::Rect& pCanvas, eng::Vec3 pPosition,
                                                                const eng::Ref<eng::Camera>& pCamera) {
    // A reference whose camera is gone yields null, so the main camera takes over.
    return WorldToCanvas(pCanvas.size(), pPosition, pCamera.get());
}
