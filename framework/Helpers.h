// Odds and ends of the framework: a cryptographic random source, a string
// reset, a silent debug log and two plain records. Nothing here is on a hot path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The platform's cryptographic generator (getrandom). Not for game draws:
// those use the seedable logic stream, so runs repeat.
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

struct StringBuilderExtension {
    // Empties the text and gives its memory back.
    static std::string& Clear(std::string& pBuilder) {
        pBuilder.clear();
        pBuilder.shrink_to_fit();
        return pBuilder;
    }
};

struct KLog {
    // Release builds keep debug lines out of the log.
    static void d(const std::string& /*pText*/) {}
};

struct GData {
    std::string price;
};

// Build switches carried as a configuration asset.
struct ConfigSetup {
    bool release = false;
    bool debug = false;
    bool cheat = false;
};
