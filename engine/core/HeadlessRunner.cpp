/*
 * Steps the engine by frame lengths taken as differences between rounded frame edges, so rounding
 * error does not build up.
 */
#include "engine/core/HeadlessRunner.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Engine.h"

#include <cmath>

namespace eng {

namespace {
int64_t frameEdge(int64_t pFrame) {
    // Adding half the divisor rounds to nearest: edges 1, 2 and 3 fall at 16666667, 33333333 and
    // 50000000 ns.
    return (pFrame * Time::NANOS_PER_SECOND + HeadlessRunner::FRAMES_PER_SECOND / 2) /
           HeadlessRunner::FRAMES_PER_SECOND;
}
} // namespace

void HeadlessRunner::step() {
    const int64_t dt = frameEdge(mFrames + 1) - frameEdge(mFrames);
    ++mFrames;
    // The clock moves first, so the engine's frame already sees the new time.
    if (mClock) mClock->advanceNanos(dt);
    mEngine->frameNanos(dt);
}

void HeadlessRunner::runFrames(int pCount) {
    for (int i = 0; i < pCount; ++i)
        step();
}

void HeadlessRunner::runFor(double pSeconds) {
    const int64_t target = std::llround(pSeconds * Time::NANOS_PER_SECOND);
    const int64_t start = frameEdge(mFrames);
    while (frameEdge(mFrames) - start < target)
        step();
}

bool HeadlessRunner::runUntil(const std::function<bool()>& pDone, int pMaxFrames) {
    for (int i = 0; i < pMaxFrames; ++i) {
        if (pDone()) return true;
        step();
    }
    return pDone();
}

} // namespace eng
