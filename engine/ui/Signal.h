// UiSignal: the listeners of one widget event (a click, a value change), called in the order they were
// added; adding or removing during a call is safe (see detail::Listeners). A copy (a cloned widget)
// starts without listeners: code wires its widgets when they start.
#pragma once

#include "engine/ui/Subscription.h"
#include "engine/ui/internal/Listeners.h"

#include <functional>

namespace eng::ui {

template <class... Args> class UiSignal {
public:
    using Fn = std::function<void(Args...)>;

    UiSignal() = default;
    UiSignal(const UiSignal&) {}
    UiSignal& operator=(const UiSignal&) { return *this; }

    // The listener stays while the token lives.
    [[nodiscard]] Subscription add(Fn pFn) { return mListeners.add(std::move(pFn), 0); }
    // For listeners that live as long as the widget (the token is kept inside the signal).
    void addForever(Fn pFn) { mKept.push_back(add(std::move(pFn))); }
    void invoke(Args... pArgs) {
        mListeners.walk(0, 0, false, [&](Fn& pFn) {
            pFn(pArgs...);
            return false;
        });
    }
    [[nodiscard]] size_t size() const { return mListeners.size(); }

private:
    detail::Listeners<Fn> mListeners;
    std::vector<Subscription> mKept;
};

} // namespace eng::ui
