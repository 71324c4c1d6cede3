// Strict, locale-free number texts shared by the saved value types: a parse
// must consume the whole text, so a damaged value is reported, not guessed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace vt_text {

[[nodiscard]] std::optional<int> parseInt(std::string_view pText);
[[nodiscard]] std::optional<int64_t> parseLong(std::string_view pText);
[[nodiscard]] std::optional<float> parseFloat(std::string_view pText);
// General decimal text with up to seven significant digits, "." as the point.
[[nodiscard]] std::string formatFloat(float pValue);
// Appends the decimal text of pValue.
void appendInt(std::string& pText, int64_t pValue);
// The decimal texts of the values joined by ","; no values give the empty text.
[[nodiscard]] std::string joinInts(std::span<const int> pValues);
[[nodiscard]] std::string joinInts(std::span<const int64_t> pValues);
// "first,second" in decimal.
[[nodiscard]] std::string formatIntPair(int64_t pFirst, int64_t pSecond);
// Splits at every pSeparator; an empty text gives one empty piece.
[[nodiscard]] std::vector<std::string_view> split(std::string_view pText, char pSeparator);

// The readable name of a type, as the source spells it.
[[nodiscard]] std::string demangle(const std::type_info& pType);

} // namespace vt_text
