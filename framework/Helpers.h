// Odds and ends of the framework: a cryptographic random source, a string
// reset, a silent debug log, two plain records and the key tables in text
// form. Nothing here is on a hot path.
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

// The link key table of the settings (KConfig, set at start-up) as text: its
// bytes as comma-separated decimals ("12,0,255,..."); empty before the
// settings are read. Both keys are that same table. No address of a time API
// is built in.
class Config {
public:
    static constexpr const char* timeApi = "";
    [[nodiscard]] static std::string linkEncKey();
    [[nodiscard]] static std::string dataEncKey();
    [[nodiscard]] static std::string keyText(std::span<const uint8_t> pTable);
};

// Build switches carried as a configuration asset.
struct ConfigSetup {
    bool release = false;
    bool debug = false;
    bool cheat = false;
};
