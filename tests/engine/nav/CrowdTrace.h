// A 450-agent battle run traced step by step, for comparing builds of the crowd. Included after
// "engine/nav/Crowd.h" by files built for different crowd paths, so every name here has internal
// linkage: each file's copy works on the Crowd its own build sees.
#pragma once

#include "engine/nav/Crowd.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Running FNV-1a hash after each step of every agent's position, velocity and heading bits.
[[maybe_unused]] std::vector<uint64_t> crowdTrace(int pSteps) {
    using eng::Vec3;
    using eng::nav::AgentId;
    using eng::nav::AgentParams;
    static constexpr int AGENTS = 450;
    static constexpr int TURN_STEPS = 150;
    static constexpr float DT = 0.02f;
    static constexpr float OFFSETS[9][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 0},
                                            {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
    const eng::nav::RectUnionField field = eng::nav::RectUnionField::battlefield();
    eng::nav::Crowd crowd(field);
    // Two armies on their 5x5 grids, nine soldiers to a cell 0.4 apart, each marching to the mirrored
    // place and back; speeds and stopping distances vary so that files weave and some stop short.
    std::vector<AgentId> ids;
    std::vector<Vec3> starts, goals;
    for (int i = 0; i < AGENTS; ++i) {
        const int k = i / 2, cell = (k / 9) % 25, slot = k % 9;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const Vec3 start{-3.2f + 1.6f * static_cast<float>(cell % 5) + 0.4f * OFFSETS[slot][0], 0.0f,
                         side * (2.4f + 1.6f * static_cast<float>(cell / 5)) + 0.4f * OFFSETS[slot][1]};
        AgentParams p;
        p.radius = 0.2f;
        p.speed = 2.5f * (0.8f + 0.4f * static_cast<float>((i * 37) % 101) / 100.0f);
        p.stoppingDistance = 0.1f * static_cast<float>(i % 4);
        ids.push_back(crowd.addAgent(start, p));
        starts.push_back(start);
        goals.push_back({start.x, 0.0f, -start.z});
    }
    std::vector<uint64_t> trace;
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](float pV) { hash = (hash ^ std::bit_cast<uint32_t>(pV)) * 1099511628211ull; };
    for (int s = 0; s < pSteps; ++s) {
        if (s % TURN_STEPS == 0) {
            const bool out = (s / TURN_STEPS) % 2 == 0;
            for (int i = 0; i < AGENTS; ++i)
                crowd.setDestination(ids[i], out ? goals[i] : starts[i]);
        }
        if (s == 40) {
            // Two at rest on one spot (the pair splits along x), a held agent, one left out, one pushed.
            for (const AgentId id : {ids[0], ids[1]}) {
                crowd.resetPath(id);
                crowd.warp(id, starts[0]);
            }
            crowd.setStopped(ids[2], true);
            crowd.setEnabled(ids[3], false);
            crowd.setVelocity(ids[4], {3.0f, 0.0f, -1.0f});
        }
        if (s == 90) crowd.setEnabled(ids[3], true);
        crowd.step(DT);
        for (const AgentId id : ids) {
            const Vec3 p = crowd.nextPosition(id), v = crowd.velocity(id);
            mix(p.x);
            mix(p.z);
            mix(v.x);
            mix(v.z);
            mix(crowd.heading(id));
        }
        trace.push_back(hash);
    }
    return trace;
}

} // namespace
