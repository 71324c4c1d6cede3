// vantrel: the game. Opens the window and runs the engine loop until the window
// closes, or runs a fixed number of frames without a window (--headless).
#include "data/GameInit.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/net/CurlHttp.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "framework/KConfig.h"
#include "framework/Settings.h"
#include "scenes/GameScenes.h"
#include "scenes/StartupErrorScreen.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdVideoOverlay.h"
#include "sdk/LinuxNativeBridge.h"
#include "sdk/StoreApproveOverlay.h"
#include "sdk/StoreStandIn.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* USAGE = "usage: vantrel [--headless --frames N] [--data-dir DIR]\n"
                              "  --headless      run without a window (needs --frames)\n"
                              "  --frames N      number of frames to run headless (N >= 0)\n"
                              "  --data-dir DIR  where player data lives (default $XDG_DATA_HOME/vantrel,\n"
                              "                  else ~/.local/share/vantrel)\n";

constexpr long MAX_FRAMES = 999'999'999;

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
    // What is wrong with the arguments; empty when they are good.
    std::string error;
};

// The frame count, or an error saying why pText is not one.
std::optional<long> parseCount(std::string_view pText, std::string& pError) {
    const bool digits = !pText.empty() && pText.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits) {
        pError = "--frames wants a whole number from 0 to " + std::to_string(MAX_FRAMES) + ", not \"" +
                 std::string(pText) + "\"";
        return std::nullopt;
    }
    const size_t significant = pText.find_first_not_of('0');
    if (significant != std::string_view::npos && pText.size() - significant > 9) {
        pError =
            "--frames " + std::string(pText) + " is out of range (0 to " + std::to_string(MAX_FRAMES) + ")";
        return std::nullopt;
    }
    long n = 0;
    for (char c : pText)
        n = n * 10 + (c - '0');
    return n;
}

// Reads every argument; the first fault wins over --help, wherever each stands.
Options parseArgs(int pArgc, char** pArgv) {
    Options o;
    auto fail = [&o](std::string pError) {
        if (o.error.empty()) o.error = std::move(pError);
    };
    for (int i = 1; i < pArgc; ++i) {
        const std::string_view a = pArgv[i];
        const bool hasValue = i + 1 < pArgc;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!hasValue) {
                fail("--frames needs a number");
                continue;
            }
            std::string error;
            o.frames = parseCount(pArgv[++i], error);
            if (!o.frames) fail(error);
        } else if (a == "--data-dir") {
            if (!hasValue || *pArgv[i + 1] == '\0') {
                fail("--data-dir needs a folder");
                i += hasValue ? 1 : 0;
                continue;
            }
            o.dataDir = pArgv[++i];
        } else if (a.starts_with("-")) {
            fail("unknown option " + std::string(a));
        } else {
            fail("unexpected argument \"" + std::string(a) + "\"");
        }
    }
    if (o.frames && !o.headless) fail("--frames needs --headless");
    if (o.headless && !o.frames) fail("--headless needs --frames N");
    return o;
}

// Null when a file can be made in pDir, else why not.
std::optional<std::string> unwritableReason(const std::filesystem::path& pDir) {
    const std::filesystem::path probe = pDir / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::string(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

// Where the installed layout puts the content: <prefix>/share/vantrel beside <prefix>/bin.
std::filesystem::path installedContentRoot() {
    const std::filesystem::path bin = eng::executableFolder();
    return bin.empty() ? bin : bin.parent_path() / "share" / "vantrel";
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

// Without vsync the loop holds itself to this many frames a second.
constexpr int FRAME_CAP = 60;

void runWindowed(eng::Engine& pEngine, eng::SdlWindow& pWindow) {
    using Clock = std::chrono::steady_clock;
    pEngine.setPlatform(&pWindow);
    auto last = Clock::now();
    while (!pEngine.quitRequested()) {
        const auto now = Clock::now();
        pEngine.frameNanos(std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count());
        last = now;
        int fps = pEngine.time().targetFrameRate();
        if (fps <= 0 && !pWindow.vsync()) fps = FRAME_CAP;
        if (fps > 0) std::this_thread::sleep_until(now + std::chrono::nanoseconds(1'000'000'000 / fps));
    }
    pEngine.setPlatform(nullptr);
}

} // namespace

int main(int pArgc, char** pArgv) {
    const Options opts = parseArgs(pArgc, pArgv);
    if (!opts.error.empty()) {
        std::fprintf(stderr, "vantrel: %s\n%s", opts.error.c_str(), USAGE);
        return 2;
    }
    if (opts.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }

    const std::string dataDir = opts.dataDir.empty() ? defaultDataDir() : opts.dataDir;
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
    if (const auto reason = unwritableReason(dataDir)) {
        std::fprintf(stderr, "vantrel: cannot write in the data folder %s: %s\n", dataDir.c_str(),
                     reason->c_str());
        return 1;
    }
    const std::filesystem::path contentRoot = installedContentRoot();
    for (const char* folder : {"assets", "Res/Data"}) {
        if (std::filesystem::is_directory(contentRoot / folder, ec)) continue;
        std::fprintf(stderr, "vantrel: no asset folder at %s\n", (contentRoot / folder).c_str());
        return 1;
    }

    // The window opens before the engine so a missing display fails fast and plainly.
    std::unique_ptr<eng::SdlWindow> window;
    if (!opts.headless) {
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
    engine.setContentRoot(contentRoot);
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
    if (window) {
        std::string error;
        if (!engine.system<eng::render::Renderer>().start(error)) {
            std::fprintf(stderr, "vantrel: %s\n", error.c_str());
            return 1;
        }
        engine.setUrlOpener(std::make_unique<eng::DesktopUrlOpener>());
        // A purchase is approved or declined on screen; headless runs have no approver, so it fails.
        StoreStandIn::of(engine).setApprover(std::make_shared<StoreApproveOverlay>(engine));
        // A stand-in ad plays as a full-screen overlay; headless runs have no presenter, so shows fail.
        AdNetworkStandIn::of(engine).setPresenter(std::make_shared<AdVideoOverlay>(engine));
    }
    // A stopped start-up shows its message in the window, which stays open until the player closes it.
    eng::Disposable startupErrorWatch;
    if (window) startupErrorWatch = watchStartupError(engine);
    registerGameScenes(engine.scenes());
    engine.scenes().loadSceneAsync("Splash");

    if (window) {
        runWindowed(engine, *window);
    } else {
        eng::HeadlessRunner runner(engine);
        for (long i = 0; i < *opts.frames && !engine.quitRequested(); ++i)
            runner.runFrames(1);
    }
    if (!finishRun(engine)) return 1;
    // Start-up logged its message when it stopped; the run fails with it.
    return GameInit::startupError().empty() ? 0 : 1;
}
