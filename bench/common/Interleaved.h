// Times two simulations against each other in one process: rounds of a few hundred steps, taken in turn
// (ours, peer, ours, peer, ...), so that both meet the same machine state (clock, cache, neighbours'
// load); each side's time is its best round, the one least disturbed by the rest of the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <regex>
#include <string>

namespace benchkit {

struct PairTimes {
    double ours = 0, peer = 0; // seconds per step
    [[nodiscard]] double ratio() const { return ours > 0 ? peer / ours : 0; }
};

// pOurs() and pPeer() each advance their simulation by one step.
template <class A, class B> PairTimes interleaved(A&& pOurs, B&& pPeer, int pRounds, int pStepsPerRound) {
    auto round = [pStepsPerRound](auto& pStep) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < pStepsPerRound; ++i)
            pStep();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count() / pStepsPerRound;
    };
    PairTimes best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int r = 0; r < pRounds; ++r) {
        best.ours = std::min(best.ours, round(pOurs));
        best.peer = std::min(best.peer, round(pPeer));
    }
    return best;
}

// Whether --benchmark_filter (a regex, "all" for every one, a leading '-' to exclude) selects pName, so
// that a comparison run outside Google Benchmark follows the same filter as the benchmarks.
inline bool selected(const std::string& pName) {
    std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all") return true;
    const bool negated = filter[0] == '-';
    if (negated) filter.erase(0, 1);
    return std::regex_search(pName, std::regex(filter)) != negated;
}

} // namespace benchkit
