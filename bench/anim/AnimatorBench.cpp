// Cost of stepping many soldier animators per frame (a full battle is ~200).
#include "engine/anim/AnimatorState.h"
#include "engine/anim/ControllerLoader.h"
#include "engine/anim/StringHash.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Loads the soldier controller once, copies one animator state per soldier, and in each iteration
// sets the attack and relax flags before updating every state by a sixtieth of a second. The sink
// counts the events fired, which gives the updates a result to keep.
struct CountingSink : eng::anim::EventSink {
    long count = 0;
    void onAnimationEvent(std::string_view) override { ++count; }
};

void BM_SoldierAnimatorsFrame(benchmark::State& pState) {
    const auto loaded = eng::anim::loadController(std::string(VT_SOURCE_DIR) + "/assets/anim/soldier.json");
    if (!loaded.ok()) {
        pState.SkipWithError(loaded.error.c_str());
        return;
    }
    const int count = static_cast<int>(pState.range(0));
    std::vector<eng::anim::AnimatorState> animators(count, eng::anim::AnimatorState(loaded.controller));
    constexpr int ATTACK = eng::anim::stringToHash("attack");
    constexpr int RELAX = eng::anim::stringToHash("relax");
    CountingSink sink;
    int frame = 0;
    for (auto _ : pState) {
        for (int i = 0; i < count; ++i) {
            // Steps of 7 spread the soldiers over a 60-frame cycle: at frame 0, soldier 0 has
            // neither flag, soldier 3 (21) attacks and soldier 6 (42) relaxes.
            const int phase = (frame + i * 7) % 60;
            animators[i].setBool(ATTACK, phase >= 20 && phase < 40);
            animators[i].setBool(RELAX, phase >= 40);
            animators[i].update(1.0f / 60.0f, sink);
        }
        ++frame;
    }
    benchmark::DoNotOptimize(sink.count);
    pState.SetItemsProcessed(pState.iterations() * count);
}
BENCHMARK(BM_SoldierAnimatorsFrame)->Arg(200)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
