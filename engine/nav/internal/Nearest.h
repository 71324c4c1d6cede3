// The selection behind the crowd's neighbour lists: the few smallest of a handful of keys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace eng::nav::detail {

// keepSmallest for a length known at compile time: the list lives in registers and the min/max pairs
// become conditional moves.
template <size_t N> void keepSmallestFixed(const uint64_t* pKeys, size_t pCount, uint64_t* pBest) {
    uint64_t best[N];
    std::fill(best, best + N, std::numeric_limits<uint64_t>::max());
    for (size_t e = 0; e < pCount; ++e) {
        uint64_t key = pKeys[e];
        for (size_t m = 0; m < N; ++m) {
            const uint64_t b = best[m];
            const bool lower = key < b;
            best[m] = lower ? key : b;
            key = lower ? b : key;
        }
    }
    std::copy(best, best + N, pBest);
}

// The pKeep smallest of pKeys[0, pCount), ascending, into pBest (padded with the largest key when there
// are fewer). Each key is pushed through the sorted list, a min/max pair per place, which does not branch
// on the data; the usual lengths have their own copy.
inline void keepSmallest(const uint64_t* pKeys, size_t pCount, size_t pKeep, uint64_t* pBest) {
    switch (pKeep) {
    case 4:
        return keepSmallestFixed<4>(pKeys, pCount, pBest);
    case 5:
        return keepSmallestFixed<5>(pKeys, pCount, pBest);
    case 6:
        return keepSmallestFixed<6>(pKeys, pCount, pBest);
    case 7:
        return keepSmallestFixed<7>(pKeys, pCount, pBest);
    case 8:
        return keepSmallestFixed<8>(pKeys, pCount, pBest);
    default:
        break;
    }
    std::fill(pBest, pBest + pKeep, std::numeric_limits<uint64_t>::max());
    for (size_t e = 0; e < pCount; ++e) {
        uint64_t key = pKeys[e];
        for (size_t m = 0; m < pKeep; ++m) {
            // Swapped through a mask: here the compiler would turn min/max of 64-bit values into branches.
            const uint64_t swap = (key ^ pBest[m]) & (0 - static_cast<uint64_t>(key < pBest[m]));
            pBest[m] ^= swap;
            key ^= swap;
        }
    }
}

} // namespace eng::nav::detail
