// CPU cost of drawing a 60-widget UI frame (a shop screen of panels, buttons, texts and a scroll view):
// building the quads from the draw list and submitting them to GL, at 1280x720 in a real window (run
// under xvfb-run). The "allocs" counter is heap allocations per frame once warm (it should read 0).
#include "engine/render/Renderer.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/DemoScreen.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

namespace {

// Arg 0: building and submitting (GL calls included, the GPU's own work finished outside the timing);
// arg 1: building the quads only; arg 2: frames back to back.
void BM_UiDraw60(benchmark::State& pState) {
    const bool submit = pState.range(0) != 1;
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) {
        pState.SkipWithError(error.c_str());
        return;
    }
    testkit::HeadlessEngine h;
    if (!window->attach(h.engine(), error)) {
        pState.SkipWithError(error.c_str());
        return;
    }
    rendertest::DemoScreen screen(h);
    (void)window->captureFrame();
    (void)window->captureFrame();
    auto* layer = window->renderer().layer<eng::render::UiLayer>();
    eng::ui::UiSystem& ui = eng::ui::UiSystem::of(h.engine());
    ui.layout();
    layer->drawOverlay(window->renderer(), 1280, 720);
    glFinish();
    int frame = 0;
    const long before = testkit::allocationCount();
    for (auto _ : pState) {
        // Something moves each frame, as on a live screen.
        for (eng::ui::Image* f : screen.fills)
            f->setFillAmount(static_cast<float>((frame * 7) % 100) / 100.0f);
        ++frame;
        if (!submit) {
            layer->build();
            continue;
        }
        layer->drawOverlay(window->renderer(), 1280, 720);
        if (pState.range(0) == 0) {
            pState.PauseTiming();
            glFinish(); // the GPU's share is not the CPU time measured here
            pState.ResumeTiming();
        }
    }
    pState.counters["allocs"] = benchmark::Counter(static_cast<double>(testkit::allocationCount() - before),
                                                   benchmark::Counter::kAvgIterations);
    pState.counters["widgets"] = screen.widgets;
    pState.counters["quads"] = static_cast<double>(layer->vertices().size() / 4);
    (void)window->captureFrame();
    pState.counters["drawCalls"] = window->renderer().stats().drawCalls;
}
BENCHMARK(BM_UiDraw60)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
