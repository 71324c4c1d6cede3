/*
 * Turns debug shapes into line segments for the current engine. DrawLine is the single way to the
 * engine's debug lines, so the rectangle helper inherits its skip without an engine and its
 * default colour.
 */
#include "framework/DebugDraw.h"

#include "engine/core/DebugLines.h"

void DebugDraw::DrawLine(eng::Vec3 pStart, eng::Vec3 pEnd, eng::Color pColor, float pDuration) {
    if (!eng::Engine::hasCurrent()) return;
    if (pColor == eng::Color{}) pColor = eng::Color::red();
    eng::DebugLines::current().add(pStart, pEnd, pColor, pDuration);
}

void DebugDraw::DrawColoredRectangle(eng::Vec3 pCenter, float pWidth, float pHeight, eng::Color pColor,
                                     float pTime) {
    // Half extents go either side of the centre: width 4 and height 2 around (10, 5, 0) give
    // corners from (8, 4, 0) to (12, 6, 0).
    const float hw = pWidth * 0.5f;
    const float hh = pHeight * 0.5f;
    const eng::Vec3 bottomLeft = pCenter + eng::Vec3{-hw, -hh, 0};
    const eng::Vec3 bottomRight = pCenter + eng::Vec3{hw, -hh, 0};
    const eng::Vec3 topRight = pCenter + eng::Vec3{hw, hh, 0};
    const eng::Vec3 topLeft = pCenter + eng::Vec3{-hw, hh, 0};
    DrawLine(bottomLeft, bottomRight, pColor, pTime);
    DrawLine(bottomRight, topRight, pColor, pTime);
    DrawLine(topRight, topLeft, pColor, pTime);
    DrawLine(topLeft, bottomLeft, pColor, pTime);
}

eng::Rect DebugDraw::SafeCheckRectange(eng::Rect pRect) {
    return {pRect.xMin(), pRect.yMin(), std::fabs(pRect.width), std::fabs(pRect.height)};
}
