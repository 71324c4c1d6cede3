#include "engine/core/Disposable.h"

#include "engine/core/internal/Blocks.h"

#include <new>

namespace eng {

Disposable Disposable::create(Action pOnDispose) {
    Disposable d;
    d.mState = ::new (detail::takeBlock(sizeof(State))) State{};
    d.mState->onDispose = std::move(pOnDispose);
    return d;
}

void Disposable::reserve(int pCount) {
    detail::reserveBlocks(sizeof(State), pCount);
}

void Disposable::dispose() {
    if (!mState || mState->disposed) return;
    mState->disposed = true;
    // Moved out first: the callback may drop the last other copy of this state.
    Action fn = std::move(mState->onDispose);
    if (fn) fn();
}

void Disposable::release() noexcept {
    State* s = mState;
    mState = nullptr;
    if (s == nullptr || --s->refs > 0) return;
    s->~State();
    detail::giveBlock(s, sizeof(State));
}

} // namespace eng
