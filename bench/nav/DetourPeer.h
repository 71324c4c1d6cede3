// The same scenario on DetourCrowd, over a navigation mesh of one polygon: the main battle rectangle.
#pragma once

#include "Scenario.h"

#include <memory>

namespace navbench {

class DetourPeer {
public:
    explicit DetourPeer(const std::vector<Soldier>& pSoldiers);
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
