// Steps an Engine without a window at a fixed 60 frames per second. Frame k
// lasts round((k+1)/60 s) - round(k/60 s) in nanoseconds, so 60 frames are
// exactly one second and a run is a pure function of its inputs and seed. When
// given a VirtualDeviceClock it advances that clock (wall and boot) by the same
// time each frame.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {

class Engine;
class VirtualDeviceClock;

class HeadlessRunner {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    explicit HeadlessRunner(Engine& pEngine, VirtualDeviceClock* pClock = nullptr)
        : mEngine(&pEngine), mClock(pClock) {}

    void runFrames(int pCount);
    // Enough whole frames to cover pSeconds of unscaled time.
    void runFor(double pSeconds);
    // Runs frames until pDone() is true (checked before each frame and after the
    // last), at most pMaxFrames; returns whether it became true.
    bool runUntil(const std::function<bool()>& pDone, int pMaxFrames);

    [[nodiscard]] int64_t framesRun() const { return mFrames; }

private:
    void step();

    Engine* mEngine;
    VirtualDeviceClock* mClock;
    int64_t mFrames = 0;
};

} // namespace eng
