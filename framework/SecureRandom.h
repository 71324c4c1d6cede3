// The platform's cryptographic generator (getrandom). Not for game draws:
// those use the seedable logic stream (RandomDraws), so runs repeat.
#pragma once

#include <cstdint>
#include <span>

class SecureRandom {
public:
    // A uniform int in [0, INT_MAX).
    [[nodiscard]] int Next();
    // A uniform int in [0, pMax); 0 when pMax <= 0.
    [[nodiscard]] int Next(int pMax);
    // A uniform int in [pMin, pMax); pMin when the range is empty.
    [[nodiscard]] int Next(int pMin, int pMax);
    // A uniform double in [0, 1).
    [[nodiscard]] double NextDouble();
    void GetBytes(std::span<uint8_t> pBytes);
    void GetNonZeroBytes(std::span<uint8_t> pBytes);

private:
    [[nodiscard]] uint64_t nextU64();
};
