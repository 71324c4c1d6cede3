// The Animate hook's pass over Animator components, events delivered as messages included, must not
// touch the heap. Counts global operator new calls in this test binary.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "tests/testkit/AllocCounter.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

// Steps fifty Animators that play the soldier controller and checks that the stepping itself makes
// no call to operator new. Even-numbered ones are updated by hand, the others by the system's own
// pass, and events of both kinds arrive at Ears, which only bumps this counter. The warm-up rounds
// must run before the allocation count is read, so that one-time growth stays out of the result.
int gFires = 0;

class Ears : public Component {
public:
    void onMessage(std::string_view pName) override { gFires += pName == "fire" ? 1 : 0; }
};

TEST(AnimatorComponentAlloc, FramePassAndManualUpdatesAllocateNothing) {
    testkit::HeadlessEngine headless;
    AnimatorSystem& system = AnimatorSystem::of(headless.engine());
    std::vector<Animator*> animators;
    for (int i = 0; i < 50; ++i) {
        GameObject& o = headless.create("soldier");
        auto& a = o.addComponent<Animator>();
        ASSERT_TRUE(a.setControllerAsset("anim/soldier.json"));
        a.setManualUpdate(i % 2 == 0);
        o.addComponent<Ears>();
        animators.push_back(&a);
    }
    // Hashed once here, so the rounds set parameters by integer id.
    const int attack = anim::stringToHash("attack"), relax = anim::stringToHash("relax");
    auto round = [&](int pStep) {
        for (size_t i = 0; i < animators.size(); ++i) {
            animators[i]->setBool(relax, false);
            // Flips after 40 steps, with neighbours in opposite phase; the 100 warm-up steps give
            // each animator both values.
            animators[i]->setBool(attack, (pStep / 40 + static_cast<int>(i)) % 2 == 0);
            if (animators[i]->manualUpdate()) animators[i]->update(0.02f);
        }
        system.update(1.0f / 60);
    };
    for (int s = 0; s < 100; ++s)
        round(s);
    const long before = testkit::allocationCount();
    const int fires = gFires;
    for (int s = 100; s < 500; ++s)
        round(s);
    EXPECT_EQ(testkit::allocationCount() - before, 0);
    // If no event fired in the counted rounds, a count of zero would say nothing about message
    // delivery.
    EXPECT_GT(gFires, fires);
}

} // namespace
