/*
 * Finds text assets on disk or in memory. A disk lookup checks the name, joins it to the root and
 * reads the first candidate that is a regular file; an in-memory lookup consults its own texts,
 * then its hidden names, then the base it wraps. A lookup that fails comes back as nullopt.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

bool isSafeAssetName(std::string_view pName) {
    if (pName.empty() || pName.front() == '/' || pName.find('\\') != std::string_view::npos ||
        pName.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "anim/" the second pass starts at 5,
    // the size, finds an empty part and refuses the name.
    while (start <= pName.size()) {
        const size_t end = std::min(pName.find('/', start), pName.size());
        const std::string_view part = pName.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path executableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

FileResources::FileResources(std::string pRoot) : mRoot(std::move(pRoot)) {}

std::optional<std::string> FileResources::loadText(std::string_view pName) const {
    if (!isSafeAssetName(pName)) return std::nullopt;
    const std::string base = mRoot + "/" + std::string(pName);
    for (const char* ext : {"", ".json", ".txt"}) {
        const std::string path = base + ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // Assets are small; a larger file is damaged and never read whole.
        if (std::filesystem::file_size(path, ec) > MAX_TEXT_BYTES) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) return std::nullopt;
        return text.str();
    }
    return std::nullopt;
}

std::optional<std::string> MemoryResources::loadText(std::string_view pName) const {
    // A set text wins even over a hidden name, and names match exactly, with no extension tried
    // here.
    if (auto it = mTexts.find(pName); it != mTexts.end()) return it->second;
    if (mHidden.find(pName) != mHidden.end() || !mBase) return std::nullopt;
    return mBase->loadText(pName);
}

} // namespace eng
