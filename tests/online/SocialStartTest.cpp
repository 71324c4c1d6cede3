// The social start-up over its stand-in: activation in both branches, a failed start logged, and the
// cover holding game time without unpausing a paused battle.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "online/FBManager.h"
#include "sdk/SocialSdk.h"
#include "tests/testkit/GameHarness.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/HeadlessLog.h"

#include <gtest/gtest.h>

TEST(SocialStart, TheGameSceneStartsTheSdkAndReportsTheActivation) {
    testkit::GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    SocialSdk& sdk = SocialSdk::of(h.engine());
    ASSERT_NE(FBManager::getInstance(), nullptr);
    EXPECT_EQ(sdk.initCalls(), 1);
    EXPECT_EQ(sdk.activations(), 1);
    EXPECT_FALSE(sdk.advertiserTracking()); // only when it was up before the game scene

    // Already initialised: activation and tracking at once, no second start.
    testkit::HeadlessEngine& e = h.headless();
    e.create("Second").addComponent<FBManager>();
    EXPECT_EQ(sdk.initCalls(), 1);
    EXPECT_EQ(sdk.activations(), 2);
    EXPECT_TRUE(sdk.advertiserTracking());
}

TEST(SocialStart, AFailedStartIsLoggedAndActivatesNothing) {
    testkit::HeadlessEngine e;
    SocialSdk& sdk = SocialSdk::of(e.engine());
    sdk.setFailInit(true);
    testkit::HeadlessLogCapture log;
    e.create("Social").addComponent<FBManager>();
    EXPECT_EQ(sdk.activations(), 0);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

TEST(SocialStart, TheCoverHoldsGameTimeAndGivesBackTheScaleItFound) {
    testkit::HeadlessEngine e;
    SocialSdk& sdk = SocialSdk::of(e.engine());
    e.create("Social").addComponent<FBManager>();
    eng::Time& time = e.engine().time();
    struct Case {
        const char* name;
        float before;
    } cases[] = {{"running", 1}, {"paused", 0}, {"slowed", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        time.setTimeScale(c.before);
        sdk.cover(true);
        EXPECT_FLOAT_EQ(time.timeScale(), 0);
        const double before = time.time();
        e.runFor(1);
        EXPECT_EQ(time.time(), before);
        sdk.cover(true); // a second notice keeps the first scale
        sdk.cover(false);
        EXPECT_FLOAT_EQ(time.timeScale(), c.before);
    }
    sdk.cover(false); // shown without a cover: nothing changes
    EXPECT_FLOAT_EQ(time.timeScale(), 0.5f);
}
