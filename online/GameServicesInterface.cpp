/*
 * Passes game-services calls to the SDK of the current engine, which is looked up on each call and
 * not kept. The base class holds the sign-in logic and the screens that need it, built on the
 * isSignIn that a subclass supplies; GameServicesUser adds the calls that go straight to the SDK.
 */
#include "online/GameServicesInterface.h"

#include "engine/core/Engine.h"
#include "sdk/GameServicesSdk.h"

namespace {
GameServicesSdk& platform() {
    return GameServicesSdk::of(eng::Engine::current());
}
} // namespace

void GameServicesInterface::signIn(Callback pCallback) {
    if (isSignIn()) {
        if (pCallback) pCallback(true);
        return;
    }
    // The lambda holds the callback and not this, so the answer can arrive after the object is
    // gone.
    platform().authenticate([callback = std::move(pCallback)](bool pSuccess) {
        if (callback) callback(pSuccess);
    });
}

void GameServicesInterface::unlockAchievement(const std::string& pAchievementId, double pProgress,
                                              Callback pCallback) {
    platform().reportProgress(pAchievementId, pProgress, pCallback);
}

void GameServicesInterface::postScore(int64_t pScore, const std::string& pLeaderBoardId, Callback pCallback) {
    platform().reportScore(pScore, pLeaderBoardId, pCallback);
}

void GameServicesInterface::showAchievement() {
    signIn([](bool pSuccess) {
        // The sign-in answer may come after the engine has ended, and platform() needs a current
        // one.
        if (pSuccess && eng::Engine::hasCurrent()) platform().showAchievementsUI();
    });
}

void GameServicesInterface::showAllLeaderboard() {
    signIn([](bool pSuccess) {
        if (pSuccess && eng::Engine::hasCurrent()) platform().showLeaderboardUI("");
    });
}

void GameServicesUser::increaseAchievement(const std::string& pAchievementId, int pStep, Callback pCallback) {
    platform().incrementAchievement(pAchievementId, pStep, pCallback);
}

void GameServicesUser::showLeaderboard(const std::string& pLeaderboardId) {
    platform().showLeaderboardUI(pLeaderboardId);
}

void GameServicesUser::signOut() {
    platform().signOut();
}

std::optional<std::string> GameServicesUser::getUserId() {
    const GameServicesSdk& sdk = platform();
    // Without this test the caller could not tell a signed-out user from a signed-in one by the
    // optional alone.
    if (!sdk.isAuthenticated()) return std::nullopt;
    return sdk.userId();
}

std::optional<std::string> GameServicesUser::getUserName() {
    const GameServicesSdk& sdk = platform();
    if (!sdk.isAuthenticated()) return std::nullopt;
    return sdk.userName();
}

bool GameServicesUser::isSignIn() {
    return platform().isAuthenticated();
}
