// The game-services facade over its stand-in: no implementation means no answer at all, the login
// event before the caller's callback, sign-in skipped when signed in, screens only after a sign-in,
// reports forwarded, and the account record's sign-in step reading the signed-in user's id.
#include "data/UserData.h"
#include "online/GameServicesManager.h"
#include "sdk/GameServicesSdk.h"
#include "tests/data/PlayerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameServices : public playertest::PlayerFixture {
protected:
    void TearDown() override {
        GameServicesManager::destroyInstance();
        PlayerFixture::TearDown();
    }
    GameServicesSdk& sdk() { return GameServicesSdk::of(h.engine()); }
    GameServicesManager& facade(bool pWithImplementation = true) {
        GameServicesManager& manager = GameServicesManager::newInstance();
        // Without this step the facade is published but has nothing behind it, which is a
        // different state from having no facade at all.
        if (pWithImplementation) manager.setGameServicesInterface(std::make_unique<GameServicesUser>());
        // Assigning the subscription replaces the one from an earlier call, so only the newest
        // facade's login event is heard.
        mLogin = manager.onLogin.add(
            [this](bool pSuccess) { heard.push_back(pSuccess ? "login true" : "login false"); });
        return manager;
    }
    GameServicesInterface::Callback record(std::string pName) {
        return [this, pName](bool pSuccess) { heard.push_back(pName + (pSuccess ? " true" : " false")); };
    }

    std::vector<std::string> heard;

private:
    eng::ui::Subscription mLogin;
};

TEST_F(GameServices, WithoutAnImplementationNothingAnswersAndNothingIsReported) {
    // This holds only because each test's TearDown destroys the instance it made.
    EXPECT_EQ(GameServicesManager::getInstance(), nullptr);
    GameServicesManager& manager = facade(false);
    EXPECT_EQ(GameServicesManager::getInstance(), &manager);
    manager.signIn(record("callback"));
    manager.unlockAchievement("a1", 50, record("unlock"));
    manager.increaseAchievement("a2", 1, record("increase"));
    manager.postScore(10, "board", record("score"));
    manager.showAchievement();
    manager.showAllLeaderboard();
    manager.showLeaderboard("board");
    // The frames give a late answer the chance to arrive; an empty list straight after the calls
    // would prove little.
    h.runFrames(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(manager.isSignIn());
    EXPECT_EQ(manager.getUserId(), std::nullopt);
    EXPECT_EQ(manager.getUserName(), std::nullopt);
    EXPECT_EQ(sdk().authenticateCalls(), 0);
    EXPECT_TRUE(sdk().achievements().empty());
    EXPECT_TRUE(sdk().scores().empty());
    EXPECT_EQ(sdk().achievementScreens(), 0);
    EXPECT_TRUE(sdk().leaderboardScreens().empty());
}

TEST_F(GameServices, EachSignInResultReachesTheLoginEventBeforeTheCallback) {
    sdk().setUser("gs_1", "One");
    GameServicesManager& manager = facade();
    // The scripted result covers one sign-in only: the second attempt below scripts nothing and
    // succeeds.
    sdk().scriptSignIn(false);
    manager.signIn(record("callback"));
    h.runFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"login false", "callback false"}));
    EXPECT_EQ(manager.getUserId(), std::nullopt);

    heard.clear();
    manager.signIn(record("callback"));
    EXPECT_TRUE(heard.empty()); // the platform answers in a later frame
    h.runFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"login true", "callback true"}));
    EXPECT_TRUE(manager.isSignIn());
    EXPECT_EQ(manager.getUserId(), std::optional<std::string>("gs_1"));
    EXPECT_EQ(manager.getUserName(), std::optional<std::string>("One"));

    // Signed in: true at once, the platform not asked again.
    heard.clear();
    // This new object goes round the facade, so no login event is heard, yet it finds the user
    // signed in because that state is held by the platform. The two authenticate calls are the
    // failed attempt and the successful one.
    GameServicesUser user;
    user.signIn(record("direct"));
    EXPECT_EQ(heard, std::vector<std::string>{"direct true"});
    EXPECT_EQ(sdk().authenticateCalls(), 2);

    manager.signOut();
    EXPECT_FALSE(manager.isSignIn());
}

TEST_F(GameServices, TheScreensOpenOnlyAfterASuccessfulSignIn) {
    struct Case {
        const char* name;
        bool signInSucceeds;
        int achievementScreens;
        size_t leaderboardScreens;
    } cases[] = {{"authentication fails", false, 0, 0}, {"authentication succeeds", true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameServicesManager& manager = facade();
        // A successful sign-in stays in force on the platform, so without this a failing case
        // placed after a succeeding one would open its screens.
        manager.signOut();
        // The platform's counts keep growing from case to case, so each case measures only its own
        // increase.
        const int achievementsBefore = sdk().achievementScreens();
        const size_t boardsBefore = sdk().leaderboardScreens().size();
        sdk().scriptSignIn(c.signInSucceeds);
        manager.showAchievement();
        h.runFrames(2);
        // A script is used up by one attempt, so the second screen needs its own for the failing
        // case. In the succeeding case the user is already signed in by now.
        sdk().scriptSignIn(c.signInSucceeds);
        manager.showAllLeaderboard();
        h.runFrames(2);
        EXPECT_EQ(sdk().achievementScreens() - achievementsBefore, c.achievementScreens);
        EXPECT_EQ(sdk().leaderboardScreens().size() - boardsBefore, c.leaderboardScreens);
    }
}

TEST_F(GameServices, ReportsAreForwardedToThePlatform) {
    GameServicesManager& manager = facade();
    manager.signIn(nullptr);
    h.runFrames(2);
    // No frames run between these reports and the check: once signed in, the platform answers them
    // within the call, so the list follows the order of the calls.
    manager.unlockAchievement("first_win", 100, record("unlock"));
    manager.increaseAchievement("merge_10", 3, record("increase"));
    manager.postScore(4200, "arena", record("score"));
    manager.showLeaderboard("arena");
    EXPECT_EQ(heard, (std::vector<std::string>{"login true", "unlock true", "increase true", "score true"}));
    ASSERT_EQ(sdk().achievements().size(), 2u);
    EXPECT_EQ(sdk().achievements()[0].id, "first_win");
    EXPECT_DOUBLE_EQ(sdk().achievements()[0].progress, 100);
    EXPECT_EQ(sdk().achievements()[1].steps, 3);
    ASSERT_EQ(sdk().scores().size(), 1u);
    EXPECT_EQ(sdk().scores()[0].score, 4200);
    EXPECT_EQ(sdk().scores()[0].leaderboardId, "arena");
    EXPECT_EQ(sdk().leaderboardScreens(), std::vector<std::string>{"arena"});
}

TEST_F(GameServices, TheAccountRecordsSignInStepTakesTheSignedInUsersId) {
    // The record's create callback runs once the sign-in gives it an id (or the sign-in fails);
    // a signed-in user without an id leaves it waiting, as a missing facade does.
    struct Case {
        const char* name;
        bool publish;
        bool signInSucceeds;
        std::string userId;
        int callbacks;
    } cases[] = {
        {"the user's id reaches the record", true, true, "gs_42", 1},
        {"a user without an id gives the record nothing", true, true, "", 0},
        {"a failed sign-in runs the callback", true, false, "gs_42", 1},
        {"no facade gives no answer", false, true, "gs_42", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The facade of the previous case is removed first, otherwise the case without one would
        // still find it and get an answer.
        GameServicesManager::destroyInstance();
        if (c.publish) facade();
        // The user is signed out so that the scripted result decides the case and not a sign-in
        // left by the one before.
        sdk().signOut();
        sdk().setUser(c.userId, "");
        sdk().scriptSignIn(c.signInSucceeds);
        int callbacks = 0;
        data->userData().checkToCreateUser(
            "", "", true, [&] { ++callbacks; }, false);
        h.runFrames(2);
        // A count of 0 means the record is still waiting, while 1 covers both a received id and a
        // failed sign-in.
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

} // namespace
