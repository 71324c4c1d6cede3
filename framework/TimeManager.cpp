/*
 * Keeps the game's idea of the current date by asking a time service once and advancing its reply
 * with the boot clock. Each reply goes through onServerTimeFetchResult, which either stores it
 * with the boot time of its arrival or sets a longer wait before the next request. Losing focus
 * marks both clocks stale and regaining it syncs them again. Server and local milliseconds are
 * both counted from mDayZero, so they can be subtracted directly.
 */
#include "framework/TimeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/FetchTask.h"
#include "framework/KConfig.h"
#include "framework/KGame.h"
#include "framework/KNative.h"

#include <algorithm>

using namespace std::chrono;

std::optional<int> TimeManager::saleEventTypeOfMonth(unsigned pMonth) {
    switch (pMonth) {
    case 11:
        return BLACK_FRIDAY;
    case 12:
    case 1:
        return NEW_YEAR;
    case 2:
        return LUNAR_NEW_YEAR;
    default:
        return std::nullopt;
    }
}

// The order matters: syncTimeLocal reads mDayZero and mEngine, and syncTimeServer uses the fetch
// task, which needs its address by then.
TimeManager::TimeManager(KGame& pGame)
    : mDayZero(makeLocalDateTime(2017, 1, 1)), mEngine(&pGame.gameObject().engine()) {
    mServerTimeFetchTask = FetchTask::create(
        &pGame, [this](const std::optional<std::string>& pResult) { onServerTimeFetchResult(pResult); },
        nullptr);
    mServerTimeFetchTask->setAddress(KConfig::timeServiceAddress());
    syncTimeLocal();
    syncTimeServer();
}

TimeManager::~TimeManager() = default;

void TimeManager::syncTimeLocal() {
    if (mLocalTimeSynced) return;
    mLocalTimeOffset = KNative::getMillisSinceBoot() - getLocalMillisSeconds();
    mLocalTimeSynced = true;
}

void TimeManager::syncTimeServer() {
    // At most one request runs at a time, and none once a reply has been accepted. The wait
    // applies only after a failure, when mRetryMillis is above 0.
    if (mTimeServerFetched || mServerTimeFetchTask->isLoading()) return;
    if (mRetryMillis > 0 && KNative::getMillisSinceBoot() < mNextRequestBootMillis) return;
    (void)mServerTimeFetchTask->sendData();
}

int64_t TimeManager::getMillisSinceBoot() {
    syncTimeLocal();
    // Read from the boot clock itself: an offset against the wall clock would follow a clock set back.
    return KNative::getMillisSinceBoot();
}

int64_t TimeManager::getSecondsSinceBoot() {
    return getMillisSinceBoot() / 1000;
}

// Returns 0 while no server time is known and starts a request if one is due, so callers can
// simply ask again later. A reply of 1000000 ms stored at boot time 5000 and read at 8500 gives
// 1003 seconds.
int64_t TimeManager::getCurrentServerSeconds() {
    if (!mTimeServerFetched) {
        syncTimeServer();
        return 0;
    }
    const int64_t elapsed = getMillisSinceBoot() - mBootMillisAtReply;
    if (elapsed < 0) {
        // The boot clock went back since the reply: the reply cannot be advanced; ask again.
        invalidateServerTime();
        syncTimeServer();
        return 0;
    }
    return (mServerMillisAtReply + elapsed) / 1000;
}

int64_t TimeManager::getLocalMillisSeconds() const {
    return duration_cast<milliseconds>(getNowLocal() - mDayZero).count();
}

LocalDateTime TimeManager::getNowLocal() const {
    const eng::DeviceClock& clock = mEngine->clock();
    return LocalDateTime{milliseconds{clock.wallMillis() + int64_t{clock.utcOffsetSeconds()} * 1000}};
}

// With an offset of 0 this is the device's own time. Losing focus keeps the last offset, whereas a
// failed request resets it to 0.
LocalDateTime TimeManager::getNow() const {
    return getNowLocal() + milliseconds{mServerTimeOffset};
}

// Returning clears the wait but not mRetryMillis, so another failure goes on doubling from the
// last length.
void TimeManager::onApplicationFocus(bool pFocused) {
    if (!pFocused) {
        mLocalTimeSynced = false;
        mTimeServerFetched = false;
        return;
    }
    // Coming back is the player's doing, not a loop: ask at once.
    mNextRequestBootMillis = 0;
    syncTimeLocal();
    syncTimeServer();
}

void TimeManager::invalidateServerTime() {
    mServerTimeOffset = 0;
    mTimeServerFetched = false;
}

void TimeManager::onServerTimeFailed() {
    invalidateServerTime();
    // The first failure doubles 0 and is raised to the shortest wait; later ones double up to the
    // longest.
    mRetryMillis = std::clamp(mRetryMillis * 2, FIRST_RETRY_MILLIS, LAST_RETRY_MILLIS);
    mNextRequestBootMillis = KNative::getMillisSinceBoot() + mRetryMillis;
}

void TimeManager::onServerTimeFetchResult(const std::optional<std::string>& pResult) {
    if (!pResult || pResult->empty()) {
        onServerTimeFailed();
        return;
    }
    LocalDateTime parsed;
    if (!TimeHelper::TryParse(*pResult, parsed, mEngine->clock().utcOffsetSeconds())) {
        eng::logWarning("TimeManager: the time service's reply is not a date");
        onServerTimeFailed();
        return;
    }
    // A date far off would finish every timer or run them backwards.
    const int year = static_cast<int>(year_month_day{floor<days>(parsed)}.year());
    if (year < FIRST_YEAR || year > LAST_YEAR) {
        eng::logWarning("TimeManager: the time service's date is not plausible (year " +
                        std::to_string(year) + ")");
        onServerTimeFailed();
        return;
    }
    const int64_t serverMillis = duration_cast<milliseconds>(parsed - mDayZero).count();
    mServerTimeOffset = serverMillis - getLocalMillisSeconds();
    mServerMillisAtReply = serverMillis;
    mBootMillisAtReply = KNative::getMillisSinceBoot();
    // Set before the hook runs, together with the values it depends on, so server time can already
    // be read from inside the hook.
    mTimeServerFetched = true;
    if (sServerDateHook) {
        const unsigned month = static_cast<unsigned>(year_month_day{floor<days>(parsed)}.month());
        // Stays false if the hook throws, so an exception counts as a refusal and the stored time
        // is dropped again.
        bool taken = false;
        try {
            taken = sServerDateHook(ServerDate{parsed, saleEventTypeOfMonth(month)});
        } catch (const std::exception& e) {
            eng::logError(std::string("TimeManager: the server date hook failed: ") + e.what());
        }
        if (!taken) {
            onServerTimeFailed();
            return;
        }
    }
    // Reached only by a fully accepted reply, so a later failure starts from the shortest wait.
    mRetryMillis = 0;
}
