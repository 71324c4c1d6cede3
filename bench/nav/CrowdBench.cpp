// Crowd steering per fixed step: our crowd and DetourCrowd on the same scenario (Scenario.h) at 100,
// 250 and 450 agents, with the same radius and neighbour range. DetourCrowd runs the cheapest of its
// avoidance levels that, at some separation weight (which costs nothing), keeps bodies apart at least as
// well as ours: no more overlapping pairs and no more overlap depth in all at 450 agents, found by a sweep
// over its settings printed first. The comparison then times the two interleaved in this process and
// prints each one's time, share of a 16.7 ms frame, overlaps and pace beside the ratio. The Google
// Benchmark runs time each side alone; the comparison runs when the filter selects
// BM_OurCrowd_vs_DetourCrowd.
#include "DetourPeer.h"
#include "Scenario.h"
#include "bench/common/Interleaved.h"
#include "engine/nav/Crowd.h"
#include "tests/testkit/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

using namespace navbench;

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int WARM_STEPS = 100;
constexpr int SAMPLED_STEPS = 2 * TURN_STEPS; // out and back
constexpr int COUNTS[] = {100, 250, 450};

class OurCrowd {
public:
    explicit OurCrowd(const std::vector<Soldier>& pSoldiers)
        : mSoldiers(pSoldiers), mField(eng::nav::RectUnionField::battlefield()), mCrowd(mField, config()) {
        mCrowd.reserve(mSoldiers.size());
        for (const Soldier& s : mSoldiers) {
            eng::nav::AgentParams p;
            p.radius = RADIUS;
            p.height = HEIGHT;
            p.speed = s.speed;
            p.acceleration = ACCELERATION;
            mIds.push_back(mCrowd.addAgent(s.start, p));
        }
    }
    void target(bool pOut) {
        for (size_t i = 0; i < mIds.size(); ++i)
            mCrowd.setDestination(mIds[i], pOut ? mSoldiers[i].goal : mSoldiers[i].start);
    }
    void step(float pDt) { mCrowd.step(pDt); }
    [[nodiscard]] eng::Vec3 position(int pIndex) const {
        return mCrowd.position(mIds[static_cast<size_t>(pIndex)]);
    }

private:
    static eng::nav::CrowdConfig config() {
        eng::nav::CrowdConfig c;
        c.neighbourRadius = NEIGHBOUR_RANGE;
        return c;
    }

    std::vector<Soldier> mSoldiers;
    eng::nav::RectUnionField mField;
    eng::nav::Crowd mCrowd;
    std::vector<eng::nav::AgentId> mIds;
};

// One crowd marching the scenario: out to the goals, turning round every TURN_STEPS.
template <class C> class March {
public:
    template <class... Args>
    explicit March(int pCount, Args... pArgs) : mCount(pCount), mCrowd(makeArmies(pCount), pArgs...) {
        mCrowd.target(true);
        for (int i = 0; i < WARM_STEPS; ++i)
            step();
    }
    void step() {
        if (++mStepNo % TURN_STEPS == 0) mCrowd.target((mStepNo / TURN_STEPS) % 2 == 0);
        mCrowd.step(DT);
    }
    // Quality over pSteps further steps.
    Quality sample(int pSteps) {
        Quality q;
        std::vector<eng::Vec3> at(static_cast<size_t>(mCount)), before;
        auto read = [&] {
            for (int i = 0; i < mCount; ++i)
                at[static_cast<size_t>(i)] = mCrowd.position(i);
        };
        read();
        for (int s = 0; s < pSteps; ++s) {
            before = at;
            step();
            read();
            q.add(at, before);
        }
        return q;
    }

private:
    int mCount;
    int mStepNo = 0;
    C mCrowd;
};

// The setting the comparison gives DetourCrowd; chosen by main() before the runs.
DetourPeer::Setting gPeer;

void BM_OurCrowd(benchmark::State& pState) {
    const int n = static_cast<int>(pState.range(0));
    March<OurCrowd> march(n);
    const long allocBefore = testkit::allocationCount();
    long steps = 0;
    for (auto _ : pState) {
        march.step();
        ++steps;
    }
    pState.counters["allocs_per_step"] = static_cast<double>(testkit::allocationCount() - allocBefore) /
                                         static_cast<double>(std::max(1L, steps));
    pState.counters["agents"] = n;
}

void BM_DetourCrowd(benchmark::State& pState) {
    const int n = static_cast<int>(pState.range(0));
    March<DetourPeer> march(n, gPeer);
    for (auto _ : pState)
        march.step();
    pState.counters["agents"] = n;
    pState.counters["avoidance"] = gPeer.avoidance;
    pState.counters["separation"] = gPeer.separationWeight;
}

BENCHMARK(BM_OurCrowd)->Arg(100)->Arg(250)->Arg(450)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowd)->Arg(100)->Arg(250)->Arg(450)->Unit(benchmark::kMicrosecond);

// Quality of ours and of DetourCrowd settings at the largest count, the avoidance levels cheapest first
// and the separation weights (free) from the demo's up; returns the first that separates as well as ours.
DetourPeer::Setting chooseSetting() {
    constexpr float WEIGHTS[] = {2, 4, 8, 16};
    const int n = COUNTS[std::size(COUNTS) - 1];
    auto row = [n](const char* pWho, const Quality& pQ) {
        std::printf("  %-30s %7.1f %8.2f cm %8.1f cm %7.2f m/s\n", pWho, pQ.pairsPerStep(),
                    100 * pQ.meanPenetration(), 100 * pQ.depthPerStep(), pQ.pace(n));
    };
    std::printf(
        "Overlaps deeper than %.0f mm per step and mean pace at %d agents (radius %.2f, range %.1f):\n",
        1000 * OVERLAP_SLACK, n, RADIUS, NEIGHBOUR_RANGE);
    std::printf("  %-30s %7s %11s %11s %11s\n", "", "pairs", "mean depth", "all depth", "pace");
    const Quality ours = March<OurCrowd>(n).sample(SAMPLED_STEPS);
    row("ours", ours);
    std::optional<DetourPeer::Setting> chosen;
    DetourPeer::Setting best;
    Quality bestQuality;
    for (int level = 0; level < DetourPeer::AVOIDANCE_LEVELS && !chosen; ++level)
        for (const float w : WEIGHTS) {
            const DetourPeer::Setting setting{level, w};
            const Quality peer = March<DetourPeer>(n, setting).sample(SAMPLED_STEPS);
            char who[64];
            std::snprintf(who, sizeof who, "DetourCrowd level %d weight %.0f", level, w);
            row(who, peer);
            if (bestQuality.samples == 0 || peer.depthPerStep() < bestQuality.depthPerStep()) {
                best = setting;
                bestQuality = peer;
            }
            if (peer.atLeastAsGoodAs(ours)) {
                chosen = setting;
                break;
            }
        }
    if (chosen) {
        std::printf(
            "Compared with DetourCrowd level %d weight %.0f: the cheapest level that, at some weight, has "
            "no more overlapping pairs and depth than ours.\n\n",
            chosen->avoidance, chosen->separationWeight);
        return *chosen;
    }
    std::printf(
        "No DetourCrowd setting separates as well as ours; compared with level %d weight %.0f, the least "
        "overlap depth.\n\n",
        best.avoidance, best.separationWeight);
    return best;
}

void compare() {
    std::printf("Crowd step, interleaved (best of 15 rounds of 100 steps each), DetourCrowd level %d weight "
                "%.0f; quality as above:\n",
                gPeer.avoidance, gPeer.separationWeight);
    std::printf("%7s | %9s %7s %6s %6s %6s | %9s %7s %6s %6s %6s | %6s\n", "agents", "ours ms", "frame",
                "pairs", "depth", "m/s", "peer ms", "frame", "pairs", "depth", "m/s", "ratio");
    for (const int n : COUNTS) {
        March<OurCrowd> ours(n);
        March<DetourPeer> peer(n, gPeer);
        const benchkit::PairTimes t =
            benchkit::interleaved([&] { ours.step(); }, [&] { peer.step(); }, 15, 100);
        const Quality qo = ours.sample(SAMPLED_STEPS), qp = peer.sample(SAMPLED_STEPS);
        const double oursMs = 1e3 * t.ours, peerMs = 1e3 * t.peer;
        auto side = [n](double pMs, const Quality& pQ) {
            std::printf(" %9.4f %6.2f%% %6.1f %4.2fcm %6.2f |", pMs, 100 * pMs / FRAME_MS, pQ.pairsPerStep(),
                        100 * pQ.meanPenetration(), pQ.pace(n));
        };
        std::printf("%7d |", n);
        side(oursMs, qo);
        side(peerMs, qp);
        std::printf(" %5.1fx\n", t.ratio());
        if (n == COUNTS[std::size(COUNTS) - 1])
            std::printf("Goals at %d: at most 1%% of a frame: %s; at least 10x faster: %s\n", n,
                        oursMs <= 0.01 * FRAME_MS ? "met" : "MISSED", t.ratio() >= 10 ? "met" : "MISSED");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const bool comparison = benchkit::selected("BM_OurCrowd_vs_DetourCrowd");
    if (comparison || benchkit::selected("BM_DetourCrowd")) gPeer = chooseSetting();
    benchmark::RunSpecifiedBenchmarks();
    if (comparison) {
        std::printf("\n");
        compare();
    }
    benchmark::Shutdown();
    return 0;
}
