// ObjectStoreSdk: the stand-in of the cloud object storage SDK, kept in a folder. A bucket is a folder
// named after its address; an object's bytes live under "objects/" and its metadata (custom entries and
// the update time, the device clock's wall milliseconds) under "meta/" as JSON beside them, each written
// to a temporary file and renamed. Every answer (the dependency check, metadata, download, upload) is
// delivered in a later frame, at the start of its update, on the main thread, in request order.
// Object paths are "/"-separated names of letters, digits, ".", "_" and "-" (no "." or ".." segment):
// anything else fails, so no path leaves the bucket's folder. Uploads are capped at maxObjectBytes().
// Tests inject failures per operation, the dependency answer and the delay in frames, and count
// requests. One per Engine (Engine::system). Cost: one small file read or write per answered request.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where an object lives: a bucket address and a path inside it ("" is the bucket's root).
struct StorageReference {
    std::string bucket;
    std::string path;

    // The reference one level down; a name with "/" in it goes down several levels.
    [[nodiscard]] StorageReference child(std::string_view pName) const;
    // The last path segment.
    [[nodiscard]] std::string name() const;
    bool operator==(const StorageReference&) const = default;
};

struct StorageMetadata {
    StorageReference reference;
    int64_t sizeBytes = 0;
    int64_t updatedMillis = 0; // milliseconds since 1970-01-01 UTC
    std::map<std::string, std::string> custom;
};

struct StorageResult {
    bool ok = false;
    // Failure: every error the store reports (at least one code).
    std::vector<int> errorCodes;
    std::string message;
    StorageMetadata metadata; // metadata and upload answers
    std::string bytes;        // download answers
    [[nodiscard]] bool hasError(int pCode) const;
};

enum class DependencyStatus { Available, Unavailable };

class ObjectStoreSdk final : public eng::EngineSystem {
public:
    static constexpr int ERROR_UNKNOWN = -13000;
    static constexpr int ERROR_OBJECT_NOT_FOUND = -13010;
    static constexpr int ERROR_TOO_LARGE = -13100;
    static constexpr int ERROR_INVALID_PATH = -13101;
    static constexpr int ERROR_CANCELLED = -13102;
    static constexpr size_t DEFAULT_MAX_OBJECT_BYTES = 8u << 20;

    enum class Request { Dependencies, Metadata, Download, Upload, Count };

    using Callback = std::function<void(const StorageResult&)>;
    using DependencyCallback = std::function<void(DependencyStatus)>;

    // The folder is "objectstore" beside file preferences, else a temporary folder removed with the SDK.
    explicit ObjectStoreSdk(eng::Engine& pEngine);
    ~ObjectStoreSdk() override;
    [[nodiscard]] static ObjectStoreSdk& of(eng::Engine& pEngine) { return pEngine.system<ObjectStoreSdk>(); }

    [[nodiscard]] StorageReference reference(std::string_view pBucketAddress) const {
        return {std::string(pBucketAddress), ""};
    }

    void checkDependencies(DependencyCallback pDone);
    void getMetadata(const StorageReference& pObject, Callback pDone);
    // Fails with ERROR_TOO_LARGE when the object holds more than pMaxBytes.
    void getBytes(const StorageReference& pObject, size_t pMaxBytes, Callback pDone);
    // Replaces the object's bytes and custom metadata.
    void putBytes(const StorageReference& pObject, std::string pBytes,
                  std::map<std::string, std::string> pCustom, Callback pDone);

    // Test controls.
    void setRoot(std::filesystem::path pRoot) { mRoot = std::move(pRoot); }
    [[nodiscard]] const std::filesystem::path& root() const { return mRoot; }
    void setDependencyStatus(DependencyStatus pStatus) { mDependencyStatus = pStatus; }
    // Frames between a request and its answer, at least 1.
    void setDelayFrames(int pFrames) { mDelayFrames = pFrames < 1 ? 1 : pFrames; }
    void setMaxObjectBytes(size_t pBytes) { mMaxObjectBytes = pBytes; }
    [[nodiscard]] size_t maxObjectBytes() const { return mMaxObjectBytes; }
    // The next pTimes requests of the kind fail with pCode, without touching the folder.
    void failNext(Request pRequest, int pCode, int pTimes = 1);
    [[nodiscard]] int requestCount(Request pRequest) const { return mCounts[static_cast<size_t>(pRequest)]; }
    [[nodiscard]] size_t pendingAnswers() const { return mPending.size(); }
    // Synchronous access to the folder, as another device would leave it. False for an invalid path.
    bool writeObject(const StorageReference& pObject, const std::string& pBytes,
                     const std::map<std::string, std::string>& pCustom, int64_t pUpdatedMillis);
    [[nodiscard]] std::optional<std::string> readObject(const StorageReference& pObject) const;
    [[nodiscard]] std::optional<StorageMetadata> readMetadata(const StorageReference& pObject) const;

private:
    struct Pending {
        int64_t dueFrame = 0;
        std::function<void()> answer;
    };
    void queue(std::function<void()> pAnswer);
    void deliver();
    // The injected failure for this request, taken now.
    [[nodiscard]] std::optional<int> takeFailure(Request pRequest);
    // Empty when the reference is not a valid object path.
    [[nodiscard]] std::optional<std::filesystem::path> objectFile(const StorageReference& pObject) const;
    [[nodiscard]] std::optional<std::filesystem::path> metaFile(const StorageReference& pObject) const;
    [[nodiscard]] StorageResult doMetadata(const StorageReference& pObject) const;
    [[nodiscard]] StorageResult doDownload(const StorageReference& pObject, size_t pMaxBytes) const;
    [[nodiscard]] StorageResult doUpload(const StorageReference& pObject, const std::string& pBytes,
                                         const std::map<std::string, std::string>& pCustom);

    eng::Engine& mEngine;
    std::filesystem::path mRoot;
    bool mOwnsRoot = false;
    DependencyStatus mDependencyStatus = DependencyStatus::Available;
    int mDelayFrames = 1;
    size_t mMaxObjectBytes = DEFAULT_MAX_OBJECT_BYTES;
    std::array<std::deque<int>, static_cast<size_t>(Request::Count)> mFailures;
    std::array<int, static_cast<size_t>(Request::Count)> mCounts{};
    std::deque<Pending> mPending;
    eng::Disposable mHook;
};
