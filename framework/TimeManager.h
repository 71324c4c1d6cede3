// The trusted clock, owned by KGame. Besides the device's wall clock it offers
// seconds on the device's boot clock, which the player cannot set, and seconds
// on a time service's clock, fetched with one plain GET of the configured
// address (none configured: the service clock is never valid and the timers
// run on the boot clock alone). The boot clock is read afresh at every read,
// and the service time is the reply's time plus the boot time elapsed since
// the reply, so neither moves when the wall clock is set or jumps for daylight
// saving. Losing focus invalidates both; regaining it reads the boot clock
// again and asks the service again. Each good reply also tells the game the
// service's date and its sale season through a hook (the framework knows no
// game class). A reply dated before 2020 or after 2100 is a failed one. After
// a failed request the next waits on the boot clock, 1 s doubling up to a
// minute, until a reply is taken. Main thread only.
#pragma once

#include "framework/TimeHelper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FetchTask;
class KGame;
namespace eng {
class Engine;
}

class TimeManager {
public:
    // Sale seasons by the service's month (the values of the game's sale types).
    static constexpr int BLACK_FRIDAY = 0;
    static constexpr int NEW_YEAR = 2;
    static constexpr int LUNAR_NEW_YEAR = 3;
    // November, December and January, February; nullopt for other months (the type stays).
    [[nodiscard]] static std::optional<int> saleEventTypeOfMonth(unsigned pMonth);

    struct ServerDate {
        LocalDateTime date;
        std::optional<int> saleEventType;
    };
    // Called after each reply that parses. Answering false (the player data
    // does not exist yet) leaves the service clock not valid.
    using ServerDateHook = std::function<bool(const ServerDate&)>;
    static void setServerDateHook(ServerDateHook pHook) { sServerDateHook = std::move(pHook); }

    // Reads the boot clock and asks the time service at once.
    explicit TimeManager(KGame& pGame);
    ~TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    void syncTimeLocal();
    // Asks the service when its clock is not valid, no request is loading and no back-off wait runs.
    void syncTimeServer();
    // The earliest and latest year a reply may carry; other years are a failed reply.
    static constexpr int FIRST_YEAR = 2020;
    static constexpr int LAST_YEAR = 2100;
    // The wait after a failed request: doubled after each failure from the first, capped at the last.
    static constexpr int64_t FIRST_RETRY_MILLIS = 1000;
    static constexpr int64_t LAST_RETRY_MILLIS = 60'000;

    [[nodiscard]] int64_t getMillisSinceBoot();
    [[nodiscard]] int64_t getSecondsSinceBoot();
    // 0 while the service clock is not valid (and then asks the service).
    [[nodiscard]] int64_t getCurrentServerSeconds();
    // The local wall clock in milliseconds since day zero (1 January 2017, 00:00 local).
    [[nodiscard]] int64_t getLocalMillisSeconds() const;
    // The local date and time now plus the service offset taken at the last reply.
    [[nodiscard]] LocalDateTime getNow() const;
    [[nodiscard]] LocalDateTime getNowLocal() const;
    [[nodiscard]] LocalDateTime getDayZero() const { return mDayZero; }

    [[nodiscard]] bool isLocalTimeSynced() const { return mLocalTimeSynced; }
    [[nodiscard]] bool isServerTimeFetched() const { return mTimeServerFetched; }
    [[nodiscard]] const FetchTask& getServerTimeFetchTask() const { return *mServerTimeFetchTask; }

    void onApplicationFocus(bool pFocused);
    void onServerTimeFetchResult(const std::optional<std::string>& pResult);

private:
    void invalidateServerTime();
    // A failed request: the service clock is not valid and the next request waits.
    void onServerTimeFailed();

    LocalDateTime mDayZero;
    bool mLocalTimeSynced = false;
    int64_t mLocalTimeOffset = 0;
    int64_t mServerTimeOffset = 0;
    bool mTimeServerFetched = false;
    std::unique_ptr<FetchTask> mServerTimeFetchTask;
    // The service's milliseconds since day zero, and the boot clock, at the last good reply.
    int64_t mServerMillisAtReply = 0;
    int64_t mBootMillisAtReply = 0;
    // The back-off: the current wait (0 after a good reply) and the boot time before which nothing is sent.
    int64_t mRetryMillis = 0;
    int64_t mNextRequestBootMillis = 0;
    eng::Engine* mEngine;

    static inline ServerDateHook sServerDateHook;
};
