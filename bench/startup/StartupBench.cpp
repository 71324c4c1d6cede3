// Start-up time to the ready player data, headless, with the shipped tables:
// from loading "Splash" to GameData::dataReady (settings, framework, asset
// collection with every table text, battle layers, every table parsed and
// checked, the profile built and loaded). A first start also saves the new
// day; a returning start reads a saved profile. Goal: at most 50 ms. Also one
// daily roll-over of a booted profile past mission 8 (gift, unit packs, new
// quests, shop and casino counters, then the save).
#include "data/AssetCollection.h"
#include "data/DailyGroup.h"
#include "data/GameData.h"
#include "scenes/GameScenes.h"
#include "tests/testkit/HeadlessEngine.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

void bootOnce(testkit::HeadlessEngine& pH) {
    registerGameScenes(pH.engine().scenes());
    pH.engine().scenes().loadSceneAsync("Splash");
    if (!pH.runUntil([] { return GameData::instance() && GameData::isDataReady(); }, 10))
        throw std::runtime_error("start-up did not reach the ready player data");
}

std::string savedProfile() {
    testkit::HeadlessEngine h;
    bootOnce(h);
    GameData::instance()->save();
    return h.prefs().getString(GameData::STORE_KEY, "");
}

// Shutting the engine down (which saves) is not part of start-up.
void shutDown(benchmark::State& pState, std::optional<testkit::HeadlessEngine>& pH) {
    pState.PauseTiming();
    pH.reset();
    AssetCollection::setInstance(nullptr);
    pState.ResumeTiming();
}

void BM_FirstStartToDataReady(benchmark::State& pState) {
    std::optional<testkit::HeadlessEngine> h;
    for (auto _ : pState) {
        h.emplace();
        bootOnce(*h);
        benchmark::DoNotOptimize(GameData::instance());
        shutDown(pState, h);
    }
}
BENCHMARK(BM_FirstStartToDataReady)->Unit(benchmark::kMillisecond);

void BM_ReturningStartToDataReady(benchmark::State& pState) {
    const std::string profile = savedProfile();
    std::optional<testkit::HeadlessEngine> h;
    for (auto _ : pState) {
        h.emplace();
        h->prefs().setString(GameData::STORE_KEY, profile);
        bootOnce(*h);
        benchmark::DoNotOptimize(GameData::instance());
        shutDown(pState, h);
    }
}
BENCHMARK(BM_ReturningStartToDataReady)->Unit(benchmark::kMillisecond);

void BM_OnNewDay(benchmark::State& pState) {
    testkit::HeadlessEngine h;
    bootOnce(h);
    GameData& data = *GameData::instance();
    data.setLevelToPlay(80);
    for (auto _ : pState) {
        // A claimed gift moves the day on, so every roll-over has the gift's work to do.
        pState.PauseTiming();
        (void)data.dailyGroup().claimTodayReward();
        pState.ResumeTiming();
        data.onNewDay();
    }
    GameData::destroyInstance();
    AssetCollection::setInstance(nullptr);
}
BENCHMARK(BM_OnNewDay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
