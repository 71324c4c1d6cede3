#include "engine/physics/internal/Grid.h"

#include <algorithm>
#include <cassert>

namespace eng::physics::detail {

void Grid::configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ) {
    // Cell coordinates are kept in 16 bits.
    assert(pCellSize > 0 && pCellsX > 0 && pCellsZ > 0 && pCellsX <= INT16_MAX && pCellsZ <= INT16_MAX);
    mMin = pMin;
    mInvCell = 1.0f / pCellSize;
    mCellsX = pCellsX;
    mCellsZ = pCellsZ;
    const size_t cells = static_cast<size_t>(pCellsX) * static_cast<size_t>(pCellsZ);
    mStart.assign(cells + 1, 0);
    mCursor.assign(cells, 0);
    mItems.assign(1, {});
    mAdded.clear();
    mLayers = 0;
}

void Grid::add(uint32_t pIndex, const Aabb& pBounds, uint32_t pFilter) {
    const GridRange r = rangeOf(pBounds);
    if (r.x1 < r.x0 || r.z1 < r.z0) return; // bounds with a NaN in them cover no cell
    const size_t cellsX = static_cast<size_t>(mCellsX);
    mFirstCell = std::min(mFirstCell, static_cast<size_t>(r.z0) * cellsX + static_cast<size_t>(r.x0));
    mLastCell = std::max(mLastCell, static_cast<size_t>(r.z1) * cellsX + static_cast<size_t>(r.x1));
    mAdded.push_back({{pBounds.lo.x, pBounds.lo.z, pBounds.hi.x, pBounds.hi.z, pFilter, pIndex,
                       static_cast<int16_t>(r.x0), static_cast<int16_t>(r.z0), 0, 0},
                      static_cast<int16_t>(r.x1), static_cast<int16_t>(r.z1)});
}

// Most bodies cover one to four cells; those are counted and placed without loops, so the varying
// number of cells costs no mispredicted branches. Larger ones take the loops. The running sum covers
// only the span of cells in use; the cells around it are plain fills.
void Grid::build() {
    const size_t cellsX = static_cast<size_t>(mCellsX);
    if (mAdded.empty()) {
        std::fill(mStart.begin(), mStart.end(), 0u);
        mItems.resize(1);
        mLayers = 0;
        return;
    }
    const size_t first = mFirstCell, last = mLastCell;
    // Counts per cell, kept one ahead so the running sum below turns them into starts.
    std::fill(mStart.begin(), mStart.begin() + static_cast<std::ptrdiff_t>(last) + 2, 0u);
    uint32_t* count = mStart.data() + 1;
    mLayers = 0;
    for (const Added& a : mAdded) {
        mLayers |= a.item.filter;
        const int w = a.x1 - a.item.x0, h = a.z1 - a.item.z0;
        const size_t c = static_cast<size_t>(a.item.z0) * cellsX + static_cast<size_t>(a.item.x0);
        if (w <= 1 && h <= 1) {
            const size_t dx = static_cast<size_t>(w), dz = static_cast<size_t>(h) * cellsX;
            ++count[c];
            count[c + dx] += static_cast<uint32_t>(w);
            count[c + dz] += static_cast<uint32_t>(h);
            count[c + dx + dz] += static_cast<uint32_t>(w & h);
            continue;
        }
        for (int z = 0; z <= h; ++z)
            for (int x = 0; x <= w; ++x) ++count[c + static_cast<size_t>(z) * cellsX + static_cast<size_t>(x)];
    }
    uint32_t sum = 0;
    for (size_t c = first; c <= last; ++c) {
        mCursor[c] = sum;
        sum += mStart[c + 1];
        mStart[c + 1] = sum;
    }
    std::fill(mStart.begin() + static_cast<std::ptrdiff_t>(last) + 2, mStart.end(), sum);
    const uint32_t spare = sum;
    mItems.resize(static_cast<size_t>(sum) + 1);
    for (const Added& a : mAdded) {
        const int w = a.x1 - a.item.x0, h = a.z1 - a.item.z0;
        const size_t c = static_cast<size_t>(a.item.z0) * cellsX + static_cast<size_t>(a.item.x0);
        Item item = a.item;
        if (w <= 1 && h <= 1) {
            const size_t dx = static_cast<size_t>(w), dz = static_cast<size_t>(h) * cellsX;
            const uint32_t uw = static_cast<uint32_t>(w), uh = static_cast<uint32_t>(h), both = uw & uh;
            item.cx = a.item.x0;
            mItems[mCursor[c]++] = item;
            mItems[uh ? mCursor[c + dz] : spare] = item;
            mCursor[c + dz] += uh;
            item.cx = static_cast<int16_t>(a.item.x0 + w);
            mItems[uw ? mCursor[c + dx] : spare] = item;
            mCursor[c + dx] += uw;
            mItems[both ? mCursor[c + dx + dz] : spare] = item;
            mCursor[c + dx + dz] += both;
            continue;
        }
        for (int z = 0; z <= h; ++z)
            for (int x = 0; x <= w; ++x) {
                item.cx = static_cast<int16_t>(a.item.x0 + x);
                mItems[mCursor[c + static_cast<size_t>(z) * cellsX + static_cast<size_t>(x)]++] = item;
            }
    }
}

} // namespace eng::physics::detail
