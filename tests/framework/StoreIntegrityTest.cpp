// The profile on real files in a temporary folder, damaged the ways disks and
// kills damage it: unreadable, a flipped separator, a second damage, an
// oversized file, a folder where the temporary file goes, and a store without
// a cipher holding commas.
#include "TestStore.h"

#include "engine/core/Prefs.h"
#include "tests/testkit/HeadlessLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using testing_store::ProfileTree;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& pPath) {
    std::ifstream in(pPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& pPath, const std::string& pText) {
    std::ofstream(pPath, std::ios::binary | std::ios::trunc) << pText;
}

class StoreIntegrity : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // folders; the removal below clears what an earlier run with the same id left behind.
        mDir = fs::temp_directory_path() / ("vt_integrity_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        mPath = mDir / "prefs.json";
    }
    void TearDown() override { fs::remove_all(mDir); }

    // One start of the game: opening the file, building the saver over it and loading the tree.
    // Members are destroyed in reverse order, so the tree goes before the saver it is attached to,
    // and the saver before the preferences its backend was made from. Keep this order.
    struct Run {
        explicit Run(const fs::path& pPath, eng::FilePrefsFaults pFaults = {})
            : prefs(pPath.string(), pFaults) {
            saver = OneKeyDataSaver::create("gS", PrefFileData::create(prefs));
            saver->setDataEncryption(testing_store::profileCipher());
            tree.attachAndLoad(*saver);
        }
        eng::FilePrefs prefs;
        std::unique_ptr<OneKeyDataSaver> saver;
        ProfileTree tree;
    };

    // Two saved generations: the sample (now prefs.json.1), then gold 777 and the name "SECOND".
    void saveTwoGenerations() {
        // The two generations differ on purpose: a test that then finds the sample values knows
        // they came from prefs.json.1 and not from the damaged current file.
        Run run(mPath);
        run.tree.fillSample();
        run.tree.save();
        run.tree.wallet->gold->setValue(777);
        run.tree.name->setValue("SECOND");
        run.tree.save();
    }

    // Replaces the first pFrom in the stored text (the value under "gS") with pTo (equal: nothing),
    // and drops the checksum when asked.
    void damageStoreText(char pFrom, char pTo, bool pDropChecksum = false) {
        std::string file = readFile(mPath);
        // The search relies on JSON written without spaces. The pattern is six characters long, so
        // text + 6 is the first character of the stored value; the checksum pattern below is ten
        // long in the same way.
        const size_t text = file.find("\"gS\":\"");
        ASSERT_NE(text, std::string::npos) << file;
        if (pFrom != pTo) {
            const size_t at = file.find(pFrom, text + 6);
            ASSERT_NE(at, std::string::npos);
            file[at] = pTo;
        }
        if (pDropChecksum) {
            const size_t sum = file.find("\"gS#sum\":\"");
            ASSERT_NE(sum, std::string::npos) << file;
            const size_t end = file.find('"', sum + 10);
            file.erase(sum, end + 1 - sum);
            // One neighbouring comma must go with the member, the one after it or, if it was the
            // last, the one before it, so that the file stays valid JSON and only the checksum is
            // missing.
            if (file[sum] == ',')
                file.erase(sum, 1);
            else if (file[sum - 1] == ',')
                file.erase(sum - 1, 1);
        }
        writeFile(mPath, file);
    }

    fs::path mDir;
    fs::path mPath;
};

TEST_F(StoreIntegrity, AnUnreadableFileIsNotAMissingOneAndIsNeverWrittenOver) {
    {
        Run run(mPath);
        run.tree.fillSample();
        run.tree.save();
    }
    const std::string before = readFile(mPath);
    struct Case {
        const char* name;
        eng::FilePrefsFaults faults;
        const char* reason;
    };
    const Case cases[] = {{"permission", {EACCES}, "Permission denied"},
                          {"I/O error", {EIO}, "Input/output error"},
                          {"too many files", {EMFILE}, "Too many open files"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::HeadlessLogCapture log;
        Run run(mPath, c.faults);
        EXPECT_NE(run.prefs.readError().find(mPath.string()), std::string::npos) << run.prefs.readError();
        EXPECT_NE(run.prefs.readError().find(c.reason), std::string::npos) << run.prefs.readError();
        // Marks the tree as changed so that the save has something to write; otherwise an
        // untouched file would prove nothing. The missing ".1" below shows that the refused save
        // did not move the file aside either.
        run.tree.setDataChanged(true);
        run.tree.save();
        EXPECT_FALSE(run.prefs.flush());
        EXPECT_EQ(readFile(mPath), before) << "the player's file is left as it was";
        EXPECT_FALSE(fs::exists(mPath.string() + ".1"));
    }
    // A real permission, where permissions bite (not for root).
    if (::geteuid() != 0) {
        ::chmod(mPath.c_str(), 0);
        // Mode 0 makes the system itself refuse the read, without an injected fault. The mode is
        // restored afterwards.
        eng::FilePrefs prefs(mPath.string());
        EXPECT_NE(prefs.readError().find("Permission denied"), std::string::npos);
        ::chmod(mPath.c_str(), 0644);
    }
}

TEST_F(StoreIntegrity, EveryCommitKeepsThePreviousFileAsTheFirstGeneration) {
    Run run(mPath);
    run.tree.fillSample();
    run.tree.save();
    const std::string first = readFile(mPath);
    EXPECT_FALSE(fs::exists(mPath.string() + ".1"));
    run.tree.wallet->gold->setValue(1);
    run.tree.save();
    EXPECT_EQ(readFile(mPath.string() + ".1"), first);
    EXPECT_NE(readFile(mPath), first);
    // A kill between the two renames leaves only the previous generation: it loads.
    fs::remove(mPath);
    // With prefs.json gone, the sample can only come from the ".1" file; the removed file held
    // gold 1.
    Run after(mPath);
    after.tree.expectSample();
}

TEST_F(StoreIntegrity, AnIntactProfileWrittenBeforeTheChecksumLoads) {
    {
        Run run(mPath);
        run.tree.fillSample();
        run.tree.save();
    }
    damageStoreText('\0', '\0', true); // only the checksum goes
    // Without a checksum the text has to be accepted on its form alone, and it must not be set
    // aside as damaged.
    Run run(mPath);
    run.tree.expectSample();
    EXPECT_FALSE(fs::exists(mPath.string() + ".damaged.1"));
}

TEST_F(StoreIntegrity, ADamagedTextIsKeptAsideAndThePreviousGenerationLoads) {
    struct Case {
        const char* name;
        char from;
        char to;
        bool dropChecksum;
    };
    // N pairs make 2N pieces, so one flipped comma leaves an odd number, which shows the damage
    // even without a checksum. Changing A to B keeps the separators and stays within the Base64
    // alphabet, so that case depends on the checksum.
    const Case cases[] = {
        {"a separator flipped, checksum kept", ',', '.', false},
        {"a separator flipped in an older profile without a checksum", ',', '.', true},
        {"one letter of a value changed", 'A', 'B', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder: generations and the numbers of the damaged copies would
        // otherwise carry over from the case before.
        for (const auto& entry : fs::directory_iterator(mDir))
            fs::remove_all(entry.path());
        saveTwoGenerations();
        damageStoreText(c.from, c.to, c.dropChecksum);
        const std::string damaged = readFile(mPath);
        {
            testkit::HeadlessLogCapture log;
            Run run(mPath);
            run.tree.expectSample(); // the first generation, not the defaults
            EXPECT_EQ(readFile(mPath.string() + ".damaged.1"), damaged);
            EXPECT_GT(log.count(eng::LogLevel::Warning), 0);
            // The exit save writes the recovered profile; the next start reads it whole.
            run.tree.setDataChanged(true);
            run.tree.save();
        }
        Run again(mPath);
        again.tree.expectSample();
    }
}

TEST_F(StoreIntegrity, ASecondDamageKeepsBothDamagedCopies) {
    saveTwoGenerations();
    damageStoreText(',', '.');
    const std::string firstDamage = readFile(mPath);
    {
        Run run(mPath);
        // Two saves are needed after the recovery: the first stores 4242, the second stores 4343
        // and moves 4242 to ".1". Damaging the current file then has to bring back 4242, not the
        // sample.
        run.tree.wallet->gold->setValue(4242);
        run.tree.save();
        run.tree.wallet->gold->setValue(4343);
        run.tree.save();
    }
    damageStoreText(',', ';');
    const std::string secondDamage = readFile(mPath);
    Run run(mPath);
    EXPECT_EQ(run.tree.wallet->gold->getValue(), 4242);
    EXPECT_EQ(readFile(mPath.string() + ".damaged.1"), firstDamage);
    EXPECT_EQ(readFile(mPath.string() + ".damaged.2"), secondDamage);
}

TEST_F(StoreIntegrity, DamagedTextWithoutAGoodGenerationKeepsWhatPairsUp) {
    {
        Run run(mPath);
        run.tree.fillSample();
        run.tree.save();
    }
    // The last separator flipped: every pair before it is still whole.
    std::string file = readFile(mPath);
    // The closing quote of the stored text; searching backwards from it finds the comma between
    // the last key and its value. Without that comma the last pair becomes one odd piece, which is
    // dropped, and gold from an earlier pair survives. Only one save was made, so there is no
    // older generation to fall back on.
    const size_t end = file.find('"', file.find("\"gS\":\"") + 6);
    file[file.rfind(',', end)] = '.';
    writeFile(mPath, file);
    Run run(mPath);
    EXPECT_EQ(run.tree.wallet->gold->getValue(), 123456);
    EXPECT_TRUE(fs::exists(mPath.string() + ".damaged.1"));
}

TEST_F(StoreIntegrity, AnOversizedFileIsDamagedAndNeverReadWhole) {
    saveTwoGenerations();
    { std::ofstream grow(mPath, std::ios::binary | std::ios::app); }
    // One byte over the limit is the smallest size that must be refused. The added part is filled
    // with zero bytes, and the copy set aside must keep the full size.
    fs::resize_file(mPath, eng::FilePrefs::MAX_FILE_BYTES + 1);
    Run run(mPath);
    run.tree.expectSample();
    EXPECT_EQ(fs::file_size(mPath.string() + ".damaged.1"), eng::FilePrefs::MAX_FILE_BYTES + 1);
}

TEST_F(StoreIntegrity, ALeftoverTemporaryFolderOrReadOnlyFileDoesNotBlockSaves) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "read-only file");
        for (const auto& entry : fs::directory_iterator(mDir))
            fs::remove_all(entry.path());
        const fs::path tmp = mPath.string() + ".tmp";
        if (folder) {
            // The folder is given content because removing a directory that is not empty fails
            // unless it is done recursively. The read-only file in the other case cannot be opened
            // for writing by a normal user, but can be removed, since that depends on the folder's
            // permissions.
            fs::create_directories(tmp / "inside");
        } else {
            writeFile(tmp, "stale");
            ::chmod(tmp.c_str(), 0444);
        }
        Run run(mPath);
        run.tree.fillSample();
        run.tree.setDataChanged(true);
        run.tree.save();
        EXPECT_TRUE(run.prefs.lastError().empty()) << run.prefs.lastError();
        Run again(mPath);
        again.tree.expectSample();
    }
}

TEST_F(StoreIntegrity, ValuesDroppedAtLoadAreLoggedWithTheirKeyOncePerLoad) {
    {
        Run run(mPath);
        run.tree.fillSample();
        run.tree.save();
        // Not Base64 of the cipher, and a number text that does not parse.
        run.saver->setStringValue(run.saver->encrypt("g0.1.0"), "%%%");
        // The two values fail at different steps: "%%%" was stored without encryption and does not
        // decipher, while "fast" is encrypted properly and fails only when read as a number.
        // Committing through the saver keeps the tree from writing its own values over them.
        run.saver->setString("g0.3", "fast");
        run.saver->commit();
    }
    // The capture starts before the profile is opened, because the first load already happens in
    // the constructor of Run.
    testkit::HeadlessLogCapture log;
    Run run(mPath);
    run.tree.load(); // a second read within the same load
    int gold = 0;
    int speed = 0;
    for (const auto& [level, line] : log.lines()) {
        gold += line.find("g0.1.0 dropped") != std::string::npos;
        speed += line.find("g0.3 dropped") != std::string::npos;
    }
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(speed, 1);
    EXPECT_EQ(run.tree.wallet->gold->getValue(), 100) << "the default";
    // Reading the content again starts a new load, so the same dropped key is reported once more;
    // calling only the tree's load, as above, added no line.
    run.saver->loadContent();
    run.tree.load();
    gold = 0;
    for (const auto& [level, line] : log.lines())
        gold += line.find("g0.1.0 dropped") != std::string::npos;
    EXPECT_EQ(gold, 2) << "a new load reports again";
}

TEST(PlainStore, ValuesHoldingCommasReloadInTheirPairs) {
    // No cipher: keys and values are stored as they are, commas escaped.
    testing_store::CountingFile* file = nullptr;
    // Each call points file at the newest backend, so the first text is copied out before the
    // second store is made.
    auto make = [&file](std::optional<std::string> pText) {
        auto backend = std::make_unique<testing_store::CountingFile>();
        backend->content = std::move(pText);
        file = backend.get();
        return OneKeyDataSaver::create("gS", std::move(backend));
    };
    auto saver = make(std::nullopt);
    ProfileTree tree;
    tree.attachAndLoad(*saver);
    tree.fillSample(); // integers save as "mask,value", lists as "a,b,c"
    // The name holds real commas and also the literal text %2C, which must come back as those
    // three characters and not as a comma.
    tree.name->setValue("A,B%2C,C");
    tree.save();
    const std::string text = *file->content;
    auto reloaded = make(text);
    ProfileTree again;
    again.attachAndLoad(*reloaded);
    EXPECT_EQ(again.name->getValue(), "A,B%2C,C");
    // The name was checked above and is now set back to its sample value, so that expectSample can
    // compare everything else. The equal pair counts below show that no comma inside a value split
    // it into further pieces.
    again.name->setValue("KNIGHT ÉLAN");
    again.expectSample();
    EXPECT_EQ(reloaded->getPairs().pairs().size(), saver->getPairs().pairs().size());
}

} // namespace
