// The animator's update must not touch the heap once set up. Counts global
// operator new calls in this test binary.
#include "engine/anim/AnimatorState.h"

#include "engine/anim/ControllerLoader.h"
#include "engine/anim/StringHash.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

// The replacements pair malloc with free; g++ 12 warns on the inlined pair all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t pSize) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(pSize ? pSize : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t pSize, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(pSize ? pSize : 1);
}
void operator delete(void* pPtr) noexcept {
    std::free(pPtr);
}
void operator delete(void* pPtr, const std::nothrow_t&) noexcept {
    std::free(pPtr);
}
void operator delete(void* pPtr, std::size_t) noexcept {
    std::free(pPtr);
}
#pragma GCC diagnostic pop

namespace eng::anim {
namespace {

struct CountingSink : EventSink {
    int count = 0;
    void onAnimationEvent(std::string_view) override { ++count; }
};

TEST(AnimatorAlloc, UpdatesWithEventsAndTransitionsAllocateNothing) {
    const LoadResult r = loadController(std::string(VT_SOURCE_DIR) + "/assets/anim/soldier.json");
    ASSERT_TRUE(r.ok()) << r.error;
    AnimatorState a(r.controller);
    CountingSink sink;
    const int attack = stringToHash("attack");
    const int relax = stringToHash("relax");
    const int fidget = stringToHash("idle_special_trigger");

    const long before = gAllocations.load();
    for (int i = 0; i < 2000; ++i) {
        const int phase = i % 40;
        a.setBool(attack, phase >= 10 && phase < 30);
        a.setBool(relax, phase < 5 || phase >= 30);
        if (phase == 35) a.setTrigger(fidget);
        a.setSpeed(phase < 20 ? 3.0f : 1.0f);
        a.update(0.05f, sink);
        (void)a.isName("Attack");
    }
    const long after = gAllocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_GT(sink.count, 0);
}

} // namespace
} // namespace eng::anim
