/*
 * Runs cloud saves as a chain of asynchronous steps: a dependency check makes the manager ready,
 * the player's object is named, then its metadata and content are fetched. A backup or a restore
 * first sets mPendingTask and then downloads; the listener of the download event acts on that task
 * and calls uploadDataNow when content must go up. mProcessing covers content downloads and
 * uploads alike, while mGettingMetatdata guards metadata fetches alone. Both are cleared before an
 * event is raised, so a listener can start the next transfer at once.
 */
#include "online/CloudSaveManager.h"

#include "engine/core/Engine.h"
#include "framework/CloudData.h"
#include "sdk/AnalyticsSdk.h"

#include <charconv>

namespace {

ObjectStoreSdk& storage() {
    return ObjectStoreSdk::of(eng::Engine::current());
}

double realTime() {
    return eng::Engine::current().time().realtimeSinceStartup();
}

void raise(const GameEvent& pEvent) {
    Events::instance().Raise(pEvent);
}

// The integer parse of a metadata entry; 0 when it is missing or not a whole number.
int metadataInteger(const std::map<std::string, std::string>& pCustom, const std::string& pKey) {
    const auto it = pCustom.find(pKey);
    if (it == pCustom.end() || it->second.empty()) return 0;
    int value = 0;
    const char* end = it->second.data() + it->second.size();
    const auto [ptr, ec] = std::from_chars(it->second.data(), end, value);
    // Requiring ptr == end refuses trailing text: "12" gives 12, while "12a", "+5" and a number
    // too large for int give 0.
    return ec == std::errc() && ptr == end ? value : 0;
}

} // namespace

void CloudSaveManager::checkInit() {
    if (!mReady) init();
}

void CloudSaveManager::init() {
    // mInit stays set while the check waits and after it succeeds, so only a refusal, which clears
    // it, lets a later call ask again.
    if (!mEnable || mInit) return;
    mPendingTask = TASK_AUTO_RESTORE;
    mInit = true;
    // The weak copy of mAlive expires with the manager, so it must be tested before the callback
    // touches a member through this.
    storage().checkDependencies([this, alive = std::weak_ptr<char>(mAlive)](DependencyStatus pStatus) {
        if (alive.expired()) return;
        if (pStatus != DependencyStatus::Available) {
            mInit = false;
            mReady = false;
            mLastRefusal = realTime();
            return;
        }
        mReady = true;
        // Must be set before collectDataWhenSignIn, because getUserStorage yields nullopt while
        // there is no bucket reference.
        mBigStorage = storage().reference(getFireBaseUrl()).child(FOLDER);
        collectDataWhenSignIn();
        configureAnalytics();
    });
}

void CloudSaveManager::configureAnalytics() {
    AnalyticsSdk& analytics = AnalyticsSdk::of(eng::Engine::current());
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.setUserProperty("sign_up_method", "Google");
    analytics.setUserId(getUserStorageName());
    analytics.setSessionTimeoutMinutes(30);
}

std::optional<StorageReference> CloudSaveManager::getUserStorage() {
    if (mUserStorage) return mUserStorage;
    if (!mBigStorage) return std::nullopt;
    const auto name = getUserStorageName();
    // A failed naming is not cached, so a call made after an id turns up can still succeed.
    if (!name || name->empty()) return std::nullopt;
    mUserStorage = mBigStorage->child(*name);
    return mUserStorage;
}

void CloudSaveManager::onSignedIn() {
    init();
    // While the check is still waiting nothing is collected here; its callback does that once the
    // storage is ready.
    if (mReady) collectDataWhenSignIn();
}

void CloudSaveManager::collectDataWhenSignIn() {
    if (mDataCollectedWhenSignedIn || !getUserStorage()) return;
    // Set only once the object can be named, so a try without an id does not use up the manager's
    // single collection.
    mDataCollectedWhenSignedIn = true;
    downloadMetaData();
    downloadData();
}

bool CloudSaveManager::downloadMetaData() {
    const auto object = getUserStorage();
    if (!object || mGettingMetatdata) return false;
    mGettingMetatdata = true;
    storage().getMetadata(*object, [this, alive = std::weak_ptr<char>(mAlive)](const StorageResult& pResult) {
        if (alive.expired()) return;
        mGettingMetatdata = false;
        if (pResult.ok) {
            mLastBackup = pResult.metadata.updatedMillis;
            processMetaData(pResult.metadata);
            raise(CloudSaveDownloadMetatDataResultEvent(true));
        } else {
            // A player without a backup is no error.
            raise(CloudSaveDownloadMetatDataResultEvent(pResult.hasError(ERROR_OBJECT_NOT_FOUND)));
        }
    });
    return true;
}

void CloudSaveManager::downloadData() {
    const auto object = getUserStorage();
    if (!object || mProcessing) return;
    mProcessing = true;
    storage().getBytes(*object, MAX_DOWNLOAD_BYTES,
                       [this, alive = std::weak_ptr<char>(mAlive)](const StorageResult& pResult) {
                           if (alive.expired()) return;
                           mProcessing = false;
                           if (pResult.ok) {
                               raise(CloudSaveDownloadDataResultEvent(true, pResult.bytes));
                           } else {
                               raise(CloudSaveDownloadDataResultEvent(
                                   pResult.hasError(ERROR_OBJECT_NOT_FOUND), std::nullopt));
                           }
                       });
}

void CloudSaveManager::uploadDataNow() {
    const auto object = getUserStorage();
    ICloudData* data = getData();
    if (!object || mPendingTask != TASK_BACKUP || mProcessing || data == nullptr) return;
    // The text carries r + 1 while the record in memory and in the player's tree stays r until the
    // store confirms the upload.
    const int record = data->getRecord();
    // With record 4, the text and the "record" entry carry 5, memory goes back to 4, and the
    // upload's callback sets 5 from the metadata the store returns. A failed upload leaves 4.
    data->setRecord(record + 1);
    data->save();
    std::string text = data->getUploadData();
    data->setRecord(record);
    // The task is spent even if the text turns out empty; another upload needs a new backUpData.
    mPendingTask = TASK_NONE;
    if (text.empty()) return;
    mProcessing = true;
    std::map<std::string, std::string> custom{{"record", std::to_string(record + 1)}};
    buildCustomMetaData(custom);
    storage().putBytes(*object, std::move(text), std::move(custom),
                       [this, alive = std::weak_ptr<char>(mAlive)](const StorageResult& pResult) {
                           if (alive.expired()) return;
                           mProcessing = false;
                           if (!pResult.ok) {
                               raise(CloudSaveUploadDataResultEvent(false));
                               return;
                           }
                           mLastBackup = pResult.metadata.updatedMillis;
                           // The data is asked for again rather than captured, because the object
                           // may have been rebuilt or dropped while the upload ran.
                           if (ICloudData* stored = getData())
                               stored->setRecord(metadataInteger(pResult.metadata.custom, "record"));
                           processMetaData(pResult.metadata);
                           raise(CloudSaveUploadDataResultEvent(true));
                           raise(CloudSaveDownloadMetatDataResultEvent(true));
                       });
}

bool CloudSaveManager::backUpData() {
    // Without a nameable object there is nowhere to write: a refusal, not a backup under way.
    if (!checkConditionToProcess() || !getUserStorage()) return false;
    // The task must be set before the download, whose listener chooses by it what to do next. The
    // check above covers both conditions under which downloadData would return early, so true
    // means a transfer was started.
    mPendingTask = TASK_BACKUP;
    downloadData();
    return true;
}

bool CloudSaveManager::restoreData(std::function<void()> pRestoreCallback) {
    mRestoreCallback = std::move(pRestoreCallback);
    if (!checkConditionToProcess() || !getUserStorage()) return false;
    mPendingTask = TASK_RESTORE;
    downloadData();
    return true;
}
