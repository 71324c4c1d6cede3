/*
 * Reads the system clocks in whole milliseconds and sets up the virtual clock's starting values.
 */
#include "engine/core/DeviceClock.h"

#include <ctime>

namespace eng {

namespace {
int64_t readMillis(clockid_t pClock) {
    timespec ts{};
    clock_gettime(pClock, &ts);
    // The division drops the partial millisecond: 5 s and 250,999,999 ns give 5250.
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}
} // namespace

int64_t SystemDeviceClock::wallMillis() const {
    return readMillis(CLOCK_REALTIME);
}

int32_t SystemDeviceClock::utcOffsetSeconds() const {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t SystemDeviceClock::bootMillis() const {
    return readMillis(CLOCK_BOOTTIME);
}

// Held in nanoseconds so short advances add up: two of 500,000 ns make one millisecond.
VirtualDeviceClock::VirtualDeviceClock(int64_t pWallMillis, int32_t pUtcOffsetSeconds, int64_t pBootMillis)
    : mWallNanos(pWallMillis * 1'000'000), mUtcOffset(pUtcOffsetSeconds),
      mBootNanos(pBootMillis * 1'000'000) {}

} // namespace eng
