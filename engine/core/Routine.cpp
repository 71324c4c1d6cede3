#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace eng {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        logError(std::string("exception in routine: ") + e.what());
    } catch (...) {
        logError("exception in routine");
    }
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
    for (auto& [id, e] : mEntries)
        if (e.handle) e.handle.destroy();
}

int64_t RoutineScheduler::scaledNow() const {
    return mTime->scaledNanos();
}
int64_t RoutineScheduler::unscaledNow() const {
    return mTime->unscaledNanos();
}

RoutineHandle RoutineScheduler::start(Component& pOwner, Routine pRoutine) {
    if (!pRoutine.mHandle) return {};
    const uint64_t id = mNextId++;
    Entry& e = mEntries[id];
    e.owner = &pOwner;
    e.handle = pRoutine.mHandle;
    pRoutine.mHandle = {};
    e.handle.promise().scheduler = this;
    step(id);
    return {id};
}

void RoutineScheduler::step(uint64_t pId) {
    auto it = mEntries.find(pId);
    if (it == mEntries.end()) return;
    it->second.running = true;
    it->second.handle.resume();
    // Re-find: the routine may have started others (std::map keeps nodes, but stay plain).
    it = mEntries.find(pId);
    Entry& e = it->second;
    e.running = false;
    e.suspendFrame = mTime->frameCount();
    if (e.stopped || e.handle.done()) {
        e.handle.destroy();
        mEntries.erase(it);
    }
}

void RoutineScheduler::stop(RoutineHandle pHandle) {
    auto it = mEntries.find(pHandle.id);
    if (it == mEntries.end()) return;
    if (it->second.running) {
        it->second.stopped = true; // destroyed once its current step returns
        return;
    }
    Routine::Handle h = it->second.handle;
    mEntries.erase(it);
    h.destroy();
}

void RoutineScheduler::stopAll(const Component& pOwner) {
    std::vector<uint64_t> ids;
    for (const auto& [id, e] : mEntries)
        if (e.owner == &pOwner) ids.push_back(id);
    for (uint64_t id : ids)
        stop({id});
}

bool RoutineScheduler::isRunning(RoutineHandle pHandle) const {
    auto it = mEntries.find(pHandle.id);
    return it != mEntries.end() && !it->second.stopped;
}

bool RoutineScheduler::ready(const Entry& pEntry) const {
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
    std::vector<uint64_t> ids;
    ids.reserve(mEntries.size());
    for (const auto& [id, e] : mEntries)
        ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = mEntries.find(id);
        if (it == mEntries.end()) continue;
        if (!it->second.owner->isActiveAndEnabled()) {
            stop({id});
            continue;
        }
        bool go = false;
        try {
            go = ready(it->second);
        } catch (const std::exception& e) {
            logError(std::string("exception in routine wait: ") + e.what());
            stop({id});
            continue;
        }
        if (go) step(id);
    }
}

} // namespace eng
