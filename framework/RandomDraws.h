// Every draw of the game's logic: integer and float ranges, chances, list
// elements and weighted picks, all from the logic random stream (eng::logicRandom),
// so a seeded run repeats. Presentation draws use the engine's second stream.
// Extend and MathUtils both expose these under their own names.
#pragma once

#include <optional>
#include <span>
#include <vector>

class RandomDraws {
public:
    // Both bounds included.
    [[nodiscard]] static int random(int pStart, int pEnd);
    [[nodiscard]] static float random(float pStart, float pEnd);
    [[nodiscard]] static bool randomBoolean();

    // True when a uniform integer in [0, pTotalRatio - 2] is below pRatio: pRatio
    // chances out of pTotalRatio - 1, as the game's tuning expects.
    [[nodiscard]] static bool randomChance(int pRatio, int pTotalRatio);
    // True when a uniform float in [0, pTotalRatio - 1] is below pRatio.
    [[nodiscard]] static bool randomChance(float pRatio, float pTotalRatio);
    // Draws a in [1, sum] and answers the first index whose running total reaches it;
    // -1 when every weight is 0. Weights are non-negative.
    [[nodiscard]] static int randomChance(std::span<const int> pRatio);

    // A uniformly drawn element when there are two or more (one draw), else the
    // first without a draw; nullopt for an empty list.
    template <class T> [[nodiscard]] static std::optional<T> random(const std::vector<T>& pList) {
        if (pList.empty()) return std::nullopt;
        if (pList.size() == 1) return pList.front();
        return pList[static_cast<size_t>(randomIndex(static_cast<int>(pList.size())))];
    }

    // A uniform index in [0, pCount).
    [[nodiscard]] static int randomIndex(int pCount);
};
