// Kills a process that saves in a loop at random moments, 200 times, and
// checks after each kill that the profile loads whole and is at least as new
// as the last save that completed. Labelled slow.
#include "engine/core/Prefs.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/SavedValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Killed {
    long lastCompleted = 0; // the last counter the driver reported saved, 0 for none
    bool exitedByItself = false;
};

// Runs the driver on pPrefs and kills it after pDelay.
Killed runAndKill(const fs::path& pPrefs, std::chrono::microseconds pDelay) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(SAVE_SOAK_DRIVER, SAVE_SOAK_DRIVER, pPrefs.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The kill lands a random time after the first save completed, so a slow
    // start (sanitizers) does not turn every run into a kill before any save.
    std::string text;
    char buffer[4096];
    if (const ssize_t n = ::read(out[0], buffer, sizeof buffer); n > 0)
        text.append(buffer, static_cast<size_t>(n));
    std::this_thread::sleep_for(pDelay);
    ::kill(pid, SIGKILL);
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Killed result;
    result.exitedByItself = !WIFSIGNALED(status);
    // Only whole lines count: the kill may cut the last one.
    text.resize(text.rfind('\n') + 1);
    std::istringstream lines(text);
    for (long n; lines >> n;)
        result.lastCompleted = n;
    return result;
}

// The counter as the game would load it, or -1 when the profile did not load whole.
long loadCounter(const fs::path& pPrefs) {
    eng::FilePrefs prefs(pPrefs.string());
    if (!prefs.readError().empty()) return -1;
    OneKeyDataSaver saver("gS", PrefFileData::create(prefs));
    auto table = std::make_shared<KeyTable>();
    for (int i = 0; i < 255; ++i)
        table->push_back(static_cast<uint8_t>(i * 7 + 3));
    saver.setDataEncryption(GameEncryption::create(table));
    IntegerData counter(0, 0);
    counter.setKey("g0.0");
    counter.setDataSaver(&saver);
    counter.load();
    return counter.getValue();
}

} // namespace

TEST(SaveSoak, TwoHundredKillsDuringSavesLeaveNoDamagedOrStaleProfile) {
    const fs::path dir = fs::temp_directory_path() / ("vt_soak_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json";
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delay(0, 20000);
    long newestSeen = 0;
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const Killed k = runAndKill(prefs, std::chrono::microseconds(delay(random)));
        ASSERT_FALSE(k.exitedByItself) << "the driver stopped before it was killed";
        const long loaded = loadCounter(prefs);
        ASSERT_GE(loaded, 0) << "the profile does not load";
        EXPECT_GE(loaded, k.lastCompleted) << "a completed save was lost";
        EXPECT_GE(loaded, newestSeen) << "the profile went back in time";
        newestSeen = std::max(newestSeen, loaded);
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    }
    EXPECT_GT(newestSeen, 200) << "every run saved at least once";
    fs::remove_all(dir);
}
