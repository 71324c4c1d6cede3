// One-shot delayed actions in scaled time (frozen while the time scale is 0)
// or unscaled time. Due actions run in the frame's delay phase, ordered by due
// time, then by scheduling order; scaled ones before unscaled ones. An action
// scheduled during that phase runs in a later frame at the earliest. Each is
// O(log n) to schedule and run; a disposed action is dropped when it comes due.
// Actions capture what they need: hold Refs, never raw object pointers.
#pragma once

#include "engine/core/Disposable.h"

#include <cstdint>
#include <functional>
#include <map>

namespace eng {

class Time;

class DelayQueue {
public:
    explicit DelayQueue(const Time& pTime) : mTime(&pTime) {}
    DelayQueue(const DelayQueue&) = delete;
    DelayQueue& operator=(const DelayQueue&) = delete;

    // Runs pAction once, pSeconds (negative: 0) from now. The handle reads disposed
    // once the action has run or was cancelled.
    Disposable after(double pSeconds, std::function<void()> pAction, bool pUnscaled = false);
    [[nodiscard]] int pendingCount() const { return static_cast<int>(mScaled.size() + mUnscaled.size()); }
    // Drops every pending action without running it.
    void clear();

    // Frame phase 9.
    void tick();

private:
    struct Key {
        int64_t due;
        uint64_t seq;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        std::function<void()> action;
        Disposable handle;
    };
    void runDue(std::map<Key, Entry>& pQueue, int64_t pNow, uint64_t pSeqLimit);

    const Time* mTime;
    uint64_t mNextSeq = 0;
    std::map<Key, Entry> mScaled;
    std::map<Key, Entry> mUnscaled;
};

// Engine::current().delays().after(...).
Disposable delay(double pSeconds, std::function<void()> pAction, bool pUnscaled = false);

} // namespace eng
