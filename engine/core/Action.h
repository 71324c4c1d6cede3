// A move-only void() callable that keeps a small callable (up to INLINE_SIZE bytes: a few Refs or
// pointers, or a std::function) inside itself, so storing one allocates nothing; a larger one is kept on
// the heap. An empty std::function or null function pointer makes an empty Action. Calling an empty
// Action throws std::bad_function_call.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

class Action {
public:
    static constexpr std::size_t INLINE_SIZE = 48;

    Action() noexcept = default;
    Action(std::nullptr_t) noexcept {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Action> && std::is_invocable_v<std::decay_t<F>&>)
        Action(F&& pFn) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_same_v<D, std::function<void()>>)
            if (!pFn) return;
        if constexpr (fitsInline<D>()) {
            ::new (static_cast<void*>(mStorage)) D(std::forward<F>(pFn));
            mOps = &INLINE_OPS<D>;
        } else {
            *reinterpret_cast<D**>(mStorage) = new D(std::forward<F>(pFn));
            mOps = &HEAP_OPS<D>;
        }
    }
    Action(Action&& pOther) noexcept { takeFrom(pOther); }
    Action& operator=(Action&& pOther) noexcept {
        if (this != &pOther) {
            reset();
            takeFrom(pOther);
        }
        return *this;
    }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action() { reset(); }

    void reset() noexcept {
        if (mOps == nullptr) return;
        const Ops* ops = mOps;
        mOps = nullptr;
        ops->destroy(mStorage);
    }
    explicit operator bool() const noexcept { return mOps != nullptr; }
    void operator()() {
        if (mOps == nullptr) throw std::bad_function_call();
        mOps->call(mStorage);
    }

private:
    struct Ops {
        void (*call)(void*);
        void (*move)(void* pFrom, void* pTo) noexcept; // leaves pFrom destroyed
        void (*destroy)(void*) noexcept;
    };
    template <class D> static constexpr bool fitsInline() {
        return sizeof(D) <= INLINE_SIZE && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    static constexpr Ops INLINE_OPS{
        [](void* p) { (*std::launder(static_cast<D*>(p)))(); },
        [](void* pFrom, void* pTo) noexcept {
            D* from = std::launder(static_cast<D*>(pFrom));
            ::new (pTo) D(std::move(*from));
            from->~D();
        },
        [](void* p) noexcept { std::launder(static_cast<D*>(p))->~D(); },
    };
    template <class D>
    static constexpr Ops HEAP_OPS{
        [](void* p) { (**static_cast<D**>(p))(); },
        [](void* pFrom, void* pTo) noexcept { *static_cast<D**>(pTo) = *static_cast<D**>(pFrom); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
    };
    void takeFrom(Action& pOther) noexcept {
        if (pOther.mOps == nullptr) return;
        mOps = pOther.mOps;
        pOther.mOps = nullptr;
        mOps->move(pOther.mStorage, mStorage);
    }

    alignas(std::max_align_t) unsigned char mStorage[INLINE_SIZE];
    const Ops* mOps = nullptr;
};

} // namespace eng
