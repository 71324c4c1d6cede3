// The casino's state on the player data: a new profile's free spin, the
// growing free-spin wait, the hero counter with scripted wheel draws, the
// 48-hour event across its end and the next start, and the milestones.
#include "tests/data/PlayerFixture.h"
#include "tests/data/ScriptedDraws.h"

#include "data/CasinoGroup.h"
#include "data/GameEvents.h"
#include "data/LogicGeneral.h"
#include "framework/TimerTask.h"

#include <gmock/gmock.h>

namespace {

using playertest::EventCounter;
using ::testing::Each;
using ::testing::ElementsAre;

// Runs on the player fixture, whose data and clock it uses. casino() asks the current data each
// time, so it stays right after a reboot, when a reference taken earlier should no longer be used.
class CasinoGroupTest : public playertest::PlayerFixture {
protected:
    CasinoGroup& casino() { return data->casino(); }
    // Lets pSeconds of real time pass and the timers tick once.
    void pass(int64_t pSeconds) {
        // The clock jumps the whole span at once and only then do the timers run, so an expiry is
        // noticed on the first tick after the jump. Tests that read a countdown afterwards allow 2
        // seconds of slack.
        h.clock().advanceMillis(pSeconds * 1000);
        h.runFor(1.5);
    }
};

TEST_F(CasinoGroupTest, ANewProfileHasAFreeSpinAndAnEventRunning) {
    EXPECT_TRUE(casino().hasFreeSpin());
    EXPECT_TRUE(casino().checkToShowNotification());
    EXPECT_EQ(casino().getFreeSpinCountdown(), 0);
    EXPECT_EQ(casino().getTodayVideoRemaining(), 5);
    EXPECT_EQ(casino().casinoHeroRewardCounter().getValue(), 6);
    EXPECT_FALSE(casino().isCasinoForceHero());
    // 48 hours are 172800 seconds, which the time string shows as two whole days and an empty
    // clock.
    EXPECT_EQ(casino().eventTimer().getRemainSeconds(), 172800);
    EXPECT_EQ(casino().eventTimeString(), "2D 00:00:00");
    EXPECT_EQ(casino().eventSpinCount(), 0);
    EXPECT_FALSE(casino().hasMilestoneToClaim());
    EXPECT_EQ(casino().claimMilestoneReward(0), nullptr) << "no event spins, nothing reached";
    EXPECT_FALSE(casino().casinoRewardData().rewards().empty());
}

TEST_F(CasinoGroupTest, EachFreeSpinWaitsLongerUpToTwoHours) {
    EventCounter<EventSpinNoti> notices;
    // The wait doubles from 15 minutes to 30, 60 and 120 and then stays there; the fifth entry
    // repeats 7200 to prove the cap.
    const int64_t waits[] = {900, 1800, 3600, 7200, 7200};
    for (int spin = 0; spin < 5; ++spin) {
        SCOPED_TRACE(spin + 1);
        ASSERT_TRUE(casino().hasFreeSpin());
        casino().StartFreeSpinCountdown();
        EXPECT_EQ(casino().getFreeSpinCountdown(), waits[spin]);
        EXPECT_FALSE(casino().hasFreeSpin());
        // Stops ten seconds short, so the spin must still be locked and no notice sent for this
        // round. The second pass then crosses the end, which must give exactly one more notice.
        pass(waits[spin] - 10);
        EXPECT_FALSE(casino().hasFreeSpin());
        EXPECT_EQ(notices.count, spin);
        pass(10);
        EXPECT_TRUE(casino().hasFreeSpin());
        EXPECT_EQ(notices.count, spin + 1) << "the badge is told when the wait ends";
    }
    // The count of free spins used is kept, so a restart still waits two hours.
    reboot().casino().StartFreeSpinCountdown();
    // This is the sixth wait. If the used count were lost in the restart, the countdown would
    // begin again at 900.
    EXPECT_EQ(data->casino().getFreeSpinCountdown(), 7200);
}

TEST_F(CasinoGroupTest, AWaitAndTheCountersSurviveARestart) {
    casino().StartFreeSpinCountdown();
    pass(300);
    // A gold prize is not a unit, so it takes the hero counter from 6 to 5. That gives the restart
    // a value different from a new profile's.
    casino().onSpinReward(GameReward::GOLD);
    casino().adSpinCount().setValue(2);
    CasinoGroup& again = reboot().casino();
    // The first wait is 900 seconds and 300 have passed, so about 600 remain. The wait goes on
    // across the restart instead of starting afresh.
    EXPECT_NEAR(static_cast<double>(again.getFreeSpinCountdown()), 600, 2);
    EXPECT_EQ(again.freeSpinUsedCount().getValue(), 1);
    EXPECT_EQ(again.casinoHeroRewardCounter().getValue(), 5);
    EXPECT_EQ(again.getTodayVideoRemaining(), 2);
    again.adSpinCount().setValue(0);
    EXPECT_FALSE(again.hasFreeSpin()) << "no video spin left";
    // The new day refills the video spins to 5 from the 0 set above, without a restart in between.
    data->onNewDay();
    EXPECT_EQ(again.getTodayVideoRemaining(), 5);
}

// Row 0 of the shipped wheel is its unit row; rows 1 to 5 give gold, gems or boosters.
TEST_F(CasinoGroupTest, SixSpinsWithoutAUnitForceAUnitRow) {
    const auto& rows = casino().casinoRewardData().rewards();
    ASSERT_EQ(rows[0].rewardType, GameReward::UNIT);
    ASSERT_EQ(rows[4].rewardType, GameReward::GOLD);
    playertest::ScriptedDraws draws;
    std::unique_ptr<GameReward> prize;
    for (int spin = 0; spin < 6; ++spin) {
        draws.picks = {4, 0}; // the gold row, its first quantity
        // The result is not the row index: the gold row at index 4 returns 2, while the unit row
        // below returns 0. The prize itself comes back through the second argument.
        EXPECT_EQ(LogicGeneral::calcSpinResult(casino(), prize), 2);
        ASSERT_NE(prize, nullptr);
        EXPECT_EQ(prize->rewardType(), GameReward::GOLD);
    }
    // Six spins without a unit take the counter from 6 to 0, and at 0 the next spin is forced.
    EXPECT_EQ(casino().casinoHeroRewardCounter().getValue(), 0);
    EXPECT_TRUE(casino().isCasinoForceHero());

    // Drops the weights recorded by the six earlier spins, so that front() is the row draw of the
    // forced spin.
    draws.seenWeights.clear();
    draws.picks = {0, 0, 0}; // the unit row, its quantity cell, a common (unit 1, the only one open)
    EXPECT_EQ(LogicGeneral::calcSpinResult(casino(), prize), 0);
    ASSERT_FALSE(draws.seenWeights.empty());
    EXPECT_THAT(draws.seenWeights.front(), ElementsAre(100, 0, 0, 0, 0, 0))
        << "only the unit row can be drawn";
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->rewardType(), GameReward::UNIT);
    // Winning a unit puts the counter back to 6, so the next forced unit is again six spins away.
    EXPECT_EQ(casino().casinoHeroRewardCounter().getValue(), 6);
    EXPECT_TRUE(draws.used());
}

TEST_F(CasinoGroupTest, AnEventEndingWithNothingToClaimWaitsForTheNextStart) {
    // Marks a milestone as claimed by hand, so the list is not empty and the count of 0 after the
    // event proves that the end cleared it.
    casino().milestoneClaimedStatus().setValueAt(2, 1);
    // Lets the full 48 hours pass. With no event spins there is nothing left to claim, so the
    // reset happens at once and is not put off.
    pass(172800);
    EXPECT_FALSE(casino().eventTimer().isRunning());
    EXPECT_EQ(casino().milestoneClaimedStatus().count(), 0);
    EXPECT_FALSE(casino().eventPendingReset().getValue());
    EXPECT_EQ(casino().eventTimeString(), "00:00:00");
    pass(3600);
    EXPECT_FALSE(casino().eventTimer().isRunning()) << "the event is not restarted while the app runs";
    EXPECT_EQ(reboot().casino().eventTimer().getRemainSeconds(), 172800);
}

TEST_F(CasinoGroupTest, AnEventEndingWithAMilestoneToClaimKeepsItUntilTheNextStart) {
    // 25 spins reach milestones 0 and 1 but not 2, which needs 50. That leaves one to claim now,
    // one to keep past the end and one out of reach.
    casino().eventSpinCountData().setValue(25);
    EXPECT_TRUE(casino().hasMilestoneToClaim());
    EXPECT_TRUE(casino().checkToShowNotification());
    const auto first = casino().claimMilestoneReward(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rewardType(), GameReward::UNIT_CHEST);
    EXPECT_THAT(first->idRatio(), ElementsAre(0, 0, 1, 1)) << "an epic or a legendary";
    EXPECT_EQ(casino().claimMilestoneReward(0), nullptr) << "claimed once";
    EXPECT_EQ(casino().claimMilestoneReward(2), nullptr) << "50 spins not reached";
    // An index outside the three milestones, on either side, is answered with no reward and not
    // claimed, rather than used to read a list.
    for (const int outside : {-1, 3, 100}) {
        EXPECT_EQ(casino().claimMilestoneReward(outside), nullptr);
        EXPECT_FALSE(casino().isMilestoneClaimed(outside));
    }

    pass(172800);
    // Because a reached milestone is unclaimed, the end of the event only marks the reset as
    // pending. The spin count stays at 25, so the claim that follows still finds the milestone
    // reached.
    EXPECT_TRUE(casino().eventPendingReset().getValue()) << "milestone 1 is still to claim";
    EXPECT_EQ(casino().eventSpinCount(), 25);
    ASSERT_NE(casino().claimMilestoneReward(1), nullptr);
    EXPECT_THAT(casino().milestoneClaimedStatus().getValues(), ElementsAre(1, 1));

    // The pending reset is carried out at the next start: the spins and claims are cleared and a
    // new event of full length begins.
    CasinoGroup& again = reboot().casino();
    EXPECT_FALSE(again.eventPendingReset().getValue());
    EXPECT_EQ(again.eventSpinCount(), 0);
    EXPECT_EQ(again.milestoneClaimedStatus().count(), 0);
    EXPECT_EQ(again.eventTimer().getRemainSeconds(), 172800);
}

TEST_F(CasinoGroupTest, ARunningEventGoesOnAcrossARestart) {
    pass(1000);
    // 172800 less the 1000 seconds passed leaves 171800, so a restart during the event neither
    // extends nor resets it.
    EXPECT_NEAR(static_cast<double>(reboot().casino().eventTimer().getRemainSeconds()), 171800, 2);
}

} // namespace
