#include "framework/Extend.h"

#include "framework/internal/TextParse.h"
#include "engine/core/Random.h"

#include <limits>

int Extend::randomIndex(int pCount) { return eng::logicRandom().range(0, pCount); }

int Extend::randomChance(std::span<const int> pRatio) {
    int64_t sum = 0;
    for (const int weight : pRatio) sum += weight > 0 ? weight : 0;
    if (sum > std::numeric_limits<int>::max() - 1) sum = std::numeric_limits<int>::max() - 1;
    const int a = eng::logicRandom().range(1, static_cast<int>(sum) + 1);
    int64_t total = 0;
    for (size_t i = 0; i < pRatio.size(); ++i) {
        const int weight = pRatio[i] > 0 ? pRatio[i] : 0;
        if (weight > 0 && total + weight >= a) return static_cast<int>(i);
        total += weight;
    }
    return -1;
}

std::optional<std::vector<int>> Extend::ToArrayFormat(std::string_view pText, char pSeparator) {
    if (pText.empty()) return std::nullopt;
    std::vector<int> values;
    for (const auto piece : vt_text::split(pText, pSeparator)) {
        const auto value = vt_text::parseInt(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}
