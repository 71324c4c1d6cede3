/*
 * Renders a byte table as comma-separated decimals and serves the settings' link key table that
 * way under both key names.
 */
#include "framework/Config.h"

#include "framework/KConfig.h"
#include "framework/internal/TextParse.h"

std::string Config::keyText(std::span<const uint8_t> pTable) {
    std::string text;
    // Three digits and a comma at most per byte.
    text.reserve(pTable.size() * 4);
    for (size_t i = 0; i < pTable.size(); ++i) {
        if (i != 0) text += ',';
        vt_text::appendInt(text, pTable[i]);
    }
    return text;
}

std::string Config::linkEncKey() {
    const auto& table = KConfig::linkKeyTable();
    return table ? keyText(*table) : std::string();
}

std::string Config::dataEncKey() {
    return linkEncKey();
}
