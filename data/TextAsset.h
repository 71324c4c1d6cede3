// A JSON text asset: the text of one data table and the name it is known by
// (its file name), which every error message about it carries. Reading a file
// is the only I/O here; the tables themselves are parsed by their readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct TextAsset {
    std::string name;
    std::string text;
};

// Tables larger than this are damaged and never read into memory.
inline constexpr std::uintmax_t MAX_TABLE_BYTES = std::uintmax_t{16} << 20;

// Reads a whole file. Throws DataError (naming pName) when it is missing,
// unreadable or larger than MAX_TABLE_BYTES.
[[nodiscard]] TextAsset readTextAsset(const std::filesystem::path& pPath, const std::string& pName);
