/*
 * Sends values over HTTP and hands the reply to a listener. Both sends build their text with
 * formBody and go through startRequest, which creates a Flight and starts waitForReply on the
 * KGame component. The task and the routine share that Flight, so either may end first: the task's
 * destructor clears the back pointer, and the routine's guard resets a task whose wait was cut
 * short. A completed wait ends in handleResult, which sets the state before it calls the listener.
 * The file ends with a small placeholder formatter.
 */
#include "framework/FetchTask.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/UrlEncode.h"
#include "framework/KGame.h"

// Shared by the task and its routine. A null task means the task has died; finished means the
// routine has taken over the cleanup and the guard must do nothing.
struct FetchTask::Flight {
    FetchTask* task = nullptr;
    eng::Engine* engine = nullptr;
    std::shared_ptr<eng::HttpRequest> request;
    bool finished = false;
};

// Lives in the routine's frame: a routine stopped before it finished (its
// owner disabled or destroyed) leaves the task failed and free to send again.
struct FetchTask::FlightGuard {
    std::shared_ptr<Flight> flight;
    ~FlightGuard() {
        if (flight->finished) return;
        if (flight->request && !flight->request->isDone()) flight->request->abort();
        flight->request.reset();
        if (FetchTask* task = flight->task) {
            // Clears the task's side only if it still holds this flight, so a newer one is not
            // dropped.
            if (task->mFlight == flight) task->mFlight.reset();
            task->mState = NETWORK_ERROR;
        }
    }
};

FetchTask::FetchTask(KGame* pKGame) : mKGame(pKGame) {}

FetchTask::~FetchTask() {
    if (!mFlight) return;
    // Tells the routine, which may outlive the task, to leave without touching it or calling the
    // listener.
    mFlight->task = nullptr;
    if (mFlight->request && !mFlight->request->isDone()) mFlight->request->abort();
}

std::unique_ptr<FetchTask> FetchTask::create(KGame* pKGame, ResultListener pListener,
                                             std::shared_ptr<const IEncryption> pEncryption) {
    auto task = std::make_unique<FetchTask>(pKGame);
    task->mHandleResultListener = std::move(pListener);
    task->mDataEncryption = std::move(pEncryption);
    return task;
}

std::unique_ptr<FetchTask> FetchTask::create(ResultListener pListener) {
    return create(&KGame::Instance(), std::move(pListener), nullptr);
}

std::unique_ptr<FetchTask> FetchTask::createTask(KGame* pKGame, ResultListener pListener,
                                                 std::shared_ptr<const IEncryption> pEncryption) {
    return create(pKGame, std::move(pListener), std::move(pEncryption));
}

std::unique_ptr<FetchTask> FetchTask::createTask(ResultListener pListener) {
    return create(std::move(pListener));
}

FetchTask& FetchTask::setAddress(std::string pAddress) {
    mAddress = std::move(pAddress);
    return *this;
}

FetchTask& FetchTask::setSendAnyway(bool pSendAnyway) {
    mSendAnyway = pSendAnyway;
    return *this;
}

FetchTask& FetchTask::setEncryptionMethod(std::shared_ptr<const IEncryption> pEncryption) {
    mDataEncryption = std::move(pEncryption);
    return *this;
}

FetchTask& FetchTask::setUsePostMethod(bool pUsePost) {
    mUsePostMethod = pUsePost;
    return *this;
}

FetchTask& FetchTask::setResultListener(ResultListener pListener) {
    mHandleResultListener = std::move(pListener);
    return *this;
}

std::string FetchTask::formatUploadData(const std::string& pValue) const {
    return mDataEncryption ? mDataEncryption->encryptValue(pValue) : pValue;
}

// The pair {"id", "7"} with no cipher appends "?id=7" to the address; without values the address
// stays bare.
std::optional<std::string> FetchTask::requestAddress(const std::vector<std::string>& pValues) const {
    const std::optional<std::string> query = formBody(pValues);
    if (!query) return std::nullopt;
    return query->empty() ? mAddress : mAddress + '?' + *query;
}

std::optional<std::string> FetchTask::formBody(const std::vector<std::string>& pValues) const {
    if (pValues.empty()) return std::string();
    // Encoded, so a value holding "&", "#" or "=" cannot change the request's shape.
    std::string body;
    if (pValues.size() == 1) {
        body = "data=";
        body += eng::percentEncode(formatUploadData(pValues[0]));
        return body;
    }
    if (pValues.size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < pValues.size(); i += 2) {
        if (i != 0) body += '&';
        // Names are sent unencrypted; only values pass through the cipher. Encoding comes after
        // encryption, so whatever characters the cipher yields are escaped too.
        body += eng::percentEncode(pValues[i]);
        body += '=';
        body += eng::percentEncode(formatUploadData(pValues[i + 1]));
    }
    return body;
}

bool FetchTask::sendData() {
    return sendData(std::vector<std::string>{});
}

bool FetchTask::sendData(const std::vector<std::string>& pValues) {
    if (isLoading() || mAddress.empty()) return false;
    // Here the listener runs before sendData returns, no request is made, and the values are not
    // checked for pairing.
    if (mCheated && !mSendAnyway) {
        handleResult(std::nullopt);
        return true;
    }
    const std::optional<std::string> address = requestAddress(pValues);
    if (!address) {
        eng::logError("FetchTask: " + std::to_string(pValues.size()) +
                      " values are neither one value nor name and value pairs; not sent");
        return false;
    }
    // Capturing the local address by reference works because startRequest calls the function
    // before it returns.
    return startRequest([&](eng::Http& pHttp) { return pHttp.get(*address); });
}

bool FetchTask::fetchResultPost(const std::vector<std::string>& pValues) {
    if (isLoading() || mAddress.empty()) return false;
    const std::optional<std::string> body = formBody(pValues);
    if (!body) {
        eng::logError("FetchTask: " + std::to_string(pValues.size()) +
                      " values are neither one value nor name and value pairs; not posted");
        return false;
    }
    return startRequest(
        [&](eng::Http& pHttp) { return pHttp.post(mAddress, *body, "application/x-www-form-urlencoded"); });
}

// A null game reference is replaced by the shared instance and kept for later sends. The state
// becomes LOADING before the request is made, which makes both sends refuse a second one until
// this one ends.
bool FetchTask::startRequest(const std::function<std::shared_ptr<eng::HttpRequest>(eng::Http&)>& pStart) {
    KGame* game = mKGame.get();
    if (!game) {
        game = &KGame::Instance();
        mKGame = game;
    }
    mState = LOADING;
    auto flight = std::make_shared<Flight>();
    flight->task = this;
    flight->engine = &game->gameObject().engine();
    flight->request = pStart(flight->engine->http());
    mFlight = flight;
    if (!game->startCoroutine(waitForReply(flight)).isValid()) {
        // The bootstrap component is not running: nothing would poll the request.
        eng::logWarning("FetchTask: the KGame component is not active; request dropped");
        // Undoes the steps above by hand. The listener is not called on this path; the caller
        // learns of the failure from the false result.
        if (flight->request && !flight->request->isDone()) flight->request->abort();
        mFlight.reset();
        mState = NETWORK_ERROR;
        return false;
    }
    return true;
}

// The flight is taken by value so that the coroutine frame holds its own share, which stays valid
// across frames even when the task is gone.
eng::Routine FetchTask::waitForReply(std::shared_ptr<Flight> pFlight) {
    FlightGuard guard{pFlight};
    std::optional<std::string> result;
    double timer = 0;
    for (;;) {
        // Tested before the frame's time is added: at 0.5 s a frame, 30 frames reach exactly 15.0,
        // which is not above the limit, so one more wait follows and the loop ends at 15.5.
        if (timer > TIMEOUT_SECONDS) break;
        timer += pFlight->engine->time().deltaTime();
        co_await eng::nextFrame();
        // The task may have died while the routine was suspended, so this check must come first
        // after each resume.
        if (!pFlight->task) co_return;
        const eng::HttpRequest& request = *pFlight->request;
        if (request.isDone()) {
            if (!request.isNetworkError() && request.error().empty()) result = request.text();
            break;
        }
    }
    // Must be set before the callback. Once mFlight is cleared below, a task destroyed by its
    // listener no longer nulls the flight's back pointer, and only this flag keeps the guard from
    // using it.
    pFlight->finished = true;
    if (!pFlight->request->isDone()) pFlight->request->abort();
    pFlight->request.reset();
    FetchTask& task = *pFlight->task;
    // Released before the callback, so that a send made inside the listener can store its own
    // flight.
    task.mFlight.reset();
    if (result && task.mDataEncryption) result = task.mDataEncryption->decryptValue(*result);
    // The callback may send again or drop the task: nothing touches it afterwards.
    task.handleResult(result);
}

// Any text counts as success, even an empty one. The state changes first, so the listener finds
// the task no longer loading and may send again.
void FetchTask::handleResult(const std::optional<std::string>& pResult) {
    mState = pResult ? SUCCESSED : NETWORK_ERROR;
    if (mHandleResultListener) {
        // A copy: the callback may replace the listener or destroy the task.
        const ResultListener listener = mHandleResultListener;
        listener(pResult);
    }
}

std::string Utils::formatString(std::string_view pFormat, const std::vector<std::string>& pArgs) {
    std::string out;
    out.reserve(pFormat.size());
    for (size_t i = 0; i < pFormat.size(); ++i) {
        const char c = pFormat[i];
        // Doubled braces are handled before placeholders, so "{{0}}" gives the literal text "{0}".
        if ((c == '{' || c == '}') && i + 1 < pFormat.size() && pFormat[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const size_t close = pFormat.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                // At most nine digits are accepted, which keeps the index from overflowing; longer
                // numbers are copied as plain text.
                bool digits = close - i - 1 <= 9;
                for (size_t j = i + 1; j < close && digits; ++j) {
                    digits = pFormat[j] >= '0' && pFormat[j] <= '9';
                    index = index * 10 + static_cast<size_t>(pFormat[j] - '0');
                }
                if (digits && index < pArgs.size()) {
                    out += pArgs[index];
                    // Jumps past the placeholder; braces inside the inserted argument are not
                    // expanded again.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}
