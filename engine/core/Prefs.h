// Key/value text preferences with an explicit flush. MemoryPrefs keeps the
// pairs in memory (tests); FilePrefs keeps them in one file, written
// atomically on flush (temporary file, fsync, rename, fsync of the folder),
// so a crash leaves the previous file or the new one, whole.
#pragma once

#include <map>
#include <string>

namespace eng {

class Prefs {
public:
    virtual ~Prefs() = default;
    [[nodiscard]] virtual std::string getString(const std::string& pKey,
                                                const std::string& pDefault) const = 0;
    virtual void setString(const std::string& pKey, const std::string& pValue) = 0;
    [[nodiscard]] virtual bool hasKey(const std::string& pKey) const = 0;
    virtual void deleteKey(const std::string& pKey) = 0;
    // Makes every change durable. False when it could not be written.
    virtual bool flush() = 0;
};

class MemoryPrefs : public Prefs {
public:
    [[nodiscard]] std::string getString(const std::string& pKey, const std::string& pDefault) const override;
    void setString(const std::string& pKey, const std::string& pValue) override;
    [[nodiscard]] bool hasKey(const std::string& pKey) const override;
    void deleteKey(const std::string& pKey) override;
    bool flush() override;
    [[nodiscard]] int flushCount() const { return mFlushCount; }

private:
    std::map<std::string, std::string> mValues;
    int mFlushCount = 0;
};

class FilePrefs : public Prefs {
public:
    // Reads pPath when it exists; a missing file starts empty, a damaged one starts empty and is
    // renamed to pPath + ".damaged".
    explicit FilePrefs(std::string pPath);

    [[nodiscard]] std::string getString(const std::string& pKey, const std::string& pDefault) const override;
    void setString(const std::string& pKey, const std::string& pValue) override;
    [[nodiscard]] bool hasKey(const std::string& pKey) const override;
    void deleteKey(const std::string& pKey) override;
    bool flush() override;

    [[nodiscard]] const std::string& path() const { return mPath; }
    // Test seam: the next flush writes and syncs its temporary file, then
    // stops before the rename, as a crash at that point would.
    void failNextFlushBeforeRename() { mFailBeforeRename = true; }

private:
    std::string mPath;
    std::map<std::string, std::string> mValues;
    bool mDirty = false;
    bool mFailBeforeRename = false;
};

} // namespace eng
