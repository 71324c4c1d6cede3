// One reusable HTTP GET with a result callback. The caller sets an address and
// a callback once, then sends values as query parameters; the callback gets
// the reply's body, or nullopt on any failure, exactly once per accepted send
// and always in a later frame. At most one request per task is in flight.
// A routine on the KGame component polls the request once per frame; the
// request fails after 15 s of game (scaled) time, so it never times out while
// the game is paused at time scale 0. Names and values are percent-encoded.
// Nothing is retried. Destroying a task cancels its request without a callback.
// The same values can instead be posted as a form (fetchResultPost).
// Main thread only.
//
// Also here: Utils, the JSON reply reader the callers use on the body.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/Http.h"
#include "framework/DataSaver.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KGame;

class FetchTask {
public:
    static constexpr bool DEBUG = false;
    static constexpr int LOADING = 1;
    static constexpr int SUCCESSED = 2;
    static constexpr int NETWORK_ERROR = 3;
    // Seconds of game time a request may take.
    static constexpr double TIMEOUT_SECONDS = 15.0;
    // When set, sends answer null at once unless a task sends anyway.
    static inline bool mCheated = false;

    using ResultListener = std::function<void(const std::optional<std::string>&)>;

    // pKGame may be null: the first send takes KGame::Instance().
    explicit FetchTask(KGame* pKGame);
    ~FetchTask();
    FetchTask(const FetchTask&) = delete;
    FetchTask& operator=(const FetchTask&) = delete;

    static std::unique_ptr<FetchTask> create(KGame* pKGame, ResultListener pListener,
                                             std::shared_ptr<const IEncryption> pEncryption);
    // On KGame::Instance(), no cipher.
    static std::unique_ptr<FetchTask> create(ResultListener pListener);
    // As create; the link cipher the bootstrap would lend is none.
    static std::unique_ptr<FetchTask> createTask(KGame* pKGame, ResultListener pListener,
                                                 std::shared_ptr<const IEncryption> pEncryption);
    static std::unique_ptr<FetchTask> createTask(ResultListener pListener);

    // The full address (scheme, server, path); empty means none, and sends are refused.
    FetchTask& setAddress(std::string pAddress);
    FetchTask& setSendAnyway(bool pSendAnyway);
    FetchTask& setEncryptionMethod(std::shared_ptr<const IEncryption> pEncryption);
    // Kept for callers; sendData always uses GET.
    FetchTask& setUsePostMethod(bool pUsePost);
    FetchTask& setResultListener(ResultListener pListener);

    [[nodiscard]] bool isLoading() const { return mState == LOADING; }
    [[nodiscard]] int getState() const { return mState; }
    [[nodiscard]] const std::string& getAddress() const { return mAddress; }

    // Starts a GET of the bare address. False (and nothing happens) while
    // loading or without an address.
    bool sendData();
    // One value: "?data=" and the value. Two or more: name and value pairs,
    // "?n0=v0&n1=v1...". Refused (false) for an odd count above one.
    bool sendData(const std::vector<std::string>& pValues);

    // As sendData, but posts the values as a URL-encoded form to the bare
    // address: one value as the field "data", two or more as name and value
    // pairs. Refused (false) while loading, without an address, or for an odd
    // count above one. The reply reaches the callback as a send's does.
    bool fetchResultPost(const std::vector<std::string>& pValues);
    // The form text fetchResultPost sends for pValues; nullopt when the values are refused.
    [[nodiscard]] std::optional<std::string> formBody(const std::vector<std::string>& pValues) const;

    // Sets the state (SUCCESSED for a text, else NETWORK_ERROR) and calls the callback.
    void handleResult(const std::optional<std::string>& pResult);
    // The value through the cipher when one is set.
    [[nodiscard]] std::string formatUploadData(const std::string& pValue) const;
    // The address a send of pValues requests; nullopt when the values are refused.
    [[nodiscard]] std::optional<std::string> requestAddress(const std::vector<std::string>& pValues) const;

private:
    struct Flight;
    struct FlightGuard;
    static eng::Routine waitForReply(std::shared_ptr<Flight> pFlight);
    // The shared part of both sends: the request made by pStart on the task's KGame, and the waiting routine.
    bool startRequest(const std::function<std::shared_ptr<eng::HttpRequest>(eng::Http&)>& pStart);

    int mState = 0;
    std::string mAddress;
    eng::Ref<KGame> mKGame;
    std::shared_ptr<const IEncryption> mDataEncryption;
    ResultListener mHandleResultListener;
    bool mSendAnyway = false;
    bool mUsePostMethod = false;
    // Shared with the waiting routine; the task clears its side when it dies.
    std::shared_ptr<Flight> mFlight;
};

class Utils {
public:
    // The JSON text read into a new T (nlohmann from_json); nullopt for no
    // text, an empty text, text that is not JSON, or JSON of the wrong shape.
    // No exception leaves it.
    template <class T> [[nodiscard]] static std::optional<T> parserJson(std::string_view pJson) {
        if (pJson.empty()) return std::nullopt;
        try {
            const auto doc = nlohmann::json::parse(pJson, nullptr, false);
            if (doc.is_discarded()) return std::nullopt;
            return doc.template get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    template <class T>
    [[nodiscard]] static std::optional<T> parserJson(const std::optional<std::string>& pJson) {
        if (!pJson) return std::nullopt;
        return parserJson<T>(std::string_view(*pJson));
    }

    // "{0}", "{1}", ... replaced by the arguments; "{{" and "}}" are braces.
    // A placeholder without an argument stays as it is.
    [[nodiscard]] static std::string formatString(std::string_view pFormat,
                                                  const std::vector<std::string>& pArgs);
    // Memory is managed by ownership here; nothing to collect.
    static void CollectGC() {}
};
