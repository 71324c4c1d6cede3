/*
 * Stores string preferences in a map, either in memory alone or backed by a JSON file. Loading
 * tries the main file, then the previous generation beside it, and renames damaged files aside.
 * Setters change the map and mark it dirty; the disk changes when flush writes a temporary file,
 * syncs it, moves the main file to the previous generation and renames the temporary into place.
 * If the main file exists but cannot be read, the recorded error makes every later flush refuse to
 * write.
 */
#include "engine/core/Prefs.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::string MemoryPrefs::getString(const std::string& pKey, const std::string& pDefault) const {
    auto it = mValues.find(pKey);
    return it == mValues.end() ? pDefault : it->second;
}
void MemoryPrefs::setString(const std::string& pKey, const std::string& pValue) {
    mValues[pKey] = pValue;
}
bool MemoryPrefs::hasKey(const std::string& pKey) const {
    return mValues.count(pKey) != 0;
}
void MemoryPrefs::deleteKey(const std::string& pKey) {
    mValues.erase(pKey);
}
bool MemoryPrefs::flush() {
    ++mFlushCount;
    return true;
}

namespace {
const std::string GENERATION_SUFFIX = ".1";

bool writeAll(int pFd, const std::string& pText) {
    size_t done = 0;
    // write may accept only part of the data, so the loop resumes at the first unwritten byte; a
    // call interrupted by a signal is repeated.
    while (done < pText.size()) {
        ssize_t n = ::write(pFd, pText.data() + done, pText.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Up to pMax + 1 bytes of pFd, so an oversized file is told without reading it whole.
bool readAtMost(int pFd, size_t pMax, std::string& pText) {
    char buffer[65536];
    while (pText.size() <= pMax) {
        // With pMax 10 and a 50-byte file, 11 bytes are read and the loop ends; the caller sees a
        // size above the limit.
        const size_t want = std::min(sizeof buffer, pMax + 1 - pText.size());
        const ssize_t n = ::read(pFd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        pText.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

bool fileExists(const std::string& pPath) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link still counts as an existing name.
    return ::lstat(pPath.c_str(), &st) == 0;
}
} // namespace

FilePrefs::FilePrefs(std::string pPath, FilePrefsFaults pFaults) : mPath(std::move(pPath)), mFaults(pFaults) {
    std::string why;
    switch (readFile(mPath, why)) {
    case Read::Loaded:
        return;
    case Read::Unreadable:
        // The owner reports it: the run must stop before anything could write over the file.
        mReadError = "cannot read the preferences file " + mPath + ": " + why;
        return;
    case Read::Damaged:
        keepAside(mPath, why);
        break;
    case Read::Missing:
        // A save killed between its two renames leaves only the previous generation.
        if (!fileExists(mPath + GENERATION_SUFFIX)) return;
        break;
    }
    if (readPreviousGeneration()) logWarning("preferences read from the previous generation " + mPath + ".1");
}

FilePrefs::Read FilePrefs::readFile(const std::string& pFile, std::string& pWhy) {
    const bool main = pFile == mPath;
    int fd = -1;
    // The injected error applies to the main file only, so the previous generation can still be
    // opened.
    if (main && mFaults.openErrno != 0) {
        errno = mFaults.openErrno;
    } else {
        fd = ::open(pFile.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        // Only a truly absent file is Missing. Other errors, such as denied permission, are
        // Unreadable, so existing data is not mistaken for a first start.
        if (errno == ENOENT) return Read::Missing;
        pWhy = std::strerror(errno);
        return Read::Unreadable;
    }
    std::string text;
    struct stat st {};
    // A regular file known to be too large is not read at all. The limit in readAtMost still
    // covers other file types and a file that grows after this check.
    const bool large = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       static_cast<unsigned long long>(st.st_size) > MAX_FILE_BYTES;
    const bool read = large || readAtMost(fd, MAX_FILE_BYTES, text);
    // Saved before close, which may change errno.
    const int readErrno = errno;
    ::close(fd);
    if (!read) {
        pWhy = std::strerror(readErrno);
        return Read::Unreadable;
    }
    if (large || text.size() > MAX_FILE_BYTES) {
        pWhy = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return Read::Damaged;
    }
    // With exceptions turned off, a syntax error yields a discarded value. An empty file is a
    // syntax error too and so counts as damaged.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        pWhy = "not a JSON object";
        return Read::Damaged;
    }
    // Cleared only once the document is accepted, so a failed read leaves the map as it was.
    mValues.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Values that are not strings are skipped.
        if (it.value().is_string()) mValues[it.key()] = it.value().get<std::string>();
    }
    return Read::Loaded;
}

void FilePrefs::keepAside(const std::string& pFile, const std::string& pWhy) {
    // The damaged bytes are kept, so no later save can destroy what may still be recovered.
    std::string aside;
    // Takes the first free number, because rename would replace an existing file: if .damaged.1
    // exists, .damaged.2 is used.
    for (int n = 1;; ++n) {
        aside = mPath + ".damaged." + std::to_string(n);
        if (!fileExists(aside)) break;
    }
    const bool kept = ::rename(pFile.c_str(), aside.c_str()) == 0;
    logWarning("preferences file is damaged (" + pWhy + "): " + pFile +
               (kept ? " (kept as " + aside + ")"
                     : std::string(" (could not keep a copy: ") + std::strerror(errno) + ")"));
    // The map no longer matches a file at the main path, so the next flush has to write.
    mDirty = true;
}

bool FilePrefs::readPreviousGeneration() {
    mValues.clear();
    // Set even when loading succeeds, since these values still have to be written to the main
    // file.
    mDirty = true;
    const std::string previous = mPath + GENERATION_SUFFIX;
    std::string why;
    switch (readFile(previous, why)) {
    case Read::Loaded:
        // Tells restorePrevious which file the current values came from.
        mOnPreviousGeneration = true;
        return true;
    case Read::Damaged:
        keepAside(previous, why);
        return false;
    case Read::Unreadable:
        logWarning("cannot read the previous preferences " + previous + ": " + why);
        return false;
    case Read::Missing:
        return false;
    }
    return false;
}

// Steps back one generation when the loaded values turn out to be unusable. The first call sets
// the main file aside and loads the previous one; if that is rejected as well, the next call sets
// it aside and leaves the map empty. Returns true only when older values were loaded.
bool FilePrefs::restorePrevious(const std::string& pReason) {
    if (mOnPreviousGeneration) {
        // The previous generation is damaged too: keep it aside and start empty.
        mOnPreviousGeneration = false;
        keepAside(mPath + GENERATION_SUFFIX, pReason);
        mValues.clear();
        return false;
    }
    if (fileExists(mPath)) keepAside(mPath, pReason);
    if (!readPreviousGeneration()) return false;
    logWarning("preferences read from the previous generation " + mPath + GENERATION_SUFFIX);
    return true;
}

std::string FilePrefs::getString(const std::string& pKey, const std::string& pDefault) const {
    auto it = mValues.find(pKey);
    return it == mValues.end() ? pDefault : it->second;
}
void FilePrefs::setString(const std::string& pKey, const std::string& pValue) {
    mValues[pKey] = pValue;
    mDirty = true;
}
bool FilePrefs::hasKey(const std::string& pKey) const {
    return mValues.count(pKey) != 0;
}
void FilePrefs::deleteKey(const std::string& pKey) {
    // Deleting an absent key does not cause a write.
    if (mValues.erase(pKey) != 0) mDirty = true;
}

// Records and logs the error, and returns false so that flush can return the result directly.
bool FilePrefs::fail(std::string pError) {
    mLastError = std::move(pError);
    logError(mLastError);
    return false;
}

bool FilePrefs::flush() {
    // A file that could not be read may hold the player's profile: never write over it.
    if (!mReadError.empty()) return fail(mReadError + "; not saved");
    // Even without changes, a main file that has disappeared is written again.
    if (!mDirty && fileExists(mPath)) {
        mLastError.clear();
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : mValues)
        doc[k] = v;
    const std::string text = doc.dump();

    std::filesystem::path target(mPath);
    std::error_code ec;
    // An error here is not checked, because opening the temporary file then fails and reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = mPath + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // ENOENT means the folder is absent, so there is no leftover to remove.
    if (fd < 0 && errno != ENOENT) {
        // A leftover that is a folder or not writable is ours to replace.
        std::filesystem::remove_all(tmp, ec);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return fail("cannot write preferences: " + tmp + ": " + std::strerror(errno));
    bool ok = true;
    // Simulated failures are used up one per flush that gets this far: with 2, two flushes fail
    // and the third writes normally.
    if (mWriteFailures > 0) {
        --mWriteFailures;
        errno = mWriteErrno;
        ok = false;
    }
    // The data must reach the disk before the rename, or a power cut could leave the main name on
    // incomplete contents.
    ok = ok && writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    // A close that fails may have lost written data (NFS, quota).
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        // If writing succeeded, the failure came from close and errno is current; otherwise the
        // value saved before close is the right one.
        const std::string why = std::strerror(ok ? errno : writeErrno);
        ::unlink(tmp.c_str());
        return fail("cannot write preferences: " + tmp + ": " + why);
    }
    // Stops one flush with the temporary file complete and the main file untouched.
    if (mFailBeforeRename) {
        mFailBeforeRename = false;
        return fail("preferences not replaced: stopped before the rename");
    }
    // The file being replaced is good (a damaged one was set aside at load): it becomes the previous
    // generation.
    const std::string previous = mPath + GENERATION_SUFFIX;
    // With no main file the existing previous generation stays in place. A failed rename only
    // warns, since the new values can still be saved.
    if (fileExists(mPath) && ::rename(mPath.c_str(), previous.c_str()) != 0)
        logWarning("cannot keep the previous preferences as " + previous + ": " + std::strerror(errno));
    if (::rename(tmp.c_str(), mPath.c_str()) != 0)
        return fail("cannot replace preferences: " + mPath + ": " + std::strerror(errno));
    // The main file now holds the current values, even if the folder sync below fails.
    mOnPreviousGeneration = false;
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dfd >= 0 && ::fsync(dfd) == 0;
    const int syncErrno = errno;
    if (dfd >= 0) ::close(dfd);
    // Without the folder's flush the rename may not survive a power cut: the next save writes again.
    if (!synced) return fail("cannot flush the preferences folder " + dir + ": " + std::strerror(syncErrno));
    // Reached only after every step succeeded; earlier failures leave mDirty as it was, so pending
    // changes are retried.
    mDirty = false;
    mLastError.clear();
    return true;
}

} // namespace eng
