#include "engine/core/Delays.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/internal/Guarded.h"

#include <algorithm>
#include <cmath>

namespace eng {

Disposable DelayQueue::after(double pSeconds, Action pAction, bool pUnscaled) {
    const double s = pSeconds > 0 ? pSeconds : 0;
    const int64_t now = pUnscaled ? mTime->unscaledNanos() : mTime->scaledNanos();
    Disposable handle = Disposable::create();
    uint32_t slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(mEntries.size());
        mEntries.emplace_back();
    }
    mEntries[slot].action = std::move(pAction);
    mEntries[slot].handle = handle;
    std::vector<Item>& queue = pUnscaled ? mUnscaled : mScaled;
    queue.push_back({now + std::llround(s * Time::NANOS_PER_SECOND), mNextSeq++, slot});
    std::push_heap(queue.begin(), queue.end());
    return handle;
}

void DelayQueue::releaseSlot(uint32_t pSlot) {
    Entry& e = mEntries[pSlot];
    e.action.reset();
    e.handle = {};
    mFreeSlots.push_back(pSlot);
}

void DelayQueue::reserve(int pCount) {
    if (pCount <= 0) return;
    const auto n = static_cast<size_t>(pCount);
    mScaled.reserve(n);
    mUnscaled.reserve(n);
    mEntries.reserve(n);
    mFreeSlots.reserve(n);
    Disposable::reserve(pCount);
}

void DelayQueue::clear() {
    // Taken out first: an action's captures may schedule again while they are dropped.
    std::vector<Entry> entries = std::move(mEntries);
    mEntries.clear();
    mScaled.clear();
    mUnscaled.clear();
    mFreeSlots.clear();
    entries.clear();
    if (mEntries.empty()) mEntries = std::move(entries); // keep the storage
}

void DelayQueue::tick() {
    const uint64_t limit = mNextSeq;
    runDue(mScaled, mTime->scaledNanos(), limit);
    runDue(mUnscaled, mTime->unscaledNanos(), limit);
}

void DelayQueue::runDue(std::vector<Item>& pQueue, int64_t pNow, uint64_t pSeqLimit) {
    // Entries made during this phase have due >= now, so the first one that is
    // not yet due or is new ends the run.
    while (!pQueue.empty()) {
        const Item top = pQueue.front();
        if (top.due > pNow || top.seq >= pSeqLimit) break;
        std::pop_heap(pQueue.begin(), pQueue.end());
        pQueue.pop_back();
        // Taken out of the slot first: the action may schedule others, which reuse the slot or grow the list.
        Action action = std::move(mEntries[top.slot].action);
        Disposable handle = std::move(mEntries[top.slot].handle);
        releaseSlot(top.slot);
        if (handle.isDisposed()) continue;
        // Marked first, so disposing from inside the action is a no-op.
        handle.dispose();
        detail::guarded("delayed action", action);
    }
}

Disposable delay(double pSeconds, Action pAction, bool pUnscaled) {
    return Engine::current().delays().after(pSeconds, std::move(pAction), pUnscaled);
}

} // namespace eng
