// The battle step at scale, through the headless harness: 450 shooting soldiers fighting (the cost of one
// fixed step: median, 99th percentile and worst, as a fraction of a 16.7 ms frame; heap allocations per
// step), and simulated battle seconds per wall second for that battle and for a mid-level mission of about 60
// soldiers.
#include "battle/SoldierManager.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/BattleHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr double STEP_SECONDS = 0.02;

// 75 troops per side on a 15 x 5 field of cells 1.6 apart, about 225 soldiers a side, all of units that
// shoot, each with its own weapon: the two-soldier troops (shotgun, grenade, flame, bazooka, nurse,
// minigun, jetpack) each followed by a four-soldier marine troop, and the three-soldier rifle, assault
// rifle and bulletproof troops.
constexpr int BIG_BATTLE_TROOPS = 75;
constexpr int SHOOTERS[] = {3, 12, 4, 12, 13, 12, 16, 12, 18, 12, 11, 12, 9, 12, 2, 7, 17};

void stepOnce(testkit::BattleHarness& pH) {
    pH.headless().engine().frame(STEP_SECONDS);
}

double percentile(std::vector<double> pV, double pP) {
    if (pV.empty()) return 0;
    std::sort(pV.begin(), pV.end());
    return pV[std::min(pV.size() - 1, static_cast<size_t>(pP * static_cast<double>(pV.size())))];
}

void BM_BattleStep450(benchmark::State& pState) {
    std::vector<double> stepMs;
    long allocations = 0;
    long measuredSteps = 0;
    size_t soldiers = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        testkit::BattleHarness h(3);
        h.standTroopRows(BIG_BATTLE_TROOPS, SHOOTERS);
        h.prepare();
        h.start();
        soldiers = h.manager().blueSoldiers().size() + h.manager().redSoldiers().size();
        // Settling: the soldiers start and the scratch lists reach their working size (the pools are warm).
        for (int i = 0; i < 150; ++i)
            stepOnce(h);
        pState.ResumeTiming();
        for (int i = 0; i < 500 && h.manager().gameState() == GAME_STATE::RUN; ++i) {
            const long a0 = testkit::allocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            stepOnce(h);
            const auto t1 = std::chrono::steady_clock::now();
            allocations += testkit::allocationCount() - a0;
            ++measuredSteps;
            stepMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    const double median = percentile(stepMs, 0.5), p99 = percentile(stepMs, 0.99);
    const double worst = stepMs.empty() ? 0 : *std::max_element(stepMs.begin(), stepMs.end());
    pState.counters["soldiers"] = static_cast<double>(soldiers);
    pState.counters["median_ms"] = median;
    pState.counters["p99_ms"] = p99;
    pState.counters["worst_ms"] = worst;
    pState.counters["median_frac"] = median / FRAME_MS;
    pState.counters["p99_frac"] = p99 / FRAME_MS;
    pState.counters["worst_frac"] = worst / FRAME_MS;
    pState.counters["allocs_per_step"] =
        measuredSteps > 0 ? static_cast<double>(allocations) / static_cast<double>(measuredSteps) : 0;
}
BENCHMARK(BM_BattleStep450)->Unit(benchmark::kMillisecond)->Iterations(3);

// Mission 48 (11 troops, 27 soldiers; its two jeeps' crews join as the jeeps blow up) against an army a
// player of that stage can stand (troop levels 4 and 5, under the cap of 7): 11 troops, 32 soldiers. 59
// soldiers at the start; with seed 5 the battle lasts about 28 simulated seconds.
constexpr int MID_MISSION = 48;
std::vector<UnitGroupData> midMissionArmy() {
    return {{1, 1, 4}, {2, 1, 5}, {3, 12, 5}, {4, 1, 5},  {5, 14, 4}, {6, 2, 5},
            {7, 3, 4}, {8, 2, 4}, {9, 4, 4},  {10, 2, 4}, {12, 18, 4}};
}

// Whole battles from the start button to the result screen.
void runWholeBattle(benchmark::State& pState, bool pBig) {
    double simulated = 0, wall = 0;
    int wins = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        testkit::BattleHarness h(5);
        if (pBig) {
            h.standTroopRows(BIG_BATTLE_TROOPS, SHOOTERS);
        } else {
            h.context().level = MID_MISSION;
            h.context().roster = midMissionArmy();
            h.standBlueArmy();
        }
        h.prepare();
        h.start();
        // Every soldier of every troop on both sides, as the fight starts.
        const size_t blue = h.manager().blueSoldiers().size();
        const size_t red = h.manager().redSoldiers().size();
        pState.counters["blue_soldiers"] = static_cast<double>(blue);
        pState.counters["red_soldiers"] = static_cast<double>(red);
        pState.counters["soldiers"] = static_cast<double>(blue + red);
        const int64_t s0 = h.steps();
        pState.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 30000 && h.manager().gameState() == GAME_STATE::RUN; ++i)
            stepOnce(h);
        const auto t1 = std::chrono::steady_clock::now();
        simulated += static_cast<double>(h.steps() - s0) * STEP_SECONDS;
        wall += std::chrono::duration<double>(t1 - t0).count();
        if (h.manager().gameState() == GAME_STATE::VICTORY) ++wins;
    }
    pState.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    pState.counters["sim_seconds"] = simulated / static_cast<double>(pState.iterations());
    pState.counters["blue_wins"] = wins;
}

void BM_WholeBattle450(benchmark::State& pState) {
    runWholeBattle(pState, true);
}
void BM_WholeBattleMission60(benchmark::State& pState) {
    runWholeBattle(pState, false);
}
BENCHMARK(BM_WholeBattle450)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WholeBattleMission60)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
