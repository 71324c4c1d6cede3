/*
 * Stores each subscription twice: in a flat list searched by identity, and in a per-type snapshot
 * walked by raise. Adding and detaching replace the snapshot with a changed copy, so a raise under
 * way keeps the one it took. Tokens are counted on the listener, and the last to go detaches it.
 * The listener's bus pointer is set only while it is subscribed, which lets a token outlive the
 * bus.
 */
#include "framework/internal/EventBus.h"

#include <algorithm>

// Only this constructor raises the count. Moving a token hands over the pointer without counting,
// so each count is matched by one reset.
EventSubscription::EventSubscription(std::shared_ptr<vt_events::Listener> pListener)
    : mListener(std::move(pListener)) {
    if (mListener) ++mListener->tokens;
}

EventSubscription& EventSubscription::operator=(EventSubscription&& pOther) noexcept {
    if (this != &pOther) {
        // Take the other first, so re-assigning a token of the same subscription keeps it alive.
        auto incoming = std::move(pOther.mListener);
        reset();
        mListener = std::move(incoming);
    }
    return *this;
}

void EventSubscription::reset() {
    if (!mListener) return;
    // Moved to a local so the listener outlives the detach and this token is already empty if
    // reset is entered again.
    auto listener = std::move(mListener);
    mListener.reset();
    if (--listener->tokens > 0) return;
    listener->alive = false;
    if (listener->bus != nullptr) listener->bus->remove(listener);
}

namespace vt_events {

namespace {
bool sameIdentity(const Listener& pA, const Listener& pB) {
    if (pA.owner == nullptr || pB.owner == nullptr) return false; // callbacks are identified by their token
    // The method bytes are copied into a zeroed array, so the unused tail compares equal.
    return pA.eventType == pB.eventType && pA.owner == pB.owner && pA.methodType == pB.methodType &&
           pA.method == pB.method;
}
} // namespace

BusCore::~BusCore() {
    for (auto& listener : delegateLookup)
        listener->bus = nullptr;
}

EventSubscription BusCore::add(std::shared_ptr<Listener> pListener) {
    // On a match the new listener is dropped and its token joins the existing one. Callbacks
    // without an owner never match, so each add makes another subscription.
    if (auto existing = find(*pListener)) return EventSubscription(existing);
    pListener->bus = this;
    delegateLookup.push_back(pListener);
    auto& slot = delegates[pListener->eventType];
    auto next = slot ? std::make_shared<Snapshot>(*slot) : std::make_shared<Snapshot>();
    next->push_back(pListener);
    slot = std::move(next);
    // The count goes from 0 to 1 here, so a caller that drops the returned token unsubscribes at
    // once.
    return EventSubscription(std::move(pListener));
}

std::shared_ptr<Listener> BusCore::find(const Listener& pIdentity) const {
    for (const auto& listener : delegateLookup) {
        if (sameIdentity(*listener, pIdentity)) return listener;
    }
    return nullptr;
}

void BusCore::remove(const Listener& pIdentity) {
    if (auto listener = find(pIdentity)) detach(listener);
}

void BusCore::remove(const std::shared_ptr<Listener>& pListener) {
    // Ignores a token that is already detached or belongs to another bus.
    if (pListener->bus == this) detach(pListener);
}

// pListener must not refer to an element of delegateLookup, because the removal shifts those
// elements.
void BusCore::detach(const std::shared_ptr<Listener>& pListener) {
    pListener->bus = nullptr;
    delegateLookup.erase(std::remove(delegateLookup.begin(), delegateLookup.end(), pListener),
                         delegateLookup.end());
    const auto it = delegates.find(pListener->eventType);
    if (it == delegates.end()) return;
    auto next = std::make_shared<Snapshot>();
    next->reserve(it->second->size());
    for (const auto& listener : *it->second) {
        if (listener != pListener) next->push_back(listener);
    }
    if (next->empty()) {
        delegates.erase(it);
    } else {
        it->second = std::move(next);
    }
}

void BusCore::raise(std::type_index pType, const void* pEvent) const {
    const auto it = delegates.find(pType);
    if (it == delegates.end()) return;
    // The snapshot stays valid while callbacks subscribe or leave.
    const std::shared_ptr<const Snapshot> snapshot = it->second;
    for (const auto& listener : *snapshot) {
        if (listener->alive) listener->call(pEvent);
    }
}

void BusCore::clear() {
    // alive stays true, so a raise under way still calls the rest of its snapshot.
    for (auto& listener : delegateLookup)
        listener->bus = nullptr;
    delegateLookup.clear();
    delegates.clear();
}

size_t BusCore::listenerCount(std::type_index pType) const {
    const auto it = delegates.find(pType);
    return it == delegates.end() ? 0 : it->second->size();
}

} // namespace vt_events
