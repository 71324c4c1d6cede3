/*
 * Turns separated text into a list of ints, all or nothing: one piece that fails to parse discards
 * those already read.
 */
#include "framework/ListUtils.h"

#include "framework/internal/TextParse.h"

std::optional<std::vector<int>> ListUtils::ToArrayFormat(std::string_view pText, char pSeparator) {
    if (pText.empty()) return std::nullopt;
    std::vector<int> values;
    for (const auto piece : vt_text::split(pText, pSeparator)) {
        const auto value = vt_text::parseInt(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}
