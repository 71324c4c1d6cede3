// The seven-day gift on the player data: locked below mission 8 and opened
// by the win that makes it, the day-by-day cycle with skipped days, the
// seventh gift's unit from mission 76, a new pack after the seventh day, the
// same unit prizes after a restart, and damaged saved values.
#include "tests/data/PlayerFixture.h"
#include "tests/data/ScriptedDraws.h"

#include "data/DailyGroup.h"
#include "data/IDs.h"

#include <gmock/gmock.h>

namespace {

using playertest::ScriptedDraws;
using ::testing::ElementsAre;

// Drives the gift through real wins and new days where it can, and sets the saved values directly
// only to reach a late or damaged state quickly. gift() asks the current data each time, so it is
// still right after a reboot.
class DailyGroupTest : public playertest::PlayerFixture {
protected:
    DailyGroup& gift() { return data->dailyGroup(); }
    // Opens the gift at pMission with the two unit prizes drawn by the script.
    void openAt(int pMission, std::deque<int> pUniforms = {}) {
        // The win itself raises the mission by one, so starting one below makes pMission the
        // mission at which the pack is drawn. The scripted numbers are used in order, first for
        // the rare prize and then for the epic one, and none may be left over.
        data->setLevelToPlay(pMission - 1);
        ScriptedDraws draws;
        draws.uniforms = std::move(pUniforms);
        data->onWin();
        EXPECT_TRUE(draws.used());
    }
    // Turns a pack into a list of reward types that one matcher can compare. A day without a gift
    // becomes -1, so it can't be mistaken for a type and doesn't crash the test.
    [[nodiscard]] static std::vector<int> types(const DailyGroup::Pack& pPack) {
        std::vector<int> out;
        for (const auto& gift : pPack)
            out.push_back(gift ? gift->rewardType() : -1);
        return out;
    }
    // Returns 0 when the day has no gift. The pack must already exist, as the index is not checked
    // against its size.
    [[nodiscard]] int unitAt(int pIndex) const {
        const auto& gift = data->dailyGroup().dailyGiftData()[static_cast<std::size_t>(pIndex)];
        return gift ? gift->rewardId() : 0;
    }
};

TEST_F(DailyGroupTest, TheWinThatMakesMissionEightOpensTheGift) {
    // From 6 the win leads to mission 7, one short of the opening, so everything up to the second
    // win must behave as locked.
    data->setLevelToPlay(6);
    data->onWin();
    EXPECT_FALSE(gift().isUnlocked());
    EXPECT_TRUE(gift().dailyGiftData().empty());
    EXPECT_FALSE(gift().hasRewardToClaim());
    EXPECT_EQ(gift().claimTodayReward(), nullptr);
    EXPECT_FALSE(gift().isTodayRewardClaimed()) << "a locked claim leaves the flag alone";
    // A new day while locked neither makes a pack nor moves the index, so the cycle begins at its
    // first gift once it opens.
    data->onNewDay();
    EXPECT_TRUE(gift().dailyGiftData().empty());
    EXPECT_EQ(gift().getDailyRewardIndex(), 0);

    data->onWin(); // mission 8: one rare is open, and no epic, so both unit prizes are unit 3
    ASSERT_TRUE(gift().isUnlocked());
    EXPECT_THAT(types(gift().dailyGiftData()),
                ElementsAre(GameReward::GOLD_LEVEL, GameReward::UNIT, GameReward::GEM, GameReward::GOLD_LEVEL,
                            GameReward::UNIT, GameReward::GEM, GameReward::UNIT_CHEST));
    EXPECT_EQ(unitAt(1), IDs::UNIT_SHOTGUN);
    EXPECT_EQ(unitAt(4), IDs::UNIT_SHOTGUN);
    // Only the two drawn unit ids are saved from the pack; the other gifts don't depend on a draw
    // and can be made again from their day.
    EXPECT_THAT(gift().dailyRewardUnitData().getValues(), ElementsAre(3, 3));
    EXPECT_EQ(gift().dailyGiftData()[0]->rewardQuantity(), 60);
    EXPECT_EQ(gift().dailyGiftData()[5]->rewardQuantity(), 100);
    EXPECT_TRUE(gift().hasRewardToClaim());
    EXPECT_EQ(gift().getDailyRewardIndex(), 0);
}

TEST_F(DailyGroupTest, AnUnclaimedDayKeepsItsGift) {
    openAt(8);
    const GameReward* day1 = gift().claimTodayReward();
    ASSERT_NE(day1, nullptr);
    EXPECT_EQ(day1->rewardType(), GameReward::GOLD_LEVEL);
    EXPECT_EQ(gift().claimTodayReward(), nullptr) << "once a day";
    EXPECT_FALSE(gift().hasRewardToClaim());
    data->onNewDay(); // day 2, not claimed
    // The first gift was claimed, so the new day moves the index from 0 to 1.
    EXPECT_EQ(gift().getDailyRewardIndex(), 1);
    EXPECT_TRUE(gift().hasRewardToClaim());
    data->onNewDay(); // day 3
    // Day 2 passed without a claim, so the index stays at 1 and the player gets the second gift a
    // day late instead of losing it.
    EXPECT_EQ(gift().getDailyRewardIndex(), 1);
    const GameReward* day3 = gift().claimTodayReward();
    ASSERT_NE(day3, nullptr);
    EXPECT_EQ(day3->rewardType(), GameReward::UNIT);
    EXPECT_EQ(day3->rewardId(), IDs::UNIT_SHOTGUN);
    EXPECT_EQ(day3->unitLevel(), 1);
    // The claim saved itself.
    DailyGroup& again = dropAndBoot().dailyGroup();
    EXPECT_TRUE(again.isTodayRewardClaimed());
    EXPECT_EQ(again.getDailyRewardIndex(), 1);
}

TEST_F(DailyGroupTest, TheSeventhGiftFromMission76IsUnit19) {
    openAt(8);
    struct Case {
        int mission;
        int type, unit;
    };
    // 75 and 76 are the two sides of the switch from chest to unit, and 80 shows that the unit
    // stays. A unit of 0 marks the chest case, where there is no unit id to compare.
    for (const Case& c : {Case{75, GameReward::UNIT_CHEST, 0}, Case{76, GameReward::UNIT, IDs::UNIT_JEEP},
                          Case{80, GameReward::UNIT, IDs::UNIT_JEEP}}) {
        SCOPED_TRACE(c.mission);
        data->setLevelToPlay(c.mission);
        // Index 6 is the seventh gift. Clearing the claimed flag as well lets each case claim
        // anew, since the case before has just claimed.
        gift().dailyRewardIndex().setValue(6);
        gift().todayRewardClaimed().setValue(false);
        EXPECT_TRUE(gift().isWeekendReward());
        // The pack was made at mission 8, yet the gift follows the mission set for this case, so
        // the seventh gift is decided by the present mission and not by the one at which the pack
        // was drawn.
        const GameReward* seventh = gift().claimTodayReward();
        ASSERT_NE(seventh, nullptr);
        EXPECT_EQ(seventh->rewardType(), c.type);
        if (c.unit != 0) {
            EXPECT_EQ(seventh->rewardId(), c.unit);
            EXPECT_EQ(seventh->unitLevel(), 1);
            EXPECT_EQ(seventh->chestThemeId(), 1);
        }
    }
    // After the seventh claim the next day makes a new pack with freshly drawn units.
    ScriptedDraws draws;
    // Each number is an index into its list of open units: 5 picks the sixth rare, 18, and 6 picks
    // the seventh epic, 24. Both are the last entry, so the whole list must be open at this
    // mission.
    draws.uniforms = {5, 6}; // rares 3 4 11 13 16 18, epics 5 9 10 15 17 22 24 at mission 80
    gift().onNewDay();
    EXPECT_TRUE(draws.used());
    // A claimed seventh day wraps to index 0 instead of going on to 7, which would lie outside the
    // pack.
    EXPECT_EQ(gift().getDailyRewardIndex(), 0);
    EXPECT_FALSE(gift().isTodayRewardClaimed());
    EXPECT_EQ(unitAt(1), IDs::UNIT_NURSE);
    EXPECT_EQ(unitAt(4), IDs::UNIT_VIKING);
    EXPECT_THAT(gift().dailyRewardUnitData().getValues(), ElementsAre(IDs::UNIT_NURSE, IDs::UNIT_VIKING));
}

TEST_F(DailyGroupTest, ARestartRebuildsTheSameUnitPrizes) {
    openAt(80, {2, 3}); // rare 11, epic 15
    EXPECT_EQ(unitAt(1), IDs::UNIT_MINIGUN);
    EXPECT_EQ(unitAt(4), IDs::UNIT_BALLOON);
    // Claiming and passing a day moves the index to 1 before the restart, so the check below can
    // tell a restored index from a fresh one.
    ASSERT_NE(gift().claimTodayReward(), nullptr);
    gift().onNewDay();
    ScriptedDraws noDraws; // a rebuild draws nothing
    DailyGroup& again = reboot().dailyGroup();
    // The same units come back because the rebuild reads the saved ids. Drawing again could give
    // different prizes after each restart.
    EXPECT_EQ(unitAt(1), IDs::UNIT_MINIGUN);
    EXPECT_EQ(unitAt(4), IDs::UNIT_BALLOON);
    EXPECT_EQ(again.getDailyRewardIndex(), 1);
    EXPECT_FALSE(again.isTodayRewardClaimed());
    EXPECT_EQ(again.dailyGiftData().size(), 7u);
}

TEST_F(DailyGroupTest, DamagedSavedValuesGiveNoWrongGift) {
    openAt(8);
    {
        SCOPED_TRACE("an index outside the pack starts a new pack");
        // The pack's indexes run from 0 to 6, so 7 is the first one past the end, while 9 and -2
        // lie farther out on either side.
        for (const int index : {9, -2, 7}) {
            gift().dailyRewardIndex().setValue(index);
            // Set to claimed on purpose: a reward ready after the restart then shows that the new
            // pack also cleared this flag, not only the index.
            gift().todayRewardClaimed().setValue(true);
            DailyGroup& again = reboot().dailyGroup();
            EXPECT_EQ(again.getDailyRewardIndex(), 0) << index;
            EXPECT_TRUE(again.hasRewardToClaim()) << index;
        }
    }
    {
        SCOPED_TRACE("a saved unit the catalogue lacks is no prize");
        gift().dailyRewardUnitData().setValueAt(0, 999);
        // Index 1 is the day that uses the first saved unit id, so the unknown unit 999 is exactly
        // the gift due next.
        gift().dailyRewardIndex().setValue(1);
        DailyGroup& again = reboot().dailyGroup();
        EXPECT_EQ(again.dailyGiftData()[1], nullptr);
        // The claim hands out nothing but still marks the day as claimed. Without that mark the
        // index would stay at 1 on every new day and the player would never get past the missing
        // gift.
        EXPECT_EQ(again.claimTodayReward(), nullptr);
        EXPECT_TRUE(again.isTodayRewardClaimed()) << "the day still counts, so the cycle goes on";
        data->onNewDay();
        EXPECT_EQ(again.getDailyRewardIndex(), 2);
        // The third gift of the pack is the gems, so the day after the missing prize gives its
        // usual reward.
        EXPECT_EQ(again.claimTodayReward()->rewardType(), GameReward::GEM);
    }
}

} // namespace
