// The victory's x3 button through a rewarded video of the ads stand-in, clicked as a player would: the
// paid video, the video closed early, and the view left before the reward arrives.
#include "data/InfoGroup.h"
#include "online/AdManager.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdVideoOverlay.h"
#include "sdk/AnalyticsSdk.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace screens_test;

namespace {

constexpr const char* HIGH = "standin/rewarded/high";
const std::string CLAIM = at(VICTORY, "panel/btnClaim");

// Brings the game to the victory screen of mission 5 with a rewarded video ready. The tests then
// script how that video ends, press the claim button and compare gold and events with the values
// noted here.
class AdOffer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.bootError(), "");
        h.runFor(2.6);
        send("EVENT_QUIT_GAME");
        // At mission 5 the win pays 1,680 gold (doubled).
        data().setLevelToPlay(5);
        send("GoTo GamePlay");
        h.runFor(2.6); // the loading overlay's time
        send("GoTo GameVictory");
        ASSERT_TRUE(h.visible(VICTORY));
        // Noted after the win has been paid, so later differences show the video's reward alone.
        afterWin = gold();
        // The set-up has already sent this event itself, so the tests count from here and not from
        // zero.
        quits = countOf(h.uiEvents(), "EVENT_QUIT_GAME");
        ASSERT_TRUE(AdManager::existingInstance() != nullptr &&
                    AdManager::existingInstance()->hasRewardVideo());
    }
    void send(const char* pName) { eng::ui::UiEvents::of(h.engine()).send(pName); }
    AdNetworkStandIn& ads() { return AdNetworkStandIn::of(h.engine()); }
    // Returns the whole preferences file as text, which is enough to see whether anything was
    // written. A missing file reads as an empty string.
    std::string savedPrefs() const {
        std::ifstream in(h.dataDir() / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testkit::GameHarness h;
    int afterWin = 0;
    int quits = 0;
};

} // namespace

TEST_F(AdOffer, AWatchedVideoPaysTheX3GoldOnceAndGoesHome) {
    // The outcome has to be scripted before the click, which starts the show.
    ads().scriptShow(HIGH, AdShowOutcome::OpeningEarnedClosed);
    const int watched = data().info().totalVideoRewardWatched().getValue();
    // Clears what booting and playing have reported, so the exact list below holds only this
    // offer's events.
    AnalyticsSdk::of(h.engine()).clearEvents();
    const std::string before = savedPrefs();
    ASSERT_TRUE(clicked(h, CLAIM));
    h.runFrames(10);

    // Three times the win's 1,680 gold is 5,040, paid on top of the win itself.
    EXPECT_EQ(gold() - afterWin, 5040);
    // The file has changed while the game is still running, so the reward does not wait for
    // closing to be saved.
    EXPECT_NE(savedPrefs(), before);
    // This value includes the win: 1,680 plus 5,040 is 6,720.
    EXPECT_EQ(data().justGetX3Victory(), 6720);
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_QUIT_GAME"), quits + 1);
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
    EXPECT_EQ(data().info().totalVideoRewardWatched().getValue(), watched + 1);
    EXPECT_EQ(
        AnalyticsSdk::of(h.engine()).events(),
        (std::vector<AnalyticsEvent>{{"request_rewarded_video", {{"source", "win_x3"}}},
                                     {"win_x3_request", {}},
                                     {"watch_rewarded_video", {{"source", "win_x3"}, {"network", "admob"}}},
                                     {"win_x3_rewarded", {}}}));
}

TEST_F(AdOffer, AVideoClosedEarlyPaysNothingAndTheViewStays) {
    // The video opens and closes without the earned notice in between, and only that notice brings
    // the gold.
    ads().scriptShow(HIGH, AdShowOutcome::OpeningClosed);
    ASSERT_TRUE(clicked(h, CLAIM));
    h.runFrames(10);
    EXPECT_EQ(gold(), afterWin);
    EXPECT_EQ(data().justGetX3Victory(), 0);
    EXPECT_TRUE(h.visible(VICTORY));
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_QUIT_GAME"), quits);
}

TEST_F(AdOffer, TheViewLeftBeforeTheRewardStillGetsTheGoldOnce) {
    ads().scriptShow(HIGH, AdShowOutcome::OpeningEarnedClosed);
    ASSERT_TRUE(clicked(h, CLAIM));
    send("EVENT_QUIT_GAME"); // home before the video's notices
    ASSERT_TRUE(h.visible("Canvas/MenuHome"));
    // Noted after leaving the view, since the late reward may add gold but must not change this
    // value any more.
    const int justX3 = data().justGetX3Victory();
    h.runFrames(10);
    EXPECT_EQ(gold() - afterWin, 5040);
    // Leaving was the player's own quit event. A second one would mean that the reward tried to go
    // home again.
    EXPECT_EQ(countOf(h.uiEvents(), "EVENT_QUIT_GAME"), quits + 1); // only the player's own
    EXPECT_EQ(data().justGetX3Victory(), justX3);
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));

    // A later reward report of the same offer pays nothing more.
    AdManager::existingInstance()->onRewardCallback("admob");
    h.runFrames(2);
    // The amount is the same as before the repeated report, so the first reward used up the offer.
    EXPECT_EQ(gold() - afterWin, 5040);
}

TEST_F(AdOffer, TheOverlayPaysOnlyAVideoWatchedToItsEnd) {
    struct Case {
        const char* name;
        double watch; // seconds before the close button is pressed
        int paid;
    } cases[] = {{"closed after 2 s", 2.0, 0}, {"closed after the countdown", 5.2, 5040}};
    // Replaces the scripted outcomes with the real overlay, so the time watched decides the
    // reward.
    ads().setPresenter(std::make_shared<AdVideoOverlay>(h.engine()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = gold();
        ASSERT_TRUE(clicked(h, CLAIM));
        h.runFrames(1);
        ASSERT_TRUE(h.visible("AdVideo/Panel"));
        EXPECT_EQ(h.text("AdVideo/Panel/Title/Text"), "AD");
        EXPECT_EQ(h.text("AdVideo/Panel/Countdown/Text"), "Reward in 5");
        // The overlay takes the presses: the button under it cannot be reached.
        EXPECT_FALSE(h.click(CLAIM));
        h.runFor(c.watch);
        EXPECT_EQ(h.text("AdVideo/Panel/Countdown/Text"), c.paid > 0 ? "REWARD EARNED" : "Reward in 3");
        ASSERT_TRUE(clicked(h, "AdVideo/Panel/btnClose"));
        h.runFrames(5);
        // The overlay is removed when closed, not just hidden, so its panel can't go on taking
        // presses.
        EXPECT_EQ(h.find("AdVideo"), nullptr);
        EXPECT_EQ(gold() - before, c.paid);
        EXPECT_EQ(h.visible(VICTORY), c.paid == 0);
    }
}
