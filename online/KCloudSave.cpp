/*
 * Decides when the player's backup goes to the cloud and what a finished download leads to. A
 * pushed backup sets a flag that the per-frame step retries until backUpData accepts it; a manual
 * one calls backUpData directly. Either way the content is downloaded first, and
 * handleDownloadResult merges it, then uploads, restores or stops according to the pending task.
 * The player data is looked up at each use, since it can be absent or replaced between frames.
 */
#include "online/KCloudSave.h"

#include "data/BackUpData.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "online/GameServicesManager.h"

#include <charconv>

namespace {
double realTime() {
    return eng::Engine::current().time().realtimeSinceStartup();
}

bool safeId(const std::string& pId) {
    // The length limit is inclusive: 128 characters pass, 129 do not. Since "/" is refused below,
    // an id cannot reach outside the folder: "player_7" becomes "a_player_7", while "a/b" names no
    // object.
    if (pId.empty() || pId.size() > KCloudSave::MAX_ID_LENGTH) return false;
    for (const char c : pId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}
} // namespace

KCloudSave& KCloudSave::getInstance() {
    if (!instance) instance = std::make_unique<KCloudSave>();
    instance->checkInit();
    return *instance;
}

KCloudSave& KCloudSave::newInstance() {
    // The old controller goes first, so its destructor has unregistered it from the frame updates
    // before the new one registers.
    instance.reset();
    instance = std::make_unique<KCloudSave>();
    instance->checkInit();
    return *instance;
}

void KCloudSave::destroyInstance() {
    instance.reset();
}

KCloudSave::KCloudSave() {
    // Comes before checkInit, because init does nothing while the manager is disabled. The
    // listeners are also added first, so that they are in place for the first results.
    setEnable(true);
    KGame::Instance().registerUpdateHandler(this);
    mUploadSubscription = Events::instance().AddListener(this, &KCloudSave::handleUploadResult);
    mDownloadSubscription = Events::instance().AddListener(this, &KCloudSave::handleDownloadResult);
    checkInit();
}

KCloudSave::~KCloudSave() {
    if (KGame* game = KGame::existingInstance()) game->unregisterUpdateHandler(this);
}

std::optional<std::string> KCloudSave::objectNameFor(const std::string& pId) {
    if (!safeId(pId)) return std::nullopt;
    return OBJECT_PREFIX + pId;
}

BackUpData* KCloudSave::backUp() const {
    GameData* data = GameData::instance();
    return data != nullptr && GameData::isDataReady() ? &data->backUpData() : nullptr;
}

ICloudData* KCloudSave::getData() {
    return backUp();
}

std::optional<std::string> KCloudSave::getUserStorageName() {
    std::string id;
    GameData* data = GameData::instance();
    if (data != nullptr && GameData::isDataReady() && data->hasUserData())
        id = data->userData().getUserSocialId();
    // Only an empty saved id falls back to the services user; a saved id with refused characters
    // gives nullopt without asking further.
    if (id.empty()) {
        if (GameServicesManager* services = GameServicesManager::getInstance())
            id = services->getUserId().value_or("");
    }
    return objectNameFor(id);
}

void KCloudSave::buildCustomMetaData(std::map<std::string, std::string>& pDic) {
    GameData* data = GameData::instance();
    // Runs after uploadDataNow has put in "record", so writing that key here would replace the
    // record number.
    pDic["user_level"] = std::to_string(data != nullptr ? data->levelToPlay() : 0);
}

void KCloudSave::processMetaData(const StorageMetadata& pMetadata) {
    // Reset first, so metadata without a usable level reads as 0 and not as the level of an
    // earlier fetch.
    mLastMissionLevel = 0;
    const auto it = pMetadata.custom.find("user_level");
    if (it == pMetadata.custom.end()) return;
    int value = 0;
    const char* end = it->second.data() + it->second.size();
    const auto [ptr, ec] = std::from_chars(it->second.data(), end, value);
    if (ec == std::errc() && ptr == end && !it->second.empty()) mLastMissionLevel = value;
}

void KCloudSave::pushDataToCloud() {
    if (!mRefuseRestore) mFlagPendingBackup = true;
}

void KCloudSave::onManagedUpdated(float /*pSecondsElapsed*/) {
    if (!mFlagPendingBackup) return;
    if (!isReady()) {
        // Asking every frame would flood an unusable store: once a minute after its last refusal.
        const auto refused = lastRefusal();
        // A check that is still waiting is left alone. After a refusal at 100 s the next one is
        // made from 160 s on; with no refusal yet it is made at once.
        if (!isInitRequested() && (!refused || realTime() - *refused >= NOT_READY_RETRY_SECONDS)) checkInit();
        return;
    }
    // A refusal, such as a transfer under way, keeps the flag, so the next frame tries again.
    if (backUpData()) mFlagPendingBackup = false;
}

bool KCloudSave::manualBackup() {
    mLastManualBackup = realTime();
    mManualBackup = true;
    return backUpData();
}

bool KCloudSave::canManualBackup() const {
    return realTime() - mLastManualBackup >= MANUAL_BACKUP_INTERVAL_SECONDS;
}

void KCloudSave::handleUploadResult(const CloudSaveUploadDataResultEvent& pEvent) {
    if (pEvent.success) mManualBackup = false;
}

void KCloudSave::handleDownloadResult(const CloudSaveDownloadDataResultEvent& pEvent) {
    BackUpData* data = backUp();
    bool merged = false;
    bool usable = pEvent.success && data != nullptr;
    if (usable && pEvent.data) {
        // Uses the device backup's own encryption, so that the cloud text is read the same way as
        // the local one.
        BackUpData cloud(nullptr, data->getDataSaver()->getDataEncryption());
        // A text that is not a whole backup is a failed download: nothing merged, nothing uploaded.
        usable = cloud.loadFrom(*pEvent.data);
        if (usable) merged = data->mergeWith(cloud);
    } else if (usable) {
        // The units bought since the backup last looked, not the list it held then.
        data->updateData();
        merged = data->hasUnits();
    }
    if (!usable) {
        if (getPendingTask() == TASK_BACKUP && mManualBackup) mManualBackup = false;
        return;
    }
    // TASK_AUTO_RESTORE, the task set by init, matches neither branch: the first download is
    // merged and nothing more.
    if (getPendingTask() == TASK_RESTORE) {
        restoreDataFromServer();
    } else if (getPendingTask() == TASK_BACKUP && merged) {
        uploadDataNow();
    }
}

void KCloudSave::restoreDataFromServer() {
    if (!cancelCurrentRestoreProcess) {
        if (BackUpData* data = backUp()) data->restoreData();
        ++mRestoreStepsRun;
    }
    // A cancel is used up by one restore, and the callback below runs whether or not the step was
    // skipped.
    cancelCurrentRestoreProcess = false;
    // Moved out and cleared before the call, so a callback that starts another restore can store a
    // new one without it being overwritten.
    std::function<void()> callback = std::move(mRestoreCallback);
    mRestoreCallback = nullptr;
    if (callback) callback();
}
