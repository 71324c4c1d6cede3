/*
 * Keeps storage objects as files and answers requests through a frame queue. A public request
 * counts itself, takes an injected failure if one waits, and queues a closure; deliver(), run by a
 * PreUpdate hook, later runs the closure, which does the file work through doMetadata(),
 * doDownload() or doUpload() and then calls back. Since the work happens at delivery and in
 * request order, a download sees the uploads requested before it. File locations come from
 * objectFile() and metaFile(), which refuse invalid paths. writeObject(), readObject() and
 * readMetadata() bypass the queue.
 */
#include "sdk/ObjectStoreSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Accepts one path segment of ASCII letters, digits, ".", "_" and "-". Refusing the empty segment
// also rules out leading, trailing and doubled slashes.
bool safeSegment(std::string_view pSegment) {
    if (pSegment.empty() || pSegment == "." || pSegment == "..") return false;
    for (const char c : pSegment) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The path as folder names, or nothing when any segment is unsafe (or the path is empty).
std::optional<fs::path> safeRelative(std::string_view pPath) {
    if (pPath.empty()) return std::nullopt;
    fs::path out;
    size_t start = 0;
    // Checks and appends one segment per turn: "a/b.txt" gives "a", then "b.txt", where no further
    // slash is found and the path is returned. "a//b" fails at its empty middle segment.
    for (;;) {
        const size_t end = pPath.find('/', start);
        const std::string_view segment =
            pPath.substr(start, end == std::string_view::npos ? end : end - start);
        if (!safeSegment(segment)) return std::nullopt;
        out /= std::string(segment);
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// A bucket address as one folder name: every character outside the safe set becomes "_".
std::string bucketFolder(std::string_view pBucket) {
    std::string out;
    for (const char c : pBucket) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.';
        out += ok ? c : '_';
    }
    // These names would mean the root itself or its parent, so they get a prefix: ".." becomes
    // "_..", and an empty address becomes "_".
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out;
}

// Nothing when the file can't be opened or reading breaks off; an empty file gives an empty
// string.
std::optional<std::string> readFile(const fs::path& pFile) {
    std::ifstream in(pFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool writeFileAtomically(const fs::path& pFile, const std::string& pText) {
    std::error_code ec;
    fs::create_directories(pFile.parent_path(), ec);
    if (ec) return false;
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and a reader finds either the old content or the new.
    const fs::path temp = pFile.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(pText.data(), static_cast<std::streamsize>(pText.size()));
        // Flushing brings a late write error, such as a full disk, into the stream state before
        // the target is replaced. The block then closes the file ahead of the rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(temp, pFile, ec);
    return !ec;
}

StorageResult failure(int pCode, std::string pMessage) {
    StorageResult result;
    result.errorCodes.push_back(pCode);
    result.message = std::move(pMessage);
    return result;
}

} // namespace

StorageReference StorageReference::child(std::string_view pName) const {
    // Joining with "/" here would give a leading slash, which safeRelative() refuses.
    if (path.empty()) return {bucket, std::string(pName)};
    return {bucket, path + "/" + std::string(pName)};
}

std::string StorageReference::name() const {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StorageResult::hasError(int pCode) const {
    for (const int code : errorCodes)
        if (code == pCode) return true;
    return false;
}

ObjectStoreSdk::ObjectStoreSdk(eng::Engine& pEngine) : mEngine(pEngine) {
    // With file preferences the objects outlive the engine, next to the preferences file.
    // Otherwise random digits give this instance its own temporary folder, which the destructor
    // removes.
    if (const auto* file = dynamic_cast<const eng::FilePrefs*>(&pEngine.prefs())) {
        mRoot = fs::path(file->path()).parent_path() / "objectstore";
    } else {
        std::random_device device;
        mRoot =
            fs::temp_directory_path() / ("vt_objects_" + std::to_string(device()) + std::to_string(device()));
        mOwnsRoot = true;
    }
    mHook = mEngine.addFrameHook(eng::FrameStage::PreUpdate, [this](float) { deliver(); });
}

ObjectStoreSdk::~ObjectStoreSdk() {
    mHook.dispose();
    if (mOwnsRoot) {
        // The error code overload keeps a file system error from being thrown out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }
}

void ObjectStoreSdk::checkDependencies(DependencyCallback pDone) {
    ++mCounts[static_cast<size_t>(Request::Dependencies)];
    // Copied now, so a later setDependencyStatus() does not change an answer already queued.
    const DependencyStatus status = mDependencyStatus;
    queue([status, done = std::move(pDone)] {
        if (done) done(status);
    });
}

void ObjectStoreSdk::getMetadata(const StorageReference& pObject, Callback pDone) {
    ++mCounts[static_cast<size_t>(Request::Metadata)];
    // The failure is taken at the request and not at delivery, so failNext() hits the next
    // requests made and leaves those already queued alone.
    const auto injected = takeFailure(Request::Metadata);
    // The reference is captured by value because the caller's object may be gone when the answer
    // runs.
    queue([this, pObject, injected, done = std::move(pDone)] {
        const StorageResult result = injected ? failure(*injected, "injected failure") : doMetadata(pObject);
        if (done) done(result);
    });
}

void ObjectStoreSdk::getBytes(const StorageReference& pObject, size_t pMaxBytes, Callback pDone) {
    ++mCounts[static_cast<size_t>(Request::Download)];
    const auto injected = takeFailure(Request::Download);
    queue([this, pObject, pMaxBytes, injected, done = std::move(pDone)] {
        // An injected failure replaces the whole operation, so the folder is not read.
        const StorageResult result =
            injected ? failure(*injected, "injected failure") : doDownload(pObject, pMaxBytes);
        if (done) done(result);
    });
}

void ObjectStoreSdk::putBytes(const StorageReference& pObject, std::string pBytes,
                              std::map<std::string, std::string> pCustom, Callback pDone) {
    ++mCounts[static_cast<size_t>(Request::Upload)];
    const auto injected = takeFailure(Request::Upload);
    // Bytes and custom entries move into the closure, which holds them until the upload is carried
    // out in a later frame.
    queue([this, pObject, injected, bytes = std::move(pBytes), custom = std::move(pCustom),
           done = std::move(pDone)] {
        const StorageResult result =
            injected ? failure(*injected, "injected failure") : doUpload(pObject, bytes, custom);
        if (done) done(result);
    });
}

void ObjectStoreSdk::failNext(Request pRequest, int pCode, int pTimes) {
    // Codes add up behind those already waiting for this kind of request; zero or negative pTimes
    // adds none.
    for (int i = 0; i < pTimes; ++i)
        mFailures[static_cast<size_t>(pRequest)].push_back(pCode);
}

std::optional<int> ObjectStoreSdk::takeFailure(Request pRequest) {
    auto& failures = mFailures[static_cast<size_t>(pRequest)];
    if (failures.empty()) return std::nullopt;
    const int code = failures.front();
    failures.pop_front();
    return code;
}

void ObjectStoreSdk::queue(std::function<void()> pAnswer) {
    // The delay in force now is fixed into the entry; setDelayFrames() affects later requests
    // only.
    mPending.push_back({mEngine.time().frameCount() + mDelayFrames, std::move(pAnswer)});
}

void ObjectStoreSdk::deliver() {
    const int64_t frame = mEngine.time().frameCount();
    // Answers queued while delivering wait for a later frame.
    size_t due = 0;
    // Stops at the first entry not yet due, which keeps request order when the delay was
    // shortened: a request due in frame 15 holds back a later one due in frame 12.
    while (due < mPending.size() && mPending[due].dueFrame <= frame)
        ++due;
    // The due answers leave mPending before one of them runs, because a callback may make new
    // requests and so change the deque.
    std::deque<Pending> batch(std::make_move_iterator(mPending.begin()),
                              std::make_move_iterator(mPending.begin() + static_cast<std::ptrdiff_t>(due)));
    mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(due));
    for (Pending& pending : batch) {
        // Caught per answer, so one throwing callback does not cost the rest of the batch their
        // answers.
        try {
            pending.answer();
        } catch (const std::exception& e) {
            eng::logError(std::string("ObjectStoreSdk: an answer's callback failed: ") + e.what());
        }
    }
}

std::optional<fs::path> ObjectStoreSdk::objectFile(const StorageReference& pObject) const {
    const auto relative = safeRelative(pObject.path);
    if (!relative) return std::nullopt;
    return mRoot / bucketFolder(pObject.bucket) / "objects" / *relative;
}

std::optional<fs::path> ObjectStoreSdk::metaFile(const StorageReference& pObject) const {
    const auto relative = safeRelative(pObject.path);
    if (!relative) return std::nullopt;
    // The suffix is appended, not swapped for the extension, so "a/b.txt" and "a/b.png" keep
    // separate files "a/b.txt.json" and "a/b.png.json".
    return mRoot / bucketFolder(pObject.bucket) / "meta" / (relative->string() + ".json");
}

std::optional<StorageMetadata> ObjectStoreSdk::readMetadata(const StorageReference& pObject) const {
    const auto object = objectFile(pObject);
    const auto meta = metaFile(pObject);
    std::error_code ec;
    // The object file alone decides whether the object exists.
    if (!object || !meta || !fs::is_regular_file(*object, ec)) return std::nullopt;
    StorageMetadata out;
    out.reference = pObject;
    out.sizeBytes = static_cast<int64_t>(fs::file_size(*object, ec));
    if (ec) return std::nullopt;
    if (const auto text = readFile(*meta)) {
        // Parsing without exceptions gives a discarded value for broken text, which is not an
        // object. Missing or broken metadata thus leaves the update time 0 and the custom entries
        // empty.
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object()) {
            if (const auto it = doc.find("updated"); it != doc.end() && it->is_number_integer())
                out.updatedMillis = it->get<int64_t>();
            if (const auto it = doc.find("custom"); it != doc.end() && it->is_object()) {
                for (const auto& [key, value] : it->items())
                    if (value.is_string()) out.custom[key] = value.get<std::string>();
            }
        }
    }
    return out;
}

std::optional<std::string> ObjectStoreSdk::readObject(const StorageReference& pObject) const {
    const auto object = objectFile(pObject);
    if (!object) return std::nullopt;
    return readFile(*object);
}

bool ObjectStoreSdk::writeObject(const StorageReference& pObject, const std::string& pBytes,
                                 const std::map<std::string, std::string>& pCustom, int64_t pUpdatedMillis) {
    const auto object = objectFile(pObject);
    const auto meta = metaFile(pObject);
    if (!object || !meta) return false;
    nlohmann::json doc;
    doc["updated"] = pUpdatedMillis;
    doc["custom"] = nlohmann::json::object();
    for (const auto& [key, value] : pCustom)
        doc["custom"][key] = value;
    // Text that is not valid UTF-8 gets replacement characters here; by default dump() would
    // throw.
    const std::string metaText = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Metadata goes first: a new object is not found until its bytes are in place, and by then its
    // metadata can be read.
    return writeFileAtomically(*meta, metaText) && writeFileAtomically(*object, pBytes);
}

StorageResult ObjectStoreSdk::doMetadata(const StorageReference& pObject) const {
    // Checked apart because readMetadata() gives the same empty answer for an invalid path and a
    // missing object.
    if (!objectFile(pObject)) return failure(ERROR_INVALID_PATH, "invalid object path");
    auto meta = readMetadata(pObject);
    if (!meta) return failure(ERROR_OBJECT_NOT_FOUND, "object not found");
    StorageResult result;
    result.ok = true;
    result.metadata = std::move(*meta);
    return result;
}

StorageResult ObjectStoreSdk::doDownload(const StorageReference& pObject, size_t pMaxBytes) const {
    StorageResult meta = doMetadata(pObject);
    if (!meta.ok) return meta;
    // The size on disk is compared before loading, so an object over the limit is not read into
    // memory. One of exactly pMaxBytes passes.
    if (static_cast<uint64_t>(meta.metadata.sizeBytes) > pMaxBytes)
        return failure(ERROR_TOO_LARGE, "the object is larger than the download allows");
    auto bytes = readObject(pObject);
    if (!bytes) return failure(ERROR_UNKNOWN, "the object could not be read");
    // The file may have grown since its size was taken, so the bytes actually read are checked
    // too.
    if (bytes->size() > pMaxBytes)
        return failure(ERROR_TOO_LARGE, "the object is larger than the download allows");
    StorageResult result;
    result.ok = true;
    result.metadata = std::move(meta.metadata);
    result.bytes = std::move(*bytes);
    return result;
}

StorageResult ObjectStoreSdk::doUpload(const StorageReference& pObject, const std::string& pBytes,
                                       const std::map<std::string, std::string>& pCustom) {
    if (!objectFile(pObject)) return failure(ERROR_INVALID_PATH, "invalid object path");
    // Limit and update time are those at delivery, not at the putBytes() call.
    if (pBytes.size() > mMaxObjectBytes)
        return failure(ERROR_TOO_LARGE, "the object is larger than the store allows");
    if (!writeObject(pObject, pBytes, pCustom, mEngine.clock().wallMillis()))
        return failure(ERROR_UNKNOWN, "the object could not be written");
    // Read back from the folder, so the answer carries the stored size, time and custom entries.
    return doMetadata(pObject);
}
