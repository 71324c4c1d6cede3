/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale. Writers use buffers sized for the longest possible value and therefore do not check for
 * lack of room. Parsers answer nullopt instead of a partial value. split returns views into the
 * caller's text, which must outlive them.
 */
#include "framework/internal/TextParse.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>

namespace vt_text {

namespace {
// Room for the longest decimal text of a T, its sign included.
template <class T> constexpr size_t MAX_DIGITS = std::numeric_limits<T>::digits10 + 2;

// Written straight into one string sized for the longest texts, then cut to length.
template <class T> std::string joinWhole(std::span<const T> pValues) {
    if (pValues.empty()) return {};
    // An int needs up to 11 characters, as in -2147483648, and one more for the comma, so three
    // ints reserve 36.
    std::string text(pValues.size() * (MAX_DIGITS<T> + 1), '\0');
    char* out = text.data();
    char* const end = out + text.size();
    // The first value is written outside the loop, so a comma only ever precedes a later value: 5
    // and -12 give "5,-12", cut from 24 characters to 5.
    out = std::to_chars(out, end, pValues[0]).ptr;
    for (size_t i = 1; i < pValues.size(); ++i) {
        *out++ = ',';
        out = std::to_chars(out, end, pValues[i]).ptr;
    }
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}

template <class T> std::optional<T> parseWhole(std::string_view pText) {
    if (pText.empty()) return std::nullopt;
    T value{};
    const char* end = pText.data() + pText.size();
    auto [ptr, ec] = std::from_chars(pText.data(), end, value);
    // "12a" stops before the end and 99999999999 overflows an int; both are refused. A leading
    // space or plus sign is refused too.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
} // namespace

std::optional<int> parseInt(std::string_view pText) {
    return parseWhole<int>(pText);
}
std::optional<int64_t> parseLong(std::string_view pText) {
    return parseWhole<int64_t>(pText);
}
std::optional<float> parseFloat(std::string_view pText) {
    return parseWhole<float>(pText);
}

// 0.1 gives "0.1" and 12345678 gives "1.234568e+07"; digits past the seventh are rounded away.
std::string formatFloat(float pValue) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, pValue, std::chars_format::general, 7);
    (void)ec; // 32 characters always hold seven significant digits and an exponent
    return std::string(buf, end);
}

void appendInt(std::string& pText, int64_t pValue) {
    // The longest int64_t text has 20 characters, its sign included.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, pValue);
    pText.append(buf, result.ptr);
}

std::string joinInts(std::span<const int> pValues) {
    return joinWhole(pValues);
}
std::string joinInts(std::span<const int64_t> pValues) {
    return joinWhole(pValues);
}

std::string formatIntPair(int64_t pFirst, int64_t pSecond) {
    // Two texts of 20 characters and the comma make 41. The first number may use only the first
    // 20, so the comma and the second always fit.
    char buf[2 * MAX_DIGITS<int64_t> + 1];
    char* out = std::to_chars(buf, buf + MAX_DIGITS<int64_t>, pFirst).ptr;
    *out++ = ',';
    out = std::to_chars(out, buf + sizeof buf, pSecond).ptr;
    return std::string(buf, out);
}

std::vector<std::string_view> split(std::string_view pText, char pSeparator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = pText.find(pSeparator, start);
        if (at == std::string_view::npos) {
            parts.push_back(pText.substr(start));
            return parts;
        }
        parts.push_back(pText.substr(start, at - start));
        // After a trailing separator start equals the text's length, which substr accepts, so
        // "a,,b," gives "a", "", "b" and "".
        start = at + 1;
    }
}

std::string demangle(const std::type_info& pType) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(pType.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(pType.name());
}

} // namespace vt_text
