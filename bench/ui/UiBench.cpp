// Per-frame cost of the UI on a barrack-like screen: layout, draw list and raycasts of a 500-widget tree
// (a 60-troop list), 200 running tweens, and a whole headless engine frame with both. The "allocs"
// counter is heap allocations per iteration once warm (it should read 0).
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/TroopListTree.h"
#include "tests/testkit/AllocCounter.h"

#include <benchmark/benchmark.h>

namespace {

void reportAllocations(benchmark::State& pState, long pBefore) {
    pState.counters["allocs"] = benchmark::Counter(static_cast<double>(testkit::allocationCount() - pBefore),
                                                   benchmark::Counter::kAvgIterations);
}

void BM_UiLayoutAndRaycast500(benchmark::State& pState) {
    testkit::HeadlessEngine h;
    uitest::TroopListTree tree(h);
    h.runFrames(3);
    eng::ui::UiSystem& ui = eng::ui::UiSystem::of(h.engine());
    int hits = 0, i = 0;
    ui.layout();
    const long before = testkit::allocationCount();
    for (auto _ : pState) {
        ui.layout();
        // A pointer's work per frame: one hit test, here at a few places.
        for (int k = 0; k < 4; ++k)
            hits += ui.raycast({static_cast<float>((i * 37 + k * 311) % 1280),
                                static_cast<float>((i * 53 + k * 197) % 720)}) != nullptr;
        ++i;
    }
    reportAllocations(pState, before);
    benchmark::DoNotOptimize(hits);
    pState.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_UiLayoutAndRaycast500);

void BM_Tweens200(benchmark::State& pState) {
    testkit::HeadlessEngine h;
    uitest::TroopListTree tree(h);
    h.runFrames(3);
    eng::ui::TweenSystem& tweens = eng::ui::TweenSystem::of(h.engine());
    const long before = testkit::allocationCount();
    for (auto _ : pState)
        tweens.step(1.0f / 60, 1.0f / 60);
    reportAllocations(pState, before);
    pState.counters["tweens"] = tweens.runningCount();
}
BENCHMARK(BM_Tweens200);

void BM_UiEngineFrame(benchmark::State& pState) {
    testkit::HeadlessEngine h;
    uitest::TroopListTree tree(h);
    eng::Input& input = h.engine().input();
    int i = 0;
    h.runFrames(3);
    const long before = testkit::allocationCount();
    for (auto _ : pState) {
        input.pushPointer({static_cast<float>(100 + (i * 13) % 1000), 400});
        h.runFrames(1);
        ++i;
    }
    reportAllocations(pState, before);
}
BENCHMARK(BM_UiEngineFrame);

} // namespace

BENCHMARK_MAIN();
