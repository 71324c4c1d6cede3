#include "engine/core/Disposable.h"

namespace eng {

Disposable Disposable::create(std::function<void()> pOnDispose) {
    Disposable d;
    d.mState = std::make_shared<State>();
    d.mState->onDispose = std::move(pOnDispose);
    return d;
}

void Disposable::dispose() {
    if (!mState || mState->disposed) return;
    mState->disposed = true;
    // Moved out first: the callback may drop the last other copy of this state.
    auto fn = std::move(mState->onDispose);
    mState->onDispose = nullptr;
    if (fn) fn();
}

} // namespace eng
