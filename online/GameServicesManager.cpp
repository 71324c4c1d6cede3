/*
 * Publishes one game-wide facade and forwards its calls to whichever implementation has been set.
 * AccountSignIn is the bridge from the player's account record: it keeps no pointer, but looks the
 * facade up on each call, so it follows a replacement and copes with none. A sign-in thus runs
 * from the record through the facade to the implementation, and its answer comes back by way of
 * onLogin.
 */
#include "online/GameServicesManager.h"

#include "data/UserData.h"

namespace {
// The account record's view of whichever facade is published when it asks.
class AccountSignIn final : public GameServicesFacade {
public:
    void signIn(std::function<void(bool)> pDone) override {
        // With no facade published pDone is dropped without being called, so a caller must not
        // wait for an answer.
        if (GameServicesManager* facade = GameServicesManager::getInstance())
            facade->signIn(std::move(pDone));
    }
    [[nodiscard]] bool isSignedIn() const override {
        GameServicesManager* facade = GameServicesManager::getInstance();
        return facade != nullptr && facade->isSignIn();
    }
    [[nodiscard]] std::string userId() const override {
        GameServicesManager* facade = GameServicesManager::getInstance();
        // An empty string stands for no facade, no implementation and no signed-in user alike.
        return facade != nullptr ? facade->getUserId().value_or("") : "";
    }
};
} // namespace

GameServicesManager& GameServicesManager::newInstance() {
    // The assignment destroys any earlier facade, whose sign-in answers still under way then find
    // mAlive expired and are dropped, callbacks included.
    mInstance = std::make_unique<GameServicesManager>();
    UserData::setGameServices(std::make_shared<AccountSignIn>());
    return *mInstance;
}

void GameServicesManager::destroyInstance() {
    // The account record lets go of its bridge before the facade is destroyed.
    UserData::setGameServices(nullptr);
    mInstance.reset();
}

void GameServicesManager::signIn(Callback pCallback) {
    if (!mGameServicesInterface) return;
    mGameServicesInterface->signIn(
        [this, alive = std::weak_ptr<char>(mAlive), callback = std::move(pCallback)](bool pSuccess) {
            if (alive.expired()) return;
            // Listeners are told of failures too, and also when the implementation answers at once
            // because the user is already signed in.
            onLogin.invoke(pSuccess);
            if (callback) callback(pSuccess);
        });
}

void GameServicesManager::unlockAchievement(const std::string& pAchievementId, double pProgress,
                                            Callback pCallback) {
    if (mGameServicesInterface)
        mGameServicesInterface->unlockAchievement(pAchievementId, pProgress, std::move(pCallback));
}

void GameServicesManager::postScore(int64_t pScore, const std::string& pLeaderBoardId, Callback pCallback) {
    if (mGameServicesInterface)
        mGameServicesInterface->postScore(pScore, pLeaderBoardId, std::move(pCallback));
}

void GameServicesManager::showAchievement() {
    // The sign-in that GameServicesInterface::showAchievement makes runs on the implementation's
    // own signIn, so its result does not pass through onLogin here.
    if (mGameServicesInterface) mGameServicesInterface->showAchievement();
}

void GameServicesManager::showAllLeaderboard() {
    if (mGameServicesInterface) mGameServicesInterface->showAllLeaderboard();
}

void GameServicesManager::increaseAchievement(const std::string& pAchievementId, int pStep,
                                              Callback pCallback) {
    if (mGameServicesInterface)
        mGameServicesInterface->increaseAchievement(pAchievementId, pStep, std::move(pCallback));
}

void GameServicesManager::showLeaderboard(const std::string& pLeaderboardId) {
    if (mGameServicesInterface) mGameServicesInterface->showLeaderboard(pLeaderboardId);
}

void GameServicesManager::signOut() {
    if (mGameServicesInterface) mGameServicesInterface->signOut();
}

std::optional<std::string> GameServicesManager::getUserId() {
    return mGameServicesInterface ? mGameServicesInterface->getUserId() : std::nullopt;
}

std::optional<std::string> GameServicesManager::getUserName() {
    return mGameServicesInterface ? mGameServicesInterface->getUserName() : std::nullopt;
}

bool GameServicesManager::isSignIn() {
    return mGameServicesInterface && mGameServicesInterface->isSignIn();
}
