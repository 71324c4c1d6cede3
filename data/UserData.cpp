/*
 * Holds the player's account values and applies JSON account replies to them. from_json() copies
 * the reply's texts, parser() derives the integers, and the two result handlers decide from those
 * what to store. The creation flow shares one pending callback, mCreateUserCallback:
 * checkToCreateUser() stores it, and a sign-in answer or a create reply may later take it out and
 * run it. Each new call of checkToCreateUser() replaces the callback still waiting.
 */
#include "data/UserData.h"

#include "data/GameData.h"
#include "framework/FetchTask.h"
#include "framework/KConfig.h"

#include <charconv>

namespace {

// The whole text must be a number that fits an int: "12" gives 12, while "12a", " 12" and an
// overflowing value give 0. A result of 0 therefore does not tell a real zero from unreadable
// text.
int parseInteger(const std::optional<std::string>& pText) {
    if (!pText || pText->empty()) return 0;
    int value = 0;
    const char* end = pText->data() + pText->size();
    const auto [ptr, ec] = std::from_chars(pText->data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// A text field that may come as a JSON string or number.
std::optional<std::string> textField(const nlohmann::json& pJson, const char* pName) {
    // Integer 7 becomes "7"; a fraction, null or any other type counts as missing.
    const auto it = pJson.find(pName);
    if (it == pJson.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return std::nullopt;
}

} // namespace

void from_json(const nlohmann::json& pJson, UserData::UserAccountInfoResult& pOut) {
    if (!pJson.is_object()) throw nlohmann::json::type_error::create(302, "not an object", &pJson);
    pOut.accountId = textField(pJson, "accountId");
}

void from_json(const nlohmann::json& pJson, UserData::UserAccountResult& pOut) {
    if (!pJson.is_object()) throw nlohmann::json::type_error::create(302, "not an object", &pJson);
    // Clears a reused pOut, so no result of an earlier reply survives when this one has none.
    pOut = UserData::UserAccountResult{};
    pOut.code = textField(pJson, "code");
    // The nested from_json() throws on anything but an object, so other kinds of result are left
    // out here instead.
    if (const auto it = pJson.find("result"); it != pJson.end() && it->is_object()) {
        UserData::UserAccountInfoResult info;
        from_json(*it, info);
        pOut.result = std::move(info);
    }
    // Must come last, since the integers are derived from the texts filled above.
    pOut.parser();
}

void UserData::UserAccountResult::parser() {
    codeValue = -1;
    codeValue = parseInteger(code);
    if (result) {
        result->accountIdValue = -1;
        result->accountIdValue = parseInteger(result->accountId);
    }
}

UserData::UserData(int pId) : DataGroup(pId) {
    mUserId = addData(IntegerData::create(ID_USER_ID, 0));
    mUserName = addData(StringData::create(ID_USER_NAME, ""));
    mSocialId = addData(StringData::create(ID_SOCIAL_ID, ""));
    mAccountStatus = addData(IntegerData::create(ID_ACCOUNT_STATUS, -1));
    mShowFirstWarning = addData(BoolData::create(ID_FIRST_WARNING, false));
    // The callbacks capture this, so the object must stay at its address as long as its tasks can
    // answer.
    mCreateAcountTask = FetchTask::create(
        nullptr, [this](const std::optional<std::string>& pReply) { onUserCreateResult(pReply); }, nullptr);
    mCreateAcountTask->setAddress(KConfig::API_CREATE_ACCOUNT());
    mUpdateAcountTask = FetchTask::create(
        nullptr, [this](const std::optional<std::string>& pReply) { onAccountUpdateResult(pReply); },
        nullptr);
    mUpdateAcountTask->setAddress(KConfig::API_UPDATE_ACCOUNT());
}

// Defined here because the header only declares FetchTask, and unique_ptr needs the complete type
// to delete it.
UserData::~UserData() = default;

void UserData::setUserId(int pId) {
    mUserId->setValue(pId);
    mUserId->save();
}

void UserData::setAccountStatus(int pStatus) {
    mAccountStatus->setValue(pStatus);
    mAccountStatus->save();
}

void UserData::showFirstWarning() {
    mShowFirstWarning->setValue(true);
    mShowFirstWarning->save();
}

std::string UserData::getUserShortName(int pMaxLength) const {
    const std::string& name = mUserName->getValue();
    if (static_cast<int>(name.size()) < pMaxLength) return name;
    // With a limit of 10, "Commander1" has 10 characters and becomes "Command...". A limit below 3
    // gives just the dots.
    return name.substr(0, static_cast<size_t>(std::max(pMaxLength - 3, 0))) + "...";
}

std::string UserData::formatUserName(const std::string& pUserName) {
    std::string out = pUserName;
    for (char& c : out)
        if (c == '-') c = '_';
    return out;
}

void UserData::load() {
    DataGroup::load();
    if (!mUserName->getValue().empty()) mUserName->setValue(formatUserName(mUserName->getValue()));
}

void UserData::callUserCreateCallback() {
    // Taken out before the call, so it runs at most once and may itself start checkToCreateUser()
    // with a new callback. A moved-from std::function has an unspecified state, hence the explicit
    // null.
    std::function<void()> once = std::move(mCreateUserCallback);
    mCreateUserCallback = nullptr;
    if (once) once();
}

void UserData::checkToCreateUser(const std::string& pSocialId, const std::string& /*pUserName*/,
                                 bool pDoSignIn, std::function<void()> pCreateUserCallback, bool pDoUpdate) {
    mCreateUserCallback = std::move(pCreateUserCallback);
    if (!isUserCreated() || pDoUpdate) {
        if (pSocialId.empty() && mSocialId->getValue().empty()) {
            if (pDoSignIn && sGameServices)
                sGameServices->signIn([this](bool pSignedIn) { onSignedIn(pSignedIn); });
            // The callback stays stored here: onSignedIn() picks it up if a sign-in was asked for,
            // otherwise it keeps waiting.
            return;
        }
    } else if (pDoSignIn && sGameServices) {
        // The account already exists, so the answer is ignored and the callback below does not
        // wait for it.
        sGameServices->signIn([](bool) {});
    }
    callUserCreateCallback();
}

void UserData::onSignedIn(bool pSignedIn) {
    if (!pSignedIn) {
        callUserCreateCallback();
        return;
    }
    GameData* data = GameData::instance();
    // The game's current record may be another object than this one, so the callback is moved over
    // to it.
    UserData& user = data && data->hasUserData() ? data->userData() : *this;
    std::function<void()> remembered = std::move(mCreateUserCallback);
    mCreateUserCallback = nullptr;
    // Passing false for pDoSignIn keeps an empty user id from asking for another sign-in.
    user.checkToCreateUser(sGameServices ? sGameServices->userId() : std::string(), "", false,
                           std::move(remembered), false);
}

void UserData::onUserCreateResult(const std::optional<std::string>& pReturnValue) {
    // An empty reply changes nothing, and the callback keeps waiting.
    if (!pReturnValue || pReturnValue->empty()) return;
    const auto reply = Utils::parserJson<UserAccountResult>(pReturnValue);
    if (reply && reply->codeValue == 0 && reply->result) {
        setUserId(reply->result->accountIdValue);
        callUserCreateCallback();
        return;
    }
    const bool savedAccount = !mSocialId->getValue().empty() && !mUserName->getValue().empty();
    if (savedAccount || (sGameServices && sGameServices->isSignedIn())) {
        // checkToCreateUser() overwrites the member with its argument, so the waiting callback has
        // to be handed back in.
        std::function<void()> remembered = std::move(mCreateUserCallback);
        mCreateUserCallback = nullptr;
        checkToCreateUser(mSocialId->getValue(), "", false, std::move(remembered), false);
    }
}

void UserData::onAccountUpdateResult(const std::optional<std::string>& pReturnValue) {
    if (!pReturnValue || pReturnValue->empty()) return;
    const auto reply = Utils::parserJson<UserAccountResult>(pReturnValue);
    if (!reply || reply->codeValue != 0) return;
    // An account id of "-5" resets the stored id to 0, which makes isUserCreated() false. A
    // missing id parses to 0 and leaves the account alone. The null callback below also drops one
    // still waiting.
    if (reply->result && reply->result->accountIdValue < 0) {
        setUserId(0);
        checkToCreateUser("", "", false, nullptr, true);
    }
}
