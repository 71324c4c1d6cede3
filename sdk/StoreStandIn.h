// The desktop stand-in for the platform's billing service: one purchase at a
// time, settled by an approver (the windowed game's approve overlay, or a
// script in tests) and always reported in a later frame than the request, at
// the start of that frame's update. A success carries an order id and an
// order date; a failure or a cancel carries a message. No approver and no
// script: the request fails ("the store is not available"). Nothing is kept
// across runs and no money moves. One per Engine (Engine::system). Main thread only.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class StoreOutcome { Success, Failure, Cancel };

struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Failure;
    std::string productId;
    std::string orderId;         // success only
    int64_t orderDateMillis = 0; // success only: milliseconds since 1970-01-01 UTC
    std::string message;         // failure and cancel
};

// Decides a request: calls pAnswer once with the outcome, at once or later.
class StoreApprover {
public:
    using Answer = std::function<void(StoreOutcome)>;
    virtual ~StoreApprover() = default;
    virtual void ask(const std::string& pProductId, Answer pAnswer) = 0;
};

class StoreStandIn final : public eng::EngineSystem {
public:
    using Callback = std::function<void(const StoreResult&)>;

    explicit StoreStandIn(eng::Engine& pEngine);
    ~StoreStandIn() override;
    [[nodiscard]] static StoreStandIn& of(eng::Engine& pEngine) { return pEngine.system<StoreStandIn>(); }

    // Starts a purchase of pProductId; pCallback gets its result once, in a
    // later frame. False (the callback is dropped uncalled) while another
    // purchase is under way or for an empty product id.
    bool requestPurchase(const std::string& pProductId, Callback pCallback);
    [[nodiscard]] bool isBusy() const { return mBusy; }

    // The approver asked when no scripted outcome is waiting; null: none.
    void setApprover(std::shared_ptr<StoreApprover> pApprover) { mApprover = std::move(pApprover); }

    // Tests: the outcome of the next request, taken before the approver.
    // An empty order id is generated; an order date of 0 is the device's wall clock.
    struct Scripted {
        StoreOutcome outcome = StoreOutcome::Success;
        std::string orderId;
        int64_t orderDateMillis = 0;
        std::string message;
    };
    void script(Scripted pNext) { mScript.push_back(std::move(pNext)); }
    [[nodiscard]] size_t scriptedLeft() const { return mScript.size(); }

private:
    void settle(Scripted pAnswer);
    void deliver();

    eng::Engine& mEngine;
    std::shared_ptr<StoreApprover> mApprover;
    std::deque<Scripted> mScript;
    bool mBusy = false;
    std::string mProductId;
    Callback mCallback;
    // Set once the request is decided; handed over at the first update after the frame it was decided in.
    std::optional<StoreResult> mSettled;
    int64_t mSettledFrame = -1;
    int64_t mNextOrder = 1;
    // Answers of an earlier request (an approver that answers late or twice) find a newer ticket.
    uint64_t mTicket = 0;
    eng::Disposable mHook;
};
