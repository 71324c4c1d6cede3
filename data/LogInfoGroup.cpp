/*
 * Builds purchase lines, keeps them in a saved list and sends them until the server answers with
 * code "0". recordIapLog stores and saves a line before checkAndPushIapLog opens a Flight for it;
 * the reply arrives in onResult, which either empties the slot or leaves the line where it is.
 * Nothing here retries on a timer: a refused line goes out again when checkAndPushIapLog next
 * runs.
 */
#include "data/LogInfoGroup.h"

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "framework/FetchTask.h"
#include "framework/KConfig.h"
#include "sdk/StoreStandIn.h"

#include <algorithm>
#include <charconv>

namespace {

// Digits only, with an optional sign; anything else is not a number.
std::optional<int> parseCode(const std::string& pText) {
    int value = 0;
    const char* end = pText.data() + pText.size();
    const auto [ptr, ec] = std::from_chars(pText.data(), end, value);
    // from_chars stops at the first character it can't use, so "12x" leaves ptr short of the end
    // and is refused. A value outside the int range is refused through ec.
    if (ec != std::errc() || ptr != end || pText.empty()) return std::nullopt;
    return value;
}

} // namespace

PurchaseInfoLog PurchaseInfoLog::create() {
    PurchaseInfoLog log;
    log.mOrderId = "dummy-order";
    // Without a running engine there is no clock, and the date stays 0.
    int64_t now = 0;
    if (eng::Engine::hasCurrent()) {
        const eng::DeviceClock& clock = eng::Engine::current().clock();
        now = clock.wallMillis() + int64_t{clock.utcOffsetSeconds()} * 1000;
    }
    log.mOrderDate = formatOrderDate(static_cast<double>(now));
    log.mName = "small pack";
    log.mPrice = 1.99f;
    return log;
}

PurchaseInfoLog& PurchaseInfoLog::pick(const StoreResult& pPurchase) {
    mOrderId = pPurchase.orderId;
    mOrderDate = formatOrderDate(static_cast<double>(pPurchase.orderDateMillis));
    mName = pPurchase.productId;
    return *this;
}

PurchaseInfoLog& PurchaseInfoLog::pick(float pPrice) {
    mPrice = pPrice;
    return *this;
}

// Fifteen digits leave room for present-day millisecond values, which have 13: 1700000000000 comes
// out in full, without an exponent.
std::string PurchaseInfoLog::formatOrderDate(double pMillis) {
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, pMillis, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string PurchaseInfoLog::toInfo() const {
    // to_chars ignores the locale: a "," decimal point would reach the server as a different price.
    char price[32];
    // 1.99f gives "1.99". A number too long for the buffer falls back to "0.00" below.
    const auto [end, ec] = std::to_chars(price, price + sizeof price, mPrice, std::chars_format::fixed, 2);
    const GameData* data = GameData::instance();
    return Utils::formatString("{0};{1};{2};{3};{4}", {mOrderId, mOrderDate, mName,
                                                       ec == std::errc() ? std::string(price, end) : "0.00",
                                                       std::to_string(data ? data->levelToPlay() : 0)});
}

// codeValue can't tell whether the line was accepted: a missing code, an unreadable one and "0"
// all give 0. acknowledged() therefore compares the text.
void IapLogResult::parse() {
    codeValue = -1;
    codeValue = code ? parseCode(*code).value_or(0) : 0;
}

void from_json(const nlohmann::json& pJson, IapLogResult& pOut) {
    pOut = IapLogResult{};
    if (!pJson.is_object()) throw nlohmann::json::type_error::create(302, "not an object", &pJson);
    if (const auto it = pJson.find("code"); it != pJson.end()) {
        // A numeric 0 is turned into the text "0" and so counts as an acknowledgement too. Other
        // kinds, such as true or 0.0, leave the code unset.
        if (it->is_string())
            pOut.code = it->get<std::string>();
        else if (it->is_number_integer())
            pOut.code = std::to_string(it->get<long long>());
    }
    pOut.parse();
}

LogInfoGroup::LogInfoGroup(int pId) : DataGroup(pId) {
    mIapLogs = addData(ListStringData::create(ID_IAP_LOGS, ""));
}

LogInfoGroup::~LogInfoGroup() = default;

void LogInfoGroup::postLoad() {
    DataGroup::postLoad();
    checkAndPushIapLog();
}

void LogInfoGroup::recordIapLog(const PurchaseInfoLog& pLog) {
    const std::vector<std::string>& slots = mIapLogs->getValues();
    // With slots "a", "", "b" this finds index 1. When none is empty it yields the list's size,
    // one past the last slot.
    const auto free = std::find(slots.begin(), slots.end(), std::string());
    mIapLogs->setValueAt(static_cast<int>(free - slots.begin()), pLog.toInfo());
    // Saved before the push, so the line is already stored when its request starts.
    mIapLogs->save();
    checkAndPushIapLog();
}

size_t LogInfoGroup::inFlight() const {
    return static_cast<size_t>(
        std::count_if(mFlights.begin(), mFlights.end(), [](const auto& pFlight) { return !pFlight->done; }));
}

// Called at the start of a push and not from onResult, which runs inside the callback of the
// flight's own task: erasing the flight there would destroy that task while it is still calling.
void LogInfoGroup::dropFinished() {
    std::erase_if(mFlights, [](const auto& pFlight) { return pFlight->done; });
}

void LogInfoGroup::checkAndPushIapLog() {
    dropFinished();
    GameData* data = GameData::instance();
    if (!data || !data->hasUserData() || mIapLogs->count() == 0) return;
    const std::string address = KConfig::API_IAP_LOG();
    if (address.empty()) return; // offline: the lines wait
    const int account = data->userData().getAccountId();
    // A copy, so the loop's references hold even if a slot changes while requests are being
    // started.
    const std::vector<std::string> lines = mIapLogs->getValues();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        if (line.empty()) continue;
        // Matched by text, not by slot: of two identical lines the second waits until the first
        // one's request is done.
        const bool underWay = std::any_of(mFlights.begin(), mFlights.end(), [&](const auto& pFlight) {
            return !pFlight->done && pFlight->line == line;
        });
        if (underWay) continue;
        auto flight = std::make_unique<Flight>();
        flight->line = line;
        flight->slot = i;
        // The callback's pointer stays valid when the flight moves into mFlights, because only the
        // unique_ptr moves and the Flight stays at its address.
        Flight* raw = flight.get();
        flight->task = FetchTask::create(
            nullptr, [this, raw](const std::optional<std::string>& pReply) { onResult(*raw, pReply); },
            nullptr);
        flight->task->setAddress(address);
        // The fetch task percent-encodes the value once.
        if (!flight->task->sendData({Utils::formatString("{0};{1}", {std::to_string(account), line})}))
            continue;
        // Kept only once sendData has accepted the request. Otherwise the flight is dropped and
        // its line remains in the list for a later push.
        mFlights.push_back(std::move(flight));
    }
}

void LogInfoGroup::onResult(Flight& pFlight, const std::optional<std::string>& pReply) {
    // Set before the early returns, so a failed or refused request no longer blocks its line from
    // being sent again.
    pFlight.done = true;
    const std::optional<IapLogResult> result = Utils::parserJson<IapLogResult>(pReply);
    if (!result || !result->acknowledged()) return;
    // The line it carried, where it was sent from or, failing that, wherever it now stands; a slot that
    // now holds another line keeps it.
    int slot = mIapLogs->getValueAt(pFlight.slot) == pFlight.line ? pFlight.slot
                                                                  : mIapLogs->getIndexOf(pFlight.line);
    if (slot < 0) return;
    // Emptied rather than removed: removing it would shift the later lines away from the slots
    // their flights remember.
    mIapLogs->setValueAt(slot, "");
    mIapLogs->save();
}
