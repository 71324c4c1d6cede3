// Crowd steering per fixed step: our crowd and DetourCrowd on the same scenario (Scenario.h) at 100,
// 250 and 450 agents. After the runs a summary gives each as a share of a 16.7 ms frame and as a ratio.
#include "DetourPeer.h"
#include "Scenario.h"
#include "engine/nav/Crowd.h"
#include "tests/testkit/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace navbench;

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int WARM_STEPS = 100;

void BM_OurCrowd(benchmark::State& pState) {
    const int n = static_cast<int>(pState.range(0));
    const std::vector<Soldier> soldiers = makeArmies(n);
    const eng::nav::RectUnionField field = eng::nav::RectUnionField::battlefield();
    eng::nav::Crowd crowd(field);
    crowd.reserve(soldiers.size());
    std::vector<eng::nav::AgentId> ids;
    for (const Soldier& s : soldiers) {
        eng::nav::AgentParams p;
        p.radius = RADIUS;
        p.height = HEIGHT;
        p.speed = s.speed;
        p.acceleration = ACCELERATION;
        ids.push_back(crowd.addAgent(s.start, p));
    }
    auto target = [&](bool pOut) {
        for (size_t i = 0; i < ids.size(); ++i)
            crowd.setDestination(ids[i], pOut ? soldiers[i].goal : soldiers[i].start);
    };
    target(true);
    int stepNo = 0;
    for (int i = 0; i < WARM_STEPS; ++i, ++stepNo)
        crowd.step(DT);
    const long allocBefore = testkit::allocationCount();
    long steps = 0;
    for (auto _ : pState) {
        if (++stepNo % TURN_STEPS == 0) target((stepNo / TURN_STEPS) % 2 == 0);
        crowd.step(DT);
        ++steps;
    }
    pState.counters["allocs_per_step"] = static_cast<double>(testkit::allocationCount() - allocBefore) /
                                         static_cast<double>(std::max(1L, steps));
    pState.counters["agents"] = n;
}

void BM_DetourCrowd(benchmark::State& pState) {
    const int n = static_cast<int>(pState.range(0));
    const std::vector<Soldier> soldiers = makeArmies(n);
    DetourPeer peer(soldiers);
    peer.target(true);
    int stepNo = 0;
    for (int i = 0; i < WARM_STEPS; ++i, ++stepNo)
        peer.step(DT);
    for (auto _ : pState) {
        if (++stepNo % TURN_STEPS == 0) peer.target((stepNo / TURN_STEPS) % 2 == 0);
        peer.step(DT);
    }
    pState.counters["agents"] = n;
}

BENCHMARK(BM_OurCrowd)->Arg(100)->Arg(250)->Arg(450)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowd)->Arg(100)->Arg(250)->Arg(450)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per step (ms) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& pRuns) override {
        ConsoleReporter::ReportRuns(pRuns);
        for (const Run& r : pRuns) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const double ms = r.real_accumulated_time * 1000.0 / static_cast<double>(r.iterations);
            const std::string name = r.run_name.function_name;
            const int n = std::stoi(r.run_name.args);
            (name == "BM_OurCrowd" ? mOurs : mPeer)[n] = ms;
        }
    }
    void summary() const {
        std::printf("\nCrowd step, share of a %.1f ms frame, and DetourCrowd / ours:\n", FRAME_MS);
        std::printf("%7s %11s %9s %11s %9s %8s\n", "agents", "ours ms", "frame %", "detour ms", "frame %",
                    "ratio");
        for (const auto& [n, ours] : mOurs) {
            const auto peer = mPeer.find(n);
            const double p = peer != mPeer.end() ? peer->second : 0.0;
            std::printf("%7d %11.4f %8.2f%% %11.4f %8.2f%% %7.1fx\n", n, ours, 100.0 * ours / FRAME_MS, p,
                        100.0 * p / FRAME_MS, ours > 0 ? p / ours : 0.0);
        }
        const auto at = mOurs.find(450);
        const auto peerAt = mPeer.find(450);
        if (at != mOurs.end() && peerAt != mPeer.end()) {
            const bool frameOk = at->second <= 0.01 * FRAME_MS;
            const bool ratioOk = peerAt->second >= 10.0 * at->second;
            std::printf("Goals at 450: at most 1%% of a frame: %s; at least 10x faster: %s\n",
                        frameOk ? "met" : "MISSED", ratioOk ? "met" : "MISSED");
        }
    }

private:
    std::map<int, double> mOurs, mPeer;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
