// Handle to something that can be cancelled once: a delayed action, a frame hook.
// Copies share one state. Disposing twice, or from inside the action it guards,
// is safe. Dropping every copy cancels nothing. A default-constructed handle
// reads as disposed.
#pragma once

#include <functional>
#include <memory>

namespace eng {

class Disposable {
public:
    Disposable() = default;
    // pOnDispose runs once, on the first dispose().
    static Disposable create(std::function<void()> pOnDispose = {});

    void dispose();
    [[nodiscard]] bool isDisposed() const { return !mState || mState->disposed; }

private:
    struct State {
        bool disposed = false;
        std::function<void()> onDispose;
    };
    std::shared_ptr<State> mState;
};

} // namespace eng
