// Drawing a warm 450-soldier fight allocates nothing: the renderer's Draw stage (every layer's gathering,
// particle simulation and submission) is counted between two hooks of the same stage around it.
#include "battle/SoldierManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/BattleHarness.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr int TROOPS = 75;
constexpr int SHOOTERS[] = {3, 12, 4, 12, 13, 12, 16, 12, 18, 12, 11, 12, 9, 12, 2, 7, 17};

TEST(BattleDrawAllocation, WarmFramesOfABigFightDrawWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    if (!window) GTEST_SKIP() << error;
    testkit::BattleHarness h(2);
    h.standTroopRows(TROOPS, SHOOTERS);
    h.prepare();
    h.start();
    eng::Engine& engine = h.headless().engine();
    for (int i = 0; i < 150; ++i)
        engine.frame(0.02);

    long before = 0, drawing = 0;
    eng::Disposable open =
        engine.addFrameHook(eng::FrameStage::Draw, [&](float) { before = testkit::allocationCount(); });
    ASSERT_TRUE(window->attach(engine, error)) << error;
    eng::Disposable close = engine.addFrameHook(
        eng::FrameStage::Draw, [&](float) { drawing += testkit::allocationCount() - before; });

    // Warm: the layers' lists and buffers reach the fight's size and every program is built.
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60.0);
    drawing = 0;
    int frames = 0, busiest = 0;
    for (; frames < 60 && h.manager().gameState() == GAME_STATE::RUN; ++frames) {
        engine.frame(1.0 / 60.0);
        busiest = std::max(busiest, window->renderer().stats().instances);
    }
    EXPECT_GT(frames, 30);
    EXPECT_GT(busiest, 500) << "the fight was drawn";
    EXPECT_EQ(drawing, 0) << "allocations in " << frames << " warm drawn frames";
}

} // namespace
