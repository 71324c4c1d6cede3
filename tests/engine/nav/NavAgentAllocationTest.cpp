// Once the agents exist, a crowd step with the transform syncs around it must not touch the heap.
#include "tests/testkit/AllocCounter.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/nav/NavSystem.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

TEST(NavAgentAllocation, StepsWithTransformSyncAllocateNothing) {
    testkit::HeadlessEngine headless;
    NavSystem& system = NavSystem::of(headless.engine());
    // The test keeps its own pointers because round reaches the components directly, to steer all
    // of them and to hand-move number 3.
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 60; ++i) {
        GameObject& o = headless.create("soldier");
        o.transform().setPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) - 8});
        agents.push_back(&o.addComponent<NavAgent>());
    }
    auto round = [&](int pStep) {
        // The goals flip sides: step 0 sends everyone to z = 8, step 50 to z = -8, step 100 back
        // to 8.
        if (pStep % 50 == 0)
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->setDestination({static_cast<float>(i % 5), 0, pStep % 100 == 0 ? 8.0f : -8.0f});
        if (pStep % 30 == 0) agents[3]->transform().setPosition({0, 0, 0}); // a hand move
        system.step(0.02f);
    };
    // The warm-up passes through both goal sides and four hand moves (steps 0, 30, 60, 90), so
    // buffers that grow on first use have grown before the count is read.
    for (int s = 0; s < 100; ++s)
        round(s);
    const long before = testkit::allocationCount();
    for (int s = 100; s < 400; ++s)
        round(s);
    EXPECT_EQ(testkit::allocationCount() - before, 0);
}

} // namespace
