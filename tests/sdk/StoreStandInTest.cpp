// The store stand-in settled by its approve overlay, worked by clicks as a player would.
#include "sdk/StoreStandIn.h"
#include "sdk/StoreApproveOverlay.h"
#include "tests/testkit/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testkit::GameHarness;

// The overlay needs an engine and its UI, not the game, so booting is turned off.
GameHarness::Options emptyEngine() {
    GameHarness::Options o;
    o.bootGame = false;
    return o;
}

class StoreOverlayTest : public ::testing::Test {
protected:
    // store refers into the engine of h, so h must stay declared above it: members are built in
    // the order of declaration, whatever the initializer list says.
    StoreOverlayTest() : store(StoreStandIn::of(h.engine())) {
        overlay = std::make_shared<StoreApproveOverlay>(h.engine());
        store.setApprover(overlay);
    }
    // Makes the request and runs one frame, enough for the panel to open or for a scripted answer
    // to arrive in got.
    void ask() {
        ASSERT_TRUE(store.requestPurchase("p.gems1", [this](const StoreResult& r) { got.push_back(r); }));
        h.runFrames(1);
    }

    GameHarness h{emptyEngine()};
    StoreStandIn& store;
    std::shared_ptr<StoreApproveOverlay> overlay;
    std::vector<StoreResult> got;
};

TEST_F(StoreOverlayTest, ApproveAndDeclineSettleThePurchaseInALaterFrame) {
    struct Case {
        const char* button;
        StoreOutcome outcome;
    };
    for (const Case& c : {Case{"StoreApprove/Panel/btnApprove", StoreOutcome::Success},
                          Case{"StoreApprove/Panel/btnDecline", StoreOutcome::Cancel}}) {
        SCOPED_TRACE(c.button);
        // Both cases share one store and one list, so the first answer has to go before the second
        // purchase.
        got.clear();
        ask();
        EXPECT_TRUE(got.empty()) << "waits for the player";
        EXPECT_EQ(h.text("StoreApprove/Panel/btnApprove/Text"), "APPROVE");
        EXPECT_EQ(h.text("StoreApprove/Panel/btnDecline/Text"), "DECLINE");
        ASSERT_TRUE(h.click(c.button));
        h.runFrames(2);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].outcome, c.outcome);
        EXPECT_EQ(got[0].productId, "p.gems1");
        // Both sides are true for a decline and false for an approval: an order id comes with
        // success alone.
        EXPECT_EQ(got[0].orderId.empty(), c.outcome != StoreOutcome::Success);
        EXPECT_FALSE(store.isBusy());
        EXPECT_EQ(overlay->panel(), nullptr) << "the panel goes once answered";
    }
}

TEST_F(StoreOverlayTest, APanelDestroyedUnansweredCancelsAndAScriptComesFirst) {
    ask();
    ASSERT_NE(overlay->panel(), nullptr);
    // Destroying the panel stands for a scene change or the like during the wait. The purchase
    // must still be settled, as a cancel, or the store would stay busy.
    eng::destroy(overlay->panel());
    h.runFrames(2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].outcome, StoreOutcome::Cancel);

    got.clear();
    // The script is taken ahead of the approver and answers within the single frame of ask, so no
    // further frames are run before the checks.
    store.script({StoreOutcome::Failure, {}, 0, "card declined"});
    ask();
    EXPECT_EQ(overlay->panel(), nullptr) << "the scripted answer needs no panel";
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, "card declined");
}

} // namespace
