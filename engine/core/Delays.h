// One-shot delayed actions in scaled time (frozen while the time scale is 0)
// or unscaled time. Due actions run in the frame's delay phase, ordered by due
// time, then by scheduling order; scaled ones before unscaled ones. An action
// scheduled during that phase runs in a later frame at the earliest. Each is
// O(log n) to schedule and run; a disposed action is dropped when it comes due.
// The queues and the action slots keep their storage, and an action of a few
// captures is stored inline (Action), so scheduling allocates nothing once warm.
// Actions capture what they need: hold Refs, never raw object pointers.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Disposable.h"

#include <cstdint>
#include <vector>

namespace eng {

class Time;

class DelayQueue {
public:
    explicit DelayQueue(const Time& pTime) : mTime(&pTime) {}
    DelayQueue(const DelayQueue&) = delete;
    DelayQueue& operator=(const DelayQueue&) = delete;

    // Runs pAction once, pSeconds (negative: 0) from now. The handle reads disposed
    // once the action has run or was cancelled.
    Disposable after(double pSeconds, Action pAction, bool pUnscaled = false);
    [[nodiscard]] int pendingCount() const { return static_cast<int>(mScaled.size() + mUnscaled.size()); }
    // Drops every pending action without running it.
    void clear();
    // Keeps room for pCount pending actions and their handles.
    void reserve(int pCount);

    // Frame phase 9.
    void tick();

private:
    // A min-heap item: the due time and scheduling order, and the slot holding the action.
    struct Item {
        int64_t due;
        uint64_t seq;
        uint32_t slot;
        // Heap order (std::push_heap keeps the greatest on top): the earliest, then the first scheduled.
        bool operator<(const Item& pOther) const {
            return due != pOther.due ? due > pOther.due : seq > pOther.seq;
        }
    };
    struct Entry {
        Action action;
        Disposable handle;
    };
    void runDue(std::vector<Item>& pQueue, int64_t pNow, uint64_t pSeqLimit);
    void releaseSlot(uint32_t pSlot);

    const Time* mTime;
    uint64_t mNextSeq = 0;
    std::vector<Item> mScaled;
    std::vector<Item> mUnscaled;
    std::vector<Entry> mEntries; // by slot
    std::vector<uint32_t> mFreeSlots;
};

// Engine::current().delays().after(...).
Disposable delay(double pSeconds, Action pAction, bool pUnscaled = false);

} // namespace eng
