// Uniform grid over the x-z plane, rebuilt in one pass whenever bodies have moved: a counting sort puts
// each body in every cell its bounds cover, as a compact item (x-z bounds, layer filter, index, first
// cell), and each cell's items lie together in one array. A scan so rejects by mask and bounds, and skips
// the repeats of bodies covering several cells, reading nothing but those items. Bounds beyond the grid
// are clamped to its border cells, so every body is somewhere. A rebuild costs O(bodies + cells).
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/internal/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng::physics::detail {

struct GridRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    constexpr bool operator==(const GridRange&) const = default;
};

class Grid {
public:
    void configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ);
    [[nodiscard]] bool configured() const { return !mStart.empty(); }
    [[nodiscard]] GridRange rangeOf(const Aabb& pBounds) const {
        return {cellOf((pBounds.lo.x - mMin.x) * mInvCell, mCellsX), cellOf((pBounds.lo.z - mMin.y) * mInvCell, mCellsZ),
                cellOf((pBounds.hi.x - mMin.x) * mInvCell, mCellsX), cellOf((pBounds.hi.z - mMin.y) * mInvCell, mCellsZ)};
    }

    // A rebuild: clear(), add() each body, build(). Scans in between see nothing.
    void clear() {
        mAdded.clear();
        mFirstCell = SIZE_MAX;
        mLastCell = 0;
    }
    void add(uint32_t pIndex, const Aabb& pBounds, uint32_t pFilter);
    void build();

    // Layers of the bodies in the grid, as of the last build.
    [[nodiscard]] uint32_t layers() const { return mLayers; }

    // Calls pFn(index) once for each body whose filter meets pMask and whose x-z bounds touch those of
    // pBounds. A body covering several cells of the range is reported by the first of them only: the
    // cell at the lower corner of the overlap of its range and the scanned one. The cells of one row lie
    // together, so a row is a single run of items.
    template <class F> void forEachOnce(const Aabb& pBounds, uint32_t pMask, F&& pFn) const {
        const GridRange r = rangeOf(pBounds);
        const float lox = pBounds.lo.x, loz = pBounds.lo.z, hix = pBounds.hi.x, hiz = pBounds.hi.z;
        for (int z = r.z0; z <= r.z1; ++z) {
            const uint32_t* row = mStart.data() + static_cast<size_t>(z) * static_cast<size_t>(mCellsX);
            const bool firstRow = z == r.z0;
            const Item* end = mItems.data() + row[r.x1 + 1];
            for (const Item* e = mItems.data() + row[r.x0]; e != end; ++e) {
                // Evaluated without branches: most items fail, and in no predictable order.
                const bool hit = ((e->filter & pMask) != 0) & (e->lox <= hix) & (e->hix >= lox) & (e->loz <= hiz) &
                                 (e->hiz >= loz) & ((e->cx == r.x0) | (e->cx == e->x0)) & (firstRow | (e->z0 == z));
                if (hit) pFn(e->index);
            }
        }
    }

private:
    struct Item {
        float lox, loz, hix, hiz;
        uint32_t filter;
        uint32_t index;
        int16_t x0, z0; // the body's first cell
        int16_t cx;     // the column of the cell holding this item
        int16_t unused;
    };
    struct Added {
        Item item;
        int16_t x1, z1; // the body's last cell
    };

    // Clamped as floats first so that huge or infinite bounds do not overflow (and NaN lands on 0); below
    // 0 the cell is 0 anyway, so truncation serves as floor. Selects, not branches: bodies come in any order.
    static int cellOf(float pUnits, int pCount) {
        const float last = static_cast<float>(pCount - 1);
        float u = pUnits > 0 ? pUnits : 0.0f;
        u = u < last ? u : last;
        return static_cast<int>(u);
    }

    Vec2 mMin;
    float mInvCell = 1;
    int mCellsX = 1, mCellsZ = 1;
    std::vector<Added> mAdded;
    // Cell c (row-major, z * cellsX + x) holds mItems[mStart[c], mStart[c + 1]); one past the last cell
    // mStart has one more entry so every cell has an end.
    std::vector<uint32_t> mStart;
    std::vector<uint32_t> mCursor; // scratch of build()
    size_t mFirstCell = SIZE_MAX, mLastCell = 0; // the span of cells the added bodies cover
    std::vector<Item> mItems; // one spare item at the end takes the writes build() discards
    uint32_t mLayers = 0;
};

} // namespace eng::physics::detail
