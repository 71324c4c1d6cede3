// Many agents at once: armies walking through each other, head-on pairs, determinism, allocation.
#include "engine/nav/Crowd.h"
#include "tests/testkit/AllocCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using eng::Vec3;
using eng::nav::AgentId;
using eng::nav::AgentParams;
using eng::nav::Crowd;
using eng::nav::RectUnionField;

constexpr float DT = 0.02f;
constexpr float RADIUS = 0.2f;
constexpr float STOP = 0.1f;

struct Army {
    std::vector<AgentId> ids;
    std::vector<Vec3> goals;
};

// Two 10x10 blocks (files 1.0 or as given apart, ranks 0.8, radius 0.2) facing each other across the middle
// line, file against file; each soldier's goal is its start moved 10.8 forward, so the blocks swap places and
// every file has to weave through the other army.
void raiseArmies(Crowd& pCrowd, Army& pArmy, float pFileSpacing = 1.0f) {
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? 1.0f : -1.0f;
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 10; ++col) {
                const Vec3 start{pFileSpacing * (static_cast<float>(col) - 4.5f), 0.0f,
                                 -dir * (1.8f + 0.8f * row)};
                AgentParams p;
                p.radius = RADIUS;
                p.speed = 2.5f + 0.1f * static_cast<float>((row * 7 + col * 3) % 11);
                p.stoppingDistance = STOP;
                pArmy.ids.push_back(pCrowd.addAgent(start, p));
                pArmy.goals.push_back(start + Vec3{0.0f, 0.0f, dir * 10.8f});
            }
        }
    }
    for (size_t i = 0; i < pArmy.ids.size(); ++i)
        pCrowd.setDestination(pArmy.ids[i], pArmy.goals[i]);
}

// Overlap record over a run. A pair overlaps in a step when its centres are closer than the sum of the
// radii less 1 cm (float slack); we keep the deepest overlap and the longest unbroken overlap of a pair.
struct OverlapRecord {
    float deepest = 0.0f;
    int longestSteps = 0;
    long overlapPairSteps = 0;
    std::vector<int> streak;

    void observe(const Crowd& pCrowd, const std::vector<AgentId>& pIds) {
        const size_t n = pIds.size();
        streak.resize(n * n, 0);
        for (size_t i = 0; i < n; ++i) {
            const Vec3 a = pCrowd.nextPosition(pIds[i]);
            for (size_t j = i + 1; j < n; ++j) {
                const Vec3 b = pCrowd.nextPosition(pIds[j]);
                const float depth = 2 * RADIUS - std::hypot(a.x - b.x, a.z - b.z);
                int& s = streak[i * n + j];
                if (depth > 0.01f) {
                    deepest = std::max(deepest, depth);
                    ++overlapPairSteps;
                    longestSteps = std::max(longestSteps, ++s);
                } else {
                    s = 0;
                }
            }
        }
    }
};

TEST(CrowdAvoidance, TwoArmiesOfHundredPassThroughEachOtherApartAndAllArrive) {
    struct Case {
        const char* name;
        float fileSpacing;
    } cases[] = {
        {"files 1.0 apart", 1.0f},
        {"files 0.8 apart: woven files stand exactly shoulder to shoulder", 0.8f},
    };
    const RectUnionField field = RectUnionField::battlefield();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Crowd crowd(field);
        Army army;
        raiseArmies(crowd, army, c.fileSpacing);
        OverlapRecord overlap;
        int arrivedAt = -1;
        for (int s = 0; s < 1000 && arrivedAt < 0; ++s) {
            crowd.step(DT);
            overlap.observe(crowd, army.ids);
            bool all = true;
            for (size_t i = 0; i < army.ids.size() && all; ++i) {
                all = crowd.remainingDistance(army.ids[i]) <= STOP + 1e-3f &&
                      crowd.velocity(army.ids[i]).length() < 0.05f;
            }
            if (all) arrivedAt = s;
        }
        std::printf("%s: arrived after %.2f s; deepest overlap %.3f; longest overlap %d steps; "
                    "overlapping pair-steps %ld\n",
                    c.name, (arrivedAt + 1) * DT, overlap.deepest, overlap.longestSteps,
                    overlap.overlapPairSteps);
        EXPECT_GE(arrivedAt, 0) << "every soldier rests inside its stopping distance within 20 s "
                                   "(the walk alone takes 4 s)";
        // Overlaps are brief and shallow: no pair stays overlapping for more than 0.1 s (5 steps), and
        // none goes deeper than a fifth of the summed radii.
        EXPECT_LE(overlap.longestSteps, 5);
        EXPECT_LE(overlap.deepest, 0.2f * 2 * RADIUS);
        for (AgentId id : army.ids)
            EXPECT_TRUE(field.contains(crowd.position(id).xz()));
    }
}

TEST(CrowdAvoidance, HeadOnPairSidestepsInsteadOfPushing) {
    const RectUnionField field = RectUnionField::battlefield();
    Crowd crowd(field);
    AgentParams p;
    p.radius = 0.3f;
    const AgentId a = crowd.addAgent({0, 0, -4}, p);
    const AgentId b = crowd.addAgent({0, 0, 4}, p);
    crowd.setDestination(a, {0, 0, 4});
    crowd.setDestination(b, {0, 0, -4});
    float closest = 100.0f, widest = 0.0f;
    for (int s = 0; s < 400; ++s) {
        crowd.step(DT);
        const Vec3 pa = crowd.position(a), pb = crowd.position(b);
        closest = std::min(closest, std::hypot(pa.x - pb.x, pa.z - pb.z));
        widest = std::max(widest, std::fabs(pa.x));
    }
    EXPECT_GE(closest, 0.6f - 0.01f) << "they never touch";
    EXPECT_GT(widest, 0.2f) << "they step aside";
    EXPECT_LT(crowd.remainingDistance(a), 0.01f);
    EXPECT_LT(crowd.remainingDistance(b), 0.01f);
    // Each passed on its own right: a walks +z, so it went to +x; b walks -z, so it went to -x.
}

TEST(CrowdAvoidance, DisabledAgentIsNotAvoided) {
    const RectUnionField field = RectUnionField::battlefield();
    Crowd crowd(field);
    const AgentId walker = crowd.addAgent({0, 0, -3});
    const AgentId ghost = crowd.addAgent({0, 0, 0});
    crowd.setEnabled(ghost, false);
    crowd.setDestination(walker, {0, 0, 3});
    float widest = 0.0f;
    for (int s = 0; s < 200; ++s) {
        crowd.step(DT);
        widest = std::max(widest, std::fabs(crowd.position(walker).x));
    }
    EXPECT_EQ(widest, 0.0f);
    EXPECT_EQ(crowd.position(ghost), Vec3{});
}

TEST(CrowdAvoidance, SameInputsGiveSamePositions) {
    const RectUnionField field = RectUnionField::battlefield();
    Crowd first(field), second(field);
    Army a, b;
    raiseArmies(first, a);
    raiseArmies(second, b);
    // Interleaved with another crowd's work: nothing shared between crowds leaks into the result.
    for (int s = 0; s < 300; ++s) {
        first.step(DT);
        second.step(DT);
        if (s == 150) {
            first.setStopped(a.ids[7], true);
            second.setStopped(b.ids[7], true);
        }
    }
    for (size_t i = 0; i < a.ids.size(); ++i) {
        ASSERT_EQ(first.position(a.ids[i]), second.position(b.ids[i])) << i;
        ASSERT_EQ(first.velocity(a.ids[i]), second.velocity(b.ids[i])) << i;
        ASSERT_EQ(first.heading(a.ids[i]), second.heading(b.ids[i])) << i;
    }
}

TEST(CrowdAvoidance, SteppingAllocatesNothingOnceWarm) {
    const RectUnionField field = RectUnionField::battlefield();
    Crowd crowd(field);
    crowd.reserve(200);
    Army army;
    army.ids.reserve(200);
    army.goals.reserve(200);
    raiseArmies(crowd, army);
    crowd.step(DT);
    const long before = testkit::allocationCount();
    for (int s = 0; s < 200; ++s)
        crowd.step(DT);
    crowd.setEnabled(army.ids[3], false);
    for (int s = 0; s < 50; ++s)
        crowd.step(DT);
    EXPECT_EQ(testkit::allocationCount() - before, 0);
}

} // namespace
