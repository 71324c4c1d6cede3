// The key tables of the settings in text form, and the build switches carried
// as a configuration asset.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

struct ConfigSetup {
    bool release = false;
    bool debug = false;
    bool cheat = false;
};
