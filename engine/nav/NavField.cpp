#include "engine/nav/NavField.h"

#include <cmath>
#include <utility>

namespace eng::nav {

// Battlefield numbers. Troop cells lie 1.6 apart: x = -3.2 + 1.6 * col, blue z = -2.4 - 1.6 * row,
// red z = 2.4 + 1.6 * row (col, row 0..4). A cell spans 0.8 either side of its centre and the 3x3
// formation (offsets 0.4) stays inside it, so the grids cover x in [-4, 4] and |z| in [1.6, 9.6].
// - Main rectangle: the two grids and the strip between them plus one cell (1.6) of margin on every
//   side, for side-steps, back-offs and flights past the rear row: x in [-5.6, 5.6], z in [-11.2, 11.2].
// - Support strip: support troops land on cells r*5+3 and r*5+8 (middle column) with r up to 5, i.e.
//   rows 5 and 6 behind the blue grid, centres z = -10.4 and -12.0. Row 5 lies in the main margin;
//   the strip adds row 6 for the middle column with one cell either side: x in [-2.4, 2.4],
//   z in [-12.8, -11.2].
namespace {
constexpr FieldRect MAIN_RECT{-5.6f, -11.2f, 5.6f, 11.2f};
constexpr FieldRect SUPPORT_RECT{-2.4f, -12.8f, 2.4f, -11.2f};
} // namespace

RectUnionField::RectUnionField(std::vector<FieldRect> pRects) {
    for (const FieldRect& r : pRects)
        addRect(r);
}

RectUnionField RectUnionField::battlefield() {
    return RectUnionField({MAIN_RECT, SUPPORT_RECT});
}

void RectUnionField::addRect(FieldRect pRect) {
    if (pRect.minX > pRect.maxX) std::swap(pRect.minX, pRect.maxX);
    if (pRect.minZ > pRect.maxZ) std::swap(pRect.minZ, pRect.maxZ);
    if (mRects.empty()) {
        mBounds = pRect;
    } else {
        mBounds.minX = std::min(mBounds.minX, pRect.minX);
        mBounds.minZ = std::min(mBounds.minZ, pRect.minZ);
        mBounds.maxX = std::max(mBounds.maxX, pRect.maxX);
        mBounds.maxZ = std::max(mBounds.maxZ, pRect.maxZ);
    }
    mRects.push_back(pRect);
}

bool RectUnionField::contains(Vec2 pPoint) const {
    for (const FieldRect& r : mRects)
        if (r.contains(pPoint)) return true;
    return false;
}

Vec2 RectUnionField::nearest(Vec2 pPoint) const {
    if (mRects.empty()) return {};
    // A NaN would survive every clamp and spread to the neighbours; the field's first corner stands in.
    if (std::isnan(pPoint.x) || std::isnan(pPoint.y)) return {mRects[0].minX, mRects[0].minZ};
    Vec2 best = mRects[0].clamp(pPoint);
    float bestD = (best - pPoint).sqrLength();
    for (size_t i = 1; i < mRects.size() && bestD > 0; ++i) {
        const Vec2 c = mRects[i].clamp(pPoint);
        const float d = (c - pPoint).sqrLength();
        if (d < bestD) {
            best = c;
            bestD = d;
        }
    }
    return best;
}

} // namespace eng::nav
