// The walkable area that navigation agents move on.
// NavField is the interface a crowd steers against; RectUnionField is the flat implementation the
// battlefield uses: a union of axis-aligned rectangles in the x-z plane (y is always 0). Queries cost
// O(rectangles), a handful here. It knows no obstacles, heights or off-field links; a navigation mesh
// could implement the same interface if maps ever gain obstacles.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng::nav {

// Axis-aligned rectangle in the x-z plane, min <= max on both axes.
struct FieldRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    [[nodiscard]] bool contains(Vec2 pPoint) const {
        return pPoint.x >= minX && pPoint.x <= maxX && pPoint.y >= minZ && pPoint.y <= maxZ;
    }
    // Nearest point of the rectangle (its border or inside).
    [[nodiscard]] Vec2 clamp(Vec2 pPoint) const {
        return {std::clamp(pPoint.x, minX, maxX), std::clamp(pPoint.y, minZ, maxZ)};
    }
};

class NavField {
public:
    virtual ~NavField() = default;
    // Points are (x, z).
    [[nodiscard]] virtual bool contains(Vec2 pPoint) const = 0;
    // The walkable point nearest to pPoint (pPoint itself when it is walkable). NaN input gives
    // some walkable point rather than propagating NaN into the simulation.
    [[nodiscard]] virtual Vec2 nearest(Vec2 pPoint) const = 0;
    // A rectangle enclosing every walkable point; the crowd sizes its neighbour grid from it.
    [[nodiscard]] virtual FieldRect bounds() const = 0;
};

class RectUnionField final : public NavField {
public:
    RectUnionField() = default;
    explicit RectUnionField(std::vector<FieldRect> pRects);

    // The battle board: both 5x5 grids, the margin around them and the support cells behind the blue
    // grid. Numbers in NavField.cpp.
    [[nodiscard]] static RectUnionField battlefield();

    // Adds a rectangle; min and max are swapped into order when given the wrong way round.
    void addRect(FieldRect pRect);
    [[nodiscard]] const std::vector<FieldRect>& rects() const { return mRects; }

    [[nodiscard]] bool contains(Vec2 pPoint) const override;
    [[nodiscard]] Vec2 nearest(Vec2 pPoint) const override;
    [[nodiscard]] FieldRect bounds() const override { return mBounds; }

private:
    std::vector<FieldRect> mRects;
    FieldRect mBounds;
};

} // namespace eng::nav
