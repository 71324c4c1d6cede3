// Seedable pseudo-random generator. Built on std::mt19937 with its own range
// mapping, so sequences are the same with every standard library.
// Two process-wide streams: logic (game rules, battles, masks) and fx
// (presentation only), so a cosmetic draw never changes a battle.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint32_t pSeed = 5489u) : mEngine(pSeed) {}

    void seed(uint32_t pSeed) { mEngine.seed(pSeed); }

    // Integer in [pMin, pMaxExclusive); pMin when the range is empty.
    [[nodiscard]] int range(int pMin, int pMaxExclusive);
    // Float in [pMin, pMax], both bounds included.
    [[nodiscard]] float range(float pMin, float pMax);
    // Float in [0, 1].
    [[nodiscard]] float value01();
    [[nodiscard]] uint32_t nextU32() { return static_cast<uint32_t>(mEngine()); }

private:
    std::mt19937 mEngine;
};

// The game-logic stream.
Random& logicRandom();
// The presentation stream.
Random& fxRandom();
// Reseeds both streams (the fx stream from a value derived from pSeed).
void seedRandom(uint32_t pSeed);

} // namespace eng
