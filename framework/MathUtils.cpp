#include "framework/MathUtils.h"

#include "framework/Helpers.h"
#include "engine/core/Random.h"

#include <cmath>
#include <limits>

bool MathUtils::randomChance(int pRatio, int pTotalRatio) {
    return eng::logicRandom().range(0, pTotalRatio - 1) < pRatio;
}

bool MathUtils::randomChance(float pRatio, float pTotalRatio) {
    return eng::logicRandom().range(0.0f, pTotalRatio - 1.0f) < pRatio;
}

int MathUtils::random(int pStart, int pEnd) {
    if (pEnd >= pStart && pEnd == std::numeric_limits<int>::max()) {
        // The exclusive bound would overflow; shift the range down by one.
        return eng::logicRandom().range(pStart - 1, pEnd) + 1;
    }
    return eng::logicRandom().range(pStart, pEnd + 1);
}

float MathUtils::random(float pStart, float pEnd) { return eng::logicRandom().range(pStart, pEnd); }

bool MathUtils::randomBoolean() { return eng::logicRandom().range(0, 2) > 0; }

float MathUtils::abs(float pValue) { return std::fabs(pValue); }
float MathUtils::pow(float pF, float pP) { return std::pow(pF, pP); }
double MathUtils::pow(double pF, double pP) { return std::pow(pF, pP); }
float MathUtils::sqrt(float pValue) { return std::sqrt(pValue); }
int MathUtils::floorToInt(float pValue) { return static_cast<int>(std::floor(pValue)); }
int MathUtils::ceilToInt(float pValue) { return static_cast<int>(std::ceil(pValue)); }

float MathUtils::round(float pValue, int pDecimals) {
    const double scale = std::pow(10.0, pDecimals);
    return static_cast<float>(std::round(static_cast<double>(pValue) * scale) / scale);
}

bool MathUtils::approximately(float pA, float pB) {
    const float scale = std::fmax(std::fabs(pA), std::fabs(pB));
    return std::fabs(pA - pB) <= std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

float MathUtils::sum(std::span<const float> pValues) {
    float total = 0.0f;
    for (const float v : pValues) total += v;
    return total;
}

float MathUtils::sin(float pRadians) { return std::sin(pRadians); }
float MathUtils::cos(float pRadians) { return std::cos(pRadians); }
float MathUtils::tan(float pRadians) { return std::tan(pRadians); }
float MathUtils::atan2(float pY, float pX) { return std::atan2(pY, pX); }

SecureRandom& MathUtils::secureRandom() {
    static SecureRandom generator;
    return generator;
}
