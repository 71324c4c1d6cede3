/*
 * Plays a sign-in service in memory. authenticate() settles the outcome and queues it, and a
 * PreUpdate hook runs deliver(), which updates mAuthenticated before calling back. Reports skip
 * the queue and answer inside the call with the current sign-in state.
 */
#include "sdk/GameServicesSdk.h"

#include "engine/core/Log.h"

GameServicesSdk::GameServicesSdk(eng::Engine& pEngine) : mEngine(pEngine) {
    mHook = mEngine.addFrameHook(eng::FrameStage::PreUpdate, [this](float) { deliver(); });
}

GameServicesSdk::~GameServicesSdk() {
    mHook.dispose();
}

void GameServicesSdk::authenticate(Callback pDone) {
    ++mAuthenticateCalls;
    bool succeeds = mDefaultSignIn;
    // A scripted outcome is used up by the call: after scripting one false, the first call fails
    // and the second gets the default.
    if (!mScript.empty()) {
        succeeds = mScript.front();
        mScript.pop_front();
    }
    mPending.push_back({mEngine.time().frameCount() + 1, succeeds, std::move(pDone)});
}

void GameServicesSdk::reportProgress(const std::string& pAchievementId, double pProgress,
                                     const Callback& pDone) {
    mAchievements.push_back({pAchievementId, pProgress, 0});
    if (pDone) pDone(mAuthenticated);
}

void GameServicesSdk::incrementAchievement(const std::string& pAchievementId, int pSteps,
                                           const Callback& pDone) {
    mAchievements.push_back({pAchievementId, 0, pSteps});
    if (pDone) pDone(mAuthenticated);
}

void GameServicesSdk::reportScore(int64_t pScore, const std::string& pLeaderboardId, const Callback& pDone) {
    mScores.push_back({pLeaderboardId, pScore});
    if (pDone) pDone(mAuthenticated);
}

void GameServicesSdk::deliver() {
    const int64_t frame = mEngine.time().frameCount();
    // Each entry is due one frame after its call, so the queue is ordered and checking the front
    // is enough.
    while (!mPending.empty() && mPending.front().dueFrame <= frame) {
        // Taken out before the callback runs, because that may call authenticate() and grow the
        // queue.
        Pending pending = std::move(mPending.front());
        mPending.pop_front();
        mAuthenticated = pending.succeeds;
        if (!pending.done) continue;
        try {
            pending.done(pending.succeeds);
        } catch (const std::exception& e) {
            eng::logError(std::string("GameServicesSdk: the sign-in callback failed: ") + e.what());
        }
    }
}
