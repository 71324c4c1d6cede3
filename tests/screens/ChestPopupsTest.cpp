// The reward popups through the real screens: reward cells, the reward list (and where its gold flies
// from), the chest popup (grant at the reveal, or at the close when it comes first), the crate popup's
// re-open prices and its pity note.
#include "screens/ChestPopups.h"
#include "data/Constants.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/PopupReward.h"
#include "screens/RewardFx.h"
#include "screens/RewardViewer.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

using namespace screens_test;
using testkit::GameHarness;

namespace {

int gems() {
    return data().info().currentGem();
}

// Each test starts at the home screen of a mission 5 profile and drives popups opened through
// GameUI. Grants are judged by balances and by units(), which counts slots against the roster of
// the start.
class ChestPopups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.bootError(), "");
        // The level is saved first and then read back by the reboot. At mission 1 the game would
        // go into a battle by itself; from mission 2 on it stays at home, where the popups can be
        // opened undisturbed.
        data().setLevelToPlay(5);
        h.reboot();
        // Taken after the reboot and never refreshed, so a test that reboots again still counts
        // its gains from this point.
        roster = static_cast<int>(data().slotManager()->slots().size());
    }
    // Builds the path from the popup's own object, so the tests need not know under which canvas
    // or name it was created.
    std::string path(const eng::Component& pPopup, const std::string& pChild) {
        return eng::ui::UiSystem::pathOf(pPopup.gameObject()) + "/" + pChild;
    }
    eng::ui::Popups& popups() { return eng::ui::Popups::of(h.engine()); }
    int units() { return static_cast<int>(data().slotManager()->slots().size()) - roster; }

    GameHarness h;
    int roster = 0;
};

} // namespace

TEST_F(ChestPopups, TheRewardCellShowsEachTypesIconAndAmount) {
    // The table owns the rewards and the popup gets bare pointers, so each reward stays alive
    // until its popup has been closed.
    struct Case {
        const char* name;
        std::unique_ptr<GameReward> reward;
        const char* icon;   // commonRewardIconView; "" when hidden
        const char* amount; // "" when no amount shows
    } cases[] = {
        {"gold", GameReward::createGold(1500), "i_coin2", "x1,500"},
        {"mission gold", GameReward::createGoldLevel(10), "i_coin2", "x840"},
        {"gems", GameReward::createGem(40), "i_gempack1", "x40"},
        {"booster 0", GameReward::createBooster(0, 3), "b2", ""},
        {"booster 2", GameReward::createBooster(2, 1), "b4", ""},
        {"unit", GameReward::createUnit(1, 2), "", ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupReward* popup = GameUI::showPopupRewardSimple({c.reward.get()});
        ASSERT_NE(popup, nullptr);
        RewardViewer& cell = *popup->rewardViewer.get();
        // Hides the fixture's at() helper inside this loop, which is why the child paths are
        // joined by hand.
        const std::string at = eng::ui::UiSystem::pathOf(cell.gameObject());
        EXPECT_EQ(h.visible(at + "/commonRewardIconView"), *c.icon != '\0');
        if (*c.icon != '\0') {
            EXPECT_EQ(h.sprite(at + "/commonRewardIconView"), c.icon);
        }
        // Boosters expect no amount here even for a quantity of 3, so the hub must be hidden and
        // not merely left blank.
        EXPECT_EQ(h.visible(at + "/quantityHub"), *c.amount != '\0');
        if (*c.amount != '\0') {
            EXPECT_EQ(h.text(at + "/quantityHub/quantityView"), c.amount);
        }
        // The frame only around a unit.
        EXPECT_EQ(h.visible(at + "/frameHub"), c.reward->rewardType() == GameReward::UNIT);
        // The frame after the close lets it finish before the next case opens a popup.
        ASSERT_TRUE(popups().close(popup->gameObject()));
        h.runFrames(1);
    }
}

TEST_F(ChestPopups, TheRewardListGrantsEveryRewardWhenItOpensAndFliesTheCurrenciesWhenItCloses) {
    // Counters of the flying rewards: each steps back to the old balance when its burst starts.
    eng::GameObject& fxObject = h.headless().create("Fx", h.find("PopupCanvas"));
    // Builds a bare counter under the effect's object. pType picks the currency, 0 for gold and 1
    // for gems, and the returned reference belongs to the game object, not to the lambda.
    auto counter = [&](const char* pName, int pType) -> CurrencyView& {
        eng::GameObject& o = h.headless().create(pName, &fxObject);
        CurrencyView& view = o.addComponent<CurrencyView>();
        view.valueView = &o.addComponent<eng::ui::Text>("");
        view.currencyType = pType;
        return view;
    };
    CurrencyView& goldView = counter("gold", 0);
    CurrencyView& gemView = counter("gem", 1);
    RewardFx& fx = fxObject.addComponent<RewardFx>();
    fx.goldView = &goldView;
    fx.gemView = &gemView;
    fx.GoldTarget = &eng::ui::rectOf(goldView.gameObject());
    fx.CashTarget = &eng::ui::rectOf(gemView.gameObject());
    // Each pool gets one idle token. It is switched off because an active token counts as one in
    // flight.
    for (auto* pool : {&fx.mGoldFlyingPool, &fx.mCashFlyingPool}) {
        eng::GameObject& token = h.headless().create("token", &fxObject);
        token.setActive(false);
        pool->emplace_back(&token);
    }
    // The popup is given no effect of its own to use, so the hand-built one must be the current
    // instance, or the counters below would not be the ones that move.
    ASSERT_EQ(RewardFx::instance, &fx);

    const int gold0 = gold(), gem0 = gems();
    auto gem = GameReward::createGem(25);
    auto coins = GameReward::createGold(700);
    // The null between the two rewards must be passed over without stopping the list: the gold
    // behind it is still granted.
    PopupReward* popup = GameUI::showPopupRewardSimple({gem.get(), nullptr, coins.get()});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(gems(), gem0 + 25);
    EXPECT_EQ(gold(), gold0 + 700);
    h.runFrames(1);
    // Still 0 although the gold was granted and a frame has run, so the value read after the claim
    // comes from the close and not from the opening.
    ASSERT_EQ(goldView.oldValue, 0);
    ASSERT_TRUE(clicked(h, path(*popup, "panel/btnClaim")));
    h.runFrames(1);
    EXPECT_EQ(popups().openCount(), 0u);
    // Closing grants nothing more; both counters fly up from the balances before the grant.
    EXPECT_EQ(gems(), gem0 + 25);
    EXPECT_EQ(gold(), gold0 + 700);
    EXPECT_EQ(goldView.oldValue, gold());
    EXPECT_EQ(gemView.oldValue, gems());
    // Long enough for the flights to end; the counters must then show the real balances, formatted
    // as elsewhere.
    h.runFor(4);
    EXPECT_EQ(goldView.valueView->text(), GameUtils::formatDollarNumber(gold()));
    EXPECT_EQ(gemView.valueView->text(), GameUtils::formatDollarNumber(gems()));
}

TEST_F(ChestPopups, TheRewardListsGoldFliesFromItsIconInTheTopBarsEffect) {
    ASSERT_NE(RewardFx::instance, nullptr);
    auto coins = GameReward::createGold(700);
    PopupReward* popup = GameUI::showPopupRewardSimple({coins.get()});
    ASSERT_NE(popup, nullptr);
    h.runFrames(1);
    eng::GameObject& icon = popup->rewardViewer.get()->commonRewardIconView.get()->gameObject();
    // Read as a plain value while the popup is still open, because the click below closes it.
    const eng::Vec2 from = eng::ui::rectOf(icon).canvasRect().center();
    ASSERT_TRUE(clicked(h, path(*popup, "panel/btnClaim")));
    // Only a few frames, so that the tokens have started but are still near the icon. Twice the
    // spread is about 140 units, which leaves some 60 of the 200 allowed below for the way already
    // flown.
    h.runFrames(4);
    const eng::GameObject* layer = h.find("Canvas/TopBar/Tokens");
    ASSERT_NE(layer, nullptr);
    int flying = 0;
    for (int i = 0; i < layer->transform().childCount(); ++i) {
        eng::GameObject& token = layer->transform().child(i).gameObject();
        if (!token.activeSelf()) continue;
        ++flying;
        // Within twice a token's spread (about 70 units) of the icon.
        const eng::Vec2 at = eng::ui::rectOf(token).canvasRect().center();
        EXPECT_LT(std::hypot(at.x - from.x, at.y - from.y), 200.0f) << token.name();
    }
    // Without this the loop would pass even if no token had started.
    EXPECT_GT(flying, 0);
}

TEST_F(ChestPopups, AChestOpensThenGrantsItsUnitAtTheReveal) {
    // The first list holds the weights, the second the unit levels. All the weight sits on the
    // first entry, so chance cannot change the kind drawn, and the level 2 expected below is the
    // first entry of the second list.
    auto chest = GameReward::createUnitChest({1000, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 1, 1, 1, 1, 1, 1});
    chest->setChestThemeId(1);
    int hidden = 0;
    PopupChestReward* popup = GameUI::showPopupChestReward(*chest, false, [&] { ++hidden; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->chestAnimation->skin(), "3");
    EXPECT_TRUE(h.visible(path(*popup, "chestView")));
    EXPECT_FALSE(h.visible(path(*popup, "resultView")));
    EXPECT_EQ(units(), 0);
    // No unit is there while the chest is opening; by the time the result view is seen, the grant
    // has been made.
    ASSERT_TRUE(h.runUntil([&] { return h.visible(path(*popup, "resultView")); }, 120));
    EXPECT_EQ(units(), 1);
    const GameReward* granted = popup->grantedReward();
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->rewardType(), GameReward::UNIT);
    EXPECT_EQ(granted->unitLevel(), 2);
    // The button comes later than the result view, so it needs a wait of its own before the click.
    ASSERT_TRUE(h.runUntil([&] { return h.visible(path(*popup, "resultView/chesttHub/btnContinue")); }, 60));
    EXPECT_NE(h.text(path(*popup, "resultView/headerView"))->find("YOU'VE GOT: "), std::string::npos);
    EXPECT_FALSE(h.visible(path(*popup, "chestView")));
    EXPECT_FALSE(h.visible(path(*popup, "resultView/recruitHub")));
    ASSERT_TRUE(clicked(h, path(*popup, "resultView/chesttHub/btnContinue")));
    h.runFrames(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(units(), 1);
}

TEST_F(ChestPopups, AChestClosedBeforeItsRevealStillGrantsOnce) {
    auto chest = GameReward::createUnitChest({1000, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    int hidden = 0;
    PopupChestReward* popup = GameUI::showPopupChestReward(*chest, false, [&] { ++hidden; });
    ASSERT_NE(popup, nullptr);
    h.runFrames(5);
    EXPECT_EQ(units(), 0);
    h.pressEscape();
    h.runFrames(2);
    EXPECT_EQ(popups().openCount(), 0u);
    EXPECT_EQ(units(), 1);
    EXPECT_EQ(hidden, 1);
    // Time for a reveal that outlived the popup to run; if it still granted, a second unit would
    // show here.
    h.runFor(2);
    EXPECT_EQ(units(), 1);

    // The crate popup too, and a re-read profile keeps it.
    const int gem0 = gems();
    PopupChestShopReward* crate = GameUI::showPopupChestShopReward();
    ASSERT_NE(crate, nullptr);
    // The reward is a temporary that is gone after this statement, so the popup may not look at
    // the caller's object later. The gem check below also shows that this first opening charges
    // nothing.
    crate->setData(GameReward::WOODEN, *GameReward::createUnit(1, 1));
    h.runFrames(3);
    h.pressEscape();
    h.runFrames(2);
    EXPECT_EQ(units(), 2);
    EXPECT_EQ(gems(), gem0);
    h.reboot();
    // One unit from the chest and one from the crate, both counted against the roster from before
    // the reboot, so both were saved.
    EXPECT_EQ(units(), 2);
}

TEST_F(ChestPopups, ADrawThatFindsNothingShowsAndGrantsNothing) {
    // Every weighted pick finds no weight.
    struct Nothing final : LogicGeneral::DrawSource {
        int weightedPick(std::span<const int>) override { return -1; }
        int uniformIndex(int) override { return 0; }
        int rangeInclusive(int pMin, int) override { return pMin; }
    } nothing;
    // Has to be in place before the popup is shown, since the draw happens during that call. With
    // the normal source these weights would yield a unit.
    LogicGeneral::setDrawSource(&nothing);
    const int gold0 = gold(), gem0 = gems();
    auto chest = GameReward::createUnitChest({1000, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    PopupChestReward* popup = GameUI::showPopupChestReward(*chest, true, {});
    // Reset before the first assertion: a failing ASSERT leaves the test at once, and the global
    // pointer would then refer to a dead local.
    LogicGeneral::setDrawSource(nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->grantedReward(), nullptr);
    // An empty draw is a reward object of type NONE, not a null pointer, and the continue button
    // still appears so that the popup can be left.
    EXPECT_EQ(popup->grantedReward()->rewardType(), GameReward::NONE);
    ASSERT_TRUE(h.runUntil([&] { return h.visible(path(*popup, "resultView/chesttHub/btnContinue")); }, 60));
    EXPECT_FALSE(h.visible(path(*popup, "resultView/unitInfoHub")));
    EXPECT_EQ(units(), 0);
    EXPECT_EQ(gold(), gold0);
    EXPECT_EQ(gems(), gem0);
}

TEST_F(ChestPopups, ACrateReopensAtTenFifteenThenTwentyFivePercentOff) {
    struct Case {
        GameReward::CHEST type;
        const char* skin;
        // The figures fit base prices of 150 and 450 with halves rounded to the even neighbour:
        // 15% off gives 127.5, so 128, and 382.5, so 382; 25% off gives 112.5, so 112, and 337.5,
        // so 338. The last discount repeats from the third re-open on.
        int prices[4];
    } cases[] = {
        {GameReward::WOODEN, "1", {135, 128, 112, 112}},
        {GameReward::GOLDEN, "3", {405, 382, 338, 338}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Refilled for each case, so paid starts from a known balance. The four re-opens cost 487
        // or 1463 in all, so the price is never out of reach.
        data().info().setCurrentGem(5000);
        int paid = 0;
        PopupChestShopReward* popup = GameUI::showPopupChestShopReward();
        ASSERT_NE(popup, nullptr);
        popup->setData(c.type, *GameReward::createUnit(1, 1));
        EXPECT_EQ(popup->chestAnimation->skin(), c.skin);
        for (int price : c.prices) {
            ASSERT_TRUE(
                h.runUntil([&] { return h.visible(path(*popup, "resultView/navView/btnBuy")); }, 120));
            EXPECT_EQ(h.text(path(*popup, "resultView/navView/btnBuy/priceView")), std::to_string(price));
            // Read before the click, while openCount still stands for the crates opened so far: 1
            // at the first offer.
            const int percent = PopupChestShopReward::discountPercent(popup->openCount);
            EXPECT_EQ(h.text(path(*popup, "resultView/navView/messageView")),
                      "WOULD YOU LIKE TO OPEN THIS CHEST AGAIN? (SAVE " + std::to_string(percent) + "%)");
            EXPECT_FALSE(h.visible(path(*popup, "resultView/navView/btnContinue")));
            ASSERT_TRUE(clicked(h, path(*popup, "resultView/navView/btnBuy")));
            paid += price;
            // The gems go at the tap, before the new crate has been revealed.
            EXPECT_EQ(gems(), 5000 - paid);
        }
        ASSERT_TRUE(popups().close(popup->gameObject()));
        h.runFrames(1);
    }
}

TEST_F(ChestPopups, AnUnaffordableReopenOffersContinueOnly) {
    // One gem short of 135, the first re-open price of this crate.
    data().info().setCurrentGem(134);
    PopupChestShopReward* popup = GameUI::showPopupChestShopReward();
    ASSERT_NE(popup, nullptr);
    popup->setData(GameReward::WOODEN, *GameReward::createUnit(1, 1));
    ASSERT_TRUE(h.runUntil([&] { return h.visible(path(*popup, "resultView/navView/btnContinue")); }, 120));
    EXPECT_FALSE(h.visible(path(*popup, "resultView/navView/btnBuy")));
    EXPECT_FALSE(h.visible(path(*popup, "resultView/navView/btnCancel")));
    EXPECT_FALSE(h.visible(path(*popup, "resultView/navView/messageView")));
    // A tap that still reaches the re-open is refused without change.
    popup->onClickOpen();
    EXPECT_EQ(gems(), 134);
    // The count stays at the first opening, so a refused tap does not move the player on to the
    // next discount.
    EXPECT_EQ(popup->openCount, 1);
}

// The note depends on both the crate type and the counter: golden shows it at 1 and at 0, not at 2
// or more, and wooden does not show it even at 1.
TEST_F(ChestPopups, TheGoldenNoteShowsExactlyWhenTheNextGoldenCrateBringsALegend) {
    struct Case {
        GameReward::CHEST type;
        int pity;
        bool note;
    } cases[] = {
        {GameReward::GOLDEN, 1, true},  {GameReward::GOLDEN, 0, true},  {GameReward::GOLDEN, 2, false},
        {GameReward::GOLDEN, 4, false}, {GameReward::WOODEN, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " pity " + std::to_string(c.pity));
        // Set before the popup is created, so that the popup finds the counter of this case.
        data().chest().setGoldChestOpenCountToGetLegend(c.pity);
        PopupChestShopReward* popup = GameUI::showPopupChestShopReward();
        ASSERT_NE(popup, nullptr);
        popup->setData(c.type, *GameReward::createUnit(1, 1));
        // The note is read only once the navigation is up; earlier, the cases that expect no note
        // could pass simply because nothing was shown yet.
        ASSERT_TRUE(h.runUntil([&] { return h.visible(path(*popup, "resultView/navView")); }, 120));
        EXPECT_EQ(h.visible(path(*popup, "resultView/noteView")), c.note);
        ASSERT_TRUE(popups().close(popup->gameObject()));
        h.runFrames(1);
    }
}
