// The shop's state on the player data: the refresh of a first start, the
// free item across refreshes (scripted draws), a refresh period that ended
// while the game was closed, the offers by mission, the recruit camp's
// counters, milestones and badge, and the unit-pack offer that play never makes.
#include "tests/data/PlayerFixture.h"
#include "tests/data/ScriptedDraws.h"

#include "data/GameEvents.h"
#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "data/ShopGroup.h"
#include "data/UnitPackGroup.h"
#include "engine/core/Prefs.h"
#include "framework/TimerTask.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <unistd.h>

namespace {

using playertest::EventCounter;
using playertest::ScriptedDraws;
using ::testing::ElementsAre;

// Plays the shop through its public calls and checks what the player then sees and what a later
// start reads back. Most tests take the player data from the fixture and go through shop() again
// for each step, because a new boot replaces that data and a reference kept from before would
// dangle. Where the outcome depends on chance, a ScriptedDraws is installed just before the call
// under test, so both the result and the number of draws are fixed. The closed-game test builds
// its own engine twice instead, since it needs two clocks over one file.
class ShopGroupTest : public playertest::PlayerFixture {
protected:
    ShopGroup& shop() { return data->shop(); }
};

// The old player data and its stored text both go first, so boot() finds nothing to load and has
// to build the shop from the start.
TEST_F(ShopGroupTest, AFirstStartRefreshesTheShopBeforeAnyScreenListens) {
    GameData::destroyInstance();
    h.prefs().deleteKey(GameData::STORE_KEY);
    int refreshes = 0;
    // Starts as true, so the expectation of false below also fails if the listener never ran.
    bool readyAtRefresh = true;
    // Listening begins before boot(), because the refresh is raised during it and a later listener
    // would miss it.
    EventSubscription listener =
        Events::instance().AddListener<EventShopRefresh>([&](const EventShopRefresh&) {
            ++refreshes;
            readyAtRefresh = GameData::isDataReady();
        });
    boot();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(readyAtRefresh) << "raised while the player data is being built";
    EXPECT_TRUE(shop().isShopCommonFree());
    EXPECT_FALSE(shop().isShopCoinFree());
    EXPECT_FALSE(shop().isClickShopOffer());
    EXPECT_THAT(shop().shopUnits(), ElementsAre(IDs::UNIT_RIFLEMAN))
        << "no rare or epic is open at mission 1";
    // The list in use and the list kept in the saved data must agree.
    EXPECT_EQ(shop().shopUnitData().getValues(), shop().shopUnits());
    // 6 hours x 3600 seconds: a whole period lies ahead.
    EXPECT_EQ(shop().shopRefreshSeconds(), 21600);
}

// Walks the free item's state from one refresh to the next. A taken item or an unused unit asks
// for a second draw, where 1 gives the coin and 2 the unit; an unused coin or a state never set
// turns into the unit without one. The first draw belongs to the unit pack: 1 or 2 marks a new
// offer, 0 does not.
TEST_F(ShopGroupTest, TheFreeItemAcrossRefreshes) {
    struct Case {
        const char* name;
        int before;
        std::deque<int> draws; // the unit-pack draw 0..2, then the free item's 1..2 when asked
        int after;
        bool offerMarked;
    };
    const Case cases[] = {
        {"taken, drawn coin", ShopGroup::FREE_TAKEN, {0, 1}, ShopGroup::FREE_COIN, false},
        {"taken, drawn unit", ShopGroup::FREE_TAKEN, {1, 2}, ShopGroup::FREE_COMMON, true},
        {"coin left unused", ShopGroup::FREE_COIN, {2}, ShopGroup::FREE_COMMON, true},
        {"unit left unused, drawn coin", ShopGroup::FREE_COMMON, {0, 1}, ShopGroup::FREE_COIN, false},
        {"never set", ShopGroup::FREE_NEVER_SET, {0}, ShopGroup::FREE_COMMON, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case only: its destructor takes the script away before the next case
        // installs its own.
        ScriptedDraws draws;
        draws.ranges = c.draws;
        shop().shopFreeState().setValue(c.before);
        // Sets the clicked flag, so that finding it cleared afterwards is the work of the refresh.
        // The offer mark is put to false for the same reason.
        shop().onClickShopOffer();
        data->unitPackGroup().markCreateNewOfferData().setValue(false);
        // Created after the preparation, so it counts only what onShopRefresh raises.
        EventCounter<EventShopRefresh> refreshes;
        shop().onShopRefresh();
        EXPECT_EQ(shop().shopFreeState().getValue(), c.after);
        EXPECT_EQ(data->unitPackGroup().markCreateNewOfferData().getValue(), c.offerMarked);
        EXPECT_FALSE(shop().isClickShopOffer());
        EXPECT_EQ(refreshes.count, 1);
        // Nothing may be left in the script, and a draw beyond it fails inside ScriptedDraws, so
        // together they pin the exact number of draws.
        EXPECT_TRUE(draws.used());
        // The unit-pack draw comes first; swapping the two draws would hand the scripted numbers
        // to the wrong question.
        EXPECT_EQ(draws.seenRanges.front(), std::make_pair(0, 2));
    }
    shop().onAcquireShopFreeItem();
    EXPECT_EQ(dropAndBoot().shop().shopFreeState().getValue(), ShopGroup::FREE_TAKEN) << "taking it saves";
}

// One offer per rarity that has an open unit. A uniform draw is made only where there is a choice:
// mission 4 draws index 2 of the commons 1, 2, 14 and gets 14, the dog, while the single rare of
// mission 8 needs no draw.
TEST_F(ShopGroupTest, TheOffersFollowTheMission) {
    struct Case {
        int mission;
        std::deque<int> uniforms;
        std::vector<int> offers;
    };
    // In the last case index 0 picks the first common and index 1 picks 4 from the rares 3, 4, 13,
    // 18; the epic uses no draw, which is why the script holds two numbers for three offers.
    const Case cases[] = {
        {1, {}, {IDs::UNIT_RIFLEMAN}},
        {2, {}, {IDs::UNIT_RIFLEMAN}},
        {4, {2}, {IDs::UNIT_DOG}},                     // commons 1, 2, 14
        {8, {2}, {IDs::UNIT_AK47, IDs::UNIT_SHOTGUN}}, // commons 1, 2, 7, 14; the one rare
        {20,
         {0, 1},
         {IDs::UNIT_KNIFEMAN, IDs::UNIT_BOMBER, IDs::UNIT_GUARD}}, // rares 3, 4, 13, 18; the one epic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        data->setLevelToPlay(c.mission);
        ScriptedDraws draws;
        draws.uniforms = c.uniforms;
        // Leaves a purchase on the first offer, so the zero expected below shows that
        // createShopUnit cleared it.
        shop().onPurchaseUnit(0);
        shop().createShopUnit();
        EXPECT_EQ(shop().shopUnits(), c.offers);
        EXPECT_EQ(shop().shopUnitData().getValues(), c.offers);
        EXPECT_EQ(shop().getUnitPurchaseCount(0), 0) << "a new period has no purchases";
        EXPECT_TRUE(draws.used());
    }
}

// Changes each kind of shop state once, restarts and reads it back. The draws are not scripted
// here, so the offers are compared with a copy and not with fixed ids.
TEST_F(ShopGroupTest, OffersPurchasesTheBadgeAndTheRecruitCountersSurviveARestart) {
    data->setLevelToPlay(20);
    shop().createShopUnit();
    // A copy and not a reference: reboot() replaces the data that owns the list.
    const std::vector<int> offers = shop().shopUnits();
    shop().onPurchaseUnit(1);
    shop().onPurchaseUnit(1);
    shop().onPurchaseUnit(7); // no such offer
    shop().onPurchaseUnit(-1);
    shop().onClickShopOffer();
    shop().recruitPackAcquired(1);
    shop().onWatchAdToGetRecruitPack(0);
    shop().claimRecruitMilestone();
    shop().recruitPackLevelWatchAd()[0] = 20;
    ShopGroup& again = reboot().shop();
    EXPECT_EQ(again.shopUnits(), offers);
    // Pack 1 adds 2 units to the total.
    EXPECT_EQ(again.recruitPackTotalUnitsValue(), 2);
    EXPECT_EQ(again.getRecruitPackAdCount(0), 1);
    EXPECT_TRUE(again.isRecruitMilestoneClaimed(0));
    EXPECT_EQ(again.recruitPackLevelWatchAd()[0], 0) << "kept for the run only";
    // Two purchases of offer 1 give 0, 2; the indexes 7 and -1 neither count nor lengthen the
    // list.
    EXPECT_THAT(again.shopUnitPurchaseCount().getValues(), ElementsAre(0, 2));
    EXPECT_TRUE(again.isClickShopOffer());
    EXPECT_TRUE(again.isShopCommonFree());
    // A tolerance of 2 seconds allows for time passing around the restart.
    EXPECT_NEAR(static_cast<double>(again.shopRefreshSeconds()), 21600, 2) << "not refreshed again";
}

// Two runs of the game on one preferences file, the second 6 hours and 100 seconds after the first.
TEST(ShopRefresh, APeriodThatEndedWhileClosedEndsAtTheFirstTickOfTheNextRun) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vt_shop_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "prefs.json").string();
    // No fixture serves this test, so it installs the shipped tables itself and removes them at
    // the end.
    AssetCollection::setInstance(playertest::shippedAssets());
    const auto run = [&](int64_t pClosedSeconds,
                         const std::function<void(testkit::HeadlessEngine&, GameData&)>& pPlay) {
        // Each run has an engine and clock of its own; only the file carries state over.
        testkit::HeadlessEngine h;
        h.engine().setPrefs(std::make_unique<eng::FilePrefs>(file));
        // The clock moves before the player data is created, so the loaded shop already sees the
        // later time.
        h.clock().advanceMillis(pClosedSeconds * 1000);
        h.create("KGame").addComponent<KGame>();
        GameData& data = GameData::createFromAsset(*playertest::shippedAssets(), h.engine().prefs(),
                                                   playertest::shippedSettings());
        pPlay(h, data);
        // The data was created on this engine's preferences, so it is saved and destroyed while h
        // still exists.
        data.save();
        GameData::destroyInstance();
    };
    std::vector<int> firstOffers;
    run(0, [&](testkit::HeadlessEngine&, GameData& pData) {
        pData.setLevelToPlay(30);
        pData.shop().createShopUnit();
        // A refresh never leaves the item taken, so this state tells the old period from the new
        // one.
        pData.shop().onAcquireShopFreeItem();
        firstOffers = pData.shop().shopUnits();
    });
    // 21700 is the period of 21600 seconds plus 100.
    run(21700, [&](testkit::HeadlessEngine& pH, GameData& pData) {
        EventCounter<EventShopRefresh> refreshes;
        EXPECT_EQ(pData.shop().shopUnits(), firstOffers) << "the saved offers until the timer ticks";
        EXPECT_EQ(pData.shop().shopFreeState().getValue(), ShopGroup::FREE_TAKEN);
        pH.runFor(1.5);
        EXPECT_EQ(refreshes.count, 1);
        EXPECT_NE(pData.shop().shopFreeState().getValue(), ShopGroup::FREE_TAKEN);
        EXPECT_NEAR(static_cast<double>(pData.shop().shopRefreshSeconds()), 21600, 2);
        // Three more seconds bring no second refresh: the first one started a full new period.
        pH.runFor(3);
        EXPECT_EQ(refreshes.count, 1);
    });
    AssetCollection::setInstance(nullptr);
    fs::remove_all(folder);
}

// A claim goes to the lowest milestone not yet claimed: with only 1 claimed it fills 0 and gives
// 1, 1. With all three claimed it changes nothing and adds no fourth entry.
TEST_F(ShopGroupTest, RecruitMilestonesAreClaimedInOrder) {
    struct Case {
        std::vector<int> claimed; // milestones claimed before
        std::vector<int> after;
    };
    const Case cases[] = {
        {{}, {1}},
        {{0}, {1, 1}},
        {{0, 1}, {1, 1, 1}},
        {{1}, {1, 1}}, // the first one not claimed, wherever it is
        {{0, 1, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The cases share one shop, so what the case before claimed must go first.
        shop().recruitPackBonusStatus().clearValue();
        for (const int m : c.claimed)
            shop().recruitPackBonusStatus().setValueAt(m, 1);
        shop().claimRecruitMilestone();
        EXPECT_EQ(shop().recruitPackBonusStatus().getValues(), c.after) << testing::PrintToString(c.claimed);
    }
}

TEST_F(ShopGroupTest, RecruitCountersLastADay) {
    shop().recruitPackAcquired(0);
    shop().recruitPackAcquired(1);
    shop().recruitPackAcquired(2);
    shop().recruitPackAcquired(3); // no such pack
    shop().recruitPackAcquired(-1);
    // Pack 1 adds 2, so packs 0 and 2 add the other 5; the indexes 3 and -1 add nothing.
    EXPECT_EQ(shop().recruitPackTotalUnitsValue(), 7);
    shop().onWatchAdToGetRecruitPack(0);
    shop().onWatchAdToGetRecruitPack(0);
    shop().onWatchAdToGetRecruitPack(5);
    EXPECT_EQ(shop().getRecruitPackAdCount(0), 2);
    // Still one entry: the ad for index 5 was ignored and did not stretch the list.
    EXPECT_EQ(shop().recruitPackAdCount().count(), 1);
    shop().claimRecruitMilestone();
    // A new day clears the unit total, the ad counts and the claimed milestones together.
    data->onNewDay();
    EXPECT_EQ(shop().recruitPackTotalUnitsValue(), 0);
    EXPECT_EQ(shop().getRecruitPackAdCount(0), 0);
    EXPECT_FALSE(shop().isRecruitMilestoneClaimed(0));
}

// Checks the price to the single coin. At mission 1 it is 4 x (56 + 560) = 2464, at mission 25 it
// is 4 x (1400 + 560) = 7840, and at mission 24 it is 4 x 1904 = 7616, so 7615 falls one short.
TEST_F(ShopGroupTest, TheRecruitBadgeShowsWhenAnOpenPackIsAffordableInGold) {
    struct Case {
        int mission, gold;
        bool badge;
    };
    // Pack i costs RECRUIT_CAMP_COST[i] x (56 L + 560) gold; packs 1 and 2 open at 25 and 75.
    for (const Case& c : {Case{1, 2464, true}, Case{1, 2463, false}, Case{25, 7839, false},
                          Case{25, 7840, true}, Case{24, 7615, false}}) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << ", gold " << c.gold);
        data->setLevelToPlay(c.mission);
        data->info().setCurrentGold(c.gold);
        // Plenty of gems in each case, so the cases without a badge show that gems do not count.
        data->info().setCurrentGem(100000);
        EXPECT_EQ(shop().checkToShowRecruitCampNotification(), c.badge);
    }
}

TEST_F(ShopGroupTest, TheUnitPackMakesNoOfferByItself) {
    UnitPackGroup& pack = data->unitPackGroup();
    pack.markCreateNewOfferData().setValue(false); // the first refresh may have asked for one
    EXPECT_FALSE(pack.hasOffer());
    EXPECT_EQ(pack.getPurchasePack(), nullptr);
    // Held by pointer so that the script can be taken away halfway through the test.
    auto draws = std::make_unique<ScriptedDraws>();
    draws->ranges = {20}; // 50 or below: the new-unit offer
    pack.checkToCreateNewOffer();
    ASSERT_TRUE(pack.hasOffer());
    EXPECT_EQ(pack.cardId().getValue(), IDs::UNIT_RIFLEMAN);
    // 15 minutes x 60 seconds.
    EXPECT_EQ(pack.getRemainSeconds(), 900);
    EXPECT_TRUE(pack.isNewUnit());
    EXPECT_THAT(pack.todayOffered().getValues(), ElementsAre(IDs::UNIT_RIFLEMAN));
    EXPECT_EQ(pack.getReward()->rewardId(), IDs::UNIT_RIFLEMAN);
    pack.checkToCreateNewOffer(); // an offer runs and none was asked for: no draw
    EXPECT_TRUE(draws->used());
    draws.reset();
    // Records a purchase, so that the zeros after onNewDay show a reset.
    pack.purchaseStatus().setValueAt(UnitPackGroup::NEW_OFFER, 1);
    pack.onPurchase(1);
    EXPECT_FALSE(pack.hasOffer());
    data->onNewDay();
    EXPECT_EQ(pack.todayOffered().count(), 0);
    EXPECT_THAT(pack.purchaseStatus().getValues(), ElementsAre(0, 0));
    EXPECT_FALSE(reboot().unitPackGroup().isNewUnit()) << "the offer lasts for one run";
}

} // namespace
