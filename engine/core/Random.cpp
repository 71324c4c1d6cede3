/*
 * Maps raw 32-bit draws to integers and floats, and holds the two shared streams, which start from
 * fixed seeds so runs repeat until reseeded.
 */
#include "engine/core/Random.h"

namespace eng {

int Random::range(int pMin, int pMaxExclusive) {
    if (pMaxExclusive <= pMin) return pMin;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(pMaxExclusive) - pMin);
    // The high half of the 64-bit product scales the draw: a span of 10 and a draw of 0x80000000
    // give 5.
    const uint64_t r = (static_cast<uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(pMin) + static_cast<int64_t>(r));
}

float Random::value01() {
    return static_cast<float>(static_cast<double>(nextU32()) / 4294967295.0);
}

float Random::range(float pMin, float pMax) {
    return pMin + (pMax - pMin) * value01();
}

Random& logicRandom() {
    static Random r(12345u);
    return r;
}

Random& fxRandom() {
    static Random r(67890u);
    return r;
}

void seedRandom(uint32_t pSeed) {
    logicRandom().seed(pSeed);
    fxRandom().seed(pSeed ^ 0x9e3779b9u);
}

} // namespace eng
