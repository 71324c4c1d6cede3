// The global bus of game events. An event is an object of a class derived
// from GameEvent, its payload in fields; Raise calls, at once and in
// subscription order, the listeners of the event's exact class (not those of
// its base classes). Nothing is queued. Main thread only.
//
// Subscribing answers an EventSubscription token that the subscriber keeps
// (a member of the component): destroying it unsubscribes, and a raise under
// way skips the listener from then on, so a listener whose owner dies during
// a raise is never called. RemoveListener only stops later raises: a
// listener removed during a raise is still called in that raise. The same
// owner and member function subscribe at most once; subscribing again
// answers a token that shares the subscription.
#pragma once

#include "framework/internal/EventBus.h"

#include <functional>

class GameEvent {
public:
    virtual ~GameEvent() = default;
};

template <class T> using EventDelegate = std::function<void(const T&)>;

class Events {
public:
    // The process-wide bus, created on first use and never destroyed.
    static Events& instance();

    template <class T, class O, class M>
    [[nodiscard]] EventSubscription AddListener(O* pOwner, void (M::*pMethod)(const T&)) {
        return mBus.add<T>(pOwner, pMethod);
    }
    // A callback is identified by its token.
    template <class T> [[nodiscard]] EventSubscription AddListener(EventDelegate<T> pDelegate) {
        return mBus.add<T>(std::move(pDelegate));
    }
    template <class T, class O, class M> void RemoveListener(O* pOwner, void (M::*pMethod)(const T&)) {
        mBus.remove<T>(pOwner, pMethod);
    }
    void RemoveListener(const EventSubscription& pToken) { mBus.remove(pToken); }
    // A callback that throws stops the raise; the error reaches the raiser.
    void Raise(const GameEvent& pEvent) const { mBus.raise(pEvent); }

    template <class T> [[nodiscard]] size_t listenerCount() const { return mBus.listenerCount<T>(); }

private:
    Events() = default;
    vt_events::EventBus<GameEvent> mBus;
};

namespace kestrix {
class GameEvent {
public:
    virtual ~GameEvent() = default;
};
} // namespace kestrix

// A second bus of the same design over kestrix::GameEvent. The bootstrap
// component owns one; Instance() is a separate process-wide one.
class EventDispatcher {
public:
    EventDispatcher() = default;
    static EventDispatcher& Instance();

    template <class T, class O, class M>
    [[nodiscard]] EventSubscription addListener(O* pOwner, void (M::*pMethod)(const T&)) {
        return mBus.add<T>(pOwner, pMethod);
    }
    template <class T> [[nodiscard]] EventSubscription addListener(std::function<void(const T&)> pDelegate) {
        return mBus.add<T>(std::move(pDelegate));
    }
    template <class T, class O, class M> void removeListener(O* pOwner, void (M::*pMethod)(const T&)) {
        mBus.remove<T>(pOwner, pMethod);
    }
    void removeListener(const EventSubscription& pToken) { mBus.remove(pToken); }
    void raise(const kestrix::GameEvent& pEvent) const { mBus.raise(pEvent); }
    // Drops every subscription; a raise under way still calls its snapshot.
    void clearAll() { mBus.clear(); }

    static void Raise(const kestrix::GameEvent& pEvent) { Instance().raise(pEvent); }
    template <class T, class O, class M>
    [[nodiscard]] static EventSubscription JustAdd(O* pOwner, void (M::*pMethod)(const T&)) {
        return Instance().addListener<T>(pOwner, pMethod);
    }
    template <class T, class O, class M> static void JustRemove(O* pOwner, void (M::*pMethod)(const T&)) {
        Instance().removeListener<T>(pOwner, pMethod);
    }

private:
    vt_events::EventBus<kestrix::GameEvent> mBus;
};
