/*
 * Maps each kind of draw onto a range call on the logic random stream. The order and number of
 * calls decide what a seeded run yields.
 */
#include "framework/RandomDraws.h"

#include "engine/core/Random.h"

#include <cstdint>
#include <limits>

int RandomDraws::random(int pStart, int pEnd) {
    if (pEnd >= pStart && pEnd == std::numeric_limits<int>::max()) {
        // The exclusive bound would overflow; shift the range down by one.
        return eng::logicRandom().range(pStart - 1, pEnd) + 1;
    }
    return eng::logicRandom().range(pStart, pEnd + 1);
}

float RandomDraws::random(float pStart, float pEnd) {
    return eng::logicRandom().range(pStart, pEnd);
}

bool RandomDraws::randomBoolean() {
    return eng::logicRandom().range(0, 2) > 0;
}

bool RandomDraws::randomChance(int pRatio, int pTotalRatio) {
    // With 30 and 101 the draw is 0 to 99, so 30 of 100 outcomes succeed.
    return eng::logicRandom().range(0, pTotalRatio - 1) < pRatio;
}

bool RandomDraws::randomChance(float pRatio, float pTotalRatio) {
    return eng::logicRandom().range(0.0f, pTotalRatio - 1.0f) < pRatio;
}

int RandomDraws::randomChance(std::span<const int> pRatio) {
    int64_t sum = 0;
    for (const int weight : pRatio)
        sum += weight > 0 ? weight : 0;
    // Leaves room for the + 1 of the exclusive bound below.
    if (sum > std::numeric_limits<int>::max() - 1) sum = std::numeric_limits<int>::max() - 1;
    const int a = eng::logicRandom().range(1, static_cast<int>(sum) + 1);
    int64_t total = 0;
    for (size_t i = 0; i < pRatio.size(); ++i) {
        const int weight = pRatio[i] > 0 ? pRatio[i] : 0;
        // Weights 2, 0, 3 give index 0 for a of 1 or 2, and index 2 for 3 to 5.
        if (weight > 0 && total + weight >= a) return static_cast<int>(i);
        total += weight;
    }
    return -1;
}

int RandomDraws::randomIndex(int pCount) {
    return eng::logicRandom().range(0, pCount);
}
