// The shop worked by clicks: the tab picked by the caller, the offers badges of the shop and of home, the
// offers' buy limits, the free first offer, the refresh countdown and a refresh while the offers are open,
// the coin offer's level-scaled gold, its free state kept across a restart and its gold flying from its
// icon, and the crates' prices and pity line.
#include "data/BaseUnitData.h"
#include "data/Constants.h"
#include "data/GameEvents.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "data/ShopGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "framework/DataSaver.h"
#include "framework/TimerTask.h"
#include "screens/ChestPopups.h"
#include "screens/PopupReward.h"
#include "screens/ShopOffer.h"
#include "screens/ShopOfferCoin.h"
#include "screens/ShopView.h"
#include "sdk/AnalyticsSdk.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr int MISSION = 20;
constexpr int MISSION_COIN_GOLD = (56 * MISSION + 560) * 15 / 2;
constexpr const char* SHOP = "Canvas/MenuShop";
constexpr const char* CHESTS = "Canvas/MenuShop/pages/tabChest";
constexpr const char* OFFERS = "Canvas/MenuShop/pages/tabOffer";
constexpr const char* BADGE = "Canvas/MenuShop/tabs/btnTabOffer/tabNotification";
constexpr const char* COIN = "Canvas/MenuShop/pages/tabOffer/items/ShopOfferCoin";
constexpr const char* HOME_BADGE = "Canvas/MenuHome/btnShop/notif";
constexpr const char* GOLD_COUNTER = "Canvas/TopBar/Bar/btnGold";
constexpr const char* TOKENS = "Canvas/TopBar/Tokens";

std::string offer(int pIdx) {
    const std::string base = std::string(OFFERS) + "/items/ShopOfferItem";
    return pIdx == 0 ? base : base + "_" + std::to_string(pIdx + 1);
}

std::string chest(int pIdx) {
    const std::string base = std::string(CHESTS) + "/items/ShopItemChest";
    return pIdx == 0 ? base : base + "_" + std::to_string(pIdx + 1);
}

ShopGroup& shop() {
    return data().shop();
}

// The text as set, markup included.
std::string rawText(GameHarness& pH, const std::string& pPath) {
    const eng::GameObject* o = pH.find(pPath);
    const eng::ui::Text* t = o != nullptr ? o->getComponent<eng::ui::Text>() : nullptr;
    return t != nullptr ? t->text() : "<none>";
}

// What the profile file holds under pValue's key now (as a restart after a crash would read it).
std::string committed(GameHarness& pH, const FunData& pValue) {
    eng::FilePrefs file((pH.dataDir() / "prefs.json").string());
    OneKeyDataSaver saver(GameData::STORE_KEY, PrefFileData::create(file));
    saver.setDataEncryption(data().dataSaver().getDataEncryption());
    return saver.getString(pValue.getKey(), "<none>");
}

// The centre of the box at pPath, in canvas units.
eng::Vec2 centre(GameHarness& pH, const std::string& pPath) {
    eng::GameObject* o = pH.find(pPath);
    EXPECT_NE(o, nullptr) << pPath;
    return o != nullptr ? eng::ui::rectOf(*o).canvasRect().center() : eng::Vec2{};
}

float distance(eng::Vec2 pA, eng::Vec2 pB) {
    return std::hypot(pA.x - pB.x, pA.y - pB.y);
}

int troops() {
    return data().slotManager()->totalSlotEquipped() + data().slotManager()->totalSlotInBarrack();
}

int gems() {
    return data().info().currentGem();
}

class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.bootError(), "");
        // Past the tutorials, with the shop unlocked: the game waits at home.
        data().setLevelToPlay(MISSION);
        ASSERT_NE(data().slotManager()->addUnitToBarrack(1, 2, true), nullptr);
        ASSERT_NE(data().slotManager()->addUnitToBarrack(2, 1, true), nullptr);
        h.reboot();
        ASSERT_TRUE(h.visible("Canvas/MenuHome"));
        // Offers drawn at this mission: a common, a rare and an epic unit.
        shop().onShopRefresh();
        // No free item unless a test asks for one.
        shop().shopFreeState().setValue(ShopGroup::FREE_TAKEN);
    }

    void open(int pTab) {
        ShopView::currentTab = pTab;
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuShop");
        h.runFrames(2);
        ASSERT_TRUE(h.visible(SHOP));
    }

    void home() {
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(2);
    }

    void setGems(int pGems) { data().info().setCurrentGem(pGems); }

    eng::ui::Popups& popups() { return eng::ui::Popups::of(h.engine()); }

    // The reward popup a unit offer opened, showing that unit; closed again.
    void closeRewardPopup(int pUnitId) {
        h.runFrames(1);
        ASSERT_EQ(popups().openCount(), 1u);
        auto* popup = popups().top()->getComponent<PopupReward>();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->rewards.size(), 1u);
        EXPECT_EQ(popup->rewards[0]->rewardType(), GameReward::UNIT);
        EXPECT_EQ(popup->rewards[0]->rewardId(), pUnitId);
        EXPECT_EQ(popup->rewards[0]->unitLevel(), 1);
        ASSERT_TRUE(popups().closeTop());
        h.runFrames(1);
    }

    GameHarness h;
};

} // namespace

TEST_F(Shop, OpensOnTheTabTheCallerPickedAndSwitchesTabsByClicks) {
    open(ShopView::SHOP_TAB_OFFER);
    EXPECT_TRUE(h.visible(OFFERS));
    EXPECT_FALSE(h.visible(CHESTS));
    ASSERT_TRUE(clicked(h, "Canvas/MenuShop/tabs/btnTabChest"));
    EXPECT_TRUE(h.visible(CHESTS));
    EXPECT_FALSE(h.visible(OFFERS));
    // The shop never changes the caller's choice.
    EXPECT_EQ(ShopView::currentTab, ShopView::SHOP_TAB_OFFER);
    home();
    open(ShopView::SHOP_TAB_CHEST);
    EXPECT_TRUE(h.visible(CHESTS));
}

TEST_F(Shop, OpeningTheOffersHidesTheBadgesOfTheShopAndOfHomeAtOnceAndARefreshBringsThemBack) {
    // The offers are unseen since the fixture's refresh, and no free item lights the home badge.
    ASSERT_FALSE(shop().isClickShopOffer());
    h.recordBusEvent<EventShopNoti>("noti");
    home();
    EXPECT_TRUE(h.visible(HOME_BADGE));
    // The home screen's shop button opens the crates.
    ASSERT_TRUE(clicked(h, "Canvas/MenuHome/btnShop"));
    h.runFrames(1);
    EXPECT_TRUE(h.visible(CHESTS));
    EXPECT_TRUE(h.visible(BADGE));
    EXPECT_TRUE(h.busEvents().empty());
    ASSERT_TRUE(clicked(h, "Canvas/MenuShop/tabs/btnTabOffer"));
    // Hidden in the same click, and the home screen told through the same event.
    EXPECT_FALSE(h.visible(BADGE));
    EXPECT_TRUE(shop().isClickShopOffer());
    EXPECT_EQ(countOf(h.busEvents(), "noti"), 1);
    // Back home, its badge is already gone on the first frame.
    ASSERT_TRUE(clicked(h, "Canvas/MenuShop/btnBack"));
    ASSERT_TRUE(h.visible("Canvas/MenuHome"));
    EXPECT_FALSE(h.visible(HOME_BADGE));
    h.runFrames(1);
    EXPECT_FALSE(h.visible(HOME_BADGE));

    // A refresh brings both back (its free item taken, so only the unseen offers light them).
    shop().onShopRefresh();
    shop().shopFreeState().setValue(ShopGroup::FREE_TAKEN);
    Events::instance().Raise(EventShopNoti());
    EXPECT_TRUE(h.visible(HOME_BADGE));
    open(ShopView::SHOP_TAB_CHEST);
    EXPECT_TRUE(h.visible(BADGE));
}

TEST_F(Shop, EachOfferSlotSellsItsLimitThenShowsSoldOut) {
    setGems(100000);
    open(ShopView::SHOP_TAB_OFFER);
    ASSERT_EQ(shop().shopUnits().size(), 3u);
    const int limits[3] = {8, 4, 2};
    for (int idx = 0; idx < 3; ++idx) {
        SCOPED_TRACE("slot " + std::to_string(idx));
        const std::string item = offer(idx);
        const BaseUnitData* unit = data().slotManager()->baseUnitData(shop().shopUnits()[idx]);
        ASSERT_NE(unit, nullptr);
        const int price = LogicGeneral::calcShopUnitCost(unit->rarity);
        EXPECT_EQ(h.text(item + "/headerView"), unit->name);
        EXPECT_EQ(h.text(item + "/button/priceView"), std::to_string(price));
        for (int bought = 0; bought < limits[idx]; ++bought) {
            EXPECT_EQ(h.text(item + "/purchaseChance"),
                      "CHANCE: " + std::to_string(limits[idx] - bought) + "/" + std::to_string(limits[idx]));
            const int before = gems();
            ASSERT_TRUE(clicked(h, item + "/button"));
            EXPECT_EQ(gems(), before - price);
            closeRewardPopup(unit->id);
        }
        EXPECT_EQ(h.text(item + "/purchaseChance"), "CHANCE: 0/" + std::to_string(limits[idx]));
        EXPECT_EQ(h.text(item + "/button/priceView"), "SOLD OUT");
        EXPECT_FALSE(h.visible(item + "/button/priceIcon"));
        EXPECT_FALSE(clicked(h, item + "/button"));
        EXPECT_EQ(shop().getUnitPurchaseCount(idx), limits[idx]);
    }
}

TEST_F(Shop, ASoldOutOfferRefusesASecondPurchaseInTheSameFrame) {
    setGems(100000);
    open(ShopView::SHOP_TAB_OFFER);
    auto* view = h.find(OFFERS)->getComponent<ShopViewOffer>();
    ASSERT_NE(view, nullptr);
    const int limit = Constants::SHOP_UNIT_BUY_CHANCE[2];
    for (int i = 0; i < limit; ++i)
        view->doPurchase(2);
    const int before = gems();
    // Both clicks of one frame reach the button while it is still interactable.
    view->doPurchase(2);
    view->doPurchase(5);
    view->doPurchase(-1);
    EXPECT_EQ(gems(), before);
    EXPECT_EQ(shop().getUnitPurchaseCount(2), limit);
}

TEST_F(Shop, AFreeFirstOfferIsBoughtWithNoGemsAndThenShowsItsPrice) {
    shop().shopFreeState().setValue(ShopGroup::FREE_COMMON);
    setGems(0);
    const int troopsBefore = troops();
    open(ShopView::SHOP_TAB_OFFER);
    const std::string item = offer(0);
    EXPECT_EQ(h.text(item + "/button/priceView"), "FREE");
    EXPECT_FALSE(h.visible(item + "/button/priceIcon"));
    EXPECT_TRUE(h.visible(item + "/freeHighlight"));
    // Only the first slot is free.
    EXPECT_TRUE(h.visible(offer(1) + "/button/priceIcon"));
    ASSERT_TRUE(clicked(h, item + "/button"));
    const BaseUnitData* unit = data().slotManager()->baseUnitData(shop().shopUnits()[0]);
    closeRewardPopup(unit->id);
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(shop().getUnitPurchaseCount(0), 1);
    EXPECT_FALSE(shop().isShopCommonFree());
    EXPECT_EQ(troops(), troopsBefore + 1);
    EXPECT_EQ(h.text(item + "/button/priceView"),
              std::to_string(LogicGeneral::calcShopUnitCost(unit->rarity)));
    EXPECT_TRUE(h.visible(item + "/button/priceIcon"));
    EXPECT_FALSE(h.visible(item + "/freeHighlight"));
    // Now it costs gems, which the player lacks.
    ASSERT_TRUE(clicked(h, item + "/button"));
    EXPECT_EQ(shop().getUnitPurchaseCount(0), 1);
    EXPECT_EQ(popups().openCount(), 0u);
}

TEST_F(Shop, TheCountdownRunsAndARefreshRebuildsTheOpenOffers) {
    setGems(100000);
    open(ShopView::SHOP_TAB_OFFER);
    const std::string timer = std::string(OFFERS) + "/timerView";
    shop().shopRefreshTimer().start(3 * 3600 + 2);
    h.runFrames(1);
    EXPECT_EQ(h.text(timer), "REFRESH IN 03:00:02");
    h.runFor(2.1);
    EXPECT_EQ(h.text(timer), "REFRESH IN 03:00:00");

    ASSERT_TRUE(clicked(h, offer(1) + "/button"));
    ASSERT_EQ(shop().getUnitPurchaseCount(1), 1);
    ASSERT_TRUE(popups().closeTop());
    shop().shopRefreshTimer().start(1);
    h.runFor(2.1);
    // A new period: the purchases are cleared and the badge is back, the tab shows the new state.
    EXPECT_EQ(shop().getUnitPurchaseCount(1), 0);
    EXPECT_EQ(h.text(offer(1) + "/purchaseChance"), "CHANCE: 4/4");
    EXPECT_EQ(h.text(timer), "REFRESH IN 05:59:59");
    EXPECT_TRUE(h.visible(offer(2)));
}

TEST_F(Shop, TheCoinOfferPaysGoldScaledByTheMission) {
    struct Case {
        int mission;
        int gold;
        const char* text;
    };
    const Case cases[] = {{1, 4620, "x4,620"}, {10, 8400, "x8,400"}, {MISSION, MISSION_COIN_GOLD, "x12.6K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        data().setLevelToPlay(c.mission);
        open(ShopView::SHOP_TAB_OFFER);
        EXPECT_EQ(h.text(std::string(COIN) + "/valueView"), c.text);
        EXPECT_EQ(h.text(std::string(COIN) + "/button/priceView"), "75");
        EXPECT_TRUE(h.visible(std::string(COIN) + "/button/priceIcon"));
        EXPECT_FALSE(h.visible(std::string(COIN) + "/freeHighlight"));
        setGems(80);
        const int before = gold();
        AnalyticsSdk& analytics = AnalyticsSdk::of(h.engine());
        analytics.clearEvents();
        ASSERT_TRUE(clicked(h, std::string(COIN) + "/button"));
        EXPECT_EQ(gold(), before + c.gold);
        EXPECT_EQ(gems(), 5);
        const AnalyticsEvent pack{"purchase_unit", {{"unitName", "gold_pack"}}};
        EXPECT_EQ(std::count(analytics.events().begin(), analytics.events().end(), pack), 1);
        // 5 gems are too few: nothing changes.
        ASSERT_TRUE(clicked(h, std::string(COIN) + "/button"));
        EXPECT_EQ(gold(), before + c.gold);
        EXPECT_EQ(gems(), 5);
        home();
    }
}

TEST_F(Shop, TheCoinOffersGoldAndItsUsedFreeStateReachTheFileTogether) {
    shop().shopFreeState().setValue(ShopGroup::FREE_COIN);
    open(ShopView::SHOP_TAB_OFFER);
    auto* coin = h.find(COIN)->getComponent<ShopOfferCoin>();
    ASSERT_NE(coin, nullptr);
    const int before = gold();
    // A tap, with no frame after it: no end-of-frame save covers a crash right here.
    coin->doPurchase();
    ASSERT_EQ(gold(), before + MISSION_COIN_GOLD);
    const auto& goldValue = *data().info().getDataById<IntegerData>(0);
    EXPECT_EQ(committed(h, goldValue), goldValue.getSaveString().value_or(""));
    ASSERT_FALSE(shop().isShopCoinFree());
    EXPECT_EQ(committed(h, shop().shopFreeState()), shop().shopFreeState().getSaveString().value_or(""));
}

TEST_F(Shop, TheFreeCoinOfferIsTakenOnceAndItsGoldAndStateSurviveARestart) {
    shop().shopFreeState().setValue(ShopGroup::FREE_COIN);
    setGems(0);
    open(ShopView::SHOP_TAB_OFFER);
    const std::string price = std::string(COIN) + "/button/priceView";
    EXPECT_EQ(h.text(price), "FREE  ");
    EXPECT_FALSE(h.visible(std::string(COIN) + "/button/priceIcon"));
    EXPECT_TRUE(h.visible(std::string(COIN) + "/freeHighlight"));
    // The coin offer is the free item: the first unit offer costs gems.
    EXPECT_NE(h.text(offer(0) + "/button/priceView"), "FREE");
    const int before = gold();
    ASSERT_TRUE(clicked(h, std::string(COIN) + "/button"));
    const int after = before + MISSION_COIN_GOLD;
    EXPECT_EQ(gold(), after);
    EXPECT_EQ(h.text(price), "75");
    ASSERT_TRUE(clicked(h, std::string(COIN) + "/button"));
    EXPECT_EQ(gold(), after);

    h.reboot();
    EXPECT_EQ(gold(), after);
    EXPECT_FALSE(shop().isShopCoinFree());
    open(ShopView::SHOP_TAB_OFFER);
    EXPECT_EQ(h.text(price), "75");
}

TEST_F(Shop, TheCoinOffersGoldFliesFromItsIconToTheGoldCounter) {
    open(ShopView::SHOP_TAB_OFFER);
    setGems(80);
    h.runFrames(1);
    const eng::Vec2 icon = centre(h, std::string(COIN) + "/iconView");
    const eng::Vec2 counter = centre(h, GOLD_COUNTER);
    ASSERT_GT(distance(icon, counter), 400.0f) << "the icon stands apart from the counter";
    const int before = gold();
    ASSERT_TRUE(clicked(h, std::string(COIN) + "/button"));
    ASSERT_EQ(gold(), before + MISSION_COIN_GOLD);
    // The counter steps back to the old balance and the tokens rise around the icon.
    const std::string counterText = std::string(GOLD_COUNTER) + "/value";
    EXPECT_EQ(h.text(counterText), GameUtils::formatDollarNumber(before));
    h.runFrames(4);
    const eng::GameObject* layer = h.find(TOKENS);
    ASSERT_NE(layer, nullptr);
    int flying = 0;
    for (int i = 0; i < layer->transform().childCount(); ++i) {
        eng::GameObject& token = layer->transform().child(i).gameObject();
        if (!token.activeSelf()) continue;
        ++flying;
        // A token starts within its spread of the start (about 70 units) and first drifts out to twice it.
        EXPECT_LT(distance(eng::ui::rectOf(token).canvasRect().center(), icon), 200.0f) << token.name();
    }
    EXPECT_GT(flying, 0) << "a burst started";
    ASSERT_TRUE(h.runUntil(
        [&] { return h.text(counterText) == GameUtils::formatDollarNumber(before + MISSION_COIN_GOLD); },
        240));
}

TEST_F(Shop, CratesShowTheirPricesAndTheGoldenPityLine) {
    ChestGroup& chests = data().chest();
    open(ShopView::SHOP_TAB_CHEST);
    EXPECT_EQ(h.text(chest(0) + "/headerView"), "WOODEN CRATE");
    EXPECT_EQ(h.text(chest(0) + "/button/priceView"), "150");
    EXPECT_FALSE(h.visible(chest(0) + "/statusHub"));
    EXPECT_EQ(h.text(chest(1) + "/headerView"), "GOLDEN CRATE");
    EXPECT_EQ(h.text(chest(1) + "/button/priceView"), "450");
    EXPECT_TRUE(h.visible(chest(1) + "/statusHub"));
    const std::string content = rawText(h, chest(1) + "/contentView");
    EXPECT_EQ(content.rfind("x1 UNIT LEVEL 1-4 (25% <color=", 0), 0u) << content;
    EXPECT_NE(content.find("LEGENDARY</color>)"), std::string::npos) << content;

    const std::string status = chest(1) + "/statusHub/statusView";
    struct Case {
        int left;
        const char* ending;
    };
    for (const Case c : {Case{1, " THIS TIME"}, Case{5, " IN <color=#3FA621>5</color> TIMES"},
                         Case{2, " IN <color=#3FA621>2</color> TIMES"}}) {
        SCOPED_TRACE(c.left);
        chests.setGoldChestOpenCountToGetLegend(c.left);
        Events::instance().Raise(EventOpenShopChest());
        const std::string text = rawText(h, status);
        EXPECT_EQ(text.rfind("GET A <color=", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(c.ending)) << text;
    }
}

TEST_F(Shop, ABoughtCrateOpensInItsPopupAndReopensAtADiscount) {
    struct Case {
        int item;
        GameReward::CHEST type;
        const char* skin;
        int price;
        int reopen[3];
    } cases[] = {
        {0, GameReward::WOODEN, "1", 150, {135, 128, 112}},
        {1, GameReward::GOLDEN, "3", 450, {405, 382, 338}},
    };
    ChestGroup& chests = data().chest();
    open(ShopView::SHOP_TAB_CHEST);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        chests.setGoldChestOpenCountToGetLegend(5);
        Events::instance().Raise(EventOpenShopChest());
        const std::string button = chest(c.item) + "/button";
        // One gem short: nothing is bought, nothing opens.
        setGems(c.price - 1);
        ASSERT_TRUE(clicked(h, button));
        EXPECT_EQ(gems(), c.price - 1);
        EXPECT_EQ(popups().openCount(), 0u);
        EXPECT_EQ(chests.goldChestOpenCountToGetLegend(), 5);

        const int reopens = c.reopen[0] + c.reopen[1] + c.reopen[2];
        setGems(c.price + reopens);
        const int troops0 = troops();
        ASSERT_TRUE(clicked(h, button));
        EXPECT_EQ(gems(), reopens);
        // Only the golden crate counts toward the legendary, and its line follows at once.
        const bool golden = c.type == GameReward::GOLDEN;
        EXPECT_EQ(chests.goldChestOpenCountToGetLegend(), golden ? 4 : 5);
        EXPECT_TRUE(
            rawText(h, chest(1) + "/statusHub/statusView")
                .ends_with(golden ? "<color=#3FA621>4</color> TIMES" : "<color=#3FA621>5</color> TIMES"));
        ASSERT_EQ(popups().openCount(), 1u);
        auto* popup = popups().top()->getComponent<PopupChestShopReward>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->chestType, c.type);
        ASSERT_NE(popup->gameReward, nullptr);
        EXPECT_EQ(popup->chestAnimation->skin(), c.skin);
        const std::string nav = eng::ui::UiSystem::pathOf(popup->gameObject()) + "/resultView/navView";
        int paid = 0;
        for (const int price : c.reopen) {
            ASSERT_TRUE(h.runUntil([&] { return h.visible(nav + "/btnBuy"); }, 300));
            EXPECT_EQ(h.text(nav + "/btnBuy/priceView"), std::to_string(price));
            ASSERT_TRUE(clicked(h, nav + "/btnBuy"));
            paid += price;
            EXPECT_EQ(gems(), reopens - paid);
        }
        // Out of gems: the last re-opening offers continue only.
        ASSERT_TRUE(h.runUntil([&] { return h.visible(nav + "/btnContinue"); }, 300));
        EXPECT_FALSE(h.visible(nav + "/btnBuy"));
        ASSERT_TRUE(clicked(h, nav + "/btnContinue"));
        h.runFrames(2);
        EXPECT_EQ(popups().openCount(), 0u);
        EXPECT_EQ(troops(), troops0 + 4);
    }
}
