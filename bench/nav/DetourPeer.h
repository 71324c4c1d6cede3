// The same scenario on DetourCrowd, over a navigation mesh of one polygon: the main battle rectangle.
// Agents have the scenario's radius and neighbour range and steer with the setting given: obstacle
// avoidance at one of the library demo's levels (0 samples the fewest velocities, AVOIDANCE_LEVELS - 1
// the most) and separation at a weight (the demo's is 2); the weight costs nothing, the level does.
#pragma once

#include "Scenario.h"

#include <memory>

namespace navbench {

class DetourPeer {
public:
    static constexpr int AVOIDANCE_LEVELS = 4;
    struct Setting {
        int avoidance = AVOIDANCE_LEVELS - 1;
        float separationWeight = 2;
    };

    DetourPeer(const std::vector<Soldier>& pSoldiers, const Setting& pSetting);
    ~DetourPeer();
    DetourPeer(const DetourPeer&) = delete;
    DetourPeer& operator=(const DetourPeer&) = delete;

    // Sends every soldier to its goal (pOut) or back to its start.
    void target(bool pOut);
    void step(float pDt);
    [[nodiscard]] eng::Vec3 position(int pIndex) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace navbench
