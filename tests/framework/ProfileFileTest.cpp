/*
 * Checks that a saved profile comes back intact through a real preferences file, through a flush
 * that fails before its rename, and from stored texts kept as fixtures. Each Run stands for one
 * start of the game: it opens the file, builds the enciphering store on it and loads the tree.
 * Tests save in one Run and read in another, so values can pass between them only through the
 * file.
 */
#include "TestStore.h"

#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using testing_store::ProfileTree;

namespace {

std::string readFile(const std::string& pPath) {
    std::ifstream in(pPath, std::ios::binary);
    EXPECT_TRUE(in) << pPath;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fixture(const char* pName) {
    return readFile(std::string(VT_SOURCE_DIR) + "/tests/framework/fixtures/" + pName);
}

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        mDir = std::filesystem::temp_directory_path() /
               ("vt_profile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        mPath = (mDir / "prefs.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    // One run of the game: preferences from the file, the store "gS", the tree "g0".
    struct Run {
        explicit Run(const std::string& pPath) : prefs(pPath) {
            saver = OneKeyDataSaver::create("gS", PrefFileData::create(prefs));
            saver->setDataEncryption(testing_store::profileCipher());
            tree.attachAndLoad(*saver);
        }
        // The order matters: the saver is built on prefs, so prefs must be created before it and
        // destroyed after it.
        eng::FilePrefs prefs;
        std::unique_ptr<OneKeyDataSaver> saver;
        ProfileTree tree;
    };

    std::filesystem::path mDir;
    std::string mPath;
};

TEST_F(ProfileFile, AProfileSurvivesARestartValueByValue) {
    {
        Run first(mPath);
        first.tree.fillSample();
        first.tree.save();
    }
    Run second(mPath);
    second.tree.expectSample();
    // Loading must not mark a value as changed, or each start would cause a needless save.
    EXPECT_FALSE(second.tree.wallet->gold->isDataChanged());
}

TEST_F(ProfileFile, ASaveInterruptedBeforeItsRenameLeavesThePreviousProfile) {
    {
        Run first(mPath);
        first.tree.fillSample();
        first.tree.save();

        // Changed after a good save, so a half-finished write would show up as 1 or "LOST" in the
        // second run.
        first.tree.wallet->gold->setValue(1);
        first.tree.name->setValue("LOST");
        first.prefs.failNextFlushBeforeRename();
        first.tree.save();
    }
    Run second(mPath);
    second.tree.expectSample();
}

TEST_F(ProfileFile, AFlushThatFailedIsWrittenByTheNextSave) {
    Run run(mPath);
    run.tree.fillSample();
    run.prefs.failNextFlushBeforeRename();
    run.tree.save();
    run.tree.save(); // nothing dirty, but the store still owes its text to the file
    Run again(mPath);
    again.tree.expectSample();
}

// Profiles written by earlier builds must keep loading.
TEST(ProfileFixture, StoredTextsOfEarlierBuildsLoad) {
    for (const char* name : {"profile_store_v1.txt", "profile_store_legacy.json"}) {
        SCOPED_TRACE(name);
        testing_store::Store store(fixture(name));
        ProfileTree tree;
        tree.attachAndLoad(*store.saver);
        tree.expectSample();
    }
}

TEST(ProfileFixture, UnchangedProfileRewritesTheSameText) {
    const std::string text = fixture("profile_store_v1.txt");
    testing_store::Store store(text);
    ProfileTree tree;
    tree.attachAndLoad(*store.saver);
    // Nothing has changed since loading, so the tree is marked by hand to force a real rewrite;
    // otherwise the text could match merely because nothing was written.
    tree.setDataChanged(true);
    tree.save();
    EXPECT_EQ(*store.file->content, text);
}

} // namespace
