// Uniform grid over the x-z plane: each cell lists the bodies whose bounds cover it, as compact entries
// (index, layer filter, first cell of the body) so a scan rejects by mask and skips repeats without
// touching the bodies. Bounds beyond the grid are clamped to its border cells, so every body is somewhere.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/internal/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng::physics::detail {

struct GridRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    constexpr bool operator==(const GridRange&) const = default;
    [[nodiscard]] bool contains(const GridRange& o) const {
        return o.x0 >= x0 && o.x1 <= x1 && o.z0 >= z0 && o.z1 <= z1;
    }
};

class Grid {
public:
    static constexpr size_t INITIAL_CELL_CAPACITY = 8;

    void configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ);
    [[nodiscard]] GridRange rangeOf(const Aabb& pBounds) const {
        return {cellOf((pBounds.lo.x - mMin.x) * mInvCell, mCellsX), cellOf((pBounds.lo.z - mMin.y) * mInvCell, mCellsZ),
                cellOf((pBounds.hi.x - mMin.x) * mInvCell, mCellsX), cellOf((pBounds.hi.z - mMin.y) * mInvCell, mCellsZ)};
    }
    void insert(uint32_t pIndex, const GridRange& pRange, uint32_t pFilter);
    void remove(uint32_t pIndex, const GridRange& pRange);
    void setFilter(uint32_t pIndex, const GridRange& pRange, uint32_t pFilter);

    // Calls pFn(index) once for each body in pRange whose filter meets pMask. A body covering several
    // cells of the range is reported by the first of them only: the cell at the lower corner of the
    // overlap of its range and pRange.
    template <class F> void forEachOnce(const GridRange& pRange, uint32_t pMask, F&& pFn) const {
        for (int z = pRange.z0; z <= pRange.z1; ++z) {
            const Entry* row = mCells.data() + static_cast<size_t>(z) * static_cast<size_t>(mCellsX);
            const bool firstRow = z == pRange.z0;
            for (int x = pRange.x0; x <= pRange.x1; ++x) {
                const bool firstColumn = x == pRange.x0;
                for (const Item& e : row[x].items) {
                    if (!(e.filter & pMask)) continue;
                    if ((!firstColumn && e.x0 != x) || (!firstRow && e.z0 != z)) continue; // seen before
                    pFn(e.index);
                }
            }
        }
    }

private:
    struct Item {
        uint32_t index;
        uint32_t filter;
        int32_t x0, z0; // the body's first cell
    };
    struct Entry {
        std::vector<Item> items;
    };

    // Compared as floats first so that huge or infinite bounds clamp instead of overflowing; below 0 the
    // cell is 0 anyway, so truncation serves as floor.
    static int cellOf(float pUnits, int pCount) {
        if (!(pUnits > 0)) return 0;
        if (pUnits >= static_cast<float>(pCount - 1)) return pCount - 1;
        return static_cast<int>(pUnits);
    }
    std::vector<Item>& cell(int pX, int pZ) { return mCells[static_cast<size_t>(pZ * mCellsX + pX)].items; }

    Vec2 mMin;
    float mInvCell = 1;
    int mCellsX = 1, mCellsZ = 1;
    std::vector<Entry> mCells;
};

} // namespace eng::physics::detail
