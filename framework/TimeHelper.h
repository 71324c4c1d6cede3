// Small time helpers: the local date-time type, the reader of the time
// service's month-first date texts (locale-free), duration texts, the epoch
// conversion, a table of time constants and a frame-time counter. Nothing here
// reads a clock except where a parameter or the current engine is named.
#pragma once

#include "framework/KGame.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A civil date and time without a zone, to the millisecond.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

// A civil date-time from its fields (no range checks).
[[nodiscard]] LocalDateTime makeLocalDateTime(int pYear, unsigned pMonth, unsigned pDay, int pHour = 0,
                                              int pMinute = 0, int pSecond = 0);

class TimeHelper {
public:
    // 1 January of year 1, 00:00.
    [[nodiscard]] static LocalDateTime minDate();

    // Exact parse of the whole text with the first of "MM/dd/yyyy hh:mm:ss",
    // "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy hh:mm:ss tt", "MM/dd/yyyy hh:mm:ss tt zzz",
    // "MM/dd/yyyy hh:mm", "MM/dd/yyyy HH:mm" that matches; false (and
    // minDate()) when none does. A text with an offset is turned into local
    // time with the current engine's UTC offset.
    static bool TryParse(std::string_view pServerTime, LocalDateTime& pTime);
    // The same with the device's UTC offset given.
    static bool TryParse(std::string_view pServerTime, LocalDateTime& pTime, int32_t pLocalUtcOffsetSeconds);

    [[nodiscard]] static std::string FormatMMss(double pSeconds, bool pShowFull);
    [[nodiscard]] static std::string FormatHHMMss(double pSeconds, bool pShowFull);
    [[nodiscard]] static std::string FormatHHMMssMs(float pSeconds, bool pShowFull);
    [[nodiscard]] static std::string FormatDayHHMMss(float pSeconds, bool pShowFull);
    [[nodiscard]] static std::string FormatHMs(float pSeconds, bool pShowFull);
    [[nodiscard]] static std::string FormatHMsFull(float pSeconds, bool pShowFull);

    // Seconds from pFrom to the midnight that starts the next day.
    [[nodiscard]] static double GetSecondsTillMindNight(LocalDateTime pFrom);
    // A time given at UTC+7 turned into local time (the current engine's offset).
    [[nodiscard]] static LocalDateTime ConvertToLocalTime(LocalDateTime pTime);
    // (1, interval) for a non-negative remainder; else with a = |remain|:
    // (floor(a / interval) + 1, a mod interval).
    [[nodiscard]] static std::pair<int, float> CalcModSeconds(float pSecondsInterval, float pSecondsRemain);
    // A recorded service time advanced by the unscaled seconds since it was
    // recorded; with no record, the minimum date.
    [[nodiscard]] static LocalDateTime GetServerTime();

    static inline bool mCheckingTime = false;
    static inline LocalDateTime mStartServerTime{};
    static inline double mAppTimeWhenGetServerTime = 0;
};

class TimeExtension {
public:
    // 1970-01-01 00:00:00.
    static constexpr LocalDateTime Epoch{};
    // Whole seconds from Epoch to the date, truncated toward zero; no zone conversion.
    [[nodiscard]] static int64_t ConvertToTimestamp(LocalDateTime pDate);
};

struct TimeUtils {
    static constexpr int MONTHS_PER_YEAR = 12;
    static constexpr int DAYS_PER_WEEK = 7;
    static constexpr int DAYS_PER_MONTH = 30;
    static constexpr int HOURS_PER_DAY = 24;
    static constexpr int MINUTES_PER_HOUR = 60;
    static constexpr int MILLISECONDS_PER_SECOND = 1000;
    static constexpr int MICROSECONDS_PER_SECOND = 1000000;
    static constexpr int64_t NANOSECONDS_PER_SECOND = 1000000000;
    static constexpr int64_t MICROSECONDS_PER_MILLISECOND = 1000;
    static constexpr int64_t NANOSECONDS_PER_MICROSECOND = 1000;
    static constexpr int64_t NANOSECONDS_PER_MILLISECOND = 1000000;
    static constexpr float SECONDS_PER_NANOSECOND = 1e-9f;
    static constexpr float MICROSECONDS_PER_NANOSECOND = 0.001f;
    static constexpr float MILLISECONDS_PER_MICROSECOND = 0.001f;
    static constexpr float SECONDS_PER_MILLISECOND = 0.001f;
    static constexpr float MILLISECONDS_PER_NANOSECOND = 1e-6f;
    static constexpr float SECONDS_PER_MICROSECOND = 1e-6f;
    static constexpr int SECONDS_PER_MINUTE = 60;
    static constexpr int SECONDS_PER_HOUR = 3600;
    static constexpr int SECONDS_PER_DAY = 86400;
    static constexpr int SECONDS_PER_WEEK = 604800;
    static constexpr int SECONDS_PER_MONTH = 2592000;
    static constexpr int SECONDS_PER_YEAR = 31104000;
};

// Counts scaled frame time while registered as a per-frame handler.
class TimeCounter : public IUpdateHander {
public:
    // Adds the engine's scaled frame time; the argument is the unscaled one.
    void onManagedUpdated(float pSecondsElapsed) override;
    void Reset() { elapsedTime = 0; }

    float elapsedTime = 0;
};
