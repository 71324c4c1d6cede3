// The pack catalogue and the pack records: price texts, the promoted gem pack,
// sales, the clock's sale season, and where the groups sit in the saved tree.
#include "data/IAPPackManager.h"
#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "data/LogInfoGroup.h"
#include "data/SaleEvent.h"
#include "data/UnitPackGroup.h"
#include "data/UserData.h"
#include "framework/KGame.h"
#include "framework/TimeManager.h"
#include "framework/TimerTask.h"
#include "tests/data/PlayerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using playertest::PlayerFixture;

TEST(PackPriceTest, PriceTextsAndCurrencySymbols) {
    PurchasePackData pack(2, "Pouch", "p.gems2", "", 4.99f, 0, 500, 0, -1, 0);
    EXPECT_EQ(pack.getPriceText(), "$4.99");
    // getPriceText keeps the cents above 1000, whereas formatCurency, tested below, drops them.
    PurchasePackData big(3, "Crate", "p.gems3", "", 1234.5f, 0, 500, 0, -1, 0);
    EXPECT_EQ(big.getPriceText(), "$1,234.50");

    struct Case {
        const char* price;
        const char* symbol;
    };
    // Digits, number separators and spaces are removed from either side, and what is left is the
    // symbol. The full stop in "kr." belongs to the symbol and stays, although the stop inside
    // 1.234 is dropped. A text without a symbol gives an empty string.
    const Case cases[] = {
        {"$4.99", "$"},
        {"US$ 4.99", "US$"},
        {"4,99 €", "€"},
        {"4,99\xC2\xA0zł", "zł"}, // a no-break space, a symbol of several characters kept in order
        {"1.234,56 kr.", "kr."},
        {"₫ 25.000", "₫"},
        {"499", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(PurchasePackData::extractCurencyCode(c.price), c.symbol);
    }
}

TEST(PackPriceTest, CurrencyFormatsAndRoundingToFives) {
    // Two decimals below 1000, none from 1000 up. There the fraction is cut and not rounded:
    // 25000.75 gives 25,000.
    const std::pair<float, const char*> formats[] = {
        {0, "0.00"}, {4.5f, "4.50"}, {999.994f, "999.99"}, {1000, "1,000"}, {25000.75f, "25,000"}};
    for (const auto& [value, text] : formats) {
        SCOPED_TRACE(text);
        EXPECT_EQ(PurchasePackData::formatCurency(value), text);
    }
    // For negative values the names follow the size of the number and not its sign: Floor goes
    // towards zero, -12 to -10, and Ceil away from it, -12 to -15. Multiples of five stay as they
    // are.
    const std::tuple<float, float, float> fives[] = {{12, 10, 15}, {-12, -10, -15}, {10, 10, 10}, {0, 0, 0}};
    for (const auto& [value, floor, ceil] : fives) {
        SCOPED_TRACE(value);
        EXPECT_EQ(PurchasePackData::roundTo5Floor(value), floor);
        EXPECT_EQ(PurchasePackData::roundTo5Ceil(value), ceil);
    }
}

TEST(PackPriceTest, AStorePriceConvertsTheWasPriceAtTheSameRate) {
    // The fourth and sixth arguments are the store id and price of the "was" offer, which give the
    // pack a display package. The 25 is a bonus in percent: 500 x 1.25 = 625.
    PurchasePackData pack(2, "Pouch", "p.gems2", "p.gems2_was", 4.99f, 9.98f, 500, 25, -1, 0);
    ASSERT_NE(pack.getDisplayPackage(), nullptr);
    EXPECT_EQ(pack.getOriginCashValue(), 625);
    // The store price 4.99 over the table price 4.99 is a rate of 1, so the "was" price stays
    // 9.98. Its text is built here, with the symbol in front and a decimal point, and does not
    // copy the layout of the store's text.
    pack.matchStorePrice("4,99 €", 4.99f, "EUR", 0, "", 4.99f);
    EXPECT_EQ(pack.getPriceText(), "4,99 €");
    EXPECT_FLOAT_EQ(pack.displayPack()->localPrice, 9.98f);
    EXPECT_EQ(pack.displayPack()->localPriceDisplay, "€9.98");
    EXPECT_EQ(pack.getBaseCashValue(), 625);
    EXPECT_EQ(pack.getBonusPercentage(), 25);
}

TEST(PackPriceTest, BonusGemsRoundHalvesToEven) {
    // 5 x 1.5 = 7.5 and 13 x 1.5 = 19.5. Both lie halfway and go to the even neighbour, 8 and 20.
    EXPECT_EQ(PurchasePackData(1, "", "p", "", 1, 0, 5, 50, -1, 0).getOriginCashValue(), 8);   // 7.5
    EXPECT_EQ(PurchasePackData(1, "", "p", "", 1, 0, 13, 50, -1, 0).getOriginCashValue(), 20); // 19.5
}

class PackCatalogueTest : public PlayerFixture {
protected:
    // Goes through data on each call, so it follows the new player data after boot(). A reference
    // kept from before a restart would point into the destroyed one.
    IAPPackManager& packs() { return data->iapPackManager(); }
};

TEST_F(PackCatalogueTest, TheShippedTableFillsTheListsByGroup) {
    std::vector<int> gems, bundles, others, all;
    for (auto* p : packs().gems())
        gems.push_back(p->getId());
    for (auto* p : packs().bundle())
        bundles.push_back(p->getId());
    for (auto* p : packs().others())
        others.push_back(p->getId());
    for (auto* p : packs().all())
        all.push_back(p->getId());
    EXPECT_EQ(gems, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bundles, (std::vector<int>{4, 5}));
    EXPECT_EQ(others, (std::vector<int>{6}));
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(packs().units().empty());
    EXPECT_TRUE(packs().unitsnew().empty());
    EXPECT_EQ(packs().gemGroup().size(), 3);
    // Packs are looked up by id across the groups, and an unknown id such as 42 gives null.
    EXPECT_EQ(packs().getPack(IDs::IAP_ARENA_PASS)->baseData.group, IDs::IAP_GROUP_OTHER);
    EXPECT_EQ(packs().getPack(42), nullptr);
    EXPECT_EQ(packs().getPack(IDs::IAP_BUNDLE_1)->baseData.coin, 50);
    EXPECT_EQ(data->unitPackGroup().getPurchasePack(), nullptr) << "no unit pack rows";
}

TEST(PackCatalogueRowsTest, UnknownGroupsAreDroppedAndShortGemListsPromoteNothing) {
    testkit::HeadlessEngine h;
    // Group 9 is not known, so row 7 is left out and three of the four rows remain. The arena pass
    // id sits in the bundle group on purpose, to show that getPack does not depend on the group.
    std::vector<IapPackJson> rows = {{1, "a", "p.a", 1, 10, 0, 0, IDs::IAP_GROUP_GEM},
                                     {7, "b", "p.b", 1, 10, 0, 0, 9},
                                     {6, "c", "p.c", 1, 0, 0, 0, IDs::IAP_GROUP_BUNDLE},
                                     {2, "d", "p.d", 1, 10, 0, 0, IDs::IAP_GROUP_GEM}};
    IAPPackManager catalogue(IAPPackManager::ID, rows);
    EXPECT_EQ(catalogue.all().size(), 3u);
    EXPECT_EQ(catalogue.getPack(7), nullptr);
    EXPECT_NE(catalogue.getPack(IDs::IAP_ARENA_PASS), nullptr) << "found whatever its group";
    // Two gem packs are too few for a promotion, even though neither was ever bought.
    EXPECT_EQ(catalogue.calcFirstPurchasePack(), -1);
    // Repeats id 1, which the constructor refuses with an exception and does not let one row
    // replace the other.
    rows.push_back({1, "e", "p.e", 1, 10, 0, 0, IDs::IAP_GROUP_GEM});
    EXPECT_THROW(IAPPackManager(IAPPackManager::ID, rows), DuplicateIdError);
}

TEST_F(PackCatalogueTest, ThePromotedGemPackFollowsSpendingAndPurchases) {
    struct Case {
        const char* name;
        float spent;
        std::vector<int> counts;
        int expected;
    };
    // expected is a position in gems(), not a pack id, and -1 means that no pack is left to
    // promote. The amount spent decides which pack is tried first, and a pack qualifies only while
    // its purchase count is 0. At 12 with counts {0, 1, 1} the second and third are taken, so the
    // choice goes back to position 0.
    const Case cases[] = {
        {"nothing spent, nothing bought", 0, {0, 0, 0}, 0},
        {"T 2.0, the first never bought", 2.0f, {0, 0, 0}, 0},
        {"T 2.5, the second never bought", 2.5f, {0, 0, 0}, 1},
        {"T 2.0, the first bought", 2.0f, {1, 0, 0}, 1},
        {"T 12, only the first never bought", 12, {0, 1, 1}, 0},
        {"T 12, the second tried first", 12, {0, 0, 1}, 1},
        {"T 12, only the third never bought", 12, {1, 1, 0}, 2},
        {"all bought", 30, {1, 2, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->info().totalPurhaseQuantity().setValue(c.spent);
        // The cases share one player, so the spending and all three counts are set again each
        // time.
        for (size_t i = 0; i < 3; ++i)
            packs().gems()[i]->setPurchaseCount(c.counts[i]);
        EXPECT_EQ(packs().calcFirstPurchasePack(), c.expected);
    }
}

TEST_F(PackCatalogueTest, OnlyASaleOnAGemPackPastTheFirstCounts) {
    SaleEvent& sale = data->saleEvent();
    EXPECT_FALSE(packs().hasGemPackForSaleEvent());
    sale.hasEvent = true;
    sale.eventYear = 2026;
    sale.eventType = SaleEvent::X_MAS;
    // A pack bought in the event's year is no longer on sale for that event. Marking positions 1
    // and 2 leaves only the first gem pack on sale, which does not count for the catalogue.
    for (size_t i = 1; i < 3; ++i)
        packs().gems()[i]->yearSalePurchased().setValueAt(SaleEvent::X_MAS, 2026);
    EXPECT_TRUE(packs().gems()[0]->hasGemPackForSaleEvent(false));
    EXPECT_FALSE(packs().hasGemPackForSaleEvent()) << "a sale on the first gem pack alone";
    // A purchase in 2025 does not use up the 2026 sale, so the third pack is on offer again.
    packs().gems()[2]->yearSalePurchased().setValueAt(SaleEvent::X_MAS, 2025);
    EXPECT_TRUE(packs().hasGemPackForSaleEvent());

    // A sale that has just ended counts only where the grant asks for it.
    sale.hasEvent = false;
    sale.eventJustEnd = true;
    EXPECT_FALSE(packs().gems()[2]->hasGemPackForSaleEvent(false));
    EXPECT_TRUE(packs().gems()[2]->hasGemPackForSaleEvent(true));
}

TEST_F(PackCatalogueTest, TheClockSetsTheSaleSeasonByTheServicesMonth) {
    TimeManager& clock = *KGame::Instance().getTimeManager();
    SaleEvent& sale = data->saleEvent();
    struct Case {
        const char* reply;
        int type;
    };
    // The replies are read as month/day/year, and the month alone differs in meaning here. The
    // order of the rows matters: March sets no type of its own, so it shows the one December left
    // behind.
    const Case cases[] = {{"11/02/2026 10:00:00", SaleEvent::BLACK_FRIDAY},
                          {"12/24/2026 10:00:00", SaleEvent::NEW_YEAR},
                          {"03/10/2027 10:00:00", SaleEvent::NEW_YEAR}, // March keeps the type
                          {"02/10/2027 10:00:00", SaleEvent::LUNAR_NEW_YEAR},
                          {"01/05/2027 10:00:00", SaleEvent::NEW_YEAR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // All three flags are raised before each reply, so the checks below prove that the reply
        // clears them.
        sale.hasEvent = true;
        sale.eventJustEnd = true;
        data->xMas().hasEvent = true;
        clock.onServerTimeFetchResult(std::string(c.reply));
        EXPECT_TRUE(clock.isServerTimeFetched());
        EXPECT_EQ(sale.eventType, c.type);
        EXPECT_FALSE(sale.hasEvent);
        EXPECT_FALSE(sale.eventJustEnd);
        EXPECT_FALSE(data->xMas().hasEvent);
    }
    // Without player data the reply is refused and the service clock stays not valid.
    GameData::destroyInstance();
    // The fetched flag was true after the loop, so this also shows that a refused reply takes it
    // back.
    clock.onServerTimeFetchResult(std::string("11/02/2026 10:00:00"));
    EXPECT_FALSE(clock.isServerTimeFetched());
    // Builds the player data again, since data would otherwise still point at the destroyed object
    // when the fixture ends.
    boot();
}

TEST_F(PackCatalogueTest, AnEventsCooldownEndsItAndRunsItsCallbackOnce) {
    SaleEvent& sale = data->saleEvent();
    int runs = 0;
    sale.hasEvent = true;
    sale.callback = [&] { ++runs; };
    sale.eventCooldown().start(2);
    // Runs past the two-second cooldown, so the timer fires once within it and sets the flags
    // checked below.
    h.runFor(3);
    EXPECT_FALSE(sale.hasEvent);
    EXPECT_TRUE(sale.eventJustEnd);
    EXPECT_EQ(runs, 1);
    // A second cooldown would raise runs to 2 if the callback were still set. This matters because
    // the lambda refers to a local variable of this test.
    sale.eventCooldown().start(1);
    h.runFor(2);
    EXPECT_EQ(runs, 1) << "the callback was cleared";
    sale.reset();
    EXPECT_FALSE(sale.eventJustEnd);
}

TEST_F(PackCatalogueTest, TheOlderBlackFridayYearFillsOnlyAnEmptySaleCell) {
    auto& gems = packs().gems();
    // The first pack has only the older single year, the second has both records, and the third
    // has neither. Black Friday is cell 0 of the newer record, the cell read below.
    gems[0]->yearBlackFridayPurchased().setValue(2021);
    gems[1]->yearBlackFridayPurchased().setValue(2021);
    gems[1]->yearSalePurchased().setValueAt(SaleEvent::BLACK_FRIDAY, 2025);
    // The older year is carried over while the profile loads, hence the restart. From here on gems
    // refers to the old player data, so the checks go through again.
    GameData& again = reboot();
    EXPECT_EQ(again.iapPackManager().gems()[0]->yearSalePurchased().getValueAt(0), 2021);
    EXPECT_EQ(again.iapPackManager().gems()[1]->yearSalePurchased().getValueAt(0), 2025)
        << "a later Black Friday purchase is kept";
    // A pack without an older year gets no cell at all, not a cell holding 0.
    EXPECT_EQ(again.iapPackManager().gems()[2]->yearSalePurchased().count(), 0);
}

TEST_F(PackCatalogueTest, TheGroupsSitUnderTheirFixedIds) {
    EXPECT_EQ(data->getDataById<UserData>(GameData::ID_USER_DATA), &data->userData());
    EXPECT_EQ(data->getDataById<LogInfoGroup>(GameData::ID_LOG_INFO), &data->logInfo());
    EXPECT_EQ(data->getDataById<IAPPackManager>(GameData::ID_IAP_PACK_MANAGER), &data->iapPackManager());
    EXPECT_EQ(data->getDataById(8), nullptr);
    // The keys the profile stores them under.
    EXPECT_EQ(data->userData().getKey(), std::string(GameData::ROOT_KEY) + ".7");
    // A key is the path of ids from the root: manager 10, gem group 0, pack 2. The last part is
    // the pack's id and not its position 1. Changing any id on the path would leave the saved
    // values under a key that is no longer read.
    EXPECT_EQ(packs().gems()[1]->getKey(), std::string(GameData::ROOT_KEY) + ".10.0.2");
    EXPECT_EQ(data->logInfo().iapLogs().getKey(), std::string(GameData::ROOT_KEY) + ".9.0");
}

// A profile saved before the account record, the purchase log and the pack records existed.
TEST_F(PackCatalogueTest, AnOlderProfileLoadsWithThemAtTheirDefaults) {
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/tests/data/fixtures/player_profile_v1.txt",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    GameData::destroyInstance();
    // The text has to be in the store before boot(), which loads the profile from this key.
    h.prefs().setString(GameData::STORE_KEY, text.str());
    boot();
    // Proves that the old text was really read. Without it the default checks below would also
    // pass on a brand new profile.
    EXPECT_EQ(data->levelToPlay(), 12);
    UserData& user = data->userData();
    EXPECT_EQ(user.getAccountId(), 0);
    EXPECT_FALSE(user.isUserCreated());
    EXPECT_EQ(user.getUserName(), "");
    // The default is -1 and not 0, so a missing account record has to load as this value instead
    // of a plain zero.
    EXPECT_EQ(user.getAccountStatus(), -1);
    EXPECT_FALSE(user.isShownFirstWarning());
    EXPECT_EQ(data->logInfo().iapLogs().count(), 0);
    for (PurchasePackData* p : packs().all()) {
        SCOPED_TRACE(p->getId());
        EXPECT_EQ(p->purchaseCount(), 0);
        EXPECT_EQ(p->yearSalePurchased().count(), 0);
    }
    EXPECT_EQ(packs().calcFirstPurchasePack(), 0);
}

} // namespace
