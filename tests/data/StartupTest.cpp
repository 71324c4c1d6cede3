// Start-up through the real "Splash" scene on the headless engine: it boots
// to the player data on a memory and on a file store, moves on to the game
// and map scenes, saves on pause, resume, focus and shutdown, and stops with
// one message naming the file and the row when a shipped table is damaged.
#include "data/AssetCollection.h"
#include "data/GameData.h"
#include "data/GameInit.h"
#include "data/InfoGroup.h"
#include "engine/core/GameObject.h"
#include "framework/KGame.h"
#include "scenes/GameScenes.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the start-up on a headless engine and checks what ends up in the preferences and which
// scenes are loaded. Most tests go through bootSplash, which returns once the player data is
// ready; the game and map scenes follow later, so tests that need them run the engine further.
// Persistence is checked by closing one engine and booting a second on the same file or the same
// stored text. The player data and the tables are process-wide, so the fixture clears them after
// each test. The damaged-table test sets up GameInit by hand, to point it at a folder of its own.
bool loaded(testkit::HeadlessEngine& pH, const char* pScene) {
    return pH.engine().scenes().sceneByName(pScene);
}

// Loads "Splash" as the app does and runs until the player data is ready.
void bootSplash(testkit::HeadlessEngine& pH) {
    // The scenes must be registered before one can be loaded by name.
    registerGameScenes(pH.engine().scenes());
    pH.engine().scenes().loadSceneAsync("Splash");
    // ASSERT_TRUE works only in a function returning void, and a failure leaves this helper, not
    // the test that called it.
    ASSERT_TRUE(pH.runUntil([] { return GameData::instance() && GameData::isDataReady(); }, 10));
}

class StartupTest : public ::testing::Test {
protected:
    // Clears the process-wide instances, so the next test starts without player data or tables.
    // The error_code form of remove_all keeps a failed clean-up from throwing.
    void TearDown() override {
        GameData::destroyInstance();
        AssetCollection::setInstance(nullptr);
        std::error_code ec;
        if (!mFolder.empty()) fs::remove_all(mFolder, ec);
    }

    // A private folder for this test.
    fs::path folder() {
        // The folder is made on the first call and the same path is returned afterwards, so a test
        // may ask for it repeatedly without losing its files.
        if (mFolder.empty()) {
            mFolder = fs::temp_directory_path() /
                      ("vt_startup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            // A folder left under this name by an earlier run could hold a prefs.json, which would
            // load as a saved profile.
            fs::remove_all(mFolder);
            fs::create_directories(mFolder);
        }
        return mFolder;
    }

    fs::path mFolder;
};

// Follows one whole start: the player data first, then the game scene with the map of the mission,
// and at last the unloading of the splash scene.
TEST_F(StartupTest, SplashBootsToThePlayerDataAndMovesOnToTheGameScenes) {
    testkit::HeadlessEngine h;
    bootSplash(h);
    EXPECT_TRUE(GameInit::startupError().empty());
    ASSERT_NE(AssetCollection::instance(), nullptr);
    EXPECT_EQ(GameData::instance()->info().currentGold(), 3500);
    EXPECT_EQ(GameData::instance()->getTotalLevels(), 100);
    // The new profile is already stored when the boot ends, without waiting for a pause or for the
    // game to close.
    EXPECT_FALSE(h.prefs().getString(GameData::STORE_KEY, "").empty());
    // Both conditions are needed, since the game scene can be loaded while the splash scene is
    // still there.
    ASSERT_TRUE(h.runUntil([&] { return loaded(h, "Game_H") && !loaded(h, "Splash"); }, 10));
    EXPECT_TRUE(loaded(h, "Map1")); // mission 1
    EXPECT_FALSE(loaded(h, "Map2"));
    // The start-up object outlives the splash scene and keeps the framework running.
    EXPECT_NE(h.engine().scenes().findObject("GameInit"), nullptr);
    ASSERT_NE(KGame::existingInstance(), nullptr);
    EXPECT_TRUE(KGame::existingInstance()->isInitialized());
}

// The second engine knows only the file, so its numbers prove the save: 3500 - 1000 = 2500 gold,
// and the win moves the mission from 1 to 2.
TEST_F(StartupTest, TwoBootsOnOneFileStoreReadTheSameProfile) {
    const fs::path prefs = folder() / "prefs.json";
    {
        testkit::HeadlessEngine h;
        h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefs.string()));
        bootSplash(h);
        ASSERT_TRUE(GameData::instance()->purchase(1000, 25));
        GameData::instance()->onWin();
        h.runFrames(3);
    } // closing the game saves
    // Closing the engine also destroyed the player data, so the second boot cannot pick up the old
    // object.
    EXPECT_EQ(GameData::instance(), nullptr);
    {
        testkit::HeadlessEngine h;
        h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefs.string()));
        bootSplash(h);
        EXPECT_EQ(GameData::instance()->info().currentGold(), 2500);
        EXPECT_EQ(GameData::instance()->info().currentGem(), 50);
        EXPECT_EQ(GameData::instance()->levelToPlay(), 2);
    }
}

// Prefs over a file that count their flushes, each a whole rewrite of the file.
class CountingFilePrefs final : public eng::Prefs {
public:
    // The counter belongs to the caller and is held by reference, so it must outlive this object
    // and the engine that owns it.
    CountingFilePrefs(const fs::path& pPath, int& pFlushes) : mFile(pPath.string()), mFlushes(pFlushes) {}
    std::string getString(const std::string& pKey, const std::string& pDefault) const override {
        return mFile.getString(pKey, pDefault);
    }
    void setString(const std::string& pKey, const std::string& pValue) override {
        mFile.setString(pKey, pValue);
    }
    bool hasKey(const std::string& pKey) const override { return mFile.hasKey(pKey); }
    void deleteKey(const std::string& pKey) override { mFile.deleteKey(pKey); }
    bool flush() override {
        // Counted before the write, so a flush that fails counts too.
        ++mFlushes;
        return mFile.flush();
    }

private:
    eng::FilePrefs mFile;
    int& mFlushes;
};

// The first start-up hands out the starting army, starts the timers and opens the day: one
// write of the file for all of it. A later start-up on the same day writes nothing new.
TEST_F(StartupTest, StartUpWritesThePreferencesOnce) {
    const fs::path prefs = folder() / "prefs.json";
    // The first pass finds no file and writes it; the second boots on that file and expects no
    // write.
    for (const int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        // Declared before the engine, so it is destroyed after it: closing the engine may still
        // flush and add to the count.
        int flushes = 0;
        testkit::HeadlessEngine h;
        h.engine().setPrefs(std::make_unique<CountingFilePrefs>(prefs, flushes));
        bootSplash(h);
        // Read directly after the boot, so flushes of later frames and of closing are left out.
        EXPECT_EQ(flushes, expected);
        EXPECT_TRUE(fs::is_regular_file(prefs));
        h.runFrames(3);
    }
}

// Imitates a killed process by copying the file while the game still runs, then boots a second
// engine on the copy. Whatever closing the first engine saves goes to the original and cannot help
// the result.
TEST_F(StartupTest, WhatWasPaidOrWonIsOnDiskByTheEndOfItsFrame) {
    const fs::path prefs = folder() / "prefs.json";
    const fs::path killed = folder() / "killed";
    fs::create_directories(killed);
    {
        testkit::HeadlessEngine h;
        h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefs.string()));
        bootSplash(h);
        // Lets the frames after the start pass first, so that the single frame below has only the
        // purchase and the win to deal with.
        h.runFrames(3);
        ASSERT_TRUE(GameData::instance()->purchase(1000, 25));
        GameData::instance()->onWin();
        GameData::instance()->info().onPurchase(4.99f);
        // One frame is all the game gets to bring the three changes to disk.
        h.runFrames(1);
        // A kill now leaves exactly this file.
        fs::copy_file(prefs, killed / "prefs.json");
    }
    testkit::HeadlessEngine h;
    h.engine().setPrefs(std::make_unique<eng::FilePrefs>((killed / "prefs.json").string()));
    bootSplash(h);
    EXPECT_EQ(GameData::instance()->info().currentGold(), 2500);
    EXPECT_EQ(GameData::instance()->info().currentGem(), 50);
    EXPECT_EQ(GameData::instance()->levelToPlay(), 2);
    // The amount is a float that has been through text, so it is compared with a small tolerance.
    EXPECT_NEAR(GameData::instance()->info().getIAPPurchasedQuantity(), 4.99f, 1e-3f);
}

// Counts failures along the way out: with 2, the game's own save and the first final flush fail
// and the retry succeeds; with 3, the retry fails as well and shutDown returns false.
TEST_F(StartupTest, AFinalSaveThatFailsIsRetriedOnceThenReported) {
    struct Case {
        const char* name;
        int failures; // the game's own save on the way out fails first, then the final flushes
        bool saved;
    };
    const Case cases[] = {{"the retry succeeds", 2, true}, {"the retry fails too", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case, prefs_2.json and prefs_3.json, so the second does not load the
        // gold saved by the first.
        const fs::path prefs = folder() / (std::string("prefs_") + std::to_string(c.failures) + ".json");
        {
            testkit::HeadlessEngine h;
            auto owned = std::make_unique<eng::FilePrefs>(prefs.string());
            // The engine takes ownership on the next line; this reference keeps the object within
            // reach and is valid only while h lives.
            eng::FilePrefs& file = *owned;
            h.engine().setPrefs(std::move(owned));
            bootSplash(h);
            h.runFrames(3);
            GameData::instance()->info().setCurrentGold(1234); // a setter: saved only on the way out
            // Set only after the start-up has done its writes, which would otherwise use up the
            // failures. ENOSPC is the system's error for a full disk, and its text is what
            // lastError is searched for.
            file.failNextWrites(c.failures, ENOSPC);
            EXPECT_EQ(h.engine().shutDown(), c.saved);
            if (!c.saved) {
                EXPECT_NE(file.lastError().find("No space left"), std::string::npos) << file.lastError();
            }
        }
        testkit::HeadlessEngine h;
        h.engine().setPrefs(std::make_unique<eng::FilePrefs>(prefs.string()));
        bootSplash(h);
        // If no write got through, the file still holds the starting gold of 3500.
        EXPECT_EQ(GameData::instance()->info().currentGold(), c.saved ? 1234 : 3500);
        GameData::destroyInstance();
    }
}

// Each of the four notices must save by itself, the return to the game as well as the leaving.
TEST_F(StartupTest, PauseResumeAndFocusSaveTheTree) {
    const std::function<void(eng::Engine&)> notices[] = {
        [](eng::Engine& e) { e.sendApplicationPause(true); },
        [](eng::Engine& e) { e.sendApplicationPause(false); },
        [](eng::Engine& e) { e.sendApplicationFocus(false); },
        [](eng::Engine& e) { e.sendApplicationFocus(true); },
    };
    testkit::HeadlessEngine h;
    bootSplash(h);
    int gold = 100;
    for (const auto& notice : notices) {
        // A new amount each round, 101 to 104, so the stored text has to differ after a save.
        GameData::instance()->info().setCurrentGold(++gold);
        // Read after the setter, so the difference found below comes from the notice.
        const std::string before = h.prefs().getString(GameData::STORE_KEY, "");
        notice(h.engine());
        EXPECT_NE(h.prefs().getString(GameData::STORE_KEY, ""), before) << "gold " << gold;
    }
}

// Checks both sides of the border: mission 10 is still on Map1 and mission 11 is the first on
// Map2.
TEST_F(StartupTest, MapSceneFollowsTheMissionCounter) {
    struct Case {
        int level;
        const char* map;
        const char* other;
    };
    for (const Case& c : {Case{10, "Map1", "Map2"}, Case{11, "Map2", "Map1"}}) {
        SCOPED_TRACE(c.level);
        // Carries the stored text from the first engine to the second, as the first one's own
        // store goes away with it.
        eng::MemoryPrefs prefs;
        {
            testkit::HeadlessEngine first;
            bootSplash(first);
            GameData::instance()->setLevelToPlay(c.level);
            // The setter alone does not store the mission, so it is saved before the text is read.
            GameData::instance()->save();
            prefs.setString(GameData::STORE_KEY, first.prefs().getString(GameData::STORE_KEY, ""));
        }
        testkit::HeadlessEngine h;
        // Must be in place before the boot, which reads the profile.
        h.prefs().setString(GameData::STORE_KEY, prefs.getString(GameData::STORE_KEY, ""));
        bootSplash(h);
        ASSERT_TRUE(h.runUntil([&] { return loaded(h, "Game_H") && !loaded(h, "Splash"); }, 10));
        EXPECT_TRUE(loaded(h, c.map));
        EXPECT_FALSE(loaded(h, c.other));
    }
}

// Uses the loader on the GameInit object, which is still there after the splash scene has gone.
TEST_F(StartupTest, BackgroundLoaderSwapsTheMapOnlyWhenItChanges) {
    testkit::HeadlessEngine h;
    bootSplash(h);
    ASSERT_TRUE(h.runUntil([&] { return loaded(h, "Game_H") && !loaded(h, "Splash"); }, 10));
    auto* loader = h.engine().scenes().findObject("GameInit")->getComponent<BackgroundLoader>();
    ASSERT_NE(loader, nullptr);
    loader->updateBackground(); // still mission 1: Map1 stays
    // Checked at once, before a frame runs: an unchanged map must not even start a load.
    EXPECT_FALSE(loader->isLoading);
    h.runFrames(2);
    EXPECT_TRUE(loaded(h, "Map1"));

    GameData::instance()->setLevelToPlay(11);
    loader->updateBackground();
    EXPECT_TRUE(loader->isLoading);
    // The swap takes several frames, and isLoading falls back to false when it is done; only then
    // are the scenes compared.
    ASSERT_TRUE(h.runUntil([&] { return !loader->isLoading; }, 20));
    EXPECT_TRUE(loaded(h, "Map2"));
    EXPECT_FALSE(loaded(h, "Map1"));
    EXPECT_EQ(loader->lastBackgroundSceneName(), "Map2");
}

// Copies the shipped tables into a folder and damages one of them.
fs::path damagedCopy(const fs::path& pFolder, const std::string& pFile,
                     const std::function<void(std::string&)>& pEdit) {
    const fs::path source(VT_SOURCE_DIR);
    fs::create_directories(pFolder);
    // Both trees are copied, because the tables are spread over them and start-up reads them from
    // one root.
    fs::copy(source / "assets", pFolder / "assets", fs::copy_options::recursive);
    fs::copy(source / "Res", pFolder / "Res", fs::copy_options::recursive);
    const fs::path target = pFolder / pFile;
    std::string text;
    // A file that does not exist gives the edit an empty text.
    if (fs::exists(target)) {
        std::ifstream in(target);
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    pEdit(text);
    // An edit asks for the file to be removed by leaving exactly this text; anything else is
    // written back as the new content.
    if (text == "<delete>") {
        fs::remove(target);
    } else {
        std::ofstream(target, std::ios::trunc) << text;
    }
    return pFolder;
}

// Builds an edit that changes one row and leaves its other fields alone: a merge patch replaces
// just the keys it names, and an array as a whole. pRow counts from 0 while the messages count
// from 1, so editRow(2, ...) is reported as row 3. The lambda keeps only the pointer pPatch, so
// the patch must outlive it, as a string literal does.
std::function<void(std::string&)> editRow(int pRow, const char* pPatch) {
    return [pRow, pPatch](std::string& pText) {
        auto doc = nlohmann::json::parse(pText);
        doc[static_cast<std::size_t>(pRow)].merge_patch(nlohmann::json::parse(pPatch));
        pText = doc.dump();
    };
}

// Damages one table per case and expects start-up to stop with a message that names it, to ask the
// engine to quit and to leave no player data behind.
TEST_F(StartupTest, DamagedTableStopsStartUpWithOneClearMessage) {
    struct Case {
        const char* name;
        std::string file;
        std::function<void(std::string&)> edit;
        std::vector<std::string> expected; // parts of the message
    };
    const Case cases[] = {
        {"missing", "assets/data/skill.json", [](std::string& t) { t = "<delete>"; }, {"skill.json"}},
        {"not JSON",
         "assets/data/unitData.json",
         [](std::string& t) { t = "[{\"id\": 1,"; },
         {"unitData.json"}},
        {"no missions",
         "Res/Data/Mission.txt",
         [](std::string& t) { t = R"({"data":[]})"; },
         {"Mission.txt"}},
        {"empty hp",
         "assets/data/unitData.json",
         editRow(2, R"({"hp":[]})"),
         {"unitData.json", "row 3", "hp"}},
        {"empty count",
         "assets/data/unitData.json",
         editRow(0, R"({"count":[]})"),
         {"unitData.json", "row 1"}},
        {"short skillValue",
         "assets/data/unitData.json",
         editRow(18, R"({"skillValue":[]})"),
         {"unitData.json", "row 19"}},
        {"all-zero casino weights",
         "assets/data/casinoData.json",
         [](std::string& t) {
             // With the weight of every row at zero, there is no row left that a weighted pick
             // could choose.
             auto doc = nlohmann::json::parse(t);
             for (auto& row : doc)
                 row["typeRatio"] = 0;
             t = doc.dump();
         },
         {"casinoData.json"}},
        {"bad manifest", "assets/manifest.json", [](std::string& t) { t = "{}"; }, {"manifest.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so the damage of one does not add to the next.
        const fs::path root = folder() / c.name;
        damagedCopy(root, c.file, c.edit);
        {
            testkit::HeadlessEngine h;
            eng::GameObject& boot = h.create("GameInit");
            // Kept inactive while it is put together: start-up begins on activation and needs
            // kGame and contentRoot set by then.
            boot.setActive(false);
            GameInit& init = boot.addComponent<GameInit>();
            init.kGame = boot.addComponent<KGame>();
            init.contentRoot = root;
            boot.setActive(true);

            // Read without running a frame, since the tables are checked during the activation
            // itself.
            const std::string& message = GameInit::startupError();
            EXPECT_NE(message.find("start-up stopped"), std::string::npos) << message;
            for (const std::string& part : c.expected)
                EXPECT_NE(message.find(part), std::string::npos) << message;
            EXPECT_EQ(GameData::instance(), nullptr);
            EXPECT_TRUE(h.engine().quitRequested());
            // No save follows the failure, not even on pause or shutdown.
            h.engine().sendApplicationPause(true);
            h.runFrames(2);
            // A stored profile here would mean that a start that failed had overwritten the
            // player's progress.
            EXPECT_FALSE(h.prefs().hasKey(GameData::STORE_KEY));
        }
        // Tables installed before the failure must not reach the next case.
        AssetCollection::setInstance(nullptr);
    }
}

} // namespace
