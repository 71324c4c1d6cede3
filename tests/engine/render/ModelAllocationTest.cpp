/*
 * Counts heap allocations over one frame with sixty figures and one frame with their renderers
 * disabled, in the same scene and window, and asks for equal counts. Frames run uncounted before
 * each measurement, and the renderer's instance statistics prove that the first frame drew the
 * figures and the second did not.
 */
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

namespace {
// Spread over 25 model names by i % 25 + 1, so models 1 to 10 appear three times and 11 to 25
// twice.
constexpr int FIGURES = 60;

// Once the model layer has seen its figures, drawing a frame of them allocates nothing more than a frame
// without them (the renderer's own frame is measured apart).
TEST(ModelAllocationTest, AWarmFrameOfFiguresAllocatesNothing) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    std::vector<eng::render::ModelRenderer*> models;
    for (int i = 0; i < FIGURES; ++i) {
        auto& o = h.create("Figure");
        o.transform().setLocalPosition(
            {static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10) * 1.5f});
        models.push_back(&o.addComponent<eng::render::ModelRenderer>(std::to_string(i % 25 + 1)));
    }
    auto& cameraObject = h.create("Camera");
    cameraObject.transform().setLocalPosition({0, 6, -8});
    cameraObject.transform().setLocalRotation(eng::Quat::euler(30, 0, 0));
    cameraObject.addComponent<eng::Camera>();

    const auto frameAllocations = [&] {
        const long before = testkit::allocationCount();
        h.runFrames(1);
        return testkit::allocationCount() - before;
    };
    // Work done once, on the first sight of a model, must be over before counting starts.
    h.runFrames(3);
    const long withFigures = frameAllocations();
    EXPECT_EQ(window->renderer().stats().instances, FIGURES);
    for (auto* m : models)
        m->setEnabled(false);
    // The change of state gets a frame of its own, so its cost stays out of the second count.
    h.runFrames(1);
    const long without = frameAllocations();
    EXPECT_EQ(window->renderer().stats().instances, 0);
    EXPECT_EQ(withFigures, without);
}

} // namespace
