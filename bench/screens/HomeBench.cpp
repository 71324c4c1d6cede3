// The home screen on the real game, headless: one frame of a level-16 home with both countdowns running
// (and a burst of 20 to 25 reward tokens flying when the top bar's effect is built), and the home view's
// enable (the level routine, the gate check and every badge).
#include "data/CasinoGroup.h"
#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/InfoGroup.h"
#include "engine/core/GameObject.h"
#include "framework/TimerTask.h"
#include "screens/RewardFx.h"
#include "tests/testkit/GameHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<testkit::GameHarness> homeAt16() {
    auto h = std::make_unique<testkit::GameHarness>();
    GameData& d = *GameData::instance();
    d.setLevelToPlay(16);
    h->reboot();
    GameData& fresh = *GameData::instance();
    fresh.casino().StartFreeSpinCountdown();
    (void)fresh.info().bundlePackTimer().start(7200);
    // Shown again so the countdowns start.
    eng::GameObject* home = h->find("Canvas/MenuHome");
    home->setActive(false);
    home->setActive(true);
    h->runFrames(2);
    return h;
}

void BM_HomeFrameWithBurstAndCountdowns(benchmark::State& pState) {
    auto h = homeAt16();
    int frames = 0;
    for (auto _ : pState) {
        // A fresh burst every second of frames: 2,000 gems fly as 20 to 25 tokens.
        if (frames++ % 60 == 0 && RewardFx::instance != nullptr) {
            pState.PauseTiming();
            GameReward gems(0);
            (void)gems.setRewardType(GameReward::GEM).setRewardQuantity(2000);
            RewardFx::instance->showRewardFx(gems);
            pState.ResumeTiming();
        }
        h->runFrames(1);
    }
    pState.counters["burst"] = RewardFx::instance != nullptr ? 1 : 0;
}
BENCHMARK(BM_HomeFrameWithBurstAndCountdowns)->Unit(benchmark::kMicrosecond);

void BM_HomeViewEnable(benchmark::State& pState) {
    auto h = homeAt16();
    eng::GameObject* home = h->find("Canvas/MenuHome");
    for (auto _ : pState) {
        pState.PauseTiming();
        home->setActive(false);
        pState.ResumeTiming();
        home->setActive(true);
    }
}
BENCHMARK(BM_HomeViewEnable)->Unit(benchmark::kMicrosecond);

} // namespace
