// GameHarness: the whole game headless, driven as a player would. It runs the engine on the test kit's
// fakes with file preferences in a data folder (its own temporary one unless given), boots "Splash"
// through to "Game_H" (or stays empty for a test's own view tree), steps frames and virtual time, and
// works the UI by paths of object names ("Canvas/MenuHome/btnFight") through the same raycast a pointer
// takes: a click fails with a message saying why when the widget is missing, hidden, covered by another
// target, not interactable or outside the screen. It records every named UI event, and the bus events a
// test asks for, and reboots on the same data folder (the game saves as it closes).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"
#include "tests/testkit/HeadlessEngine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
}

namespace testkit {

// The outcome of a UI action: ok, or what stopped it.
struct UiResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static UiResult fail(std::string pError) { return {false, std::move(pError)}; }
};

class GameHarness {
public:
    struct Options {
        uint32_t seed = 1;
        // Empty: a fresh temporary folder, removed with the harness.
        std::filesystem::path dataDir;
        // false: an empty engine for a test's own tree.
        bool bootGame = true;
        eng::Vec2 screenSize{1280, 720};
        int bootFrames = 120;
    };

    GameHarness();
    explicit GameHarness(Options pOptions);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    [[nodiscard]] eng::Engine& engine() { return mHeadless->engine(); }
    [[nodiscard]] HeadlessEngine& headless() { return *mHeadless; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return mDataDir; }
    // "" after a boot that reached the game scene; else what went wrong.
    [[nodiscard]] const std::string& bootError() const { return mBootError; }

    // Closes the game (it saves), then starts it again on the same data folder.
    void reboot();

    void runFrames(int pCount) { mHeadless->runFrames(pCount); }
    void runFor(double pSeconds) { mHeadless->runFor(pSeconds); }
    bool runUntil(const std::function<bool()>& pDone, int pMaxFrames) {
        return mHeadless->runUntil(pDone, pMaxFrames);
    }
    void setScreenSize(eng::Vec2 pSize);

    // The object at pPath in the open scenes, inactive ones included; null when none.
    [[nodiscard]] eng::GameObject* find(std::string_view pPath) const;

    UiResult click(std::string_view pPath);
    // Presses on pPath, moves the pointer by pDelta window pixels over pSteps frames, releases.
    UiResult drag(std::string_view pPath, eng::Vec2 pDelta, int pSteps = 5);
    // Clicks the input field at pPath and types pText into it.
    UiResult type(std::string_view pPath, std::string_view pText);
    // Return, as the keyboard sends it (ends the edit of a focused field).
    void pressReturn();
    void pressEscape();
    // Where a click on pPath would land (window pixels), or why it cannot.
    UiResult clickPoint(std::string_view pPath, eng::Vec2& pOut, bool pNeedPress = true);

    // Readers; empty when there is no such widget.
    [[nodiscard]] std::optional<std::string> text(std::string_view pPath) const;
    [[nodiscard]] std::optional<float> fill(std::string_view pPath) const;
    [[nodiscard]] std::optional<std::string> sprite(std::string_view pPath) const;
    // Active in the hierarchy and not faded out by the canvas groups above it.
    [[nodiscard]] bool visible(std::string_view pPath) const;

    // Every named UI event sent since the harness started (across reboots), in order.
    [[nodiscard]] const std::vector<std::string>& uiEvents() const { return mUiEvents; }
    // Bus events recorded by recordBusEvent, by the names given.
    [[nodiscard]] const std::vector<std::string>& busEvents() const { return mBusEvents; }
    template <class T> void recordBusEvent(std::string pName) {
        mBusSubscriptions.push_back(Events::instance().AddListener<T>(
            [this, pName = std::move(pName)](const T&) { mBusEvents.push_back(pName); }));
    }

private:
    void start();
    void stop();

    Options mOptions;
    std::filesystem::path mDataDir;
    bool mOwnsDataDir = false;
    std::unique_ptr<HeadlessEngine> mHeadless;
    std::string mBootError;
    std::vector<std::string> mUiEvents;
    std::vector<std::string> mBusEvents;
    eng::ui::Subscription mUiRecorder;
    std::vector<EventSubscription> mBusSubscriptions;
};

} // namespace testkit
