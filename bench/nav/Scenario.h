// The crowd scenario both navigation crowds run: two armies on their 5x5 battle grids, nine soldiers
// to a cell (offsets 0.4 as the battle spawns them), marching through each other to the mirrored
// places and back, turning round every 3 s.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace navbench {

constexpr float DT = 0.02f;
constexpr float RADIUS = 0.18f;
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

} // namespace navbench
