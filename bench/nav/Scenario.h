// The crowd scenario both navigation crowds run: two armies on their 5x5 battle grids, nine soldiers
// to a cell (offsets 0.4 as the battle spawns them), marching through each other to the mirrored
// places and back, turning round every 3 s. Both crowds consider neighbours up to NEIGHBOUR_RANGE away.
#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <vector>

namespace navbench {

constexpr float DT = 0.02f;
constexpr float RADIUS = 0.2f; // the soldiers' agent radius
constexpr float NEIGHBOUR_RANGE = 1.0f;
constexpr float HEIGHT = 1.6f;
constexpr float ACCELERATION = 8.0f;
constexpr int TURN_STEPS = 150;

struct Soldier {
    eng::Vec3 start, goal;
    float speed = 2.5f;
};

// pCount soldiers, half blue (z < 0) and half red, filling cells 1..25 of their side in order.
inline std::vector<Soldier> makeArmies(int pCount) {
    static constexpr float OFFSETS[9][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 0},
                                            {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
    std::vector<Soldier> out;
    for (int i = 0; i < pCount; ++i) {
        const bool blue = i % 2 == 0;
        const int k = i / 2;
        const int cell = (k / 9) % 25;
        const int slot = k % 9;
        const float side = blue ? -1.0f : 1.0f;
        const float x = -3.2f + 1.6f * static_cast<float>(cell % 5) + 0.4f * OFFSETS[slot][0];
        const float z = side * (2.4f + 1.6f * static_cast<float>(cell / 5)) + 0.4f * OFFSETS[slot][1];
        Soldier s;
        s.start = {x, 0.0f, z};
        s.goal = {x, 0.0f, -z};
        s.speed = 2.5f * (0.8f + 0.4f * static_cast<float>((i * 37) % 101) / 100.0f);
        out.push_back(s);
    }
    return out;
}

// Depth up to which two bodies count as touching, not overlapping: the slack of iterative separation,
// too small to see.
constexpr float OVERLAP_SLACK = 0.001f;

// How well a crowd keeps bodies apart, and how far it gets meanwhile (a crowd that barely moves
// overlaps little), summed over the steps it was sampled at.
struct Quality {
    long pairs = 0;         // pairs of agents overlapping deeper than the slack, over all samples
    double penetration = 0; // summed depth of those overlaps (m)
    double travelled = 0;   // summed distance the agents moved (m)
    long samples = 0;

    // Positions after a step (pPositions) and before it.
    void add(const std::vector<eng::Vec3>& pPositions, const std::vector<eng::Vec3>& pBefore) {
        ++samples;
        for (size_t i = 0; i < pPositions.size(); ++i)
            travelled += (pPositions[i] - pBefore[i]).length();
        for (size_t i = 0; i < pPositions.size(); ++i)
            for (size_t j = i + 1; j < pPositions.size(); ++j) {
                const float dx = pPositions[i].x - pPositions[j].x, dz = pPositions[i].z - pPositions[j].z;
                const float depth = 2 * RADIUS - std::sqrt(dx * dx + dz * dz);
                if (depth <= OVERLAP_SLACK) continue;
                ++pairs;
                penetration += depth;
            }
    }
    [[nodiscard]] double pairsPerStep() const { return samples ? static_cast<double>(pairs) / samples : 0; }
    [[nodiscard]] double meanPenetration() const {
        return pairs ? penetration / static_cast<double>(pairs) : 0;
    }
    [[nodiscard]] double depthPerStep() const { return samples ? penetration / samples : 0; }
    // Mean speed of pAgents agents over the samples, m/s.
    [[nodiscard]] double pace(int pAgents) const {
        return samples ? travelled / (static_cast<double>(samples) * pAgents * DT) : 0;
    }
    // No more overlapping pairs and no more overlap depth in all than pOther.
    [[nodiscard]] bool atLeastAsGoodAs(const Quality& pOther) const {
        return pairsPerStep() <= pOther.pairsPerStep() && depthPerStep() <= pOther.depthPerStep();
    }
};

} // namespace navbench
