// The player's server account record (child 7 of the player data): the
// account id the server assigned, user name, social id, account status and
// the first-warning flag, and the flows that would create or update the
// account from a game-services sign-in. The game never starts those flows:
// no account request is sent, the account id stays 0 and every reader finds
// no account. Main thread only.
#pragma once

#include "framework/DataGroup.h"
#include "framework/SavedValues.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FetchTask;

// The game-services sign-in, as the account flows use it; implemented above data.
class GameServicesFacade {
public:
    virtual ~GameServicesFacade() = default;
    // pDone(true) once signed in, pDone(false) when it failed.
    virtual void signIn(std::function<void(bool)> pDone) = 0;
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    [[nodiscard]] virtual std::string userId() const = 0;
};

class UserData : public DataGroup {
public:
    static constexpr int ID = 7;
    static constexpr int ID_USER_ID = 0;
    static constexpr int ID_USER_NAME = 1;
    static constexpr int ID_SOCIAL_ID = 2;
    static constexpr int ID_ACCOUNT_STATUS = 3;
    static constexpr int ID_FIRST_WARNING = 4;

    struct UserAccountInfoResult {
        std::optional<std::string> accountId;
        int accountIdValue = -1;
    };
    // The reply of both account endpoints; the integers are parsed by parser().
    struct UserAccountResult {
        std::optional<std::string> code;
        std::optional<UserAccountInfoResult> result;
        int codeValue = -1;
        // Each integer -1, then the integer parse of its text (0 when missing or not a number).
        void parser();
    };

    explicit UserData(int pId = ID);
    ~UserData() override;

    // Null: no facade (a sign-in gets no answer).
    static void setGameServices(std::shared_ptr<GameServicesFacade> pFacade) {
        sGameServices = std::move(pFacade);
    }

    [[nodiscard]] int getAccountId() const { return mUserId->getValue(); }
    [[nodiscard]] int getUserId() const { return mUserId->getValue(); }
    [[nodiscard]] bool isUserCreated() const { return mUserId->getValue() > 0; }
    [[nodiscard]] bool matchRefAccountId() const { return mUserId->getValue() > 0; }
    // Sets and saves.
    void setUserId(int pId);
    [[nodiscard]] const std::string& getUserSocialId() const { return mSocialId->getValue(); }
    [[nodiscard]] const std::string& getUserName() const { return mUserName->getValue(); }
    [[nodiscard]] int getAccountStatus() const { return mAccountStatus->getValue(); }
    [[nodiscard]] bool isShownFirstWarning() const { return mShowFirstWarning->getValue(); }
    void setAccountStatus(int pStatus);
    void showFirstWarning();

    // The name when shorter than pMaxLength, else its first pMaxLength - 3 characters and "...".
    [[nodiscard]] std::string getUserShortName(int pMaxLength) const;
    // Every "-" replaced by "_"; an empty name unchanged.
    [[nodiscard]] static std::string formatUserName(const std::string& pUserName);
    // The group's load, then the saved name through formatUserName.
    void load() override;

    void sendAccountInfo() {}
    void callUserCreateCallback();
    void checkToCreateUser(const std::string& pSocialId, const std::string& pUserName, bool pDoSignIn,
                           std::function<void()> pCreateUserCallback, bool pDoUpdate);
    void onUserCreateResult(const std::optional<std::string>& pReturnValue);
    void onAccountUpdateResult(const std::optional<std::string>& pReturnValue);

    [[nodiscard]] StringData& userName() { return *mUserName; }
    [[nodiscard]] StringData& socialId() { return *mSocialId; }

private:
    // The facade's answer to a sign-in asked by checkToCreateUser.
    void onSignedIn(bool pSignedIn);

    static inline std::shared_ptr<GameServicesFacade> sGameServices;

    IntegerData* mUserId;
    StringData* mUserName;
    StringData* mSocialId;
    IntegerData* mAccountStatus;
    BoolData* mShowFirstWarning;
    std::unique_ptr<FetchTask> mCreateAcountTask;
    std::unique_ptr<FetchTask> mUpdateAcountTask;
    std::function<void()> mCreateUserCallback;
};

void from_json(const nlohmann::json& pJson, UserData::UserAccountInfoResult& pOut);
void from_json(const nlohmann::json& pJson, UserData::UserAccountResult& pOut);
