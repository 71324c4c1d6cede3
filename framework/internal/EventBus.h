// The machinery shared by Events and EventDispatcher: listeners per exact
// event class, called in subscription order from an immutable snapshot.
// A subscription is identified by owner + member function (or by its
// token), so it exists at most once. Tokens share ownership of it: when the
// last token goes, the listener is dead at once, even for a raise already
// under way; an explicit remove only stops later raises.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace vt_events {

class BusCore;

struct Listener {
    std::type_index eventType = typeid(void);
    const void* owner = nullptr;
    std::type_index methodType = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::function<void(const void*)> call;
    bool alive = true;
    int tokens = 0;
    BusCore* bus = nullptr; // null once unsubscribed or when the bus is gone
};

} // namespace vt_events

// Keeps a subscription alive; destroying or resetting the last token for it
// unsubscribes and makes a raise in progress skip the listener. Move-only.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::shared_ptr<vt_events::Listener> pListener);
    ~EventSubscription() { reset(); }
    EventSubscription(EventSubscription&& pOther) noexcept : mListener(std::move(pOther.mListener)) {}
    EventSubscription& operator=(EventSubscription&& pOther) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    void reset();
    // Whether the listener is still subscribed.
    [[nodiscard]] bool isSubscribed() const { return mListener && mListener->bus != nullptr; }
    [[nodiscard]] const std::shared_ptr<vt_events::Listener>& listener() const { return mListener; }

private:
    std::shared_ptr<vt_events::Listener> mListener;
};

namespace vt_events {

class BusCore {
public:
    BusCore() = default;
    ~BusCore();
    BusCore(const BusCore&) = delete;
    BusCore& operator=(const BusCore&) = delete;

    // An equal subscription answers a token sharing the existing one.
    EventSubscription add(std::shared_ptr<Listener> pListener);
    void remove(const Listener& pIdentity);
    void remove(const std::shared_ptr<Listener>& pListener);
    void raise(std::type_index pType, const void* pEvent) const;
    void clear();
    [[nodiscard]] size_t listenerCount(std::type_index pType) const;

private:
    using Snapshot = std::vector<std::shared_ptr<Listener>>;
    [[nodiscard]] std::shared_ptr<Listener> find(const Listener& pIdentity) const;
    void detach(const std::shared_ptr<Listener>& pListener);

    std::unordered_map<std::type_index, std::shared_ptr<const Snapshot>> delegates;
    std::vector<std::shared_ptr<Listener>> delegateLookup;
};

template <class Base> class EventBus {
public:
    template <class T, class O, class M>
    [[nodiscard]] EventSubscription add(O* pOwner, void (M::*pMethod)(const T&)) {
        static_assert(std::is_base_of_v<Base, T>, "events derive from the bus's GameEvent");
        static_assert(std::is_base_of_v<M, O>, "the method belongs to the owner's class");
        M* owner = pOwner;
        auto listener = identity<T>(owner, pMethod);
        listener->call = [owner, pMethod](const void* pEvent) {
            (owner->*pMethod)(static_cast<const T&>(*static_cast<const Base*>(pEvent)));
        };
        return mCore.add(std::move(listener));
    }
    template <class T> [[nodiscard]] EventSubscription add(std::function<void(const T&)> pDelegate) {
        static_assert(std::is_base_of_v<Base, T>, "events derive from the bus's GameEvent");
        auto listener = std::make_shared<Listener>();
        listener->eventType = typeid(T);
        listener->call = [del = std::move(pDelegate)](const void* pEvent) {
            del(static_cast<const T&>(*static_cast<const Base*>(pEvent)));
        };
        return mCore.add(std::move(listener));
    }
    template <class T, class O, class M> void remove(O* pOwner, void (M::*pMethod)(const T&)) {
        M* owner = pOwner;
        mCore.remove(*identity<T>(owner, pMethod));
    }
    void remove(const EventSubscription& pToken) {
        if (pToken.listener()) mCore.remove(pToken.listener());
    }
    // Exact run-time class only.
    void raise(const Base& pEvent) const { mCore.raise(typeid(pEvent), static_cast<const Base*>(&pEvent)); }
    void clear() { mCore.clear(); }
    template <class T> [[nodiscard]] size_t listenerCount() const { return mCore.listenerCount(typeid(T)); }

private:
    template <class T, class M, class P> static std::shared_ptr<Listener> identity(M* pOwner, P pMethod) {
        static_assert(sizeof(P) <= sizeof(Listener::method));
        auto listener = std::make_shared<Listener>();
        listener->eventType = typeid(T);
        listener->owner = pOwner;
        listener->methodType = typeid(P);
        std::memcpy(listener->method.data(), &pMethod, sizeof(P));
        return listener;
    }

    BusCore mCore;
};

} // namespace vt_events
