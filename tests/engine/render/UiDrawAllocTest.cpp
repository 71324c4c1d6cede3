// A warm UI frame draws without touching the heap (AllocCounter counts every operator new here).
#include "engine/render/Renderer.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/DemoScreen.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(UiDrawAllocTest, AWarmFrameAllocatesNothing) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    rendertest::DemoScreen screen(h);
    // Focus comes before the warm-up, so whatever the focused field draws has been met before
    // counting starts.
    screen.field->focus();
    (void)window->captureFrame();
    (void)window->captureFrame();
    auto* layer = window->renderer().layer<eng::render::UiLayer>();
    ASSERT_NE(layer, nullptr);
    eng::ui::UiSystem& ui = eng::ui::UiSystem::of(h.engine());
    // Warm: every glyph and buffer size met once, fills swept through their range.
    for (int i = 0; i <= 100; ++i) {
        for (eng::ui::Image* f : screen.fills)
            f->setFillAmount(static_cast<float>(i) / 100.0f);
        ui.layout();
        layer->drawOverlay(window->renderer(), 1280, 720);
    }
    // The baseline is read after setup and warm-up, so their allocations drop out of the
    // difference. The loop below calls layout and drawOverlay directly rather than captureFrame,
    // which would also build an Image.
    const long before = testkit::allocationCount();
    for (int i = 0; i < 30; ++i) {
        // The fill jumps about instead of creeping: i = 0, 1, 2, 3 gives 0, 0.37, 0.74, 0.10. Each
        // value is a whole hundredth that the warm-up sweep already visited.
        for (eng::ui::Image* f : screen.fills)
            f->setFillAmount(static_cast<float>((i * 37) % 101) / 100.0f);
        screen.chest->advance(1.0f / 60);
        ui.layout();
        layer->drawOverlay(window->renderer(), 1280, 720);
    }
    EXPECT_EQ(testkit::allocationCount() - before, 0);
    // Guards against an empty pass: a layer that drew nothing would also allocate nothing.
    EXPECT_GT(layer->vertices().size(), 1000u);
}

} // namespace
