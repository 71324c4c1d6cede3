// A JSON text asset: the text of one data table and the name it is known by
// (its file name), which every error message about it carries. Reading a file
// is the only I/O here; the tables themselves are parsed by their readers.
#pragma once

#include <filesystem>
#include <string>

struct TextAsset {
    std::string name;
    std::string text;
};

// Reads a whole file. Throws DataError (naming pName) when it is missing or unreadable.
[[nodiscard]] TextAsset readTextAsset(const std::filesystem::path& pPath, const std::string& pName);
