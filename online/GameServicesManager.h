// GameServicesManager: the game-wide game-services facade. It forwards every operation to an
// implementation object (none until one is set: then nothing happens, sign-in gets no answer, the
// user is not signed in and has no id) and announces each sign-in result on onLogin before the
// caller's callback hears it. newInstance() also makes the facade the one the player's account record
// signs in through (UserData). The game never creates it. Main thread only.
#pragma once

#include "engine/ui/Signal.h"
#include "online/GameServicesInterface.h"

#include <memory>

// The sign-in results; any number of listeners, each kept while its token lives.
class GameServicesLoginEvent : public eng::ui::UiSignal<bool> {};

class GameServicesManager final : public GameServicesInterface {
public:
    // Creates a facade and publishes it (replacing any earlier one).
    static GameServicesManager& newInstance();
    // Null until newInstance.
    [[nodiscard]] static GameServicesManager* getInstance() { return mInstance.get(); }
    // Drops the published facade (the end of a run).
    static void destroyInstance();

    // Null: no implementation.
    void setGameServicesInterface(std::unique_ptr<GameServicesInterface> pImplementation) {
        mGameServicesInterface = std::move(pImplementation);
    }

    void signIn(Callback pCallback) override;
    void unlockAchievement(const std::string& pAchievementId, double pProgress, Callback pCallback) override;
    void postScore(int64_t pScore, const std::string& pLeaderBoardId, Callback pCallback) override;
    void showAchievement() override;
    void showAllLeaderboard() override;
    void increaseAchievement(const std::string& pAchievementId, int pStep, Callback pCallback) override;
    void showLeaderboard(const std::string& pLeaderboardId) override;
    void signOut() override;
    [[nodiscard]] std::optional<std::string> getUserId() override;
    [[nodiscard]] std::optional<std::string> getUserName() override;
    [[nodiscard]] bool isSignIn() override;

    GameServicesLoginEvent onLogin;

private:
    static inline std::unique_ptr<GameServicesManager> mInstance;
    std::unique_ptr<GameServicesInterface> mGameServicesInterface;
    // Answers that arrive after the facade is gone find this expired.
    std::shared_ptr<char> mAlive = std::make_shared<char>();
};
