// GameServicesInterface: the game's side of the platform's game-services user (sdk/GameServicesSdk.h of
// the current engine): sign-in, achievement and score reports, the achievement and leaderboard screens.
// Sign-in asks the platform only when not signed in; the screens open only after a successful sign-in.
// GameServicesUser is the implementation over the stand-in. Main thread only; needs a current engine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameServicesInterface {
public:
    using Callback = std::function<void(bool)>;

    virtual ~GameServicesInterface() = default;

    // pCallback(true) at once when signed in; else the platform's answer. An empty callback is fine.
    virtual void signIn(Callback pCallback);
    // pProgress: percent.
    virtual void unlockAchievement(const std::string& pAchievementId, double pProgress, Callback pCallback);
    virtual void postScore(int64_t pScore, const std::string& pLeaderBoardId, Callback pCallback);
    virtual void showAchievement();
    virtual void showAllLeaderboard();
    virtual void increaseAchievement(const std::string& pAchievementId, int pStep, Callback pCallback) = 0;
    virtual void showLeaderboard(const std::string& pLeaderboardId) = 0;
    virtual void signOut() = 0;
    // nullopt: no signed-in user.
    [[nodiscard]] virtual std::optional<std::string> getUserId() = 0;
    [[nodiscard]] virtual std::optional<std::string> getUserName() = 0;
    [[nodiscard]] virtual bool isSignIn() = 0;
};

class GameServicesUser final : public GameServicesInterface {
public:
    void increaseAchievement(const std::string& pAchievementId, int pStep, Callback pCallback) override;
    void showLeaderboard(const std::string& pLeaderboardId) override;
    void signOut() override;
    [[nodiscard]] std::optional<std::string> getUserId() override;
    [[nodiscard]] std::optional<std::string> getUserName() override;
    [[nodiscard]] bool isSignIn() override;
};
