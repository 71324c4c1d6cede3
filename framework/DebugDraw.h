// Debug drawing on the engine's debug lines (eng::DebugLines of the current
// engine; nothing is drawn without one). Durations are seconds of unscaled
// time, 0 for one frame. Rectangles lie in the x-y plane through their centre.
// The outline helpers other than DrawColoredRectangle draw nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace eng {
class BoxCollider;
}

class DebugDraw {
public:
    // An all-zero colour draws red.
    static void DrawLine(eng::Vec3 pStart, eng::Vec3 pEnd, eng::Color pColor = {}, float pDuration = 0);
    // The four edges of the rectangle, as DrawLine draws them.
    static void DrawColoredRectangle(eng::Vec3 pCenter, float pWidth, float pHeight, eng::Color pColor,
                                     float pTime);
    // The same area with a non-negative width and height, from its minimum corner.
    [[nodiscard]] static eng::Rect SafeCheckRectange(eng::Rect pRect);

    static void DrawRectangle(const eng::Rect& /*pRect*/, eng::Color /*pColor*/, float /*pDuration*/ = 0) {}
    static void DrawEllipse(eng::Vec3 /*pCenter*/, float /*pRadiusX*/, float /*pRadiusY*/,
                            eng::Color /*pColor*/, float /*pDuration*/ = 0) {}
    static void DrawHandlesRectangle(const eng::Rect& /*pRect*/, eng::Color /*pColor*/) {}
    static void DrawBoxCollider(const eng::BoxCollider& /*pCollider*/, eng::Color /*pColor*/,
                                float /*pDuration*/ = 0) {}
};
