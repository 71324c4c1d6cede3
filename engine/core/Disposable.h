// Handle to something that can be cancelled once: a delayed action, a frame hook.
// Copies share one state. Disposing twice, or from inside the action it guards,
// is safe. Dropping every copy cancels nothing. A default-constructed handle
// reads as disposed. The shared state is a recycled block, so making a handle
// allocates nothing once warm. Main thread only.
#pragma once

#include "engine/core/Action.h"

#include <cstdint>

namespace eng {

class Disposable {
public:
    Disposable() = default;
    Disposable(const Disposable& pOther) noexcept : mState(pOther.mState) {
        if (mState) ++mState->refs;
    }
    Disposable(Disposable&& pOther) noexcept : mState(pOther.mState) { pOther.mState = nullptr; }
    Disposable& operator=(const Disposable& pOther) noexcept {
        State* s = pOther.mState; // taken first: pOther may be this handle
        if (s) ++s->refs;
        release();
        mState = s;
        return *this;
    }
    Disposable& operator=(Disposable&& pOther) noexcept {
        if (this != &pOther) {
            release();
            mState = pOther.mState;
            pOther.mState = nullptr;
        }
        return *this;
    }
    ~Disposable() { release(); }

    // pOnDispose runs once, on the first dispose().
    static Disposable create(Action pOnDispose = {});

    void dispose();
    [[nodiscard]] bool isDisposed() const { return !mState || mState->disposed; }

    // Keeps storage for at least pCount live handle states (process-wide), so making up to that many
    // allocates nothing.
    static void reserve(int pCount);

private:
    struct State {
        uint32_t refs = 1;
        bool disposed = false;
        Action onDispose;
    };
    void release() noexcept;
    State* mState = nullptr;
};

} // namespace eng
