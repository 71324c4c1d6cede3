// Key/value text preferences with an explicit flush. MemoryPrefs keeps the
// pairs in memory (tests); FilePrefs keeps them in one file, written
// atomically on flush (temporary file, fsync, rename, fsync of the folder),
// so a crash leaves the previous file or the new one, whole. FilePrefs keeps
// the file it replaces as the previous generation (path + ".1") and sets
// damaged files aside as path + ".damaged.N", never over an earlier one.
#pragma once

#include <cstddef>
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
    // Why the last flush failed; empty after a flush that succeeded.
    [[nodiscard]] virtual std::string lastError() const { return {}; }
    // A user found what was read damaged (pReason says how): the damaged
    // content is set aside and the previous generation read in its place.
    // False when there is no previous generation to read.
    virtual bool restorePrevious(const std::string& /*pReason*/) { return false; }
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

// Test seams of FilePrefs for failures the file system rarely gives on demand.
struct FilePrefsFaults {
    int openErrno = 0; // opening the file for reading fails with this errno
};

class FilePrefs : public Prefs {
public:
    // Larger files are damaged and never read whole.
    static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;

    // Reads pPath. A missing file starts empty (or from the previous generation
    // when one exists); a damaged or oversized one is set aside and the previous
    // generation read instead; one that cannot be read (permission, I/O error)
    // is left untouched, readError() says why, and nothing is ever written over it.
    explicit FilePrefs(std::string pPath, FilePrefsFaults pFaults = {});

    [[nodiscard]] std::string getString(const std::string& pKey, const std::string& pDefault) const override;
    void setString(const std::string& pKey, const std::string& pValue) override;
    [[nodiscard]] bool hasKey(const std::string& pKey) const override;
    void deleteKey(const std::string& pKey) override;
    bool flush() override;
    [[nodiscard]] std::string lastError() const override { return mLastError; }
    bool restorePrevious(const std::string& pReason) override;

    [[nodiscard]] const std::string& path() const { return mPath; }
    // One line naming the file and the reason when it exists but could not be read; else empty.
    [[nodiscard]] const std::string& readError() const { return mReadError; }
    // Test seam: the next flush writes and syncs its temporary file, then
    // stops before the rename, as a crash at that point would.
    void failNextFlushBeforeRename() { mFailBeforeRename = true; }
    // Test seam: the next pCount flushes fail writing the temporary file with pErrno.
    void failNextWrites(int pCount, int pErrno) {
        mWriteFailures = pCount;
        mWriteErrno = pErrno;
    }

private:
    enum class Read { Missing, Loaded, Damaged, Unreadable };
    Read readFile(const std::string& pFile, std::string& pWhy);
    // Renames pFile to the first free pFile-of-mPath + ".damaged.N".
    void keepAside(const std::string& pFile, const std::string& pWhy);
    // Reads the previous generation into mValues; false when it is missing or not good.
    bool readPreviousGeneration();
    bool fail(std::string pError);

    std::string mPath;
    FilePrefsFaults mFaults;
    std::map<std::string, std::string> mValues;
    std::string mReadError;
    std::string mLastError;
    bool mDirty = false;
    bool mOnPreviousGeneration = false;
    bool mFailBeforeRename = false;
    int mWriteFailures = 0;
    int mWriteErrno = 0;
};

} // namespace eng
