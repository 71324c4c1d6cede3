// Buying packs headless: the store stand-in scripted, the grant's doubling
// rules, bundles, failures, redelivered orders, the arena pass without an
// arena, and what reaches the store by the end of the frame.
#include "data/Constants.h"
#include "data/GameReward.h"
#include "data/IAPPackManager.h"
#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "data/LogInfoGroup.h"
#include "data/SaleEvent.h"
#include "data/SlotManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/TimerTask.h"
#include "sdk/StoreStandIn.h"
#include "tests/data/PlayerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using playertest::PlayerFixture;

// The three vectors gather what the listener was told. googletest builds a new fixture object for
// every TEST_F, so they start empty, but within one test they accumulate over purchases. A test
// that counts failures per step has to clear the vector itself.
class PackPurchaseTest : public PlayerFixture {
protected:
    // The hooks are static in PurchasePackData and would outlive the test that set them, while
    // their lambdas refer to that test's local variables. Putting an empty set back before the
    // base class tears the game down keeps a later grant from calling into a dead stack frame.
    void TearDown() override {
        PurchasePackData::setGrantHooks({});
        PlayerFixture::TearDown();
    }

    StoreStandIn& store() { return StoreStandIn::of(h.engine()); }
    IAPPackManager& packs() { return data->iapPackManager(); }
    // The pointer from getPack is dereferenced unchecked, so pId has to be the id of a pack the
    // manager knows.
    PurchasePackData& pack(int pId) { return *packs().getPack(pId); }

    // Asks for pId with the store scripted to answer pAnswer, then runs the frame that delivers it.
    bool buy(int pId, StoreStandIn::Scripted pAnswer = {}) {
        // The answer is queued before the request, because a request that finds nothing scripted
        // ends in a failure. A default-built Scripted is a success, which is why buy(id) alone
        // grants the pack.
        store().script(std::move(pAnswer));
        // The result says whether the store was asked, not whether the purchase went through: a
        // request whose answer will be a failure or a cancel returns true as well. A refusal
        // returns false and calls the failure callback before returning.
        const bool asked = packs().requestPurchase(pack(pId), listener());
        h.runFrames(1);
        return asked;
    }
    // Both callbacks capture the fixture, so an answer has to be delivered while the test is still
    // running. The frames run after each request take care of that.
    GamePaymentListener listener() {
        return {[this](PurchasePackData& pPack) {
                    successes.push_back(pPack.getId());
                    // What the buy screen finds when told: granted and logged already.
                    seenAtSuccess.emplace_back(gems(), data->logInfo().iapLogs().count());
                },
                [this](const std::string& pWhy) { failures.push_back(pWhy); }};
    }
    [[nodiscard]] int gems() const { return data->info().currentGem(); }
    [[nodiscard]] std::vector<std::string> logLines() { return data->logInfo().iapLogs().getValues(); }

    std::vector<int> successes;
    std::vector<std::pair<int, int>> seenAtSuccess; // gems, log lines
    std::vector<std::string> failures;
};

// The pouch is worth 500 gems. The first buy credits 2 x 500 = 1000 and the second 500, so the
// balance ends 1500 above the start. Distinct order ids are needed here: a repeated id would be
// refused instead of granted singly.
TEST_F(PackPurchaseTest, TheFirstBuyOfAGemPackDoublesAndTheSecondDoesNot) {
    PurchasePackData& pouch = pack(IDs::IAP_PACK_2);
    // The sums below are written out for a value of 500, so a changed table stops the test here
    // rather than in a confusing later line.
    ASSERT_EQ(pouch.cashValue(), 500);
    std::vector<std::string> reported;
    PackGrantHooks hooks;
    hooks.reportPurchase = [&](const std::string& pPackage) { reported.push_back(pPackage); };
    PurchasePackData::setGrantHooks(hooks);
    const int before = gems();
    // The scripted fields are the outcome, the order id and the order time in milliseconds. The id
    // and the time come back as the first two fields of the log line, followed by product, price
    // and mission.
    ASSERT_TRUE(buy(IDs::IAP_PACK_2, {StoreOutcome::Success, "X1", 1577836800000, {}}));
    EXPECT_EQ(gems(), before + 1000);
    EXPECT_EQ(pouch.justAcquireGemValue, 1000);
    EXPECT_EQ(pouch.purchaseCount(), 1);
    ASSERT_TRUE(buy(IDs::IAP_PACK_2, {StoreOutcome::Success, "X2", 1577836900000, {}}));
    EXPECT_EQ(gems(), before + 1500);
    EXPECT_EQ(pouch.justAcquireGemValue, 500);
    EXPECT_EQ(successes, (std::vector<int>{IDs::IAP_PACK_2, IDs::IAP_PACK_2}));
    // The pairs are read inside the success callback. {before + 1000, 1} shows that the gems and
    // the log line were both in place before the listener was told, so a screen may read them
    // straight away.
    EXPECT_EQ(seenAtSuccess, (std::vector<std::pair<int, int>>{{before + 1000, 1}, {before + 1500, 2}}));
    EXPECT_EQ(reported, std::vector<std::string>(2, "com.kestrix.vantrel.gems_medium"));
    EXPECT_TRUE(failures.empty());
    // Despite its name the quantity is money: two buys at 4.99 add up to 9.98, not to 2.
    EXPECT_FLOAT_EQ(data->info().getIAPPurchasedQuantity(), 2 * 4.99f);
    const std::string level = std::to_string(data->levelToPlay());
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"X1;1577836800000;com.kestrix.vantrel.gems_medium;4.99;" + level,
                                        "X2;1577836900000;com.kestrix.vantrel.gems_medium;4.99;" + level}));
}

// Pack 1 has not been bought before, and outside a sale its first buy gives 2 x 80 = 160. With
// another gem pack still on offer in the sale, that first-purchase doubling is withheld and 80 is
// credited.
TEST_F(PackPurchaseTest, AnotherGemPackOnSaleTakesTheFirstPurchaseDoubling) {
    SaleEvent& sale = data->saleEvent();
    sale.hasEvent = true;
    sale.eventYear = 2026;
    sale.eventType = SaleEvent::NEW_YEAR;
    // Pack 3 is on sale (not bought in this year's sale); pack 1 has been: its first purchase is single.
    pack(IDs::IAP_PACK_1).yearSalePurchased().setValueAt(SaleEvent::NEW_YEAR, 2026);
    // This is the premise of the test. With no gem pack on sale the first buy would double to 160,
    // as in ARedeliveredOrderGrantsOnce.
    ASSERT_TRUE(packs().hasGemPackForSaleEvent());
    const int before = gems();
    buy(IDs::IAP_PACK_1);
    EXPECT_EQ(gems(), before + 80);
}

// A pack keeps one year per kind of sale. A sale buy doubles while the cell of that kind holds
// another year than the running sale, and the buy then writes the year into it.
TEST_F(PackPurchaseTest, ASaleDoublesOncePerYearAndKind) {
    SaleEvent& sale = data->saleEvent();
    sale.hasEvent = true;
    PurchasePackData& crate = pack(IDs::IAP_PACK_3);
    crate.setPurchaseCount(3); // bought before: only a sale doubles
    struct Step {
        const char* name;
        int year;
        int kind;
        int credited;
    };
    // The rows build on each other and must stay in this order. The plain value is 1200. Row 1
    // writes 2026 into the new-year cell, so row 2 is single; row 3 looks at the Black Friday
    // cell, still unset; row 4 finds 2026 where 2027 is running and doubles again.
    const Step steps[] = {
        {"the first buy in the new-year sale of 2026", 2026, SaleEvent::NEW_YEAR, 2400},
        {"again in the same sale", 2026, SaleEvent::NEW_YEAR, 1200},
        {"another kind of sale the same year", 2026, SaleEvent::BLACK_FRIDAY, 2400},
        {"the new-year sale of the next year", 2027, SaleEvent::NEW_YEAR, 2400},
        {"and once more in it", 2027, SaleEvent::NEW_YEAR, 1200},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        sale.eventYear = s.year;
        sale.eventType = s.kind;
        const int before = gems();
        // No order is scripted, so each buy gets a fresh order id and none is taken for a
        // redelivery of the one before.
        buy(IDs::IAP_PACK_3);
        EXPECT_EQ(gems() - before, s.credited);
    }
    EXPECT_EQ(crate.yearSalePurchased().getValueAt(SaleEvent::NEW_YEAR), 2027);
    EXPECT_EQ(crate.yearSalePurchased().getValueAt(SaleEvent::BLACK_FRIDAY), 2026);
    // The sale years are saved with the pack.
    EXPECT_EQ(reboot()
                  .iapPackManager()
                  .getPack(IDs::IAP_PACK_3)
                  ->yearSalePurchased()
                  .getValueAt(SaleEvent::NEW_YEAR),
              2027);
}

TEST_F(PackPurchaseTest, TheSecondBundleMarksItsCellStopsTheCountdownAndShowsAGoldenChest) {
    std::unique_ptr<GameReward> shown;
    std::function<void()> onHidden;
    std::vector<std::pair<int, int>> flown;
    PackGrantHooks hooks;
    // The hook receives ownership of the chest and a callback to run when the popup closes. The
    // test keeps both, so it can stand in for the popup and decide when it hides.
    hooks.showChestReward = [&](std::unique_ptr<GameReward> pChest, std::function<void()> pOnHidden) {
        shown = std::move(pChest);
        onHidden = std::move(pOnHidden);
    };
    // The reward pointers are borrowed for the call, so type and quantity are copied out rather
    // than the pointers kept.
    hooks.showRewardFx = [&](const std::vector<const GameReward*>& pRewards) {
        for (const GameReward* r : pRewards)
            flown.emplace_back(r->rewardType(), r->rewardQuantity());
    };
    PurchasePackData::setGrantHooks(hooks);
    InfoGroup& info = data->info();
    // The countdown is started and the offer shown beforehand. Otherwise the checks that both are
    // off after the buy would hold without the grant doing anything.
    info.bundlePackTimer().start(3600);
    info.showBundlePack().setValue(true);
    const int gold = info.currentGold(), gem = gems();

    buy(IDs::IAP_BUNDLE_2);
    // Status cells count from 0: the second bundle marks cell 1 and leaves cell 0, the first
    // bundle's, alone.
    EXPECT_EQ(info.bundlePackPurchaseStatus().getValueAt(1), 1);
    EXPECT_EQ(info.bundlePackPurchaseStatus().getValueAt(0), 0);
    EXPECT_FALSE(info.bundlePackTimer().isRunning());
    EXPECT_FALSE(info.showBundlePack().getValue());
    EXPECT_EQ(gems(), gem + 800);
    // Level gold depends on the current mission, so the expected amount is worked out by the same
    // reward class instead of being a fixed number.
    EXPECT_EQ(info.currentGold(), gold + GameReward::createGoldLevel(150)->realQuantity());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rewardType(), GameReward::UNIT_CHEST);
    EXPECT_EQ(shown->chestThemeId(), 1);
    EXPECT_EQ(shown->idRatio(), (std::vector<int>(Constants::GOLDEN_CHEST_RESULT_RATIO.begin(),
                                                  Constants::GOLDEN_CHEST_RESULT_RATIO.end())));
    EXPECT_EQ(shown->levelRatio(), (std::vector<int>(Constants::GOLDEN_CHEST_RESULT_RATIO_LEVEL.begin(),
                                                     Constants::GOLDEN_CHEST_RESULT_RATIO_LEVEL.end())));
    EXPECT_TRUE(flown.empty()) << "the rewards fly when the popup hides";
    ASSERT_TRUE(onHidden);
    // Closing the popup releases the effect. The list that follows holds the gems and the gold but
    // not the chest, which the popup has already presented.
    onHidden();
    EXPECT_EQ(flown,
              (std::vector<std::pair<int, int>>{{GameReward::GEM, 800}, {GameReward::GOLD_LEVEL, 150}}));
    EXPECT_EQ(pack(IDs::IAP_BUNDLE_2).purchaseCount(), 1);
    EXPECT_EQ(pack(IDs::IAP_PACK_2).purchaseCount(), 0);

    // The bundle's counter lives in memory; the status cell is saved.
    GameData& again = dropAndBoot();
    EXPECT_EQ(again.info().bundlePackPurchaseStatus().getValueAt(1), 1);
    EXPECT_EQ(again.iapPackManager().getPack(IDs::IAP_BUNDLE_2)->purchaseCount(), 0);
}

// With no showChestReward hook set there is nobody to hand the chest to, so the grant opens it
// itself and the troop arrives within the buy. Equipped and barrack slots are added together,
// since the test does not care where the new troop lands.
TEST_F(PackPurchaseTest, WithoutAChestPopupTheBundleChestIsOpenedAtOnce) {
    SlotManager& roster = *data->slotManager();
    const int troops = roster.totalSlotEquipped() + roster.totalSlotInBarrack();
    buy(IDs::IAP_BUNDLE_1);
    EXPECT_EQ(data->info().bundlePackPurchaseStatus().getValueAt(0), 1);
    EXPECT_EQ(roster.totalSlotEquipped() + roster.totalSlotInBarrack(), troops + 1);
}

TEST_F(PackPurchaseTest, FailureAndCancelGrantAndLogNothing) {
    eng::GameObject& o = h.create("btnBuy");
    o.addComponent<eng::ui::RectTransform>();
    auto& button = o.addComponent<eng::ui::Button>();
    // Both outcomes must look the same to the player data. The failure list is cleared per round
    // so that exactly one message can be demanded for each.
    for (StoreOutcome outcome : {StoreOutcome::Failure, StoreOutcome::Cancel}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        failures.clear();
        const int before = gems();
        // The failed answer carries an order id on purpose: the last check of the test wants X9
        // left unmarked, because an order marked as granted would be turned away on a later
        // success.
        store().script({outcome, "X9", 0, {}});
        ASSERT_TRUE(packs().requestPurchase(pack(IDs::IAP_PACK_2), listener(),
                                            eng::Ref<eng::ui::Selectable>(button)));
        EXPECT_FALSE(button.interactable()) << "off while the store is asked";
        EXPECT_TRUE(failures.empty()) << "the answer comes in a later frame";
        h.runFrames(1);
        // The button comes back on after a failure and after a cancel, so the player can try
        // again.
        EXPECT_TRUE(button.interactable());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_FALSE(failures[0].empty());
        EXPECT_EQ(gems(), before);
        EXPECT_EQ(pack(IDs::IAP_PACK_2).purchaseCount(), 0);
        EXPECT_FLOAT_EQ(data->info().getIAPPurchasedQuantity(), 0);
        EXPECT_TRUE(logLines().empty());
    }
    EXPECT_TRUE(successes.empty());
    EXPECT_FALSE(packs().isOrderGranted("X9"));
}

// The same order id arrives twice. The first delivery gives the doubled 2 x 80 = 160; the second
// adds no gems, count or log line and ends in the failure callback, so whoever asked still gets an
// answer.
TEST_F(PackPurchaseTest, ARedeliveredOrderGrantsOnce) {
    const int before = gems();
    buy(IDs::IAP_PACK_1, {StoreOutcome::Success, "X1", 1577836800000, {}});
    buy(IDs::IAP_PACK_1, {StoreOutcome::Success, "X1", 1577836800000, {}});
    EXPECT_EQ(gems(), before + 160);
    EXPECT_EQ(pack(IDs::IAP_PACK_1).purchaseCount(), 1);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(successes.size(), 1u);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(PackPurchaseTest, OnlyOnePurchaseAtATimeAndNoArenaPassWithoutAnArena) {
    store().script({});
    ASSERT_TRUE(packs().requestPurchase(pack(IDs::IAP_PACK_1), listener()));
    // The first request is still waiting for its frame, so this one is turned away inside the
    // call, with its reason already in failures. The first is not disturbed and succeeds in the
    // next frame.
    EXPECT_FALSE(packs().requestPurchase(pack(IDs::IAP_PACK_2), listener()));
    EXPECT_EQ(failures.size(), 1u) << "the second is refused at once";
    h.runFrames(1);
    EXPECT_EQ(successes, std::vector<int>{IDs::IAP_PACK_1});

    failures.clear();
    const float spent = data->info().getIAPPurchasedQuantity();
    store().script({});
    // No purchaseArenaPass hook is set yet, so there is nobody to deliver the pass. The refusal
    // comes before the store is asked, so no money can be taken for something that cannot be
    // granted.
    EXPECT_FALSE(packs().requestPurchase(pack(IDs::IAP_ARENA_PASS), listener()));
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(store().isBusy()) << "the store is not asked";
    // The scripted success is still queued. The request made below, once the hook exists, uses it
    // up, so no second script is needed.
    EXPECT_EQ(store().scriptedLeft(), 1u);

    int passes = 0;
    PackGrantHooks hooks;
    hooks.purchaseArenaPass = [&] { ++passes; };
    PurchasePackData::setGrantHooks(hooks);
    h.runFrames(1);
    ASSERT_TRUE(packs().requestPurchase(pack(IDs::IAP_ARENA_PASS), listener()));
    h.runFrames(1);
    EXPECT_EQ(passes, 1);
    EXPECT_FLOAT_EQ(data->info().getIAPPurchasedQuantity(), spent + 4.99f);
    EXPECT_EQ(pack(IDs::IAP_ARENA_PASS).purchaseCount(), 0) << "the pass keeps no count";
}

TEST_F(PackPurchaseTest, EveryGrantReachesTheStoreInItsFrame) {
    const int before = gems();
    buy(IDs::IAP_PACK_2, {StoreOutcome::Success, "X1", 1577836800000, {}});
    // A bundle is added to the gem pack so that both kinds of grant are covered. It brings 150
    // gems and costs 2.99, next to the pouch's doubled 1000 gems at 4.99.
    buy(IDs::IAP_BUNDLE_1);
    ASSERT_EQ(successes.size(), 2u);
    // Nothing saves after the frames of the grants: what was granted must already be stored.
    GameData& again = dropAndBoot();
    EXPECT_EQ(again.info().currentGem(), before + 1000 + 150);
    EXPECT_EQ(again.iapPackManager().getPack(IDs::IAP_PACK_2)->purchaseCount(), 1);
    EXPECT_EQ(again.info().bundlePackPurchaseStatus().getValueAt(0), 1);
    EXPECT_FLOAT_EQ(again.info().getIAPPurchasedQuantity(), 4.99f + 2.99f);
    EXPECT_EQ(again.logInfo().iapLogs().count(), 2);
}

TEST_F(PackPurchaseTest, TheStoreAnswersNothingUntilAskedAndFailsWithoutAnApprover) {
    std::vector<StoreResult> got;
    // An empty product id is refused by the return value alone: the callback is not called, as the
    // empty list two lines down shows.
    EXPECT_FALSE(store().requestPurchase("", [&](const StoreResult& r) { got.push_back(r); }));
    ASSERT_TRUE(store().requestPurchase("p.gems1", [&](const StoreResult& r) { got.push_back(r); }));
    EXPECT_TRUE(got.empty());
    h.runFrames(1);
    ASSERT_EQ(got.size(), 1u);
    // Nothing was scripted, so the request is accepted but answered with a failure. A test that
    // forgets its script therefore gets no grant by accident.
    EXPECT_EQ(got[0].outcome, StoreOutcome::Failure);
    EXPECT_EQ(got[0].productId, "p.gems1");

    // A success without a scripted order gets a fresh order id and the device's time.
    store().script({});
    // One script is used up per request, so the two rounds of the loop need two. The frame inside
    // the loop delivers the first answer before the second request is made.
    store().script({});
    got.clear();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(store().requestPurchase("p.gems1", [&](const StoreResult& r) { got.push_back(r); }));
        h.runFrames(1);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].orderId, got[1].orderId);
    EXPECT_FALSE(got[0].orderId.empty());
    // The time is compared with the virtual clock within a second, as the clock may move on while
    // the frames run.
    EXPECT_NEAR(static_cast<double>(got[1].orderDateMillis), static_cast<double>(h.clock().wallMillis()),
                1000.0);
}

} // namespace
