// Routines: C++20 coroutines owned by a component, resumed once per frame in
// the routine phase (after update). A routine is a function returning
// eng::Routine that co_awaits one of:
//   nextFrame()              the next frame's routine phase
//   seconds(s)               scaled time: frozen while the time scale is 0
//   secondsRealtime(s)       unscaled time
//   until(pred)              the first routine phase (next frame on) where pred() is true
//   op(asyncOperation)       the first routine phase where the operation is done
// Every wait resumes no earlier than the next frame. Start with
// Component::startRoutine; a routine stops (its frame destroyed) when it returns,
// when stopped, or when its owner is disabled or destroyed.
// Write routines as member functions or free functions taking values: a lambda's
// captures die with the lambda object, not with the coroutine.
// An exception escaping a routine is logged and ends that routine.
// Routine frames are recycled blocks and the scheduler keeps its lists' storage,
// so starting and running routines allocates nothing once warm.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class AsyncOperation;
class Component;
class RoutineScheduler;
class Time;

struct RoutineWait {
    enum class Kind { NextFrame, Scaled, Unscaled, Predicate, Operation };
    Kind kind = Kind::NextFrame;
    int64_t durationNanos = 0;
    int64_t dueNanos = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t pSize);
        static void operator delete(void* pFrame, std::size_t pSize) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& pOther) noexcept : mHandle(pOther.mHandle) { pOther.mHandle = {}; }
    Routine& operator=(Routine&& pOther) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle pHandle) : mHandle(pHandle) {}
    Handle mHandle;
};

// Identifies one started routine; 0 is the empty handle.
struct RoutineHandle {
    uint64_t id = 0;
    [[nodiscard]] bool isValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle pHandle);
    void await_resume() const noexcept {}
};
} // namespace detail

[[nodiscard]] detail::WaitAwaiter nextFrame();
// pSeconds of scaled time (negative counts as 0).
[[nodiscard]] detail::WaitAwaiter seconds(double pSeconds);
// pSeconds of unscaled time.
[[nodiscard]] detail::WaitAwaiter secondsRealtime(double pSeconds);
[[nodiscard]] detail::WaitAwaiter until(std::function<bool()> pPredicate);
[[nodiscard]] detail::WaitAwaiter op(std::shared_ptr<AsyncOperation> pOperation);

// Owned by the Engine; components use startRoutine/stopRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& pTime) : mTime(&pTime) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle start(Component& pOwner, Routine pRoutine);
    void stop(RoutineHandle pHandle);
    void stopAll(const Component& pOwner);
    [[nodiscard]] bool isRunning(RoutineHandle pHandle) const;
    [[nodiscard]] int count() const { return static_cast<int>(mEntries.size()); }
    // Keeps room for pCount routines at once, their frames included (frames of up to 512 bytes).
    void reserve(int pCount);

    // Frame phase 8: resumes every routine whose wait is over, in start order.
    void tick();

    [[nodiscard]] int64_t scaledNow() const;
    [[nodiscard]] int64_t unscaledNow() const;

private:
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        int64_t suspendFrame = 0;
        bool running = false;
        bool stopped = false;
    };
    // Runs one step; erases the entry when it finished or was stopped meanwhile.
    void step(uint64_t pId);
    [[nodiscard]] bool ready(const Entry& pEntry) const;
    // The entry with pId, or null.
    [[nodiscard]] Entry* find(uint64_t pId);
    [[nodiscard]] const Entry* find(uint64_t pId) const;
    void erase(const Entry& pEntry);

    const Time* mTime;
    uint64_t mNextId = 1;
    std::vector<Entry> mEntries; // sorted by id: id order = start order
    // Id lists of a tick and of a stopAll, kept with their capacity (a nested use takes a fresh one).
    std::vector<uint64_t> mTickIds, mStopIds;
};

} // namespace eng
