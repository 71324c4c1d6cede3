// The cloud backup controller driven through the object store stand-in: the merge decides the upload,
// the record rises only once the store confirms it, metadata round trips, failures clear the busy
// flags, a damaged download changes nothing, restores and the manual backup gate, the object's name,
// and a store that never becomes usable is not asked every frame.
#include "data/BackUpData.h"
#include "data/GameData.h"
#include "data/InfoGroup.h"
#include "data/UserData.h"
#include "online/GameServicesManager.h"
#include "online/KCloudSave.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/GameServicesSdk.h"
#include "sdk/ObjectStoreSdk.h"
#include "tests/data/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using Request = ObjectStoreSdk::Request;

// Each test sets the player's units and social id, plants or removes an object in the store,
// starts a controller and then steps engine frames, because every store request is answered in a
// later frame. Results are read from three places: the store's own content and request counts, the
// player's data, and the success flags the fixture's listeners collect. A backup is a chain of
// download, merge and optional upload, so a test has to run enough frames for both answers before
// it checks anything. The controllers are reached through static instances, so one test's
// controller must be destroyed before the next test begins.
class CloudSave : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // This id gives the object name a_player_1, the default in object() and cloudUnits(), so a
        // test that changes the id must pass the matching name as well.
        setSocialId("player_1");
        // The listeners capture the fixture and write into its vectors, so the subscriptions are
        // kept as members and last as long as the test does.
        mSubscriptions.push_back(Events::instance().AddListener<CloudSaveUploadDataResultEvent>(
            [this](const CloudSaveUploadDataResultEvent& e) { uploads.push_back(e.success); }));
        mSubscriptions.push_back(Events::instance().AddListener<CloudSaveDownloadDataResultEvent>(
            [this](const CloudSaveDownloadDataResultEvent& e) { downloads.push_back(e.success); }));
        mSubscriptions.push_back(Events::instance().AddListener<CloudSaveDownloadMetatDataResultEvent>(
            [this](const CloudSaveDownloadMetatDataResultEvent& e) { metadata.push_back(e.success); }));
    }
    void TearDown() override {
        // Both instances are destroyed while the engine and the player data still exist; the base
        // class takes those down last.
        KCloudSave::destroyInstance();
        GameServicesManager::destroyInstance();
        PlayerFixture::TearDown();
    }

    ObjectStoreSdk& store() { return ObjectStoreSdk::of(h.engine()); }
    void setSocialId(const std::string& pId) { data->userData().socialId().setValue(pId); }
    [[nodiscard]] StorageReference object(const std::string& pName = "a_player_1") {
        return store().reference(KCloudSave::BUCKET_URL).child("data0").child(pName);
    }
    void setDevice(const std::vector<int>& pUnits) {
        auto& list = data->info().purchasedUnits();
        // The list is cleared first, so a call replaces the device's units instead of adding to
        // those of an earlier case.
        list.clearValue();
        for (const int id : pUnits)
            list.addValue(id);
    }
    // The text another device would have uploaded with these units and record.
    std::string backupText(const std::vector<int>& pUnits, int pRecord) {
        // The upload text takes its units from the live player data, so the device list is swapped
        // for the wanted units, serialised, and put back. Without the last step, planting a cloud
        // copy would also change what the device owns, and the merge under test would have nothing
        // to add.
        const std::vector<int> device = data->info().purchasedUnits().getValues();
        setDevice(pUnits);
        BackUpData copy(nullptr, GameData::encryption());
        copy.setRecord(pRecord);
        std::string text = copy.getUploadData();
        setDevice(device);
        return text;
    }
    void putCloud(const std::vector<int>& pUnits, int pRecord = 1,
                  const std::map<std::string, std::string>& pCustom = {}) {
        // The 1000 is the object's update time in milliseconds. A failed assertion here leaves
        // only this helper, not the calling test, which goes on without its cloud object.
        ASSERT_TRUE(store().writeObject(object(), backupText(pUnits, pRecord), pCustom, 1000));
    }
    // The units of the cloud object, or nullopt when there is none or it does not decode.
    std::optional<std::vector<int>> cloudUnits(const std::string& pName = "a_player_1") {
        const auto text = store().readObject(object(pName));
        if (!text) return std::nullopt;
        BackUpData copy(nullptr, GameData::encryption());
        // An unreadable object gives nullopt, which never equals a list, so comparing the result
        // with expected units also fails when the object is missing or damaged.
        if (!copy.loadFrom(*text)) return std::nullopt;
        return copy.purchasedUnits().getValues();
    }
    // A new controller, ready, its sign-in download answered.
    KCloudSave& start() {
        KCloudSave& cloud = KCloudSave::newInstance();
        // Three frames are enough only while the store answers after one frame; a test that wants
        // slower answers raises the delay after this call.
        h.runFrames(3);
        EXPECT_TRUE(cloud.isReady());
        return cloud;
    }

    std::vector<bool> uploads, downloads, metadata;

private:
    std::vector<EventSubscription> mSubscriptions;
};

TEST_F(CloudSave, ABackupUploadsExactlyWhenTheCloudCopyLacksADeviceUnit) {
    // In the first case the cloud list and the merge both have three entries, {5, 7, 0} against
    // {3, 5, 7}, so comparing lengths would wrongly skip the upload; what counts is that unit 3 is
    // absent. In the third case the cloud keeps its order 5, 3, 7, which shows that the object was
    // not rewritten.
    struct Case {
        const char* name;
        std::vector<int> device;
        std::optional<std::vector<int>> cloud; // nullopt: no cloud object
        bool uploads;
        std::optional<std::vector<int>> cloudAfter;
    } cases[] = {
        {"cloud misses unit 3 though as long as the merge",
         {3, 5},
         std::vector<int>{5, 7, 0},
         true,
         std::vector<int>{3, 5, 7}},
        {"cloud misses unit 3", {3, 5}, std::vector<int>{5}, true, std::vector<int>{3, 5}},
        {"cloud holds every device unit",
         {3, 5},
         std::vector<int>{5, 3, 7},
         false,
         std::vector<int>{5, 3, 7}},
        {"no cloud object, no units", {}, std::nullopt, false, std::nullopt},
        {"no cloud object, units", {4, 9}, std::nullopt, true, std::vector<int>{4, 9}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate id for each case gives it a separate object, so the cases without a cloud
        // copy cannot find one left by an earlier case.
        setSocialId("case_" + std::to_string(++n));
        const StorageReference where = object("a_case_" + std::to_string(n));
        setDevice(c.device);
        if (c.cloud) {
            ASSERT_TRUE(store().writeObject(where, backupText(*c.cloud, 1), {}, 1000));
        }
        KCloudSave& cloud = start();
        // The count is taken after the sign-in traffic, so the difference belongs to this backup
        // alone.
        const int uploadsBefore = store().requestCount(Request::Upload);
        ASSERT_TRUE(cloud.backUpData());
        h.runFrames(4);
        EXPECT_EQ(store().requestCount(Request::Upload) - uploadsBefore, c.uploads ? 1 : 0);
        // The flag has to clear on both paths, including the one where the merge finds nothing to
        // upload and the chain ends after the download.
        EXPECT_FALSE(cloud.isProcessing());
        const auto text = store().readObject(where);
        ASSERT_EQ(text.has_value(), c.cloudAfter.has_value());
        if (text) {
            BackUpData copy(nullptr, GameData::encryption());
            ASSERT_TRUE(copy.loadFrom(*text));
            EXPECT_EQ(copy.purchasedUnits().getValues(), *c.cloudAfter);
        }
    }
}

TEST_F(CloudSave, TheRecordRisesOnlyOnceTheStoreConfirmsTheUploadAndSurvivesAReboot) {
    setDevice({3, 5});
    // The device is at record 4 and the cloud copy at 1, so the upload must carry 5, one above the
    // device's own record.
    data->backUpData().setRecord(4);
    putCloud({5});
    KCloudSave& cloud = start();
    // With five frames for each answer, the download is answered around frame 5 and the upload
    // around frame 10. Stopping after 7 frames lands between the two, and 5 more go past the
    // second.
    store().setDelayFrames(5);
    ASSERT_TRUE(cloud.backUpData());
    h.runFrames(7); // the download answered, the upload sent and not yet answered
    ASSERT_TRUE(cloud.isProcessing());
    // The record is kept twice, in the backup data and in the player's saved tree, and neither may
    // move while the upload is unanswered. Raising them early would count an upload that may still
    // fail.
    EXPECT_EQ(data->backUpData().getRecord(), 4);
    EXPECT_EQ(data->backUpRecord().getValue(), 4);
    h.runFrames(5);
    // The short delay is restored because start() and the frame counts further down depend on it.
    store().setDelayFrames(1);
    EXPECT_EQ(uploads, std::vector<bool>{true});
    EXPECT_EQ(store().readMetadata(object())->custom.at("record"), "5");
    BackUpData uploaded(nullptr, GameData::encryption());
    ASSERT_TRUE(uploaded.loadFrom(*store().readObject(object())));
    EXPECT_EQ(uploaded.getRecord(), 5);
    EXPECT_EQ(data->backUpData().getRecord(), 5);
    EXPECT_EQ(data->backUpRecord().getValue(), 5);

    // The player's tree holds it (dropped unsaved), and the next run's backup starts from it.
    KCloudSave::destroyInstance();
    dropAndBoot();
    setSocialId("player_1");
    EXPECT_EQ(data->backUpRecord().getValue(), 5);
    EXPECT_EQ(data->backUpData().getRecord(), 5);

    // A refused upload leaves both records where they were.
    setDevice({3, 5, 8});
    KCloudSave& again = start();
    store().failNext(Request::Upload, ObjectStoreSdk::ERROR_UNKNOWN);
    ASSERT_TRUE(again.backUpData());
    h.runFrames(4);
    // The list covers both controllers: true from the first one's upload, false from the refused
    // one.
    EXPECT_EQ(uploads, (std::vector<bool>{true, false}));
    EXPECT_FALSE(again.isProcessing());
    EXPECT_EQ(data->backUpData().getRecord(), 5);
    EXPECT_EQ(data->backUpRecord().getValue(), 5);
}

TEST_F(CloudSave, AnUploadWritesTheRecordAndMissionLevelAndTheyReadBack) {
    setDevice({6});
    data->setLevelToPlay(12);
    KCloudSave& cloud = start();
    ASSERT_TRUE(cloud.backUpData());
    h.runFrames(4);
    const auto meta = store().readMetadata(object());
    ASSERT_TRUE(meta);
    // No record was set on this device, so its first upload is number 1. Both values are stored as
    // text, and the level has to be parsed when it is read back.
    EXPECT_EQ(meta->custom, (std::map<std::string, std::string>{{"record", "1"}, {"user_level", "12"}}));
    EXPECT_EQ(cloud.getLastBackUpMissionLevel(), 12);
    EXPECT_EQ(cloud.getLastBackUpTime(), meta->updatedMillis);
    EXPECT_EQ(uploads, std::vector<bool>{true});
    EXPECT_EQ(metadata.back(), true); // raised after the upload as well

    // Another device's object: the next controller reads its level and time at sign-in.
    KCloudSave::destroyInstance();
    // The earlier controller already held level 12, so it is destroyed first; 31 and 777 can then
    // only come from the metadata fetched at sign-in.
    ASSERT_TRUE(
        store().writeObject(object(), backupText({6}, 3), {{"record", "3"}, {"user_level", "31"}}, 777));
    KCloudSave& next = start();
    EXPECT_EQ(next.getLastBackUpMissionLevel(), 31);
    EXPECT_EQ(next.getLastBackUpTime(), 777);
    ASSERT_TRUE(store().writeObject(object(), backupText({6}, 3), {{"user_level", "high"}}, 778));
    ASSERT_TRUE(next.downloadMetaData());
    h.runFrames(2);
    // A level that is not a number reads as 0 and does not leave the earlier 31 in place.
    EXPECT_EQ(next.getLastBackUpMissionLevel(), 0);
}

TEST_F(CloudSave, FetchOutcomesRaiseTheirEventsAndClearTheBusyFlags) {
    // The size limit is inclusive: MAX_DOWNLOAD_BYTES arrives and one byte more fails. Success
    // here means only that the content was transferred, since a run of the letter A is not a
    // backup text.
    struct Case {
        const char* name;
        std::optional<std::string> stored; // nullopt: no object
        int injected;                      // 0: none
        bool success;
    } cases[] = {
        {"not found is success without data", std::nullopt, 0, true},
        {"a store error fails", std::string("x"), ObjectStoreSdk::ERROR_UNKNOWN, false},
        {"content over 1 MiB fails", std::string(CloudSaveManager::MAX_DOWNLOAD_BYTES + 1, 'A'), 0, false},
        {"content of exactly 1 MiB arrives", std::string(CloudSaveManager::MAX_DOWNLOAD_BYTES, 'A'), 0, true},
    };
    KCloudSave& cloud = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting value is deliberately not empty. The final check expects no data for a
        // missing object and for a failure, and that can hold only if the event really was raised
        // and overwrote it.
        std::optional<std::string> received = "unset";
        // The listener writes to a variable of this loop pass, so its token is scoped to the same
        // pass.
        auto token = Events::instance().AddListener<CloudSaveDownloadDataResultEvent>(
            [&](const CloudSaveDownloadDataResultEvent& e) { received = e.data; });
        std::error_code ec;
        // The store keeps its objects under a root directory; emptying it makes the not-found case
        // real and stops one case's content from reaching the next.
        std::filesystem::remove_all(store().root(), ec);
        if (c.stored) {
            ASSERT_TRUE(store().writeObject(object(), *c.stored, {}, 5));
        }
        // Both requests are made to fail because the case issues both, and each has its own flag
        // to clear.
        if (c.injected != 0) {
            store().failNext(Request::Metadata, c.injected);
            store().failNext(Request::Download, c.injected);
        }
        // Events from the sign-in and from the previous case are dropped, so the exact comparisons
        // below see one result each.
        metadata.clear();
        downloads.clear();
        ASSERT_TRUE(cloud.downloadMetaData());
        EXPECT_FALSE(cloud.downloadMetaData()); // one fetch at a time
        cloud.downloadData();
        // A data download and a metadata fetch are tracked by separate flags and may be under way
        // together.
        EXPECT_TRUE(cloud.isProcessing());
        EXPECT_TRUE(cloud.isGettingMetatdata());
        h.runFrames(2);
        EXPECT_FALSE(cloud.isProcessing());
        EXPECT_FALSE(cloud.isGettingMetatdata());
        EXPECT_EQ(downloads, std::vector<bool>{c.success});
        if (c.injected != 0) {
            EXPECT_EQ(metadata, std::vector<bool>{false});
        }
        if (!c.stored) {
            EXPECT_EQ(metadata, std::vector<bool>{true});
        }
        EXPECT_EQ(received.has_value(), c.success && c.stored.has_value());
    }
}

TEST_F(CloudSave, ADamagedDownloadIsAFailedDownloadThatMergesAndUploadsNothing) {
    setDevice({3, 5});
    // The cloud text lacks unit 3, so a backup that accepted it, or took a damaged object for a
    // missing one, would upload. That is what gives the unchanged upload count its meaning.
    const std::string good = backupText({5}, 2);
    // The cuts and byte positions below are derived from the length, so a text that is too short
    // would make them meaningless or out of range.
    ASSERT_GT(good.size(), 40u);
    const auto flipped = [&](std::vector<size_t> pAt, char pWith) {
        std::string text = good;
        for (const size_t at : pAt)
            text[at] = pWith;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last byte cut", good.substr(0, good.size() - 1)},
        {"cut after a separator", good.substr(0, good.find(',') + 1)},
        {"first key byte flipped", flipped({0}, '!')},
        {"first key letter's case swapped",
         [&] {
             // Flipping bit 0x20 swaps the case of an ASCII letter, for example 0x41 'A' to 0x61
             // 'a'. The cast is needed because isalpha is undefined for negative char values.
             std::string text = good;
             for (char& ch : text) {
                 if (std::isalpha(static_cast<unsigned char>(ch))) {
                     ch = static_cast<char>(ch ^ 0x20);
                     break;
                 }
             }
             return text;
         }()},
        {"middle bytes flipped", flipped({good.size() / 2, good.size() / 2 + 1}, '*')},
        {"separators flipped",
         [&] {
             std::string text = good;
             for (char& ch : text)
                 if (ch == ',') ch = 'A';
             return text;
         }()},
        {"empty", ""},
        {"not a backup at all", "hello,world"},
    };
    KCloudSave& cloud = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store().writeObject(object(), c.text, {}, 1000));
        data->backUpData().purchasedUnits().clearValue().addValue(99); // a merge would replace it
        const int uploadsBefore = store().requestCount(Request::Upload);
        // One controller serves every case, so this assertion also shows that the previous damaged
        // download left it free to start again.
        ASSERT_TRUE(cloud.backUpData());
        h.runFrames(4);
        EXPECT_EQ(data->backUpData().purchasedUnits().getValues(), std::vector<int>{99});
        EXPECT_EQ(store().requestCount(Request::Upload), uploadsBefore);
        // The damaged object stays as it was; the device's copy does not overwrite it.
        EXPECT_EQ(store().readObject(object()), c.text);
    }
    // The same path with the undamaged text merges and uploads.
    ASSERT_TRUE(store().writeObject(object(), good, {}, 1000));
    ASSERT_TRUE(cloud.backUpData());
    h.runFrames(4);
    // The result holds neither the marker 99 nor anything from the damaged texts, only the
    // device's units merged with the downloaded 5.
    EXPECT_EQ(cloudUnits(), (std::vector<int>{3, 5}));
}

TEST_F(CloudSave, ADigitChangedInsideAValueIsNotDetected) {
    GTEST_SKIP() << "the backup text carries no checksum: a byte change that still deciphers to digits "
                    "reads as another valid backup";
}

TEST_F(CloudSave, ACancelledRestoreRunsItsCallbackButNotTheRestoreStep) {
    putCloud({5});
    KCloudSave& cloud = start();
    // The callbacks add different amounts so that the total tells which ran. After the first round
    // 100 means the refused call's callback ran once and the first one not at all; the later
    // restore adds 1 and makes 101.
    int callbacks = 0;
    ASSERT_TRUE(cloud.restoreData([&] { ++callbacks; }));
    EXPECT_FALSE(cloud.restoreData([&] { callbacks += 100; })); // busy: refused, though its callback is kept
    // The cancel comes while the download is still unanswered, so the answer arrives at a restore
    // already marked as cancelled.
    cloud.cancelRestore();
    h.runFrames(3);
    EXPECT_EQ(callbacks, 100);
    EXPECT_EQ(cloud.restoreStepsRun(), 0);

    // The cancel covers one restore only.
    ASSERT_TRUE(cloud.restoreData([&] { ++callbacks; }));
    h.runFrames(3);
    EXPECT_EQ(callbacks, 101);
    EXPECT_EQ(cloud.restoreStepsRun(), 1);
    EXPECT_EQ(store().requestCount(Request::Upload), 0); // a restore never uploads
}

TEST_F(CloudSave, AManualBackupWaits600SecondsFromStartAndFromTheLastOne) {
    eng::Engine& engine = h.engine();
    const auto realTime = [&] { return engine.time().realtimeSinceStartup(); };
    setDevice({2});
    KCloudSave& cloud = start();
    // The step is worked out from the current clock, so the frame ends at 599 seconds however long
    // start() took. The next one reaches 600.001, and the extra thousandth keeps rounding from
    // landing just under the limit.
    engine.frame(599.0 - realTime());
    EXPECT_FALSE(cloud.canManualBackup());
    engine.frame(1.001);
    EXPECT_TRUE(cloud.canManualBackup());
    EXPECT_TRUE(cloud.manualBackup());
    h.runFrames(4);
    EXPECT_EQ(uploads, std::vector<bool>{true});
    EXPECT_FALSE(cloud.canManualBackup());
    // The wait now counts from the manual backup: the few short frames plus 599 seconds stay under
    // 600, and another 1.001 goes over.
    engine.frame(599.0);
    EXPECT_FALSE(cloud.canManualBackup());
    engine.frame(1.001);
    EXPECT_TRUE(cloud.canManualBackup());
}

TEST_F(CloudSave, AStoreThatNeverBecomesUsableIsAskedAtMostOnceAMinute) {
    store().setDependencyStatus(DependencyStatus::Unavailable);
    setDevice({4});
    // start() is not used here because it expects the controller to become ready.
    KCloudSave& cloud = KCloudSave::newInstance();
    // The push comes before the store is usable and has to be remembered, since nothing asks for a
    // backup again before the final check.
    cloud.pushDataToCloud();
    h.runFor(600);
    EXPECT_FALSE(cloud.isReady());
    EXPECT_FALSE(cloud.backUpData());
    EXPECT_FALSE(cloud.manualBackup());
    // Asks at 0, 60 and so on up to 540 seconds make ten; nine allows for each interval slipping a
    // little past the minute.
    EXPECT_LE(store().requestCount(Request::Dependencies), 10);
    EXPECT_GE(store().requestCount(Request::Dependencies), 9);
    EXPECT_EQ(store().requestCount(Request::Download), 0);

    // Once it is usable the pushed backup goes through at the next ask.
    store().setDependencyStatus(DependencyStatus::Available);
    // 61 seconds contain a whole interval wherever the last ask fell, with time left for the
    // download and upload that follow.
    h.runFor(61);
    EXPECT_TRUE(cloud.isReady());
    EXPECT_EQ(cloudUnits(), std::vector<int>{4});
}

TEST_F(CloudSave, TheObjectIsNamedOnlyByASafeId) {
    // The accepted ids hold only ASCII letters, digits, underscore and hyphen, and 128 characters
    // is the longest allowed. The id with an embedded NUL is built with an explicit length, since
    // otherwise the string would end at "nul" and be a valid id.
    struct Case {
        std::string id;
        std::optional<std::string> name;
    } cases[] = {
        {"Ab_9-z", "a_Ab_9-z"},
        {std::string(128, 'x'), "a_" + std::string(128, 'x')},
        {"", std::nullopt},
        {std::string(129, 'x'), std::nullopt},
        {"../../etc", std::nullopt},
        {"a/b", std::nullopt},
        {"two words", std::nullopt},
        {"dot.ted", std::nullopt},
        {"caf\xc3\xa9", std::nullopt},
        {std::string("nul\0x", 5), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(KCloudSave::objectNameFor(c.id), c.name);
    }

    // An unsafe saved id names nothing: the backup is refused and nothing is asked of the store.
    setSocialId("../a_player_1");
    setDevice({1});
    // The controller still becomes ready, because readiness depends on the store and not on the
    // id. The zero counts below therefore cover the sign-in download as well as the refused calls.
    KCloudSave& cloud = start();
    EXPECT_FALSE(cloud.backUpData());
    EXPECT_FALSE(cloud.restoreData(nullptr));
    EXPECT_FALSE(cloud.downloadMetaData());
    h.runFrames(3);
    EXPECT_EQ(store().requestCount(Request::Download), 0);
    EXPECT_EQ(store().requestCount(Request::Metadata), 0);
}

TEST_F(CloudSave, WithoutASocialIdTheSignedInUserNamesTheObject) {
    setSocialId("");
    setDevice({8});
    GameServicesSdk::of(h.engine()).setUser("gs_7", "Seven");
    GameServicesManager& services = GameServicesManager::newInstance();
    services.setGameServicesInterface(std::make_unique<GameServicesUser>());
    KCloudSave& cloud = start();
    EXPECT_FALSE(cloud.backUpData()); // not signed in yet: no name
    services.signIn(nullptr);
    h.runFrames(2);
    // The same controller that refused a moment ago now accepts, so the name is worked out at each
    // backup and not fixed when the controller starts.
    ASSERT_TRUE(cloud.backUpData());
    h.runFrames(4);
    EXPECT_EQ(cloudUnits("a_gs_7"), std::vector<int>{8});
}

TEST_F(CloudSave, TheReadyStoreConfiguresAnalyticsWithTheObjectName) {
    start();
    const AnalyticsSdk& analytics = AnalyticsSdk::of(h.engine());
    EXPECT_TRUE(analytics.collectionEnabled());
    EXPECT_EQ(analytics.userProperties().at("sign_up_method"), "Google");
    // Analytics receives the full object name with its prefix, not the bare social id.
    EXPECT_EQ(analytics.userId(), std::optional<std::string>("a_player_1"));
    EXPECT_EQ(analytics.sessionTimeoutMinutes(), 30);
}

} // namespace
