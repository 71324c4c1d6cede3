// KCloudSave: the game's cloud backup controller. It backs up the player's purchased units
// (GameData::backUpData) into the object "data0/a_{id}" of the game's bucket, id being the saved social
// id, else the signed-in game-services user's id; an id other than letters, digits, "_" and "-", or
// longer than 128 characters, names no object. Every download is merged into the backup; a backup
// uploads only when the device has units the cloud copy lacks (or there is no cloud copy and the
// device has units); a restore runs the (empty) restore step unless cancelled, then its callback. A
// downloaded text that is not a whole backup counts as a failed download. Pushed backups wait in a
// per-frame step of the bootstrap component; while the storage is not usable it is asked again at most
// once every NOT_READY_RETRY_SECONDS of real time. The game never creates the controller.
// Main thread only; needs a current engine and the bootstrap component.
#pragma once

#include "framework/KGame.h"
#include "online/CloudSaveManager.h"

#include <memory>
#include <optional>
#include <string>

class BackUpData;

class KCloudSave final : public CloudSaveManager, public IUpdateHander {
public:
    static constexpr const char* BUCKET_URL = "vtstore://vantrel-backup";
    static constexpr const char* OBJECT_PREFIX = "a_";
    static constexpr size_t MAX_ID_LENGTH = 128;
    static constexpr double MANUAL_BACKUP_INTERVAL_SECONDS = 600;
    static constexpr double NOT_READY_RETRY_SECONDS = 60;

    // The published controller, created when there is none; checkInit() on it.
    static KCloudSave& getInstance();
    // A new controller, published in place of any earlier one; checkInit() on it.
    static KCloudSave& newInstance();
    // Drops the published controller (the end of a run).
    static void destroyInstance();

    KCloudSave();
    ~KCloudSave() override;

    // When restores are not refused, a backup is wanted at the next frame.
    void pushDataToCloud();
    void onManagedUpdated(float pSecondsElapsed) override;
    // Asked for by the player; false when refused.
    bool manualBackup();
    // 600 s of real time since start-up, or since the last manual backup.
    [[nodiscard]] bool canManualBackup() const;
    [[nodiscard]] int getLastBackUpMissionLevel() const { return mLastMissionLevel; }
    // Restore steps run so far (a cancelled restore runs none).
    [[nodiscard]] int restoreStepsRun() const { return mRestoreStepsRun; }

    void handleUploadResult(const CloudSaveUploadDataResultEvent& pEvent);
    void handleDownloadResult(const CloudSaveDownloadDataResultEvent& pEvent);
    void restoreDataFromServer();

    // "a_" + pId, or nullopt for an empty or unsafe id.
    [[nodiscard]] static std::optional<std::string> objectNameFor(const std::string& pId);

protected:
    void processMetaData(const StorageMetadata& pMetadata) override;
    void buildCustomMetaData(std::map<std::string, std::string>& pDic) override;
    [[nodiscard]] ICloudData* getData() override;
    [[nodiscard]] std::optional<std::string> getUserStorageName() override;
    [[nodiscard]] std::string getFireBaseUrl() override { return BUCKET_URL; }

private:
    // The player's backup, read from the player data each time (it is rebuilt with the data).
    [[nodiscard]] BackUpData* backUp() const;

    static inline std::unique_ptr<KCloudSave> instance;

    bool mFlagPendingBackup = false;
    bool mManualBackup = false;
    bool mRefuseRestore = false;
    double mLastManualBackup = 0;
    int mLastMissionLevel = 0;
    int mRestoreStepsRun = 0;
    EventSubscription mUploadSubscription;
    EventSubscription mDownloadSubscription;
};
