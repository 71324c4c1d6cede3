// The animator's update must not touch the heap once set up. Counts global
// operator new calls in this test binary.
#include "engine/anim/AnimatorState.h"
#include "tests/testkit/AllocCounter.h"

#include "engine/anim/ControllerLoader.h"
#include "engine/anim/StringHash.h"

#include <gtest/gtest.h>

namespace eng::anim {
namespace {

// Drives the shipped soldier controller through many updates and compares the allocation count
// before and after. The sink only counts, because storing the events would allocate and spoil the
// measurement.
struct CountingSink : EventSink {
    int count = 0;
    void onAnimationEvent(std::string_view) override { ++count; }
};

TEST(AnimatorAlloc, UpdatesWithEventsAndTransitionsAllocateNothing) {
    const LoadResult r = loadController(std::string(VT_SOURCE_DIR) + "/assets/anim/soldier.json");
    ASSERT_TRUE(r.ok()) << r.error;
    AnimatorState a(r.controller);
    CountingSink sink;
    // Hashed ahead of the loop, so the updates work with plain numbers.
    const int attack = stringToHash("attack");
    const int relax = stringToHash("relax");
    const int fidget = stringToHash("idle_special_trigger");

    const long before = testkit::allocationCount();
    for (int i = 0; i < 2000; ++i) {
        // A cycle of 40 steps, run 50 times: attack holds in 10 to 29, relax in 0 to 4 and 30 to
        // 39.
        const int phase = i % 40;
        a.setBool(attack, phase >= 10 && phase < 30);
        a.setBool(relax, phase < 5 || phase >= 30);
        if (phase == 35) a.setTrigger(fidget);
        a.setSpeed(phase < 20 ? 3.0f : 1.0f);
        a.update(0.05f, sink);
        (void)a.isName("Attack");
    }
    const long after = testkit::allocationCount();
    EXPECT_EQ(after - before, 0);
    // Without events the zero above would prove little.
    EXPECT_GT(sink.count, 0);
}

} // namespace
} // namespace eng::anim
