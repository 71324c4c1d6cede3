// The purchase log (child 9 of the player data): a saved queue of lines, one
// per completed pack purchase, each sent to the server's purchase-log endpoint
// at start-up and after every new line until the server acknowledges it with
// code "0". An empty slot is free and is reused from the front. A reply is
// bound to the line it carried and clears only that line; a line whose request
// is under way is not sent again. Offline (no server configured) nothing is
// sent and the lines wait. Main thread only.
#pragma once

#include "framework/DataGroup.h"
#include "framework/ListData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FetchTask;
struct StoreResult;

// One line of the log: "{order id};{order date ms};{product id};{price 0.00};{mission}".
class PurchaseInfoLog {
public:
    std::string mOrderId;
    std::string mOrderDate; // milliseconds since 1970-01-01 00:00 UTC, decimal
    std::string mName;      // store product id
    float mPrice = 0;       // catalogue price, US dollars

    // Placeholders every recorded line replaces: a dummy order, now, "small pack", 1.99.
    [[nodiscard]] static PurchaseInfoLog create();
    PurchaseInfoLog& pick(const StoreResult& pPurchase);
    PurchaseInfoLog& pick(float pPrice);
    // The line; the price always with "." and two decimals, the mission the player is on.
    [[nodiscard]] std::string toInfo() const;
    // A date as the decimal text of a double (up to 15 significant digits).
    [[nodiscard]] static std::string formatOrderDate(double pMillis);
};

// The purchase-log endpoint's reply.
struct IapLogResult {
    std::optional<std::string> code;
    int codeValue = -1; // code as an integer; 0 when missing or not a number
    void parse();
    // The server took the line: code present and "0".
    [[nodiscard]] bool acknowledged() const { return code && *code == "0"; }
};
void from_json(const nlohmann::json& pJson, IapLogResult& pOut);

class LogInfoGroup : public DataGroup {
public:
    static constexpr int ID = 9;
    static constexpr int ID_IAP_LOGS = 0;

    explicit LogInfoGroup(int pId = ID);
    ~LogInfoGroup() override;

    // The group's post-load step, then one push.
    void postLoad() override;
    // Stores the line in the first free slot (or at the end), saves the queue, then pushes.
    void recordIapLog(const PurchaseInfoLog& pLog);
    // Sends every pending line not already under way. Nothing before the
    // player data and its account record exist.
    void checkAndPushIapLog();

    [[nodiscard]] ListStringData& iapLogs() { return *mIapLogs; }
    // Requests under way.
    [[nodiscard]] size_t inFlight() const;

private:
    struct Flight {
        std::string line;
        int slot = 0;
        std::unique_ptr<FetchTask> task;
        bool done = false;
    };
    void onResult(Flight& pFlight, const std::optional<std::string>& pReply);
    void dropFinished();

    ListStringData* mIapLogs;
    std::vector<std::unique_ptr<Flight>> mFlights;
};
