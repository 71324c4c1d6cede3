// The device's clocks: local wall time (epoch milliseconds, settable by the
// user, so it can jump), the UTC offset, and a boot clock (milliseconds since
// boot, counting through suspend, untouched by wall-clock changes; restarts
// near 0 on reboot). SystemDeviceClock reads the OS; VirtualDeviceClock is
// driven by tests and the headless runner.
#pragma once

#include <cstdint>

namespace eng {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Milliseconds since 1970-01-01 UTC as the device believes.
    [[nodiscard]] virtual int64_t wallMillis() const = 0;
    // Local time minus UTC, in seconds (east positive).
    [[nodiscard]] virtual int32_t utcOffsetSeconds() const = 0;
    [[nodiscard]] virtual int64_t bootMillis() const = 0;
};

// CLOCK_REALTIME, localtime_r's tm_gmtoff, CLOCK_BOOTTIME.
class SystemDeviceClock final : public DeviceClock {
public:
    [[nodiscard]] int64_t wallMillis() const override;
    [[nodiscard]] int32_t utcOffsetSeconds() const override;
    [[nodiscard]] int64_t bootMillis() const override;
};

class VirtualDeviceClock final : public DeviceClock {
public:
    // Defaults: 2024-01-01 00:00:00 UTC, offset 0, one minute after boot.
    static constexpr int64_t DEFAULT_WALL_MILLIS = 1'704'067'200'000;
    static constexpr int64_t DEFAULT_BOOT_MILLIS = 60'000;

    explicit VirtualDeviceClock(int64_t pWallMillis = DEFAULT_WALL_MILLIS, int32_t pUtcOffsetSeconds = 0,
                                int64_t pBootMillis = DEFAULT_BOOT_MILLIS);

    [[nodiscard]] int64_t wallMillis() const override { return mWallNanos / 1'000'000; }
    [[nodiscard]] int32_t utcOffsetSeconds() const override { return mUtcOffset; }
    [[nodiscard]] int64_t bootMillis() const override { return mBootNanos / 1'000'000; }

    // The user sets the wall clock (the boot clock does not move).
    void setWallMillis(int64_t pMillis) { mWallNanos = pMillis * 1'000'000; }
    void advanceWallMillis(int64_t pMillis) { mWallNanos += pMillis * 1'000'000; }
    void setUtcOffsetSeconds(int32_t pSeconds) { mUtcOffset = pSeconds; }
    void setBootMillis(int64_t pMillis) { mBootNanos = pMillis * 1'000'000; }
    // Real time passes: wall and boot clocks move together.
    void advanceMillis(int64_t pMillis) { advanceNanos(pMillis * 1'000'000); }
    void advanceNanos(int64_t pNanos) {
        mWallNanos += pNanos;
        mBootNanos += pNanos;
    }
    // The device restarted: the boot clock starts again near 0 (pBootMillis after boot).
    void reboot(int64_t pBootMillis = 1'000) { setBootMillis(pBootMillis); }

private:
    int64_t mWallNanos;
    int32_t mUtcOffset;
    int64_t mBootNanos;
};

} // namespace eng
