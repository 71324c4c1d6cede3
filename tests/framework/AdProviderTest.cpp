// The ad layer without a network: readiness walks with exclusions, the weighted choice by offer budget,
// banner housekeeping, the offer wall walk and the lifecycle fan-out, over handlers that only record.
#include "framework/AdProvider.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace kestrix;

namespace {

// What the fake handlers were asked, in order ("load 3", "show 3", "hide 3", "pause 3", ...).
std::vector<std::string> gLog;

// One recorder for every ad kind: Base is the handler interface of the kind under test. The answer
// of show() is fixed at construction, so passing false plays an ad that was ready but failed to
// show.
template <class Base> class FakeHandler : public Base {
public:
    FakeHandler(std::string pTag, bool pShowResult) : mTag(std::move(pTag)), mShowResult(pShowResult) {}
    bool show() override {
        gLog.push_back("show " + mTag);
        return mShowResult;
    }
    // Recording is all that happens here. No completion is reported, so an ad stays in its loading
    // state until the test calls onLoadCompleted itself.
    void processLoad() override { gLog.push_back("load " + mTag); }
    void onPause(bool) override { gLog.push_back("pause " + mTag); }

protected:
    std::string mTag;
    bool mShowResult;
};

// Adds the three calls that banners need beyond the common ones. The constructor is inherited, so
// tag and show result are passed just as for FakeHandler.
class FakeBannerHandler final : public FakeHandler<AdBannerHandler> {
public:
    using FakeHandler::FakeHandler;
    void setPosition(AdBanner::Position) override { gLog.push_back("move " + mTag); }
    void hide() override { gLog.push_back("hide " + mTag); }
    float getHeight() override { return 50; }
};

// Compares whole entries, so "load a" does not count an entry such as "load ab".
int countOf(const std::string& pEntry) {
    return static_cast<int>(std::count(gLog.begin(), gLog.end(), pEntry));
}

// A rewarded video with a recording handler; loading from construction, as a real one.
AdRewardVideo& addVideo(AdProvider& pTier, int pId, const std::string& pTag, int pChance, bool pReady,
                        bool pShowResult = true) {
    AdRewardVideo& ad = pTier.addRewardVideo(std::make_unique<AdRewardVideo>(
        pId, "net", "unit", std::make_unique<FakeHandler<AdRewardVideoHandler>>(pTag, pShowResult)));
    ad.setOfferChance(pChance);
    // Ends the load begun by the constructor: true leaves the ad ready, false leaves it idle with
    // nothing under way. The "load" entry of the construction stays in gLog, which is why tests
    // clear the log after adding their ads.
    ad.onLoadCompleted(pReady);
    return ad;
}

class AdProviderTest : public ::testing::Test {
protected:
    // gLog is shared by all tests in the process, so it has to be emptied before each one. The
    // fixed seed makes the weighted choice repeatable.
    void SetUp() override {
        gLog.clear();
        eng::seedRandom(7);
    }
};

} // namespace

// Follows one ad through idle, loading, ready and idle again, counting what reaches the handler at
// each step.
TEST_F(AdProviderTest, AnObjectLoadsOnceAtATimeAndGoesIdleWhenShown) {
    AdProvider tier;
    AdRewardVideo& ad = addVideo(tier, 0, "a", 1, false);
    EXPECT_EQ(gLog, std::vector<std::string>{"load a"}); // from construction
    ad.loadAd();
    ad.loadAd();
    EXPECT_EQ(countOf("load a"), 2); // the second call found the first under way
    EXPECT_TRUE(ad.isLoading());
    ad.onLoadCompleted(true);
    EXPECT_TRUE(ad.show());
    EXPECT_FALSE(ad.isReady());
    // Showing uses up the loaded ad but does not itself begin the next load; that waits for the
    // next request.
    EXPECT_FALSE(ad.isLoading());
    // Shown once, it must load again before it shows again.
    EXPECT_FALSE(ad.show());
    // The refused show never reached the handler, so this count stays at 1.
    EXPECT_EQ(countOf("show a"), 1);
    // One load from construction, one from the two loadAd calls and one begun by the refused show.
    EXPECT_EQ(countOf("load a"), 3);
}

// The ready ad has id 1 and is excluded, so the walk has to go on to the idle one with id 0.
TEST_F(AdProviderTest, ReadinessWalkSkipsExcludedIdsAndLoadsWhatItPasses) {
    AdProvider tier;
    addVideo(tier, 1, "excluded", 1, true);
    AdRewardVideo& second = addVideo(tier, 0, "second", 1, false);
    gLog.clear();

    // The answer is false even though a load has just begun: an ad that is loading does not count
    // as ready.
    EXPECT_FALSE(tier.getRewardVideoManager().isAdReady({1}));
    EXPECT_EQ(gLog, std::vector<std::string>{"load second"});
    EXPECT_TRUE(second.isLoading());
    // Without exclusions the first, ready object answers at once and nothing more loads.
    gLog.clear();
    EXPECT_TRUE(tier.hasRewardVideoReady());
    EXPECT_TRUE(gLog.empty());

    // A disabled list answers false and starts nothing.
    second.onLoadCompleted(false);
    tier.getRewardVideoManager().setEnable(false);
    EXPECT_FALSE(tier.hasRewardVideoReady());
    EXPECT_FALSE(second.isLoading());
    EXPECT_TRUE(gLog.empty());
}

// With budgets 5, 4 and 2 the best is 5, so the choice lies between A and B, while C is more than
// one below. The shown ad pays one from its budget and the others keep theirs. Many seeds are
// tried because a single draw could not show that both candidates can win.
TEST_F(AdProviderTest, RatioChoiceOffersOnlyBudgetsWithinOneOfTheBest) {
    std::set<std::string> chosen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::seedRandom(seed);
        AdProvider tier;
        AdRewardVideo& a = addVideo(tier, 0, "A", 5, true);
        AdRewardVideo& b = addVideo(tier, 0, "B", 4, true);
        AdRewardVideo& c = addVideo(tier, 0, "C", 2, true);
        gLog.clear();
        ASSERT_TRUE(tier.showRewardVideo({}));
        // Must stop the test on failure, as the lines below read gLog[0]. A size of one also
        // proves that a single handler was asked and that no load was started.
        ASSERT_EQ(gLog.size(), 1u);
        chosen.insert(gLog[0]);
        EXPECT_NE(gLog[0], "show C");
        if (gLog[0] == "show A") {
            // A paid one, 5 to 4, and B keeps its 4. In the other branch A keeps 5 and B goes from
            // 4 to 3.
            EXPECT_EQ(a.getOfferChance(), 4);
            EXPECT_EQ(b.getOfferChance(), 4);
        } else {
            EXPECT_EQ(a.getOfferChance(), 5);
            EXPECT_EQ(b.getOfferChance(), 3);
        }
        EXPECT_EQ(c.getOfferChance(), 2);
    }
    // Both names have to turn up over the 40 seeds, so the larger budget does not simply win each
    // time.
    EXPECT_EQ(chosen, (std::set<std::string>{"show A", "show B"}));
}

TEST_F(AdProviderTest, RatioChoiceEdges) {
    // One row per case: the budget before the show, what the handler answers, what the provider
    // must answer and the budget left afterwards.
    struct Case {
        const char* name;
        int chance;
        bool showResult;
        bool answer;
        int chanceAfter;
    } cases[] = {
        {"a ready object at budget 0 is still shown and stays at 0", 0, true, true, 0},
        {"a failed show still costs budget", 3, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdProvider tier;
        AdRewardVideo& ad = addVideo(tier, 0, "x", c.chance, true, c.showResult);
        gLog.clear();
        // With a single ready ad the provider passes on the handler's own answer, so the failed
        // show comes back as false.
        EXPECT_EQ(tier.showRewardVideo({}), c.answer);
        EXPECT_EQ(countOf("show x"), 1);
        EXPECT_EQ(ad.getOfferChance(), c.chanceAfter);
        // A failed show uses up the loaded ad just as a successful one does, and no reload begins
        // by itself.
        EXPECT_FALSE(ad.isReady());
        EXPECT_FALSE(ad.isLoading());
        // The new day restores the configured budget.
        tier.onNewDay();
        // The budget set through setOfferChance is the one restored: the second case goes from 2
        // back to 3, and the first stays at 0.
        EXPECT_EQ(ad.getOfferChance(), c.chance);
    }

    // Nothing ready, or the only ready one excluded: no show, the idle ones start loading.
    AdProvider tier;
    addVideo(tier, 1, "excluded", 5, true);
    AdRewardVideo& idle = addVideo(tier, 0, "idle", 5, false);
    gLog.clear();
    // Excluding id 1 rules out the only ready ad. Its budget of 5 does not help, since exclusion
    // comes before the choice.
    EXPECT_FALSE(tier.showRewardVideo({1}));
    EXPECT_EQ(gLog, std::vector<std::string>{"load idle"});
    EXPECT_TRUE(idle.isLoading());
    EXPECT_FALSE(AdProvider().showRewardVideo({}));
}

// Banner 0 is idle and banner 1 ready, which tells the chosen banner apart from the one that
// merely comes first in the list.
TEST_F(AdProviderTest, BannersHideTheUnrelatedAndSetEnableHidesAll) {
    AdProvider tier;
    AdBanner& b0 = tier.addBanner(
        std::make_unique<AdBanner>(0, "net", "u0", std::make_unique<FakeBannerHandler>("0", true)));
    AdBanner& b1 = tier.addBanner(
        std::make_unique<AdBanner>(0, "net", "u1", std::make_unique<FakeBannerHandler>("1", true)));
    b0.onLoadCompleted(false);
    b1.onLoadCompleted(true);
    gLog.clear();

    // The ready one is chosen, the other hidden, then it moves and shows.
    EXPECT_TRUE(tier.showBanner(AdBanner::Position::TOP_LEFT));
    EXPECT_EQ(tier.getCurrentActiveBanner(), &b1);
    // There is no "load 0" entry: while another banner is ready, the idle one is hidden but not
    // asked to load.
    EXPECT_EQ(gLog, (std::vector<std::string>{"hide 0", "move 1", "show 1"}));
    // Same position again: no move.
    gLog.clear();
    EXPECT_TRUE(b1.showBannerAt(AdBanner::Position::TOP_LEFT));
    // The banner remembers its last position, so the handler is asked to move only when the
    // position changes.
    EXPECT_EQ(gLog, std::vector<std::string>{"show 1"});

    // Switching the list on hides the banners just as switching it off does, so a caller has to
    // show one again after either.
    for (bool enable : {true, false}) {
        SCOPED_TRACE(enable ? "enable" : "disable");
        gLog.clear();
        tier.getBannerManager().setEnable(enable);
        EXPECT_EQ(gLog, (std::vector<std::string>{"hide 0", "hide 1"}));
    }
    // Disabled: the housekeeping forgets the active banner and hides every one.
    gLog.clear();
    tier.update();
    EXPECT_EQ(tier.getCurrentActiveBanner(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"hide 0", "hide 1"}));
    EXPECT_FALSE(tier.getBannerManager().isAdReady({}));

    // No banner ready: every idle one loads and banner 0 is used.
    AdProvider cold;
    AdBanner& c0 = cold.addBanner(
        std::make_unique<AdBanner>(0, "net", "u", std::make_unique<FakeBannerHandler>("c0", true)));
    c0.onLoadCompleted(false);
    gLog.clear();
    // The answer is true and c0 becomes the active banner although its load has only just been
    // started.
    EXPECT_TRUE(cold.showBanner(AdBanner::Position::BOTTOM_CENTER));
    EXPECT_EQ(cold.getCurrentActiveBanner(), &c0);
    EXPECT_EQ(countOf("load c0"), 1);
    // With no banner in the list there is no banner 0 to fall back on, so both ways of showing
    // answer false.
    EXPECT_FALSE(AdProvider().showBanner(AdBanner::Position::BOTTOM_CENTER));
    EXPECT_FALSE(AdProvider().showRandomBanner(AdBanner::Position::BOTTOM_CENTER));
}

// The idle wall is told to load and passed over, then the ready one is shown and ends the walk.
// The third wall is ready too but is never asked, although the second one's show failed.
TEST_F(AdProviderTest, OfferWallWalkShowsTheFirstReadyWhateverItsShowAnswers) {
    AdProvider tier;
    auto add = [&](const char* pTag, bool pReady, bool pShows) -> AdOfferWall& {
        AdOfferWall& w = tier.addOfferWall(std::make_unique<AdOfferWall>(
            0, "net", "u", std::make_unique<FakeHandler<AdHandler<AdOfferWall>>>(pTag, pShows)));
        w.onLoadCompleted(pReady);
        return w;
    };
    add("idle", false, true);
    AdOfferWall& failing = add("failing", true, false);
    add("later", true, true);
    gLog.clear();
    // True means that a ready wall was found and asked, not that its show succeeded.
    EXPECT_TRUE(tier.showOfferWall());
    EXPECT_EQ(gLog, (std::vector<std::string>{"load idle", "show failing"}));
    EXPECT_FALSE(failing.isReady());

    gLog.clear();
    AdProvider none;
    EXPECT_FALSE(none.showOfferWall());
}

TEST_F(AdProviderTest, LifecycleFansOutInListOrder) {
    AdProvider tier;
    addVideo(tier, 0, "video", 1, true);
    tier.addInterstital(std::make_unique<AdInterstitial>(
        0, "net", "u", std::make_unique<FakeHandler<AdInterstitialHandler>>("inter", true)));
    tier.addOfferWall(std::make_unique<AdOfferWall>(
        0, "net", "u", std::make_unique<FakeHandler<AdHandler<AdOfferWall>>>("wall", true)));
    tier.addBanner(
        std::make_unique<AdBanner>(0, "net", "u", std::make_unique<FakeBannerHandler>("banner", true)));
    gLog.clear();
    tier.onPause(true);
    // The ads were added as video, interstitial, wall and banner, yet the calls come the other way
    // round: the order goes by kind of ad, not by when each was added.
    EXPECT_EQ(gLog, (std::vector<std::string>{"pause banner", "pause wall", "pause inter", "pause video"}));
}
