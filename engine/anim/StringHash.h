// The engine's name hash: parameter and state ids are stringToHash(name).
// 32-bit FNV-1a over the UTF-8 bytes, as a signed int so ids fit the game's
// int fields. constexpr, so callers may hash names at compile time. Collisions
// between the names of one controller are rejected by its loader.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng::anim {

[[nodiscard]] constexpr int stringToHash(std::string_view pName) {
    std::uint32_t hash = 2166136261u;
    for (char c : pName) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace eng::anim
