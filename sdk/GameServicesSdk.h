// GameServicesSdk: the stand-in of the platform's game-services user. authenticate() succeeds or
// fails as scripted (the next scripted outcome, else the default, success) and answers in a later
// frame, at the start of its update; once authenticated the user has the id and name set by the test.
// Achievement progress, steps and scores are recorded and answered at once (true while authenticated);
// the achievement and leaderboard screens only count how often they were opened.
// One per Engine (Engine::system). Costs nothing; talks to nobody.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class GameServicesSdk final : public eng::EngineSystem {
public:
    using Callback = std::function<void(bool)>;

    struct AchievementReport {
        std::string id;
        double progress = 0; // percent; 0 for a step report
        int steps = 0;       // 0 for a progress report
    };
    struct ScoreReport {
        std::string leaderboardId;
        int64_t score = 0;
    };

    explicit GameServicesSdk(eng::Engine& pEngine);
    ~GameServicesSdk() override;
    [[nodiscard]] static GameServicesSdk& of(eng::Engine& pEngine) {
        return pEngine.system<GameServicesSdk>();
    }

    void authenticate(Callback pDone);
    [[nodiscard]] bool isAuthenticated() const { return mAuthenticated; }
    [[nodiscard]] const std::string& userId() const { return mUserId; }
    [[nodiscard]] const std::string& userName() const { return mUserName; }
    void signOut() { mAuthenticated = false; }
    void reportProgress(const std::string& pAchievementId, double pProgress, const Callback& pDone);
    void incrementAchievement(const std::string& pAchievementId, int pSteps, const Callback& pDone);
    void reportScore(int64_t pScore, const std::string& pLeaderboardId, const Callback& pDone);
    void showAchievementsUI() { ++mAchievementScreens; }
    // An empty id opens every leaderboard.
    void showLeaderboardUI(const std::string& pLeaderboardId) {
        mLeaderboardScreens.push_back(pLeaderboardId);
    }

    // Test controls.
    void setUser(std::string pId, std::string pName) {
        mUserId = std::move(pId);
        mUserName = std::move(pName);
    }
    void scriptSignIn(bool pSucceeds) { mScript.push_back(pSucceeds); }
    void setDefaultSignIn(bool pSucceeds) { mDefaultSignIn = pSucceeds; }
    [[nodiscard]] int authenticateCalls() const { return mAuthenticateCalls; }
    [[nodiscard]] const std::vector<AchievementReport>& achievements() const { return mAchievements; }
    [[nodiscard]] const std::vector<ScoreReport>& scores() const { return mScores; }
    [[nodiscard]] int achievementScreens() const { return mAchievementScreens; }
    [[nodiscard]] const std::vector<std::string>& leaderboardScreens() const { return mLeaderboardScreens; }

private:
    struct Pending {
        int64_t dueFrame = 0;
        bool succeeds = false;
        Callback done;
    };
    void deliver();

    eng::Engine& mEngine;
    std::deque<bool> mScript;
    std::deque<Pending> mPending;
    std::string mUserId;
    std::string mUserName;
    std::vector<AchievementReport> mAchievements;
    std::vector<ScoreReport> mScores;
    std::vector<std::string> mLeaderboardScreens;
    int mAchievementScreens = 0;
    int mAuthenticateCalls = 0;
    bool mAuthenticated = false;
    bool mDefaultSignIn = true;
    eng::Disposable mHook;
};
