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
    for (auto& c : mCells) c.items.reserve(INITIAL_CELL_CAPACITY);
}

void Grid::insert(uint32_t pIndex, const GridRange& pRange, uint32_t pFilter) {
    for (int z = pRange.z0; z <= pRange.z1; ++z)
        for (int x = pRange.x0; x <= pRange.x1; ++x) cell(x, z).push_back({pIndex, pFilter, pRange.x0, pRange.z0});
}

void Grid::remove(uint32_t pIndex, const GridRange& pRange) {
    for (int z = pRange.z0; z <= pRange.z1; ++z)
        for (int x = pRange.x0; x <= pRange.x1; ++x) {
            auto& items = cell(x, z);
            // Order inside a cell never reaches a result (results are sorted), so swap-and-pop is fine.
            const auto it = std::find_if(items.begin(), items.end(), [pIndex](const Item& e) { return e.index == pIndex; });
            assert(it != items.end());
            if (it == items.end()) continue;
            *it = items.back();
            items.pop_back();
        }
}

void Grid::setFilter(uint32_t pIndex, const GridRange& pRange, uint32_t pFilter) {
    for (int z = pRange.z0; z <= pRange.z1; ++z)
        for (int x = pRange.x0; x <= pRange.x1; ++x)
            for (Item& e : cell(x, z))
                if (e.index == pIndex) e.filter = pFilter;
}

} // namespace eng::physics::detail
