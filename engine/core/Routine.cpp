/*
 * Runs coroutines one step at a time. start moves a coroutine's frame into an entry and runs its
 * first step; each co_await then stores its wait in the promise, and tick resumes the routine
 * through step when ready finds that wait over. The scheduler owns the frames of started routines
 * and destroys each when it finishes or is stopped. Running a routine can add or remove entries,
 * so ids are carried across a resume, not pointers.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/internal/Blocks.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace eng {

// Returning normally here lets the coroutine reach its final suspend point, so step sees it done
// and destroys it as after a plain return.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        logError(std::string("exception in routine: ") + e.what());
    } catch (...) {
        logError("exception in routine");
    }
}

namespace {
// Frames up to this size share one block size, so blocks can be kept ahead of routines of any kind.
constexpr std::size_t FRAME_BLOCK = 512;
// new and delete must both go through this, so a block goes back under the size it was taken with:
// a 200-byte frame uses 512, a 700-byte frame 700.
std::size_t frameBlockSize(std::size_t pSize) {
    return pSize <= FRAME_BLOCK ? FRAME_BLOCK : pSize;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t pSize) {
    return detail::takeBlock(frameBlockSize(pSize));
}

void Routine::promise_type::operator delete(void* pFrame, std::size_t pSize) noexcept {
    detail::giveBlock(pFrame, frameBlockSize(pSize));
}

Routine& Routine::operator=(Routine&& pOther) noexcept {
    if (this != &pOther) {
        if (mHandle) mHandle.destroy();
        mHandle = pOther.mHandle;
        pOther.mHandle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle pHandle) {
    auto& promise = pHandle.promise();
    promise.wait = std::move(wait);
    // The due time is fixed when the routine suspends, not when seconds() was called: a 2 s wait
    // begun at 5 s is due at 7 s.
    if (promise.scheduler) {
        if (promise.wait.kind == RoutineWait::Kind::Scaled)
            promise.wait.dueNanos = promise.scheduler->scaledNow() + promise.wait.durationNanos;
        else if (promise.wait.kind == RoutineWait::Kind::Unscaled)
            promise.wait.dueNanos = promise.scheduler->unscaledNow() + promise.wait.durationNanos;
    }
}
} // namespace detail

namespace {
detail::WaitAwaiter timed(RoutineWait::Kind pKind, double pSeconds) {
    RoutineWait w;
    w.kind = pKind;
    w.durationNanos = std::llround((pSeconds > 0 ? pSeconds : 0) * Time::NANOS_PER_SECOND);
    return {std::move(w)};
}
} // namespace

detail::WaitAwaiter nextFrame() {
    return {RoutineWait{}};
}
detail::WaitAwaiter seconds(double pSeconds) {
    return timed(RoutineWait::Kind::Scaled, pSeconds);
}
detail::WaitAwaiter secondsRealtime(double pSeconds) {
    return timed(RoutineWait::Kind::Unscaled, pSeconds);
}

detail::WaitAwaiter until(std::function<bool()> pPredicate) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    w.predicate = std::move(pPredicate);
    return {std::move(w)};
}

detail::WaitAwaiter op(std::shared_ptr<AsyncOperation> pOperation) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Operation;
    w.operation = std::move(pOperation);
    return {std::move(w)};
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : mEntries)
        if (e.handle) e.handle.destroy();
}

int64_t RoutineScheduler::scaledNow() const {
    return mTime->scaledNanos();
}
int64_t RoutineScheduler::unscaledNow() const {
    return mTime->unscaledNanos();
}

// Binary search, so mEntries must stay sorted by id. The pointer holds only until an entry is
// added or erased.
RoutineScheduler::Entry* RoutineScheduler::find(uint64_t pId) {
    auto it = std::lower_bound(mEntries.begin(), mEntries.end(), pId,
                               [](const Entry& e, uint64_t id) { return e.id < id; });
    return it != mEntries.end() && it->id == pId ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::find(uint64_t pId) const {
    return const_cast<RoutineScheduler*>(this)->find(pId);
}

void RoutineScheduler::erase(const Entry& pEntry) {
    mEntries.erase(mEntries.begin() + (&pEntry - mEntries.data()));
}

void RoutineScheduler::reserve(int pCount) {
    if (pCount <= 0) return;
    const auto n = static_cast<size_t>(pCount);
    mEntries.reserve(n);
    mTickIds.reserve(n);
    mStopIds.reserve(n);
    detail::reserveBlocks(FRAME_BLOCK, pCount);
}

RoutineHandle RoutineScheduler::start(Component& pOwner, Routine pRoutine) {
    if (!pRoutine.mHandle) return {};
    const uint64_t id = mNextId++;
    Entry& e = mEntries.emplace_back(); // ids only grow: the list stays sorted
    e.id = id;
    e.owner = &pOwner;
    e.handle = pRoutine.mHandle;
    // The frame now belongs to the entry; without this, pRoutine's destructor would destroy it as
    // well.
    pRoutine.mHandle = {};
    e.handle.promise().scheduler = this;
    // The first step runs before start returns, so the returned handle may already name a finished
    // routine.
    step(id);
    return {id};
}

void RoutineScheduler::step(uint64_t pId) {
    Entry* e = find(pId);
    if (e == nullptr) return;
    // While this is set, stop only marks the entry, so the search after the resume still finds it.
    e->running = true;
    Routine::Handle h = e->handle;
    h.resume();
    // Re-found: the routine may have started or stopped others, moving the entries.
    e = find(pId);
    e->running = false;
    e->suspendFrame = mTime->frameCount();
    if (e->stopped || h.done()) {
        // Erased before the frame is destroyed, since destructors of the routine's locals may call
        // back into the scheduler.
        erase(*e);
        h.destroy();
    }
}

void RoutineScheduler::stop(RoutineHandle pHandle) {
    Entry* e = find(pHandle.id);
    if (e == nullptr) return;
    if (e->running) {
        e->stopped = true; // destroyed once its current step returns
        return;
    }
    Routine::Handle h = e->handle;
    erase(*e);
    h.destroy();
}

void RoutineScheduler::stopAll(const Component& pOwner) {
    std::vector<uint64_t> ids = std::move(mStopIds);
    ids.clear();
    // Ids are gathered first because each stop can erase an entry and shift the others.
    for (const Entry& e : mEntries)
        if (e.owner == &pOwner) ids.push_back(e.id);
    for (uint64_t id : ids)
        stop({id});
    ids.clear();
    mStopIds = std::move(ids);
}

bool RoutineScheduler::isRunning(RoutineHandle pHandle) const {
    const Entry* e = find(pHandle.id);
    return e != nullptr && !e->stopped;
}

bool RoutineScheduler::ready(const Entry& pEntry) const {
    // A routine suspended in frame 7 is ready in frame 8 at the earliest, even with a wait of 0
    // seconds.
    if (pEntry.running || pEntry.stopped || pEntry.suspendFrame >= mTime->frameCount()) return false;
    const RoutineWait& w = pEntry.handle.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::Scaled:
        return mTime->scaledNanos() >= w.dueNanos;
    case RoutineWait::Kind::Unscaled:
        return mTime->unscaledNanos() >= w.dueNanos;
    case RoutineWait::Kind::Predicate:
        return !w.predicate || w.predicate();
    case RoutineWait::Kind::Operation:
        return !w.operation || w.operation->isDone();
    }
    return true;
}

void RoutineScheduler::tick() {
    std::vector<uint64_t> ids = std::move(mTickIds);
    ids.clear();
    for (const Entry& e : mEntries)
        ids.push_back(e.id);
    // Routines started during this loop are not in the list; ones stopped by an earlier step are
    // no longer found and are skipped.
    for (uint64_t id : ids) {
        const Entry* e = find(id);
        if (e == nullptr) continue;
        if (!e->owner->isActiveAndEnabled()) {
            stop({id});
            continue;
        }
        bool go = false;
        // ready may run a user predicate; one that throws a std::exception ends its own routine
        // here and the others go on.
        try {
            go = ready(*e);
        } catch (const std::exception& ex) {
            logError(std::string("exception in routine wait: ") + ex.what());
            stop({id});
            continue;
        }
        if (go) step(id);
    }
    ids.clear();
    mTickIds = std::move(ids);
}

} // namespace eng
