// vantrel: the game. Opens the window and runs the engine loop until the window
// closes, or runs a fixed number of frames without a window (--headless).
#include "data/GameInit.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/net/CurlHttp.h"
#include "engine/platform/SdlWindow.h"
#include "framework/KConfig.h"
#include "framework/Settings.h"
#include "scenes/GameScenes.h"
#include "sdk/LinuxNativeBridge.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

constexpr const char* USAGE = "usage: vantrel [--headless --frames N] [--data-dir DIR]\n"
                              "  --headless      run without a window (needs --frames)\n"
                              "  --frames N      number of frames to run headless (N >= 0)\n"
                              "  --data-dir DIR  where player data lives (default $XDG_DATA_HOME/vantrel,\n"
                              "                  else ~/.local/share/vantrel)\n";

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
};

std::optional<long> parseCount(std::string_view pText) {
    if (pText.empty() || pText.size() > 9) return std::nullopt;
    long n = 0;
    for (char c : pText) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Null when the arguments are bad (usage is printed by the caller).
std::optional<Options> parseArgs(int pArgc, char** pArgv, bool& pHelp) {
    Options o;
    for (int i = 1; i < pArgc; ++i) {
        const std::string_view a = pArgv[i];
        if (a == "--help" || a == "-h") {
            pHelp = true;
            return o;
        }
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" && i + 1 < pArgc) {
            o.frames = parseCount(pArgv[++i]);
            if (!o.frames) return std::nullopt;
        } else if (a == "--data-dir" && i + 1 < pArgc && *pArgv[i + 1]) {
            o.dataDir = pArgv[++i];
        } else {
            return std::nullopt;
        }
    }
    if (o.headless != o.frames.has_value()) return std::nullopt;
    return o;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/vantrel";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/vantrel";
    return {};
}

// The player's preferences in pDataDir; null, after one line on stderr, when
// the file exists but cannot be read (it is left untouched).
std::unique_ptr<eng::FilePrefs> openPrefs(const std::string& pDataDir) {
    auto prefs = std::make_unique<eng::FilePrefs>((std::filesystem::path(pDataDir) / "prefs.json").string());
    if (prefs->readError().empty()) return prefs;
    std::fprintf(stderr, "vantrel: %s\n", prefs->readError().c_str());
    return nullptr;
}

// Ends the run while its result can still be acted on; false, after one line on stderr, when the
// progress of the run could not be saved.
bool finishRun(eng::Engine& pEngine) {
    if (pEngine.shutDown()) return true;
    std::fprintf(stderr, "vantrel: progress could not be saved: %s\n", pEngine.prefs().lastError().c_str());
    return false;
}

void runWindowed(eng::Engine& pEngine, eng::SdlWindow& pWindow) {
    using Clock = std::chrono::steady_clock;
    pEngine.setPlatform(&pWindow);
    auto last = Clock::now();
    while (!pEngine.quitRequested()) {
        const auto now = Clock::now();
        pEngine.frameNanos(std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count());
        last = now;
        // Escape is the back key; until screens take it, it closes the game.
        if (pEngine.input().backPressed()) pEngine.requestQuit();
        const int fps = pEngine.time().targetFrameRate();
        if (fps > 0) std::this_thread::sleep_until(now + std::chrono::nanoseconds(1'000'000'000 / fps));
    }
    pEngine.setPlatform(nullptr);
}

} // namespace

int main(int pArgc, char** pArgv) {
    bool help = false;
    const std::optional<Options> options = parseArgs(pArgc, pArgv, help);
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (!options) {
        std::fputs(USAGE, stderr);
        return 2;
    }

    const std::string dataDir = options->dataDir.empty() ? defaultDataDir() : options->dataDir;
    if (dataDir.empty()) {
        std::fputs("vantrel: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR\n", stderr);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        std::fprintf(stderr, "vantrel: cannot create the data folder %s: %s\n", dataDir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }

    // The window opens before the engine so a missing display fails fast and plainly.
    std::unique_ptr<eng::SdlWindow> window;
    if (!options->headless) {
        std::string error;
        eng::WindowOptions windowOptions;
        windowOptions.title = "Vantrel";
        window = eng::SdlWindow::open(windowOptions, error);
        if (!window) {
            std::fprintf(stderr, "vantrel: %s; run with --headless --frames N, or under xvfb-run\n",
                         error.c_str());
            return 1;
        }
    }

    std::unique_ptr<eng::FilePrefs> prefs = openPrefs(dataDir);
    if (!prefs) return 1;
    eng::Engine engine;
    engine.setPrefs(std::move(prefs));
    std::optional<Settings> settings;
    {
        std::string error;
        const std::optional<std::string> text = engine.resources().loadText("settings.json");
        settings = text ? Settings::parse(*text, error) : std::nullopt;
        if (!settings) {
            std::fprintf(stderr, "vantrel: %s\n",
                         text ? error.c_str() : "settings: cannot read settings.json");
            return 1;
        }
    }
    KConfig::configure(*settings);
    engine.setHttp(std::make_unique<eng::CurlHttp>());
    // The helper's boot clock is the engine's device clock, the one source of boot time.
    engine.setNativeBridge(std::make_unique<LinuxNativeBridge>(
        settings->marketLinkPattern, [&engine] { return engine.clock().bootMillis(); }));
    registerGameScenes(engine.scenes());
    engine.scenes().loadSceneAsync("Splash");

    if (window) {
        runWindowed(engine, *window);
    } else {
        eng::HeadlessRunner runner(engine);
        for (long i = 0; i < *options->frames && !engine.quitRequested(); ++i)
            runner.runFrames(1);
    }
    if (!finishRun(engine)) return 1;
    // A headless run has no log window: the start-up message goes to stderr and fails the run.
    if (!GameInit::startupError().empty()) {
        std::fprintf(stderr, "vantrel: %s\n", GameInit::startupError().c_str());
        return 1;
    }
    return 0;
}
