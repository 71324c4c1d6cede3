#include "engine/core/Engine.h"
#include "scenes/GameScenes.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs the game binary through the shell with pEnv prefixed, capturing stdout and stderr.
Result runVantrel(const std::string& pArgs, const std::string& pEnv = "") {
    const std::string cmd = "env " + pEnv + " '" VANTREL_EXE "' " + pArgs + " 2>&1";
    Result r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        r.output.append(buf, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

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
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

TEST(AppTest, WithoutADisplayItSaysHowToRun) {
    const auto dir = freshDir("nodisplay");
    const Result r = runVantrel("--data-dir '" + dir.string() + "'", "-u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("vantrel: no display found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless --frames N"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
    std::filesystem::remove_all(dir);
}

TEST(AppTest, BadArgumentsPrintUsageAndExitTwo) {
    const char* cases[] = {"--bogus",
                           "--headless",
                           "--frames 10",
                           "--headless --frames -1",
                           "--headless --frames ten",
                           "--data-dir",
                           "--headless --frames 1 extra"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const Result r = runVantrel(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find("usage: vantrel"), std::string::npos) << r.output;
    }
}

TEST(AppTest, DataFolderDefaultsUnderXdgDataHome) {
    const auto base = freshDir("xdg");
    const Result r = runVantrel("--headless --frames 1", "XDG_DATA_HOME='" + base.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(base / "vantrel"));
    std::filesystem::remove_all(base);
}

TEST(GameScenesTest, SplashLoadsWithItsObject) {
    testkit::HeadlessEngine h;
    registerGameScenes(h.engine().scenes());
    auto op = h.engine().scenes().loadSceneAsync("Splash");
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
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json" / "keep"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.1"));
    std::filesystem::remove_all(dir);
}

} // namespace
