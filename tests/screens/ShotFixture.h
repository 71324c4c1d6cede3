// The fixture of the screens' screenshot tests: a 1280x720 window opened before the game harness (so that
// it outlives the engine), the game booted on a fresh data folder, and shots saved into the screenshots
// folder. Skips without a display. A derived SetUp calls this one and returns when it skipped or failed.
#pragma once

#include "engine/render/Image.h"
#include "tests/testkit/GameHarness.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screens_test {

class GameShot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testkit::ScreenshotWindow::open(1280, 720, error);
        if (!window) GTEST_SKIP() << error;
        h = std::make_unique<testkit::GameHarness>();
        ASSERT_EQ(h->bootError(), "");
    }
    [[nodiscard]] bool ready() const { return !IsSkipped() && !HasFatalFailure(); }
    // Draws the harness's engine from its next frame on.
    void attach() {
        std::string error;
        ASSERT_TRUE(window->attach(h->engine(), error)) << error;
    }
    // The player's data as set, read again by a rebooted game, drawn.
    void rebootAndAttach() {
        h->reboot();
        attach();
    }
    // Draws one frame and saves it as <pName>.png.
    eng::render::Image shot(const std::string& pName) {
        eng::render::Image image = window->captureFrame();
        EXPECT_FALSE(testkit::ScreenshotWindow::save(image, pName).empty()) << pName;
        return image;
    }

    std::unique_ptr<testkit::ScreenshotWindow> window;
    std::unique_ptr<testkit::GameHarness> h;
};

} // namespace screens_test
