// The player data over the shipped tables: a fresh profile's defaults,
// spending, crediting (which saves), winning, boosters, switches, values
// from a damaged store, and the new day at local midnight on the virtual
// clock, also when midnight passed while the game was closed.
#include "tests/data/PlayerFixture.h"

#include "data/CasinoGroup.h"
#include "data/DailyGroup.h"
#include "data/DailyQuestManager.h"
#include "data/EliteBossGroup.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/InfoGroup.h"
#include "data/PlayerGroups.h"
#include "data/ShopGroup.h"
#include "data/SlotManager.h"
#include "data/UnitPackGroup.h"
#include "framework/TimerTask.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using playertest::EventCounter;

// 24 x 3600 x 1000 milliseconds.
constexpr int64_t DAY_MILLIS = 86'400'000;
constexpr int64_t JAN_1 = eng::VirtualDeviceClock::DEFAULT_WALL_MILLIS; // 2024-01-01 00:00:00 UTC

class PlayerDataTest : public playertest::PlayerFixture {
protected:
    // A first start (empty store) at local time pLocalMillis into 1 January.
    void firstStartAt(int64_t pLocalMillis, int32_t pUtcOffset = 0) {
        // The old instance goes first and the key is deleted before boot, so the new one finds an
        // empty store and takes the path of a first start.
        GameData::destroyInstance();
        h.prefs().deleteKey(GameData::STORE_KEY);
        h.clock().setUtcOffsetSeconds(pUtcOffset);
        // The wall clock holds UTC, so the offset is subtracted from the wanted local time:
        // 23:59:30 local at an offset of 3600 is 22:59:30 UTC. Widening the offset to 64 bits
        // first keeps the product in the type of the other terms.
        h.clock().setWallMillis(JAN_1 + pLocalMillis - int64_t{pUtcOffset} * 1000);
        boot();
    }
};

TEST_F(PlayerDataTest, FreshProfileHasItsDefaults) {
    InfoGroup& info = data->info();
    EXPECT_EQ(info.currentGold(), 3500);
    EXPECT_EQ(info.currentGem(), 75);
    EXPECT_EQ(data->levelToPlay(), 1);
    EXPECT_EQ(info.lastLevelLoopIndexValue(), -1);
    EXPECT_EQ(info.lastLevelLoopResetValue(), -1);
    EXPECT_EQ(info.lastLevelLoopPackValue(), -1);
    EXPECT_EQ(info.bundleCountingDown().getValue(), -1);
    EXPECT_FALSE(info.bundlePackTimer().isRunning());
    EXPECT_FALSE(info.isAnyPackPurchased());
    EXPECT_TRUE(data->optionGroup().isMusicOn());
    EXPECT_TRUE(data->optionGroup().isSoundOn());
    EXPECT_TRUE(data->optionGroup().isVibrationOn());
    // -1 means that no quantity is held in the slot's record, which is not the same as 0.
    // addBooster counts up from it as from zero.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(data->boosterGroup().getBoosterQuantityAtSlot(slot), -1);
    EXPECT_EQ(data->chest().goldChestOpenCountToGetLegend(), 5);
    EXPECT_EQ(data->chest().milestoneChests(), (std::array<int, 2>{0, 0}));
    EXPECT_FALSE(data->chest().mythChestData().rewards().empty());
    EXPECT_EQ(data->backUpRecord().getValue(), 0);
    EXPECT_EQ(data->getTotalLevels(), 100);
    EXPECT_EQ(data->currentGameMode(), GameData::GAME_MODE::NORMAL);
    EXPECT_TRUE(data->casino().hasFreeSpin());
    EXPECT_EQ(data->casino().getTodayVideoRemaining(), 5);
    EXPECT_EQ(data->casino().casinoHeroRewardCounter().getValue(), 6);
    EXPECT_TRUE(data->shop().isShopCommonFree()) << "the shop was refreshed during the start";
    EXPECT_FALSE(data->shop().shopUnits().empty());
    EXPECT_TRUE(data->dailyGroup().dailyGiftData().empty()) << "no gift below mission 8";
    EXPECT_EQ(data->dailyQuestManager().getQuestManager().getTotalQuest(), 3);
    EXPECT_FALSE(data->unitPackGroup().hasOffer());
    ASSERT_NE(data->slotManager(), nullptr);
    // Three equipped troops are the base that the acquire test counts from.
    EXPECT_EQ(data->slotManager()->totalSlotEquipped(), 3);
    // The first start is a new day: the timer runs to midnight and the tree was saved.
    EXPECT_EQ(data->dayGroup().getSecondsToDayEnd(), 86400);
    EXPECT_FALSE(h.prefs().getString(GameData::STORE_KEY, "").empty());
    EXPECT_TRUE(GameData::isDataReady());
    EXPECT_EQ(GameData::instance(), data);
}

// The chosen values all differ from the defaults of 3500 gold, 75 gems, no boosters and 5 chests.
// A profile that failed to load would come up with those defaults and be noticed.
TEST_F(PlayerDataTest, ProfileSurvivesARestart) {
    data->info().setCurrentGold(1234);
    data->info().setCurrentGem(9);
    data->boosterGroup().addBooster(2, 4);
    data->chest().setGoldChestOpenCountToGetLegend(2);
    GameData& again = reboot();
    EXPECT_EQ(again.info().currentGold(), 1234);
    EXPECT_EQ(again.info().currentGem(), 9);
    EXPECT_EQ(again.boosterGroup().getBoosterQuantityAtSlot(2), 4);
    EXPECT_EQ(again.chest().goldChestOpenCountToGetLegend(), 2);
}

// The rows sit on the boundaries: 99 gold cannot pay 100, but 100 can and leaves 0. In the fourth
// row the gold would do but the gems are one short, and the gold has to stay at 500, so both
// balances are checked before either is charged.
TEST_F(PlayerDataTest, PurchaseChargesBothBalancesOrNothing) {
    struct Case {
        int gold, gem, goldCost, gemCost;
        bool ok;
        int goldAfter, gemAfter;
    };
    const Case cases[] = {
        {3500, 75, 0, 0, true, 3500, 75},   {99, 75, 100, 0, false, 99, 75},  {100, 75, 100, 0, true, 0, 75},
        {500, 10, 100, 11, false, 500, 10}, {500, 10, 100, 10, true, 400, 0}, {0, 0, 0, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.gold << "/" << c.gem << " buys " << c.goldCost << "/" << c.gemCost);
        data->info().setCurrentGold(c.gold);
        data->info().setCurrentGem(c.gem);
        // The counters are made after the balances are set, because those setters announce changes
        // too and would be counted.
        EventCounter<EventGoldChange> goldEvents;
        EventCounter<EventGemChange> gemEvents;
        // The question comes before the purchase, which lowers the balances and could change the
        // answer.
        EXPECT_EQ(data->canPurchase(c.goldCost, c.gemCost), c.ok);
        EXPECT_EQ(data->purchase(c.goldCost, c.gemCost), c.ok);
        EXPECT_EQ(data->info().currentGold(), c.goldAfter);
        EXPECT_EQ(data->info().currentGem(), c.gemAfter);
        // A successful purchase announces both balances once, even when one or both costs are 0. A
        // refused one announces neither.
        EXPECT_EQ(goldEvents.count, c.ok ? 1 : 0);
        EXPECT_EQ(gemEvents.count, c.ok ? 1 : 0);
    }
}

TEST_F(PlayerDataTest, PurchaseAndWinAreCommittedOnceAtTheEndOfTheirFrame) {
    // One frame lets the start's own changes be committed, so the count taken next is a clean
    // base.
    h.runFrames(1);
    const int flushes = h.prefs().flushCount();
    ASSERT_TRUE(data->purchase(500, 5));
    ASSERT_TRUE(data->purchase(100, 0));
    // A refused purchase among the good ones must leave no trace: the stored result is 3500 - 500
    // - 100 = 2900 gold and 75 - 5 = 70 gems.
    EXPECT_FALSE(data->purchase(1'000'000, 0));
    data->onWin();
    data->info().onPurchase(1.99f);
    EXPECT_TRUE(data->justWin());
    EXPECT_EQ(h.prefs().flushCount(), flushes) << "nothing is committed inside the frame";
    h.runFrames(1);
    EXPECT_EQ(h.prefs().flushCount(), flushes + 1) << "one commit however many changes";
    // Three idle frames show that the pending mark is cleared by the commit. If it stayed set, the
    // store would be written in every frame.
    h.runFrames(3);
    EXPECT_EQ(h.prefs().flushCount(), flushes + 1) << "and none while nothing changes";

    GameData& after = dropAndBoot();
    EXPECT_EQ(after.info().currentGold(), 2900);
    EXPECT_EQ(after.info().currentGem(), 70);
    EXPECT_EQ(after.levelToPlay(), 2);
    EXPECT_TRUE(after.info().isAnyPackPurchased());
    EXPECT_FALSE(after.justWin()) << "the hand-over fields are not saved";
}

// Each row starts from an empty store, acquires one reward and then drops the game without saving,
// so the expected figures can come only from what acquire itself stored.
TEST_F(PlayerDataTest, AcquireCreditsThePrizeAndSaves) {
    struct Case {
        const char* name;
        int level;
        // A function rather than a finished reward, so that the reward is made after the row's
        // profile and mission are set up.
        std::function<std::unique_ptr<GameReward>()> make;
        int gold, gem, booster1, troops;
    };
    // Ten units of level gold are one mission's worth. At mission 1 that is 616, so one unit gives
    // 61.6, cut to 61. At mission 10 sixty units give 6 x 1120 = 6720. A booster1 of -1 means the
    // slot was not touched, and the two chest rows leave all the figures at their start values.
    const Case cases[] = {
        {"gold", 1, [] { return GameReward::createGold(500); }, 4000, 75, -1, 3},
        {"gem", 1, [] { return GameReward::createGem(10); }, 3500, 85, -1, 3},
        {"one mission's gold", 1, [] { return GameReward::createGoldLevel(10); }, 3500 + 616, 75, -1, 3},
        {"a tenth of it", 1, [] { return GameReward::createGoldLevel(1); }, 3500 + 61, 75, -1, 3},
        {"six at mission 10", 10, [] { return GameReward::createGoldLevel(60); }, 3500 + 6720, 75, -1, 3},
        {"tripled gold", 1,
         [] {
             auto r = GameReward::createGold(500);
             r->scale(3);
             return r;
         },
         5000, 75, -1, 3},
        {"boosters", 1, [] { return GameReward::createBooster(1, 2); }, 3500, 75, 2, 3},
        {"a troop", 1, [] { return GameReward::createUnit(2, 1); }, 3500, 75, -1, 4},
        {"a unit chest", 1,
         [] {
             return GameReward::createUnitChest({1, 0, 0, 0}, {1, 1, 1, 1});
         },
         3500, 75, -1, 3},
        {"a common chest", 1,
         [] {
             // The common chest is a gold reward of 100 given another type. That the gold stays at
             // 3500 shows that acquire goes by the type and does not credit the leftover quantity.
             auto r = GameReward::createGold(100);
             r->setRewardType(GameReward::COMMON_CHEST);
             return r;
         },
         3500, 75, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstStartAt(0);
        data->setLevelToPlay(c.level);
        // The mission is stored before the chest counter is changed. The counter then has the
        // value 3 in memory only, and finding it after the drop proves that acquire wrote the
        // whole tree.
        data->save();
        // An unsaved change elsewhere in the tree shows that the whole tree was saved.
        data->chest().setGoldChestOpenCountToGetLegend(3);
        c.make()->acquire();
        GameData& again = dropAndBoot();
        EXPECT_EQ(again.chest().goldChestOpenCountToGetLegend(), 3);
        EXPECT_EQ(again.info().currentGold(), c.gold);
        EXPECT_EQ(again.info().currentGem(), c.gem);
        EXPECT_EQ(again.boosterGroup().getBoosterQuantityAtSlot(1), c.booster1);
        // Equipped and barrack slots are summed because a new troop may go to either.
        EXPECT_EQ(again.slotManager()->totalSlotEquipped() + again.slotManager()->totalSlotInBarrack(),
                  c.troops);
    }
}

// A factor of 1, 0 or below leaves the quantity as it is, so a multiplier that was left at zero
// cannot wipe out a prize. scale returns a reference to the reward it changed, and the temporary
// lives to the end of the statement, long enough to read it.
TEST_F(PlayerDataTest, ScaleMultipliesOnlyAboveOne) {
    EXPECT_EQ(GameReward::createGold(500)->scale(3).rewardQuantity(), 1500);
    EXPECT_EQ(GameReward::createGold(500)->scale(1).rewardQuantity(), 500);
    EXPECT_EQ(GameReward::createGold(500)->scale(0).rewardQuantity(), 500);
    EXPECT_EQ(GameReward::createGold(500)->scale(-2).rewardQuantity(), 500);
}

TEST_F(PlayerDataTest, BoostersAddAndUse) {
    BoosterGroup& boosters = data->boosterGroup();
    struct Add {
        int held, quantity, after;
    };
    // A held value of -1 stands for an empty record: nothing is written beforehand, and adding 2
    // gives 2, not 1. The loop clears the record at the end so that the next row does not start
    // from this one's stock.
    for (const Add& c : {Add{-1, 2, 2}, Add{0, 2, 2}, Add{3, 2, 5}}) {
        if (c.held >= 0) boosters.boosterQuantity().setValueAt(1, c.held);
        boosters.addBooster(1, c.quantity);
        EXPECT_EQ(boosters.getBoosterQuantityAtSlot(1), c.after) << "held " << c.held;
        boosters.boosterQuantity().clearValue();
    }
    struct Use {
        int slot, held, after;
        float cooldown;
    };
    // The cooldown belongs to the slot and comes back even when nothing is held. The count goes
    // down by one but stops at 0, and a stored -1 also ends at 0.
    for (const Use& c : {Use{0, 3, 2, 10}, Use{1, 0, 0, 15}, Use{2, -1, 0, 25}}) {
        boosters.boosterQuantity().setValueAt(c.slot, c.held);
        EXPECT_EQ(boosters.onBoosterUsed(c.slot), c.cooldown);
        EXPECT_EQ(boosters.getBoosterQuantityAtSlot(c.slot), c.after);
    }
    EXPECT_EQ(boosters.getBoosterLoadingTimeAtStart(0), 1);
    EXPECT_EQ(boosters.getBoosterLoadingTimeAtStart(2), 3);
    // Outside the three slots: nothing happens and nothing is read past the tables.
    EXPECT_EQ(boosters.getBoosterQuantityAtSlot(7), -1);
    EXPECT_EQ(boosters.onBoosterUsed(3), 0);
    EXPECT_EQ(boosters.onBoosterUsed(-1), 0);
    // A negative slot is ignored. The count of 3 in the next line comes from the loop above, which
    // wrote slots 0 to 2, and shows that this call added no cell.
    boosters.addBooster(-1, 5);
    EXPECT_EQ(boosters.boosterQuantity().count(), 3);
}

// The values are damaged through the raw fields, past the checks a normal change would meet. After
// the reload the getters bring them back into range: mission -4 reads as 1, and the level-loop
// values and the booster read as -1.
TEST_F(PlayerDataTest, DamagedStoredValuesReadInRange) {
    data->info().level().setValue(-4);
    data->info().setLastLevelLoopIndexValue(-9);
    data->info().setLastLevelLoopPackValue(-100);
    data->boosterGroup().boosterQuantity().setValueAt(0, -7);
    GameData& again = reboot();
    EXPECT_EQ(again.levelToPlay(), 1);
    EXPECT_EQ(again.info().lastLevelLoopIndexValue(), -1);
    EXPECT_EQ(again.info().lastLevelLoopPackValue(), -1);
    EXPECT_EQ(again.boosterGroup().getBoosterQuantityAtSlot(0), -1);
    // Addresses are compared, so this has to be the first element of the level table itself and
    // not an equal copy.
    EXPECT_EQ(&again.getNormalModeCurrentLevel(), &again.levels().front());
}

// The game is dropped without a save, so the toggles must have stored themselves. Sound is left
// alone to show that a toggle changes just its own switch.
TEST_F(PlayerDataTest, OptionSwitchesSaveWhenToggled) {
    data->optionGroup().toggleMusic();
    data->optionGroup().toggleVibration();
    GameData& again = dropAndBoot();
    EXPECT_FALSE(again.optionGroup().isMusicOn());
    EXPECT_TRUE(again.optionGroup().isSoundOn());
    EXPECT_FALSE(again.optionGroup().isVibrationOn());
}

TEST_F(PlayerDataTest, GoldSetterAnnouncesEveryChange) {
    EventCounter<EventGoldChange> gold;
    EventCounter<EventGemChange> gem;
    // Writing the value the balance already has still raises the event, so a listener must not
    // take the event as proof of a different amount.
    data->info().setCurrentGold(data->info().currentGold());
    data->info().setCurrentGem(12);
    EXPECT_EQ(gold.count, 1);
    EXPECT_EQ(gem.count, 1);
}

TEST_F(PlayerDataTest, EditorBattleOverridesTheMissionCounter) {
    // These two are static and outlast both the player data and the test, so the flag has to be
    // back at false before the test ends.
    GameData::playingFromEditor = true;
    GameData::editLevel = 42;
    EXPECT_EQ(data->levelToPlay(), 42);
    // While the editor battle is on, this write is dropped: the mission still reads 1 once the
    // flag is off. The same call afterwards takes effect, so editor play cannot move the real
    // progress.
    data->setLevelToPlay(7);
    GameData::playingFromEditor = false;
    EXPECT_EQ(data->levelToPlay(), 1);
    data->setLevelToPlay(7);
    EXPECT_EQ(data->levelToPlay(), 7);
}

TEST_F(PlayerDataTest, CurrentLevelDataFollowsTheGameMode) {
    EXPECT_EQ(data->currentLevelData(), &data->levels().front());
    // The constructor of the event already switches the mode; nothing has to be sent. A start
    // event built for some other purpose would therefore change the game mode as a side effect.
    EventStartPvpGame pvp; // constructing is enough
    EXPECT_EQ(data->currentGameMode(), GameData::GAME_MODE::PVP);
    EXPECT_EQ(data->currentLevelData(), &data->pvpLevel());
    data->setCurrentGameMode(GameData::GAME_MODE::ELITE_BOSS);
    // An elite boss battle has no level entry, so callers must be ready for null in this mode.
    EXPECT_EQ(data->currentLevelData(), nullptr);
    EventStartNormalGame normal;
    EXPECT_EQ(data->currentGameMode(), GameData::GAME_MODE::NORMAL);
    // Mission 5000 is far beyond the 100 levels of the table. Which level is picked is left open;
    // the checks just require a pointer between the first and the last element.
    data->setLevelToPlay(5000);
    const LevelData* far = data->currentLevelData();
    ASSERT_NE(far, nullptr);
    EXPECT_GE(far, &data->levels().front());
    EXPECT_LE(far, &data->levels().back());
}

TEST_F(PlayerDataTest, FirstStartRunsTheTimerToLocalMidnight) {
    struct Case {
        int64_t localMillis;
        int32_t offset;
        int64_t seconds;
    };
    // The first and third rows share a local time but not an offset and must agree, so the timer
    // follows local time. The last is 30.5 seconds before midnight and gives 31: part seconds are
    // rounded up, so the timer does not run out before the day does.
    for (const Case& c : {Case{DAY_MILLIS - 30'000, 0, 30}, Case{0, 0, 86400},
                          Case{DAY_MILLIS - 30'000, 3600, 30}, Case{DAY_MILLIS - 30'500, -18000, 31}}) {
        SCOPED_TRACE(c.localMillis);
        // The counter has to exist before the start, since a first start announces its new day
        // while booting.
        EventCounter<EventNewDay> newDays;
        firstStartAt(c.localMillis, c.offset);
        EXPECT_EQ(data->dayGroup().getSecondsToDayEnd(), c.seconds);
        EXPECT_EQ(newDays.count, 1);
    }
}

TEST_F(PlayerDataTest, NewDayComesAtMidnightAndResetsTheDailyFlags) {
    firstStartAt(DAY_MILLIS - 30'000);
    data->info().showBundlePack().setValue(true);
    data->info().acquireDailyVipPack().setValue(true);
    EventCounter<EventNewDay> newDays;
    // The start is 30 seconds before midnight. After 25 seconds nothing may have happened; after
    // 10 more the day has turned, 5 seconds ago, which leaves about 86395 seconds to the next
    // midnight.
    h.runFor(25);
    EXPECT_EQ(newDays.count, 0);
    h.runFor(10);
    EXPECT_EQ(newDays.count, 1);
    EXPECT_FALSE(data->info().showBundlePack().getValue());
    EXPECT_FALSE(data->info().acquireDailyVipPack().getValue());
    EXPECT_NEAR(static_cast<double>(data->dayGroup().getSecondsToDayEnd()), 86400 - 5, 2);
    // The roll-over saved: the reset flags survive a drop without saving.
    EXPECT_FALSE(dropAndBoot().info().acquireDailyVipPack().getValue());
}

TEST_F(PlayerDataTest, MidnightPassedWhileClosedComesAtTheFirstTick) {
    firstStartAt(DAY_MILLIS - 60'000);
    data->save();
    GameData::destroyInstance();
    // Three days and two hours from 23:59 lead to 01:59. The distance covers several days so that
    // the test can show a single new day coming of it, not one for each day missed.
    h.clock().advanceMillis(3 * DAY_MILLIS + 7'200'000); // closed over three midnights
    EventCounter<EventNewDay> newDays;
    boot();
    // The boot itself announces nothing. The overdue day waits for the timer's first tick, so
    // listeners that subscribe after the start still hear of it.
    EXPECT_EQ(newDays.count, 0);
    EXPECT_TRUE(data->dayGroup().dayTimerTask().isRunning());
    h.runFor(1.5);
    EXPECT_EQ(newDays.count, 1);
    // 01:59 local (and a moment): the next midnight is 22 hours and a minute away.
    EXPECT_NEAR(static_cast<double>(data->dayGroup().getSecondsToDayEnd()), 22 * 3600 + 60, 3);
    // The timer was set again to the coming midnight, so further ticks bring no second new day.
    h.runFor(3);
    EXPECT_EQ(newDays.count, 1);
}

TEST_F(PlayerDataTest, TheNewDayRunsEveryDailyStepThenSavesAndAnnouncesIt) {
    // The win takes the mission from 7 to 8, where the daily gift opens. Without it there would be
    // no reward to claim in the next line.
    data->setLevelToPlay(7);
    data->onWin();
    ASSERT_NE(data->dailyGroup().claimTodayReward(), nullptr);
    // Each group is moved away from its start-of-day value first, so that finding that value again
    // proves its daily step ran.
    data->casino().adSpinCount().setValue(1);
    data->shop().recruitPackAcquired(2);
    data->shop().claimRecruitMilestone();
    data->unitPackGroup().purchaseStatus().setValueAt(UnitPackGroup::EVOVLE_OFFER, 1);
    data->dailyQuestManager().getQuestManager().Clear();
    bool stepsDoneFirst = false;
    // The state is read inside the event, because the test is about order: a listener must already
    // find every group reset. The subscription is kept in a variable so that it lasts through the
    // call to onNewDay.
    EventSubscription listener = Events::instance().AddListener<EventNewDay>([&](const EventNewDay&) {
        stepsDoneFirst = data->dailyGroup().getDailyRewardIndex() == 1 &&
                         data->casino().getTodayVideoRemaining() == 5 &&
                         data->shop().recruitPackTotalUnitsValue() == 0 &&
                         data->dailyQuestManager().getQuestManager().getTotalQuest() == 3 &&
                         data->unitPackGroup().purchaseStatus().getValueAt(UnitPackGroup::EVOVLE_OFFER) == 0;
    });
    data->onNewDay();
    EXPECT_TRUE(stepsDoneFirst);
    GameData& unsaved = dropAndBoot();
    // The claimed gift moved the index on to 1, and the new day's gift is open again. Both are
    // read after a drop, so the roll-over saved them.
    EXPECT_EQ(unsaved.dailyGroup().getDailyRewardIndex(), 1);
    EXPECT_FALSE(unsaved.dailyGroup().isTodayRewardClaimed());
    EXPECT_EQ(unsaved.casino().getTodayVideoRemaining(), 5);
    EXPECT_EQ(unsaved.shop().recruitPackTotalUnitsValue(), 0);
    EXPECT_FALSE(unsaved.shop().isRecruitMilestoneClaimed(0));
}

// A profile saved before the casino, shop and gift groups existed (mission 12, 4321 gold, 90 gems, three
// medkits, two golden chests to the legendary, a fourth troop).
TEST_F(PlayerDataTest, AnOlderProfileLoadsWithTheNewGroupsAtTheirDefaults) {
    // The path starts from the source directory, so the test does not depend on where it is run.
    // Binary mode keeps the saved text byte for byte as it is in the file.
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/tests/data/fixtures/player_profile_v1.txt",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The running game is removed before the old text goes into the store, so that the next boot
    // loads that text.
    GameData::destroyInstance();
    h.prefs().setString(GameData::STORE_KEY, text.str());
    EventCounter<EventNewDay> newDays;
    boot();
    EXPECT_EQ(data->levelToPlay(), 12);
    EXPECT_EQ(data->info().currentGold(), 4321);
    EXPECT_EQ(data->info().currentGem(), 90);
    EXPECT_EQ(data->boosterGroup().getBoosterQuantityAtSlot(1), 3);
    EXPECT_EQ(data->chest().goldChestOpenCountToGetLegend(), 2);
    EXPECT_EQ(data->slotManager()->totalSlotEquipped() + data->slotManager()->totalSlotInBarrack(), 4);
    // The profile is in the middle of a day, so no daily step runs. The groups checked below have
    // to be usable from their own defaults, without a new day to fill them.
    EXPECT_EQ(newDays.count, 0) << "the saved day goes on";

    CasinoGroup& casino = data->casino();
    EXPECT_TRUE(casino.hasFreeSpin());
    EXPECT_EQ(casino.getTodayVideoRemaining(), 5);
    EXPECT_EQ(casino.casinoHeroRewardCounter().getValue(), 6);
    EXPECT_EQ(casino.freeSpinUsedCount().getValue(), 0);
    // 172800 seconds are two full days, and the shop's 21600 below are six hours: timers missing
    // from the old save start at their full length.
    EXPECT_EQ(casino.eventTimer().getRemainSeconds(), 172800);
    ShopGroup& shop = data->shop();
    EXPECT_TRUE(shop.isShopCommonFree());
    EXPECT_EQ(shop.shopUnits().size(), 2u) << "a common and a rare are open at mission 12";
    EXPECT_EQ(shop.shopRefreshSeconds(), 21600);
    EXPECT_EQ(shop.recruitPackTotalUnitsValue(), 0);
    DailyGroup& gift = data->dailyGroup();
    EXPECT_EQ(gift.dailyGiftData().size(), 7u) << "open from mission 8: a pack is made at once";
    EXPECT_EQ(gift.getDailyRewardIndex(), 0);
    EXPECT_TRUE(gift.hasRewardToClaim());
    EXPECT_EQ(gift.dailyRewardUnitData().count(), 2);
    // The quests are filled by the new day's step, and none has run here, so there are 0 and not
    // the 3 of a first start.
    EXPECT_EQ(data->dailyQuestManager().getQuestManager().getTotalQuest(), 0);
}

TEST_F(PlayerDataTest, EliteBossBellsOnlyDuringTheCooldown) {
    EliteBossGroup boss(1);
    // With no cooldown running, a normal win brings no bell.
    boss.onWinNormalBattle();
    EXPECT_EQ(boss.getCurrentBell(), 0);
    boss.battleCooldown().start(60);
    for (int i = 0; i < 7; ++i)
        boss.onWinNormalBattle();
    // Seven wins during the cooldown give five bells, so the count is capped at 5. The wins do not
    // shorten the cooldown either: all 60 seconds are still there.
    EXPECT_EQ(boss.getCurrentBell(), 5);
    EXPECT_EQ(boss.getSecondsRemain(), 60);
    boss.onWinBattle();
    EXPECT_EQ(boss.getCurrentLevel(), 1);
    // After the boss is beaten its current health equals the maximum, so the next fight starts
    // against a full bar.
    EXPECT_EQ(boss.getCurrentHp(), 1000000);
    EXPECT_EQ(boss.getMaxHp(), 1000000);
}

} // namespace
