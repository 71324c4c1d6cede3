// The ads manager over the shipped configurations and the ads stand-in: the tier order, the
// start step, one grant per offer one frame after the reward, offers that show nothing, and the
// readiness polling in unscaled time.
#include "online/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AnalyticsSdk.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* HIGH = "standin/rewarded/high";
constexpr const char* MID = "standin/rewarded/mid";
constexpr const char* NORMAL = "standin/rewarded/normal";

class AdManagerTest : public ::testing::Test {
protected:
    AdNetworkStandIn& sdk() { return AdNetworkStandIn::of(h.engine()); }
    // The manager made on first use, past its start step and its first loads.
    AdManager& started() {
        AdManager* m = AdManager::getInstance();
        // The first frame runs the start step that builds the tiers; the second brings in the
        // results of their first loads.
        h.runFrames(2);
        return *m;
    }

    testkit::HeadlessEngine h;
    int grants = 0;
};

} // namespace

TEST_F(AdManagerTest, FirstUseMakesAPersistentManagerWhoseTiersComeAtItsStart) {
    AdManager* m = AdManager::getInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name(), "AdManager");
    EXPECT_EQ(AdManager::getInstance(), m);
    // Until the start step has run there are no tiers, so nothing can be ready and an offer has no
    // video to show.
    EXPECT_FALSE(m->hasRewardVideo());
    EXPECT_EQ(m->adProviderHigh(), nullptr);
    m->offerRewardVideo([this] { ++grants; }, "win_x3"); // does nothing yet
    EXPECT_FALSE(m->hasPendingAction());

    h.runFrames(1);
    ASSERT_NE(m->adProviderHigh(), nullptr);
    ASSERT_NE(m->adProviderMid(), nullptr);
    ASSERT_NE(m->adProviderNormal(), nullptr);
    EXPECT_EQ(m->adProviderHigh()->getTotalRewardVideo(), 1);
    EXPECT_EQ(m->adProviderHigh()->getRewardVideoByIndex(0)->getOfferChance(), 5);
    EXPECT_EQ(sdk().initializeCount(), 1); // one adapter for the three tiers
    h.runFrames(1);
    EXPECT_TRUE(m->hasRewardVideo());
    // The object outlives scene changes.
    EXPECT_EQ(&h.engine().scenes().persistentScene(), &m->gameObject().scene());
}

TEST_F(AdManagerTest, TheVideoComesFromTheFirstTierThatHasOneReady) {
    struct Case {
        const char* name;
        bool highLoads, midLoads;
        const char* shownUnit;
    } cases[] = {
        {"all ready: High", true, true, HIGH},
        {"High empty: Mid", false, true, MID},
        {"High and Mid empty: Normal", false, false, NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case, because the load scripts must be in place before the manager's
        // start step asks for the first videos.
        testkit::HeadlessEngine fresh;
        AdNetworkStandIn& ads = AdNetworkStandIn::of(fresh.engine());
        ads.setLoad(HIGH, {c.highLoads ? AdLoadOutcome::Succeed : AdLoadOutcome::Never});
        ads.setLoad(MID, {c.midLoads ? AdLoadOutcome::Succeed : AdLoadOutcome::Never});
        AdManager* m = AdManager::getInstance();
        fresh.runFrames(2);
        // Every unit is able to show, so readiness alone decides which one is used.
        for (const char* unit : {HIGH, MID, NORMAL})
            ads.scriptShow(unit, AdShowOutcome::OpeningEarnedClosed);
        ASSERT_TRUE(m->hasRewardVideo());
        m->offerRewardVideo([] {}, "spin");
        // Exactly one unit may have been shown. The comparison is of pointers, which works because
        // the table and this list use the same constants; a literal spelled out in the table might
        // not match.
        for (const char* unit : {HIGH, MID, NORMAL})
            EXPECT_EQ(ads.showCount(unit), unit == c.shownUnit ? 1 : 0) << unit;
    }
}

TEST_F(AdManagerTest, AnOfferGrantsOnceOneFrameAfterTheReward) {
    AdManager& m = started();
    sdk().scriptShow(HIGH, AdShowOutcome::OpeningEarnedClosed);
    m.offerRewardVideo([this] { ++grants; }, "win_x3");
    EXPECT_EQ(m.getSource(), "win_x3");
    h.runUntil(
        [&] {
            // The second creation marks the close, as the closed ad is replaced at once; its
            // replacement is still loading, so the video is not ready. With grants still 0, this
            // stops in the frame of the reward itself.
            return !m.adProviderHigh()->getRewardVideoByIndex(0)->isReady() && grants == 0 &&
                   sdk().createdCount(HIGH) == 2;
        },
        10);
    // The reward came with the closed notice in this frame; the grant waits for the next.
    EXPECT_EQ(grants, 0);
    h.runFrames(1);
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(m.hasPendingAction());

    // Two reward reports of one offer: one grant.
    ASSERT_TRUE(m.adProviderHigh()->getRewardVideoByIndex(0)->isReady());
    // This show earns nothing by script, so the only reward reports are the two direct calls
    // below.
    sdk().scriptShow(HIGH, AdShowOutcome::OpeningClosed);
    m.offerRewardVideo([this] { ++grants; }, "spin");
    m.onRewardCallback("admob");
    m.onRewardCallback("admob");
    h.runFrames(1);
    EXPECT_EQ(grants, 2);
    h.runFrames(5);
    EXPECT_EQ(grants, 2);
}

TEST_F(AdManagerTest, AnOfferThatShowsNothingIsNeverPaid) {
    // Scripted before started(), whose frames would otherwise load all three videos.
    for (const char* unit : {HIGH, MID, NORMAL})
        sdk().setLoad(unit, {AdLoadOutcome::Never});
    AdManager& m = started();

    // Nothing ready: nothing shown, nothing kept.
    m.offerRewardVideo([this] { ++grants; }, "refresh");
    EXPECT_FALSE(m.hasPendingAction());
    for (const char* unit : {HIGH, MID, NORMAL})
        EXPECT_EQ(sdk().showCount(unit), 0);

    // A tier that claims a ready video whose SDK ad cannot show: the offer is dropped.
    m.adProviderMid()->getRewardVideoByIndex(0)->onLoadCompleted(true);
    // The offer picks Mid, its show is refused, and both the action and the source are cleared, so
    // the reward report that follows finds nothing to pay.
    m.offerRewardVideo([this] { ++grants; }, "spin");
    EXPECT_FALSE(m.hasPendingAction());
    EXPECT_EQ(m.getSource(), "");
    m.onRewardCallback("admob");
    h.runFrames(2);
    EXPECT_EQ(grants, 0);
}

TEST_F(AdManagerTest, TheWatchEventCarriesTheOffersSourceAndTheNetwork) {
    AdManager& m = started();
    sdk().scriptShow(HIGH, AdShowOutcome::OpeningEarnedClosed);
    // The whole event list is compared below, so whatever was logged during the start has to go
    // first.
    AnalyticsSdk::of(h.engine()).clearEvents();
    m.offerRewardVideo([] {}, "mystery_chest");
    h.runFrames(4);
    EXPECT_EQ(AnalyticsSdk::of(h.engine()).events(),
              (std::vector<AnalyticsEvent>{
                  {"watch_rewarded_video", {{"source", "mystery_chest"}, {"network", "admob"}}}}));
    EXPECT_GT(m.timeSinceShowInterstitalOrReward, 0.0f);
}

TEST_F(AdManagerTest, PollingRefreshesByUnscaledTimeKeepingTheRemainder) {
    // The interval is 5 s. Frames of 0.25 s reach it on frame 20 with nothing over; frames of 0.75
    // s stand at 4.5 after six and at 5.25 after seven, leaving 0.25. Time scale 0 has to give the
    // same as 1. These steps are exact in binary, so no rounding shifts the frame.
    struct Case {
        double frame;
        int refreshFrame;
        float remainder;
        float timeScale;
    } cases[] = {{0.25, 20, 0.0f, 1.0f}, {0.75, 7, 0.25f, 1.0f}, {0.25, 20, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " s frames at time scale " + std::to_string(c.timeScale));
        testkit::HeadlessEngine fresh;
        AdNetworkStandIn& ads = AdNetworkStandIn::of(fresh.engine());
        ads.setLoad("poll/video", {AdLoadOutcome::Fail}); // idle again after each load
        AdNetworkConfig config;
        config.adNetworkRefreshSecondsInterval = 5;
        config.admob_android.emplace();
        // Both the switch and an application id are needed, or the tier would be built without any
        // video.
        config.admob_android->isEnableSdk = true;
        config.admob_android->appId = "app";
        config.admob_android->rewardVideoAd = {"poll/video", 1, true};
        eng::GameObject& o = fresh.create("Tier");
        AdNetworkInit& tier = o.addComponent<AdNetworkInit>().init(config);
        fresh.engine().time().setTimeScale(c.timeScale);
        ASSERT_EQ(ads.loadCount("poll/video"), 1); // built loading
        for (int frame = 1; frame <= c.refreshFrame; ++frame) {
            fresh.engine().frame(c.frame);
            // Checked on every frame, so a refresh that comes early fails as well as one that
            // comes late.
            ASSERT_EQ(ads.loadCount("poll/video"), frame < c.refreshFrame ? 1 : 2) << "frame " << frame;
        }
        // What exceeds the interval counts towards the next one, so long frames do not stretch the
        // polling period.
        EXPECT_FLOAT_EQ(tier.secondsSinceLastRefresh(), c.remainder);
    }
}

TEST_F(AdManagerTest, ConfigurationsReadAsPlainRecordsAndAnUnusableEntryBuildsAnEmptyTier) {
    const auto shipped = loadAdNetworkConfig(h.engine().resources(), "assets/ads/AdNetworkConfigHigh.json");
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(shipped->adNetworkRefreshSecondsInterval, 30);
    ASSERT_TRUE(shipped->admob_android.has_value());
    EXPECT_EQ(shipped->admob_android->rewardVideoAd.campaignId, HIGH);
    EXPECT_EQ(shipped->admob_android->rewardVideoAd.offerChance, 5);
    // A path that climbs upwards and a missing file both give an empty optional, not an exception.
    EXPECT_FALSE(loadAdNetworkConfig(h.engine().resources(), "../secrets.json").has_value());
    EXPECT_FALSE(loadAdNetworkConfig(h.engine().resources(), "assets/ads/Missing.json").has_value());

    // The parses field says whether the text is accepted at all; the counts say what a tier then
    // builds. A switched-off SDK or a missing id is valid text that yields no ads.
    struct Case {
        const char* name;
        const char* json;
        bool parses;
        int banners, interstitials, videos;
    } cases[] = {
        {"everything on",
         R"({"admob_android": {"isEnableSdk": true, "appId": "a", "bannerCampaign": "b",
             "interstitalAd": {"campaignId": "i", "offerChance": 2, "isEnable": true},
             "rewardVideoAd": {"campaignId": "v", "offerChance": 2, "isEnable": true}}})",
         true, 1, 1, 1},
        {"video disabled",
         R"({"admob_android": {"isEnableSdk": true, "appId": "a",
             "rewardVideoAd": {"campaignId": "v", "offerChance": 2, "isEnable": false}}})",
         true, 0, 0, 0},
        {"no admob entry", R"({"adNetworkRefreshSecondsInterval": 5})", true, 0, 0, 0},
        {"sdk off", R"({"admob_android": {"isEnableSdk": false, "appId": "a", "bannerCampaign": "b"}})", true,
         0, 0, 0},
        {"no application id", R"({"admob_android": {"isEnableSdk": true, "bannerCampaign": "b"}})", true, 0,
         0, 0},
        {"not JSON", "{", false, 0, 0, 0},
        {"a field of the wrong type", R"({"adNetworkRefreshSecondsInterval": "soon"})", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<AdNetworkConfig> config = parseAdNetworkConfig(c.json, error);
        ASSERT_EQ(config.has_value(), c.parses) << error;
        eng::GameObject& o = h.create(c.name);
        // A refused text falls back to a default configuration, so it too goes through init and
        // must give a tier with a provider and no ads.
        AdNetworkInit& tier = o.addComponent<AdNetworkInit>().init(config.value_or(AdNetworkConfig{}));
        kestrix::AdProvider& p = *tier.getAdProvider();
        EXPECT_EQ(p.getTotalBanner(), c.banners);
        EXPECT_EQ(p.getTotalInterstitials(), c.interstitials);
        // A disabled video is left out of the provider, not kept as one that never gets ready.
        EXPECT_EQ(p.getTotalRewardVideo(), c.videos);
        h.runFrames(2);
        EXPECT_EQ(p.hasRewardVideoReady(), c.videos > 0);
    }
}
