// A warm UI frame allocates nothing: layout, draw list and raycasts of a 500-widget list, 200 looping
// tweens, and the pointer hovering, pressing and dragging over it.
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/TroopListTree.h"
#include "tests/testkit/AllocCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(UiAllocationTest, AWarmFrameOfAWidgetListWithRunningTweensAllocatesNothing) {
    testkit::HeadlessEngine h;
    uitest::TroopListTree tree(h);
    ASSERT_GE(tree.widgets, 480);
    eng::Input& input = h.engine().input();
    // One round: hover across the list, press, drag it up a little and back, release.
    auto round = [&](int pStep) {
        const float x = 100 + static_cast<float>(pStep % 10) * 100;
        input.pushPointer({x, 400});
        h.runFrames(1);
        input.pushButton(eng::MouseButton::Left, true);
        h.runFrames(1);
        for (int i = 1; i <= 4; ++i) {
            input.pushPointer({x, 400 + 20.0f * static_cast<float>(i)});
            h.runFrames(1);
        }
        input.pushButton(eng::MouseButton::Left, false);
        h.runFrames(1);
    };
    for (int s = 0; s < 20; ++s)
        round(s);
    ASSERT_EQ(eng::ui::TweenSystem::of(h.engine()).runningCount(), 200);
    const long before = testkit::allocationCount();
    for (int s = 20; s < 60; ++s)
        round(s);
    EXPECT_EQ(testkit::allocationCount() - before, 0);
    EXPECT_GE(eng::ui::UiSystem::of(h.engine()).drawList().size(), 400u);
}

} // namespace
