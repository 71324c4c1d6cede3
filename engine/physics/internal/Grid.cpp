#include "engine/physics/internal/Grid.h"

#include <algorithm>
#include <cassert>

namespace eng::physics::detail {

void Grid::configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ) {
    assert(pCellSize > 0 && pCellsX > 0 && pCellsZ > 0);
    mMin = pMin;
    mInvCell = 1.0f / pCellSize;
    mCellsX = pCellsX;
    mCellsZ = pCellsZ;
    mCells.assign(static_cast<size_t>(pCellsX) * static_cast<size_t>(pCellsZ), {});
    // A first visit to a cell should not allocate in the middle of a battle.
    for (auto& cell : mCells) cell.reserve(INITIAL_CELL_CAPACITY);
}

namespace {

// Compared as floats first so that huge or infinite bounds clamp instead of overflowing; below 0 the
// cell is 0 anyway, so truncation serves as floor.
int cellOf(float pUnits, int pCount) {
    if (!(pUnits > 0)) return 0;
    if (pUnits >= static_cast<float>(pCount - 1)) return pCount - 1;
    return static_cast<int>(pUnits);
}

} // namespace

int Grid::cellX(float pX) const { return cellOf((pX - mMin.x) * mInvCell, mCellsX); }

int Grid::cellZ(float pZ) const { return cellOf((pZ - mMin.y) * mInvCell, mCellsZ); }

GridRange Grid::rangeOf(const Aabb& pBounds) const {
    return {cellX(pBounds.lo.x), cellZ(pBounds.lo.z), cellX(pBounds.hi.x), cellZ(pBounds.hi.z)};
}

void Grid::insert(uint32_t pIndex, const GridRange& pRange) {
    for (int z = pRange.z0; z <= pRange.z1; ++z)
        for (int x = pRange.x0; x <= pRange.x1; ++x) mCells[static_cast<size_t>(z * mCellsX + x)].push_back(pIndex);
}

void Grid::remove(uint32_t pIndex, const GridRange& pRange) {
    for (int z = pRange.z0; z <= pRange.z1; ++z)
        for (int x = pRange.x0; x <= pRange.x1; ++x) {
            auto& cell = mCells[static_cast<size_t>(z * mCellsX + x)];
            // Order inside a cell never reaches a result (results are sorted), so swap-and-pop is fine.
            const auto it = std::find(cell.begin(), cell.end(), pIndex);
            assert(it != cell.end());
            if (it == cell.end()) continue;
            *it = cell.back();
            cell.pop_back();
        }
}

} // namespace eng::physics::detail
