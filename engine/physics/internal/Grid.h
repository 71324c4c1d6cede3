// Uniform grid over the x-z plane holding the bodies of one layer, rebuilt in one pass whenever they have
// moved. Each body lies in exactly one cell, the one holding the lower corner of its bounds, as a compact
// item (x-z bounds and index), and a counting sort keeps each cell's items together in one array. A scan
// widens its range down by the largest body extent in the grid, so it meets every body once without
// repeats to filter, reading nothing but those items. Bodies wider than a few cells (or with unbounded
// bounds) would widen every scan, so they are kept in a plain list that each scan tests in full. Bounds
// beyond the grid are clamped to its border cells, so every body is somewhere. A rebuild looks at every
// body of the world once and costs O(cells in the span they cover) besides.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/internal/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng::physics::detail {

class Grid {
public:
    void configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ);
    [[nodiscard]] bool configured() const { return !mStart.empty(); }
    // Sizes the scratch and the lists for pBodies body slots, so that rebuilds over that many do not
    // allocate.
    void reserve(uint32_t pBodies);

    // Refills the grid from bodies [0, pCount): pBoundsOf(i) gives a pointer to body i's bounds, or null
    // when the body does not belong in this grid.
    template <class F> void rebuild(uint32_t pCount, F&& pBoundsOf) {
        if (mAdded.size() < pCount) {
            mAdded.resize(pCount);
            mAddedCell.resize(pCount);
        }
        mLarge.clear();
        // Kept in locals: the stores of the items would otherwise make the compiler reload every field.
        Item* added = mAdded.data();
        uint32_t* addedCell = mAddedCell.data();
        const float largeExtent = mLargeExtent, invCell = mInvCell, minX = mMin.x, minZ = mMin.y;
        const int cellsX = mCellsX, cellsZ = mCellsZ;
        float reachX = 0, reachZ = 0;
        uint32_t first = UINT32_MAX, last = 0, n = 0;
        for (uint32_t i = 0; i < pCount; ++i) {
            const Aabb* bounds = pBoundsOf(i);
            if (!bounds) continue;
            const Item item{bounds->lo.x, bounds->lo.z, bounds->hi.x, bounds->hi.z, i};
            const float w = item.hix - item.lox, d = item.hiz - item.loz;
            // Negated so that NaN and infinite extents take the list, where no test passes on a NaN.
            if (!(w <= largeExtent && d <= largeExtent)) {
                mLarge.push_back(item);
                continue;
            }
            reachX = w > reachX ? w : reachX;
            reachZ = d > reachZ ? d : reachZ;
            const uint32_t cell = static_cast<uint32_t>(cellOf((item.loz - minZ) * invCell, cellsZ) * cellsX +
                                                        cellOf((item.lox - minX) * invCell, cellsX));
            first = cell < first ? cell : first;
            last = cell > last ? cell : last;
            added[n] = item;
            addedCell[n] = cell;
            ++n;
        }
        mReachX = reachX;
        mReachZ = reachZ;
        build(n, first, last);
    }

    // Whether the grid held any body at its last build.
    [[nodiscard]] bool empty() const { return mItems.empty() && mLarge.empty(); }

    // Calls pFn(index) once for each body whose x-z bounds touch those of pBounds.
    template <class F> void forEach(const Aabb& pBounds, F&& pFn) const {
        const float lox = pBounds.lo.x, loz = pBounds.lo.z, hix = pBounds.hi.x, hiz = pBounds.hi.z;
        if (!mItems.empty()) {
            // A body's cell holds its lower corner, which lies at most one reach below the scanned range.
            const int x0 = cellOf((lox - mReachX - mMin.x) * mInvCell, mCellsX);
            const int x1 = cellOf((hix - mMin.x) * mInvCell, mCellsX);
            const int z0 = cellOf((loz - mReachZ - mMin.y) * mInvCell, mCellsZ);
            const int z1 = cellOf((hiz - mMin.y) * mInvCell, mCellsZ);
            for (int z = z0; z <= z1; ++z) {
                // The cells of one row lie together, so a row is a single run of items.
                const uint32_t* row = mStart.data() + z * mCellsX;
                const Item* end = mItems.data() + row[x1 + 1];
                for (const Item* e = mItems.data() + row[x0]; e != end; ++e) {
                    // Evaluated without branches: most items fail, and in no predictable order.
                    const bool hit = (e->lox <= hix) & (e->hix >= lox) & (e->loz <= hiz) & (e->hiz >= loz);
                    if (hit) pFn(e->index);
                }
            }
        }
        for (const Item& e : mLarge)
            if ((e.lox <= hix) & (e.hix >= lox) & (e.loz <= hiz) & (e.hiz >= loz)) pFn(e.index);
    }

private:
    // Sorts the first pCount added items into their cells, which lie in [pFirstCell, pLastCell].
    void build(uint32_t pCount, uint32_t pFirstCell, uint32_t pLastCell);

    struct Item {
        float lox, loz, hix, hiz;
        uint32_t index;
    };

    // Clamped as floats first so that huge or infinite bounds do not overflow (and NaN lands on 0); below
    // 0 the cell is 0 anyway, so truncation serves as floor. Selects, not branches: bodies come in any
    // order. Monotonic, which is what lets a scan widen its range by the reach.
    static int cellOf(float pUnits, int pCount) {
        const float last = static_cast<float>(pCount - 1);
        float u = pUnits > 0 ? pUnits : 0.0f;
        u = u < last ? u : last;
        return static_cast<int>(u);
    }

    Vec2 mMin;
    float mInvCell = 1;
    float mLargeExtent = 2; // bodies wider than this (in x or z) take the list: two cells
    int mCellsX = 1, mCellsZ = 1;
    float mReachX = 0, mReachZ = 0; // the largest extents of the bodies in cells
    std::vector<Item> mAdded;       // scratch of a rebuild, with the cell of each item
    std::vector<uint32_t> mAddedCell;
    // Cell c (row-major, z * cellsX + x) holds mItems[mStart[c], mStart[c + 1]); mStart has one more entry
    // than there are cells so every cell has an end.
    std::vector<uint32_t> mStart;
    std::vector<Item> mItems;
    std::vector<Item> mLarge;
};

} // namespace eng::physics::detail
