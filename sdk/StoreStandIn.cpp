/*
 * Carries one purchase from request to callback in three steps. requestPurchase() takes the single
 * slot and finds who decides, settle() turns the decision into a result stamped with the current
 * frame, and deliver(), run by a frame hook, hands it over in a later frame. mBusy stays set from
 * the accepted request until delivery.
 */
#include "sdk/StoreStandIn.h"

#include "engine/core/Log.h"

StoreStandIn::StoreStandIn(eng::Engine& pEngine) : mEngine(pEngine) {
    mHook = mEngine.addFrameHook(eng::FrameStage::PreUpdate, [this](float) { deliver(); });
}

StoreStandIn::~StoreStandIn() {
    // The hook's lambda captures this, so it must not run once the object is gone.
    mHook.dispose();
}

bool StoreStandIn::requestPurchase(const std::string& pProductId, Callback pCallback) {
    if (mBusy || pProductId.empty()) return false;
    // The request's state is complete before anyone is asked, because an approver may answer
    // inside ask() itself.
    mBusy = true;
    mProductId = pProductId;
    mCallback = std::move(pCallback);
    mSettled.reset();
    const uint64_t ticket = ++mTicket;
    if (!mScript.empty()) {
        Scripted next = std::move(mScript.front());
        mScript.pop_front();
        settle(std::move(next));
    } else if (mApprover) {
        mApprover->ask(pProductId, [this, ticket](StoreOutcome pOutcome) {
            if (ticket != mTicket || !mBusy || mSettled) return; // a stale or second answer
            settle(Scripted{pOutcome, {}, 0, {}});
        });
    } else {
        settle(Scripted{StoreOutcome::Failure, {}, 0, "The store is not available."});
    }
    return true;
}

void StoreStandIn::settle(Scripted pAnswer) {
    StoreResult result;
    result.outcome = pAnswer.outcome;
    result.productId = mProductId;
    if (pAnswer.outcome == StoreOutcome::Success) {
        // The first generated id is "VT.1", the next "VT.2"; an id given by a script uses up no
        // number.
        result.orderId = pAnswer.orderId.empty() ? "VT." + std::to_string(mNextOrder++) : pAnswer.orderId;
        result.orderDateMillis =
            pAnswer.orderDateMillis != 0 ? pAnswer.orderDateMillis : mEngine.clock().wallMillis();
    } else if (pAnswer.message.empty()) {
        result.message =
            pAnswer.outcome == StoreOutcome::Cancel ? "The purchase was cancelled." : "The purchase failed.";
    } else {
        result.message = std::move(pAnswer.message);
    }
    mSettled = std::move(result);
    mSettledFrame = mEngine.time().frameCount();
}

void StoreStandIn::deliver() {
    // The comparison is strict: a result settled in frame 10 waits for frame 11.
    if (!mBusy || !mSettled || mEngine.time().frameCount() <= mSettledFrame) return;
    // The slot is cleared before the callback runs, so the callback may start the next purchase,
    // and one that throws does not leave the store busy.
    StoreResult result = std::move(*mSettled);
    Callback callback = std::move(mCallback);
    mSettled.reset();
    mCallback = nullptr;
    mBusy = false;
    if (callback) {
        try {
            callback(result);
        } catch (const std::exception& e) {
            eng::logError(std::string("StoreStandIn: the purchase callback failed: ") + e.what());
        }
    }
}
