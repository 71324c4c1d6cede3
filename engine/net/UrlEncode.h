// Percent-encoding of a value put into a URL (a query value, a path part).
// Leaves the unreserved characters (letters, digits, "-._~") as they are and
// encodes every other byte as %XX, so the value cannot change the URL's shape.
#pragma once

#include <string>
#include <string_view>

namespace eng {

[[nodiscard]] inline std::string percentEncode(std::string_view pValue) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(pValue.size());
    for (const char c : pValue) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += HEX[b >> 4];
            out += HEX[b & 0x0F];
        }
    }
    return out;
}

} // namespace eng
