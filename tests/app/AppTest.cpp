/*
 * Runs the built executable through the shell and checks its exit code and combined output. Bad
 * arguments must exit with 2, an unusable display, data folder or asset folder with 1, and good
 * runs with 0. The tests that touch the disk work in temporary folders of their own, and
 * InstalledApp repeats some checks on a copy that was installed and then moved. One scene test
 * runs inside the test process on a headless engine instead.
 */
#include "engine/core/Engine.h"
#include "scenes/GameScenes.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    // Stays -1 when the pipe cannot be opened and is set to -1 when the shell did not exit
    // normally; a normal exit gives 0 to 255, so the two cannot be confused.
    int exitCode = -1;
    std::string output;
};

// Runs pCommand through the shell, capturing stdout and stderr.
Result runCommand(const std::string& pCommand) {
    // popen() in read mode passes on stdout alone, so stderr is joined to it here. The redirection
    // comes last and thus applies to the command with its arguments.
    const std::string cmd = pCommand + " 2>&1";
    Result r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    // fread() returns 0 at the end of the output, which ends the loop. Appending by count keeps a
    // short last block from dragging in old buffer content.
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        r.output.append(buf, n);
    // pclose() waits for the shell and returns a wait status, not the exit code: on Linux an exit
    // with 2 arrives as 512 and has to be unpacked.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// For sanitizer builds: what SDL's start-up leaves to the end of the process is not the game's.
const std::string LEAK_SUPPRESSIONS =
    "LSAN_OPTIONS=suppressions='" VT_SOURCE_DIR "/tests/app/lsan.supp':print_suppressions=0 ";

// The built game with pEnv set ("-u NAME" first, to unset), under pWrapper when given.
Result runVantrel(const std::string& pArgs, const std::string& pEnv = "", const std::string& pWrapper = "") {
    // The parts must stand in this order: the wrapper starts env, and env applies its options,
    // then its assignments, then starts the game. LSAN_OPTIONS is itself an assignment, which is
    // why any "-u NAME" in pEnv has to come before it.
    return runCommand(pWrapper + " env " + pEnv + " " + LEAK_SUPPRESSIONS + "'" VANTREL_EXE "' " + pArgs);
}

// The process id keeps test processes that run side by side apart. The folder is cleared but not
// created, so a test can check that the game makes it; tests that need it beforehand create it
// themselves.
std::filesystem::path freshDir(const std::string& pName) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vt_app_" + pName + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(AppTest, HeadlessRunsTheFramesAndExitsZero) {
    const auto dir = freshDir("headless");
    const Result r = runVantrel("--headless --frames 600 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // freshDir() left no folder behind, so its presence now means that the run created it.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int lineCount(const std::string& pText) {
    return static_cast<int>(std::count(pText.begin(), pText.end(), '\n'));
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int countOf(const std::string& pText, const std::string& pPart) {
    int n = 0;
    for (size_t at = pText.find(pPart); at != std::string::npos; at = pText.find(pPart, at + 1))
        ++n;
    return n;
}

// A display that is unset or answers nothing: one line and exit 1, never a game
// running on SDL's offscreen driver (the timeout would end that one with 124).
TEST(AppTest, WithoutAReachableDisplayItSaysHowToRun) {
    // An empty runtime folder guarantees that no Wayland socket of the name used below can be
    // found in it.
    const auto runtime = freshDir("runtime");
    std::filesystem::create_directories(runtime);
    const struct {
        const char* name;
        std::string env;
    } cases[] = {
        {"no display variables", "-u DISPLAY -u WAYLAND_DISPLAY"},
        {"DISPLAY with no server", "-u WAYLAND_DISPLAY DISPLAY=:987"},
        {"offscreen driver asked for", "-u WAYLAND_DISPLAY DISPLAY=:987 SDL_VIDEODRIVER=offscreen"},
        {"dummy driver asked for", "-u WAYLAND_DISPLAY DISPLAY=:987 SDL_VIDEODRIVER=dummy"},
        {"WAYLAND_DISPLAY with no server",
         "-u DISPLAY WAYLAND_DISPLAY=vt-none XDG_RUNTIME_DIR='" + runtime.string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = freshDir("nodisplay");
        const Result r = runVantrel("--data-dir '" + dir.string() + "'", c.env, "timeout 20");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // rfind() with position 0 can match only at the very start, so a result of 0 means that
        // the output begins with this text. The other tests use the same check.
        EXPECT_EQ(r.output.rfind("vantrel: no display found", 0), 0u) << r.output;
        EXPECT_NE(r.output.find("--headless --frames N"), std::string::npos) << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << "one line: " << r.output;
        std::filesystem::remove_all(dir);
    }
    std::filesystem::remove_all(runtime);
}

// Every fault is named on the first line, then the usage; a fault wins over --help wherever it stands.
TEST(AppTest, BadArgumentsSayWhatIsWrongThenPrintUsageAndExitTwo) {
    // The limit is tested from just outside: 1000000000 is one more than the largest frame count
    // and gets the range message, while "-1" and "ten" are refused as not being whole numbers. The
    // quoted '' reaches the game as an empty argument, which must be treated like a missing
    // folder.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"--bogus --help", "unknown option --bogus"},
        {"--help --bogus", "unknown option --bogus"},
        {"--headless", "--headless needs --frames N"},
        {"--frames 10", "--frames needs --headless"},
        {"--headless --frames", "--frames needs a number"},
        {"--headless --frames -1", "--frames wants a whole number from 0 to 999999999, not \"-1\""},
        {"--headless --frames ten", "--frames wants a whole number from 0 to 999999999, not \"ten\""},
        {"--headless --frames 1000000000", "--frames 1000000000 is out of range (0 to 999999999)"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--data-dir '' --headless --frames 1", "--data-dir needs a folder"},
        {"--headless --frames 1 extra", "unexpected argument \"extra\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = runVantrel(c.args);
        EXPECT_EQ(r.exitCode, 2);
        // The newline is part of the expected text, so a message with anything added at its end
        // fails.
        EXPECT_EQ(r.output.rfind(std::string("vantrel: ") + c.message + "\n", 0), 0u) << r.output;
        EXPECT_NE(r.output.find("\nusage: vantrel"), std::string::npos) << r.output;
    }
}

TEST(AppTest, HelpPrintsUsageAndExitsZero) {
    // The last case shows that help also wins over arguments that would start a valid run.
    for (const char* args : {"--help", "-h", "--headless --frames 1 --help"}) {
        SCOPED_TRACE(args);
        const Result r = runVantrel(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.output.rfind("usage: vantrel", 0), 0u) << r.output;
    }
}

// A data folder the game cannot keep anything in stops it at once, with one line.
TEST(AppTest, UnwritableDataFolderStopsWithOneMessage) {
    const auto base = freshDir("unwritable");
    std::filesystem::create_directories(base);
    // The temporary stream closes the file at the end of this statement, so the file exists in
    // full before the game starts.
    std::ofstream(base / "file") << "x";
    // The first two cases fail when the folder is created, since a regular file stands in the
    // path; /proc already exists, so it gets as far as the write check and its other message.
    const struct {
        const char* name;
        std::filesystem::path dir;
        const char* message;
    } cases[] = {
        {"under a file", base / "file" / "data", "vantrel: cannot create the data folder"},
        {"a file", base / "file", "vantrel: cannot create the data folder"},
        // Not even root can make a file there.
        {"/proc", "/proc", "vantrel: cannot write in the data folder /proc:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = runVantrel("--headless --frames 10 --data-dir '" + c.dir.string() + "'");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output.rfind(c.message, 0), 0u) << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << r.output;
    }
    std::filesystem::remove_all(base);
}

TEST(AppTest, ReadOnlyDataFolderStopsWithOneMessage) {
    // Root passes over the permission bits, so the folder would not be read-only for it and the
    // run would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which may write in a read-only folder";
    const auto dir = freshDir("readonly");
    std::filesystem::create_directories(dir);
    // Read and execute let the game enter and list the folder; without the write bit it can create
    // no file there.
    std::filesystem::permissions(dir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Result r = runVantrel("--headless --frames 10 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "vantrel: cannot write in the data folder " + dir.string() + ": Permission denied\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    // The write bit is restored first, so that the clean-up can also delete a file should one have
    // been left in the folder.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

// The game as `cmake --install` lays it out in a prefix, then moved elsewhere: it
// finds its assets beside its own folder, not in the source tree.
class InstalledApp : public ::testing::Test {
protected:
    // The running test's name is part of the folder name, so each test of this fixture installs
    // into its own place. A failed ASSERT here makes GoogleTest skip the test body but still run
    // TearDown().
    void SetUp() override {
        mBase = freshDir(std::string("install_") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const auto installed = mBase / "installed";
        const std::string cmd = "'" VT_CMAKE "' --install '" VT_BUILD_DIR "' --prefix '" +
                                installed.string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        mPrefix = mBase / "moved";
        // After the rename nothing is left at the install prefix, so a path fixed at install time
        // would lead nowhere.
        std::filesystem::rename(installed, mPrefix);
    }
    void TearDown() override { std::filesystem::remove_all(mBase); }

    Result run(const std::string& pArgs) {
        // The data folder lies under mBase but outside the prefix, so TearDown() removes it along
        // with the installation.
        return runCommand("'" + (mPrefix / "bin" / "vantrel").string() + "' " + pArgs + " --data-dir '" +
                          (mBase / "data").string() + "'");
    }

    std::filesystem::path mBase;
    std::filesystem::path mPrefix;
};

TEST_F(InstalledApp, RunsFromTheMovedPrefixAndSaves) {
    const Result r = run("--headless --frames 120");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // stderr is captured as well, so a single warning is enough to fail this.
    EXPECT_EQ(r.output, "");
    EXPECT_TRUE(std::filesystem::is_regular_file(mBase / "data" / "prefs.json"));
}

TEST_F(InstalledApp, MissingAssetFolderIsNamedWithItsPath) {
    for (const char* folder : {"assets", "Res/Data"}) {
        SCOPED_TRACE(folder);
        const auto path = mPrefix / "share" / "vantrel" / folder;
        // The folder is moved aside and put back at the end of the round, so each round misses
        // exactly one folder. The checks in between are EXPECTs, which do not leave the loop
        // before the folder is restored.
        std::filesystem::rename(path, mBase / "aside");
        const Result r = run("--headless --frames 10");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output, "vantrel: no asset folder at " + path.string() + "\n");
        std::filesystem::rename(mBase / "aside", path);
    }
}

// A start-up stopped by a damaged table says so on stderr once, and the run fails.
TEST_F(InstalledApp, StoppedStartUpIsReportedOnce) {
    // Opening the stream empties the installed table; the text written breaks off inside an
    // object, so it is not valid JSON.
    std::ofstream(mPrefix / "share" / "vantrel" / "assets" / "data" / "unitData.json") << "[{\"id\": 1,";
    const Result r = run("--headless --frames 600");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(countOf(r.output, "start-up stopped"), 1) << r.output;
    EXPECT_NE(r.output.find("unitData.json"), std::string::npos) << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
}

TEST(AppTest, DataFolderDefaultsUnderXdgDataHome) {
    const auto base = freshDir("xdg");
    // No --data-dir is passed, so the folder has to come from the environment.
    const Result r = runVantrel("--headless --frames 1", "XDG_DATA_HOME='" + base.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(base / "vantrel"));
    std::filesystem::remove_all(base);
}

TEST(GameScenesTest, SplashLoadsWithItsObject) {
    testkit::HeadlessEngine h;
    registerGameScenes(h.engine().scenes());
    auto op = h.engine().scenes().loadSceneAsync("Splash");
    // Loading is asynchronous: the engine is stepped until the operation reports that it is done,
    // and only then are its error and the scene's object looked up.
    EXPECT_TRUE(h.runUntil([&] { return op->isDone(); }, 5));
    EXPECT_TRUE(op->error().empty());
    EXPECT_NE(h.engine().scenes().findObject("Splash"), nullptr);
}

} // namespace

namespace {

TEST(AppTest, AProfileThatCannotBeReadStopsTheRunAndIsLeftAlone) {
    const auto dir = freshDir("unreadable");
    // A folder where the file should be: it exists, and reading it fails even for root.
    std::filesystem::create_directories(dir / "prefs.json" / "keep");
    const Result r = runVantrel("--headless --frames 30 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("vantrel: cannot read the preferences file " + (dir / "prefs.json").string() +
                            ": Is a directory"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
    // The inner folder shows that the content was left alone, and the next check that no numbered
    // sibling was made.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json" / "keep"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.1"));
    std::filesystem::remove_all(dir);
}

} // namespace
