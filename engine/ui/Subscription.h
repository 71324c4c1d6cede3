// Subscription: the RAII token of a listener added to one of the UI services (UiEvents, BackService).
// Dropping or resetting it removes the listener, also from inside the listener's own call; a token
// that outlives its service does nothing. Move-only.
#pragma once

#include <cstdint>
#include <memory>

namespace eng::ui {

class Subscription {
public:
    using CancelFn = void (*)(void* pState, uint64_t pId);

    Subscription() = default;
    Subscription(std::weak_ptr<void> pState, uint64_t pId, CancelFn pCancel)
        : mState(std::move(pState)), mId(pId), mCancel(pCancel) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& pOther) noexcept { *this = std::move(pOther); }
    Subscription& operator=(Subscription&& pOther) noexcept {
        if (this != &pOther) {
            reset();
            mState = std::move(pOther.mState);
            mId = pOther.mId;
            mCancel = pOther.mCancel;
            pOther.mState.reset();
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Removes the listener now (safe when already removed).
    void reset() {
        if (auto state = mState.lock()) mCancel(state.get(), mId);
        mState.reset();
    }
    [[nodiscard]] bool active() const { return !mState.expired(); }

private:
    std::weak_ptr<void> mState;
    uint64_t mId = 0;
    CancelFn mCancel = nullptr;
};

} // namespace eng::ui
