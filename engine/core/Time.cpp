#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

void Time::setMaximumDeltaTime(float pSeconds) {
    mMaxDeltaNanos = std::max<int64_t>(1, std::llround(static_cast<double>(pSeconds) * NANOS_PER_SECOND));
}

int64_t Time::beginFrame(int64_t pUnscaledNanos) {
    const int64_t raw = std::max<int64_t>(0, pUnscaledNanos);
    const int64_t capped = std::min(raw, mMaxDeltaNanos);
    const int64_t scaled = std::llround(static_cast<double>(capped) * static_cast<double>(mTimeScale));
    ++mFrameCount;
    mUnscaledNanos += raw;
    mScaledNanos += scaled;
    mAccumulatorNanos += scaled;
    mUnscaledDeltaTime = static_cast<float>(static_cast<double>(raw) * 1e-9);
    mDeltaTime = static_cast<float>(static_cast<double>(scaled) * 1e-9);
    return scaled;
}

int Time::fixedStepsIn(float pSeconds) {
    if (!(pSeconds > 0.0f)) return 0;
    const double steps = static_cast<double>(pSeconds) * NANOS_PER_SECOND / FIXED_STEP_NANOS;
    // A float misses a whole step count by at most 6 parts in 10^8 of it (secondsOfFixedSteps(n) gives n
    // back); less than a part in 10^7 over a whole count is taken as that count.
    const double whole = std::clamp(std::ceil(steps * (1.0 - 1e-7)), 1.0,
                                    static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(whole);
}

float Time::countDown(float pSeconds, float pDt) {
    return secondsOfFixedSteps(static_cast<int64_t>(fixedStepsIn(pSeconds)) - fixedStepsIn(pDt));
}

float Time::countUp(float pSeconds, float pDt) {
    return secondsOfFixedSteps(static_cast<int64_t>(fixedStepsIn(pSeconds)) + fixedStepsIn(pDt));
}

bool Time::takeFixedStep() {
    if (mAccumulatorNanos < FIXED_STEP_NANOS) return false;
    mAccumulatorNanos -= FIXED_STEP_NANOS;
    ++mFixedSteps;
    return true;
}

} // namespace eng
