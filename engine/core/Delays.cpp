#include "engine/core/Delays.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/internal/Guarded.h"

#include <cmath>

namespace eng {

Disposable DelayQueue::after(double pSeconds, std::function<void()> pAction, bool pUnscaled) {
    const double s = pSeconds > 0 ? pSeconds : 0;
    const int64_t now = pUnscaled ? mTime->unscaledNanos() : mTime->scaledNanos();
    const Key key{now + std::llround(s * Time::NANOS_PER_SECOND), mNextSeq++};
    Disposable handle = Disposable::create();
    (pUnscaled ? mUnscaled : mScaled).emplace(key, Entry{std::move(pAction), handle});
    return handle;
}

void DelayQueue::clear() {
    mScaled.clear();
    mUnscaled.clear();
}

void DelayQueue::tick() {
    const uint64_t limit = mNextSeq;
    runDue(mScaled, mTime->scaledNanos(), limit);
    runDue(mUnscaled, mTime->unscaledNanos(), limit);
}

void DelayQueue::runDue(std::map<Key, Entry>& pQueue, int64_t pNow, uint64_t pSeqLimit) {
    // Entries made during this phase have due >= now, so the first one that is
    // not yet due or is new ends the run.
    while (!pQueue.empty()) {
        auto it = pQueue.begin();
        if (it->first.due > pNow || it->first.seq >= pSeqLimit) break;
        Entry entry = std::move(it->second);
        pQueue.erase(it);
        if (entry.handle.isDisposed()) continue;
        // Marked first, so disposing from inside the action is a no-op.
        entry.handle.dispose();
        detail::guarded("delayed action", entry.action);
    }
}

Disposable delay(double pSeconds, std::function<void()> pAction, bool pUnscaled) {
    return Engine::current().delays().after(pSeconds, std::move(pAction), pUnscaled);
}

} // namespace eng
