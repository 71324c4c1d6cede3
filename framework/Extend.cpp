/*
 * Implements random choice by index or by weight, parsing of separated integers, and conversion of
 * world points to canvas positions. Parsing and placement report failure as an empty optional, the
 * weighted draw as -1.
 */
#include "framework/Extend.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "framework/internal/TextParse.h"

#include <limits>

int Extend::randomIndex(int pCount) {
    return eng::logicRandom().range(0, pCount);
}

int Extend::randomChance(std::span<const int> pRatio) {
    int64_t sum = 0;
    for (const int weight : pRatio)
        sum += weight > 0 ? weight : 0;
    // Capped one below the int maximum so that sum + 1 in the draw still fits an int.
    if (sum > std::numeric_limits<int>::max() - 1) sum = std::numeric_limits<int>::max() - 1;
    const int a = eng::logicRandom().range(1, static_cast<int>(sum) + 1);
    int64_t total = 0;
    // Weights {0, 3, 1} sum to 4: a draw of 1 to 3 picks index 1, and 4 picks index 2. Without a
    // positive weight nothing matches.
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

std::optional<eng::Vec2> Extend::WorldToCanvas(eng::Vec2 pCanvasSize, eng::Vec3 pWorldPoint,
                                               const eng::Camera* pCamera) {
    if (!pCamera) pCamera = eng::Engine::hasCurrent() ? eng::Camera::main() : nullptr;
    if (!pCamera) return std::nullopt;
    const eng::Vec3 viewport = pCamera->worldToViewportPoint(pWorldPoint);
    // The canvas centre is the origin: viewport (0.75, 0.5) on an 800 by 600 canvas gives (200,
    // 0).
    return eng::Vec2{viewport.x * pCanvasSize.x - pCanvasSize.x * 0.5f,
                     viewport.y * pCanvasSize.y - pCanvasSize.y * 0.5f};
}

std::optional<eng::Vec2> Extend::WorldToCanvasPosition(const eng::Rect& pCanvas, eng::Vec3 pPosition,
                                                       const eng::Ref<eng::Camera>& pCamera) {
    return WorldToCanvas(pCanvas.size(), pPosition, pCamera.get());
}
