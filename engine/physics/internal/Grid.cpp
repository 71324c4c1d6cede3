#include "engine/physics/internal/Grid.h"

#include <algorithm>
#include <cassert>

namespace eng::physics::detail {

void Grid::configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ) {
    assert(pCellSize > 0 && pCellsX > 0 && pCellsZ > 0);
    mMin = pMin;
    mInvCell = 1.0f / pCellSize;
    mLargeExtent = 2 * pCellSize;
    mCellsX = pCellsX;
    mCellsZ = pCellsZ;
    mStart.assign(static_cast<size_t>(pCellsX) * static_cast<size_t>(pCellsZ) + 1, 0);
    mItems.clear();
    mLarge.clear();
    mReachX = mReachZ = 0;
}

void Grid::reserve(uint32_t pBodies) {
    if (mAdded.size() >= pBodies) return;
    mAdded.resize(pBodies);
    mAddedCell.resize(pBodies);
    mItems.reserve(pBodies);
    mLarge.reserve(pBodies);
}

// A counting sort over the span of cells in use; the cells around it are plain fills.
void Grid::build(uint32_t pCount, uint32_t pFirstCell, uint32_t pLastCell) {
    const size_t n = pCount;
    mItems.resize(n);
    if (n == 0) {
        std::fill(mStart.begin(), mStart.end(), 0u);
        return;
    }
    const size_t first = pFirstCell, last = pLastCell;
    // Counts kept one cell ahead, so the running sum turns them into the starts; the sum then serves as
    // each cell's cursor, and placing an item moves its cell's cursor on to the start of the next cell.
    std::fill(mStart.begin(), mStart.begin() + static_cast<std::ptrdiff_t>(last) + 2, 0u);
    uint32_t* count = mStart.data() + 1;
    for (size_t i = 0; i < n; ++i)
        ++count[mAddedCell[i]];
    uint32_t sum = 0;
    for (size_t c = first + 1; c <= last + 1; ++c) {
        const uint32_t k = mStart[c];
        mStart[c] = sum;
        sum += k;
    }
    for (size_t i = 0; i < n; ++i)
        mItems[mStart[mAddedCell[i] + 1]++] = mAdded[i];
    std::fill(mStart.begin() + static_cast<std::ptrdiff_t>(last) + 2, mStart.end(), static_cast<uint32_t>(n));
}

} // namespace eng::physics::detail
