// Uniform grid over the x-z plane: each cell lists the indexes of the bodies whose bounds cover it.
// Bounds beyond the grid are clamped to its border cells, so every body is somewhere.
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
    static constexpr size_t INITIAL_CELL_CAPACITY = 8;

    void configure(Vec2 pMin, float pCellSize, int pCellsX, int pCellsZ);
    [[nodiscard]] GridRange rangeOf(const Aabb& pBounds) const;
    void insert(uint32_t pIndex, const GridRange& pRange);
    void remove(uint32_t pIndex, const GridRange& pRange);
    template <class F> void forEach(const GridRange& pRange, F&& pFn) const {
        for (int z = pRange.z0; z <= pRange.z1; ++z)
            for (int x = pRange.x0; x <= pRange.x1; ++x)
                for (const uint32_t index : mCells[static_cast<size_t>(z * mCellsX + x)]) pFn(index);
    }

private:
    [[nodiscard]] int cellX(float pX) const;
    [[nodiscard]] int cellZ(float pZ) const;

    Vec2 mMin;
    float mInvCell = 1;
    int mCellsX = 1, mCellsZ = 1;
    std::vector<std::vector<uint32_t>> mCells;
};

} // namespace eng::physics::detail
