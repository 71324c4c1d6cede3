// Text assets by name. A name is a relative path under the asset root, with
// '/' separators ("anim/soldier.json"); when the exact file is missing the
// loader tries the name with ".json" then ".txt", so "units" finds "units.json".
// Names that are absolute or climb out of the root ("..") are refused.
// Files are read whole on each call: cache what is read often.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
public:
    virtual ~Resources() = default;
    // The text, or nullopt when there is no such asset (or the name is refused).
    [[nodiscard]] virtual std::optional<std::string> loadText(std::string_view pName) const = 0;
};

class FileResources final : public Resources {
public:
    // A larger file reads as missing: it is never loaded into memory whole.
    static constexpr std::uintmax_t MAX_TEXT_BYTES = std::uintmax_t{16} << 20;
    explicit FileResources(std::string pRoot);
    [[nodiscard]] std::optional<std::string> loadText(std::string_view pName) const override;
    [[nodiscard]] const std::string& root() const { return mRoot; }

private:
    std::string mRoot;
};

// Texts set in memory, over an optional base that answers the rest (tests).
class MemoryResources final : public Resources {
public:
    explicit MemoryResources(std::unique_ptr<Resources> pBase = nullptr) : mBase(std::move(pBase)) {}
    void set(std::string pName, std::string pText) { mTexts[std::move(pName)] = std::move(pText); }
    // Hides the base's asset of that name too.
    void hide(std::string pName) { mHidden[std::move(pName)] = true; }
    [[nodiscard]] std::optional<std::string> loadText(std::string_view pName) const override;

private:
    std::unique_ptr<Resources> mBase;
    std::map<std::string, std::string, std::less<>> mTexts;
    std::map<std::string, bool, std::less<>> mHidden;
};

// The folder of the running executable; empty when it cannot be found.
[[nodiscard]] std::filesystem::path executableFolder();

// A name that stays inside the root: relative, no "." / ".." / empty parts, no '\\'.
[[nodiscard]] bool isSafeAssetName(std::string_view pName);

} // namespace eng
