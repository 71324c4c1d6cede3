#include "engine/core/Prefs.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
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

FilePrefs::FilePrefs(std::string pPath) : mPath(std::move(pPath)) {
    std::ifstream in(mPath, std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // The damaged bytes are kept aside, so the next save cannot destroy what may still be recovered.
        in.close();
        const std::string aside = mPath + ".damaged";
        std::error_code ec;
        std::filesystem::rename(mPath, aside, ec);
        logWarning("preferences file is damaged, starting empty: " + mPath +
                   (ec ? std::string(" (could not keep a copy: ") + ec.message() + ")"
                       : " (kept as " + aside + ")"));
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_string()) mValues[it.key()] = it.value().get<std::string>();
    }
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
    if (mValues.erase(pKey) != 0) mDirty = true;
}

namespace {
bool writeAll(int pFd, const std::string& pText) {
    size_t done = 0;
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
} // namespace

bool FilePrefs::flush() {
    if (!mDirty && std::filesystem::exists(mPath)) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : mValues)
        doc[k] = v;
    const std::string text = doc.dump();

    std::filesystem::path target(mPath);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = mPath + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("cannot write preferences: " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        logError("cannot write preferences: " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (mFailBeforeRename) {
        mFailBeforeRename = false;
        return false;
    }
    if (::rename(tmp.c_str(), mPath.c_str()) != 0) {
        logError("cannot replace preferences: " + mPath + ": " + std::strerror(errno));
        return false;
    }
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    mDirty = false;
    return true;
}

} // namespace eng
