// CloudSaveManager: the engine of the cloud backup over the object storage stand-in
// (sdk/ObjectStoreSdk.h) of the current engine. It waits for the storage to be usable, names the
// player's object (folder "data0" of the subclass's bucket), fetches its metadata and content (at most
// MAX_DOWNLOAD_BYTES), uploads new content with custom metadata, and reports each outcome as a result
// event on the game bus. A missing object (ERROR_OBJECT_NOT_FOUND) is success without data. One content
// transfer and one metadata fetch at a time. The subclass supplies the data, the name, the bucket and
// the metadata entries, and acts on the events. Answers reach it on the main thread in later frames;
// an answer that arrives after the manager is gone is dropped.
#pragma once

#include "framework/Events.h"
#include "sdk/ObjectStoreSdk.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ICloudData;

class CloudSaveUploadDataResultEvent : public GameEvent {
public:
    explicit CloudSaveUploadDataResultEvent(bool pSuccess) : success(pSuccess) {}
    bool success;
};

class CloudSaveDownloadDataResultEvent : public GameEvent {
public:
    CloudSaveDownloadDataResultEvent(bool pSuccess, std::optional<std::string> pData)
        : success(pSuccess), data(std::move(pData)) {}
    bool success;
    // nullopt when there is no cloud object (or the download failed).
    std::optional<std::string> data;
};

class CloudSaveDownloadMetatDataResultEvent : public GameEvent {
public:
    explicit CloudSaveDownloadMetatDataResultEvent(bool pSuccess) : success(pSuccess) {}
    bool success;
};

class CloudSaveManager {
public:
    static constexpr int TASK_NONE = 0;
    static constexpr int TASK_BACKUP = 1;
    static constexpr int TASK_RESTORE = 2;
    static constexpr int TASK_AUTO_RESTORE = 3;
    static constexpr size_t MAX_DOWNLOAD_BYTES = 1048576;
    static constexpr int ERROR_OBJECT_NOT_FOUND = ObjectStoreSdk::ERROR_OBJECT_NOT_FOUND;
    static constexpr const char* FOLDER = "data0";

    CloudSaveManager(const CloudSaveManager&) = delete;
    CloudSaveManager& operator=(const CloudSaveManager&) = delete;
    virtual ~CloudSaveManager() = default;

    // init() when not ready.
    void checkInit();
    // Asks the storage whether it is usable (once until it answers; again after a refusal).
    void init();
    // The player's object, cached once named; nullopt when it cannot be named.
    [[nodiscard]] std::optional<StorageReference> getUserStorage();
    virtual void onSignedIn();
    // Once per manager, and only when the player's object can be named: metadata, then content.
    void collectDataWhenSignIn();
    // False when the object cannot be named or a fetch is under way.
    bool downloadMetaData();
    void downloadData();
    void uploadDataNow();
    // False when not ready, busy or the player's object cannot be named.
    bool backUpData();
    // The callback runs when the restore ends; it is stored even when the restore is refused.
    bool restoreData(std::function<void()> pRestoreCallback);
    void cancelRestore() { cancelCurrentRestoreProcess = true; }

    [[nodiscard]] bool checkConditionToProcess() const { return mReady && !mProcessing; }
    // Milliseconds since 1970-01-01 UTC of the cloud object's last update; 0 before any.
    [[nodiscard]] int64_t getLastBackUpTime() const { return mLastBackup; }
    [[nodiscard]] int getPendingTask() const { return mPendingTask; }
    [[nodiscard]] bool isProcessing() const { return mProcessing; }
    [[nodiscard]] bool isGettingMetatdata() const { return mGettingMetatdata; }
    [[nodiscard]] bool isReady() const { return mReady; }
    void setEnable(bool pEnable) { mEnable = pEnable; }

protected:
    CloudSaveManager() = default;

    virtual void processMetaData(const StorageMetadata& pMetadata) = 0;
    virtual void buildCustomMetaData(std::map<std::string, std::string>& pDic) = 0;
    // Null when there is no data to back up.
    [[nodiscard]] virtual ICloudData* getData() = 0;
    // nullopt when the player's object cannot be named.
    [[nodiscard]] virtual std::optional<std::string> getUserStorageName() = 0;
    [[nodiscard]] virtual std::string getFireBaseUrl() = 0;

    // Whether a dependency check is waiting for its answer.
    [[nodiscard]] bool isInitRequested() const { return mInit; }
    // Real seconds since start-up of the last answer "not usable"; nullopt before any.
    [[nodiscard]] std::optional<double> lastRefusal() const { return mLastRefusal; }

    bool cancelCurrentRestoreProcess = false;
    std::function<void()> mRestoreCallback;

private:
    void configureAnalytics();

    std::optional<StorageReference> mBigStorage;
    std::optional<StorageReference> mUserStorage;
    bool mInit = false;
    bool mReady = false;
    int mPendingTask = TASK_BACKUP;
    bool mProcessing = false;
    bool mGettingMetatdata = false;
    int64_t mLastBackup = 0;
    bool mEnable = true;
    bool mDataCollectedWhenSignedIn = false;
    std::optional<double> mLastRefusal;
    std::shared_ptr<char> mAlive = std::make_shared<char>();
};
