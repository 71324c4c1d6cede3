// World points placed on a canvas through a camera.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Rect.h"

#include <optional>

class CanvasPlacement {
public:
    // The point's place on a canvas of pCanvasSize, in canvas units from the
    // canvas centre, through pCamera's viewport (null: the main camera);
    // nullopt when there is no camera at all.
    [[nodiscard]] static std::optional<eng::Vec2> WorldToCanvas(eng::Vec2 pCanvasSize, eng::Vec3 pWorldPoint,
                                                                const eng::Camera* pCamera = nullptr);
    // The same on a canvas rectangle's size; a camera that no longer exists counts as none.
    [[nodiscard]] static std::optional<eng::Vec2>
    WorldToCanvasPosition(const eng::Rect& pCanvas, eng::Vec3 pPosition,
                          const eng::Ref<eng::Camera>& pCamera = {});
};
