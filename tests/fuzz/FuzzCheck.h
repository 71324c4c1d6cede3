// What the fuzz targets share: a check that stops the run with a message, and
// the shipped settings (the cipher key tables) read once.
#pragma once

#include "framework/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Aborts (a finding) when pCondition is false.
inline void check(bool pCondition, const char* pWhat) {
    if (pCondition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", pWhat);
    std::abort();
}

inline const Settings& shippedSettings() {
    static const Settings settings = [] {
        std::string error;
        auto loaded = Settings::loadFile(std::string(VT_SOURCE_DIR) + "/assets/settings.json", error);
        check(loaded.has_value(), "the shipped settings load");
        return *loaded;
    }();
    return settings;
}

} // namespace fuzz
