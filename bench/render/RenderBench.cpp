// Drawing a 450-soldier fight at 1280x720 in a real window (run under xvfb-run: software GL): the time of
// the renderer's Draw stage (building and submitting, as the renderer measures it, wall clock: median and
// 99th percentile; and the main thread's CPU time in it, without waits on the driver), its draw calls and
// instances, heap allocations in the Draw stage, and frames per second of whole frames (battle step,
// drawing, swap, and a glFinish so the software rasteriser's work is counted).
#include "battle/SoldierManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/BattleHarness.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

// As the battle benchmark stands them: 75 troops a side of units that shoot, about 450 soldiers.
constexpr int TROOPS = 75;
constexpr int SHOOTERS[] = {3, 12, 4, 12, 13, 12, 16, 12, 18, 12, 11, 12, 9, 12, 2, 7, 17};

// This thread's CPU time in milliseconds (time spent waiting on the driver not counted).
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> pV, double pP) {
    if (pV.empty()) return 0;
    std::sort(pV.begin(), pV.end());
    return pV[std::min(pV.size() - 1, static_cast<size_t>(pP * static_cast<double>(pV.size())))];
}

void BM_DrawBattle450(benchmark::State& pState) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) {
        pState.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> cpuMs, buildMs, threadMs, frameMs;
    long drawAllocations = 0;
    int drawCalls = 0, instances = 0;
    size_t soldiers = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        testkit::BattleHarness h(3);
        h.standTroopRows(TROOPS, SHOOTERS);
        h.prepare();
        h.start();
        eng::Engine& engine = h.headless().engine();
        soldiers = h.manager().blueSoldiers().size() + h.manager().redSoldiers().size();
        for (int i = 0; i < 150; ++i)
            engine.frame(0.02);
        long before = 0;
        double cpuBefore = 0, cpuDraw = 0;
        eng::Disposable open = engine.addFrameHook(eng::FrameStage::Draw, [&](float) {
            before = testkit::allocationCount();
            cpuBefore = threadCpuMs();
        });
        if (!window->attach(engine, error)) {
            pState.SkipWithError(error.c_str());
            return;
        }
        long drawing = 0;
        eng::Disposable close = engine.addFrameHook(eng::FrameStage::Draw, [&](float) {
            drawing += testkit::allocationCount() - before;
            cpuDraw = threadCpuMs() - cpuBefore;
        });
        for (int i = 0; i < 30; ++i)
            engine.frame(1.0 / 60.0);
        glFinish();
        drawing = 0;
        pState.ResumeTiming();
        for (int i = 0; i < 240 && h.manager().gameState() == GAME_STATE::RUN; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.frame(1.0 / 60.0);
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            const eng::render::RenderStats& s = window->renderer().stats();
            cpuMs.push_back(s.cpuMillis);
            buildMs.push_back(s.buildMillis);
            threadMs.push_back(cpuDraw);
            drawCalls = std::max(drawCalls, s.drawCalls);
            instances = std::max(instances, s.instances);
        }
        pState.PauseTiming();
        drawAllocations += drawing;
        open.dispose();
        close.dispose();
        pState.ResumeTiming();
    }
    const double frameMedian = percentile(frameMs, 0.5);
    pState.counters["soldiers"] = static_cast<double>(soldiers);
    pState.counters["draw_cpu_median_ms"] = percentile(cpuMs, 0.5);
    pState.counters["draw_cpu_p99_ms"] = percentile(cpuMs, 0.99);
    // Gathering, posing and uploading, before the driver's share of the draw calls.
    pState.counters["build_cpu_median_ms"] = percentile(buildMs, 0.5);
    pState.counters["draw_thread_cpu_median_ms"] = percentile(threadMs, 0.5);
    pState.counters["draw_calls_max"] = drawCalls;
    pState.counters["instances_max"] = instances;
    pState.counters["draw_allocations"] = static_cast<double>(drawAllocations);
    pState.counters["frame_median_ms"] = frameMedian;
    pState.counters["fps"] = frameMedian > 0 ? 1000.0 / frameMedian : 0;
}
BENCHMARK(BM_DrawBattle450)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
