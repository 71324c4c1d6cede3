// The wired network's handlers over the ads stand-in: the reward only after both the earned and the
// closed notice, the watch notice only when earned comes first, a fresh ad after every close, late
// notices of a dropped ad, banner positions and the one SDK initialisation.
#include "online/AdmobAdapter.h"

#include "framework/AdProvider.h"
#include "sdk/AdNetworkStandIn.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kestrix::AdBanner;
using kestrix::AdRewardVideo;

namespace {

constexpr const char* UNIT = "standin/rewarded/test";
constexpr const char* BANNER_UNIT = "standin/banner/test";

class AdmobAdapterTest : public ::testing::Test {
protected:
    AdNetworkStandIn& sdk() { return AdNetworkStandIn::of(h.engine()); }
    AdmobAdapter& adapter() { return AdmobAdapter::getInstance("app"); }

    // A rewarded video that records its notices into mNotices.
    AdRewardVideo& video() {
        if (!mVideo) {
            mVideo = std::make_unique<AdRewardVideo>(0, "admob", UNIT, adapter().getRewardVideo());
            mVideo->onImpressionCallback = [this](const std::string& n) {
                mNotices.push_back("impression " + n);
            };
            mVideo->onImpressionCompletedCallback = [this](const std::string& n) {
                mNotices.push_back("watched " + n);
            };
            mVideo->setRewardCallback([this](const std::string& n) { mNotices.push_back("reward " + n); });
            mVideo->setInteruptCallback(
                [this](const std::string& n) { mNotices.push_back("interrupt " + n); });
        }
        return *mVideo;
    }
    AdmobAdReward& handler() { return static_cast<AdmobAdReward&>(*video().handler()); }

    testkit::HeadlessEngine h;
    std::unique_ptr<AdRewardVideo> mVideo;
    std::vector<std::string> mNotices;
};

} // namespace

TEST_F(AdmobAdapterTest, TheSdkIsInitialisedOnceWithThePauseAndMuteOptions) {
    AdmobAdapter* first = &adapter();
    EXPECT_EQ(&adapter(), first);
    EXPECT_EQ(sdk().initializeCount(), 1);
    EXPECT_TRUE(sdk().pauseOnBackground());
    EXPECT_TRUE(sdk().muted());
}

TEST_F(AdmobAdapterTest, RewardComesOnceAfterBothNoticesWhateverTheirOrder) {
    struct Case {
        const char* name;
        AdShowOutcome outcome;
        std::vector<std::string> notices; // after the show, frame by frame
    } cases[] = {
        {"opening, earned, closed",
         AdShowOutcome::OpeningEarnedClosed,
         {"impression admob", "watched admob", "reward admob"}},
        {"opening, closed, earned",
         AdShowOutcome::OpeningClosedEarned,
         {"impression admob", "interrupt admob", "reward admob"}},
        {"opening, closed", AdShowOutcome::OpeningClosed, {"impression admob", "interrupt admob"}},
        {"failed to show", AdShowOutcome::FailedToShow, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mVideo.reset();
        mNotices.clear();
        const int created = sdk().createdCount(UNIT);
        AdRewardVideo& ad = video();
        EXPECT_TRUE(ad.isLoading());
        h.runFrames(1);
        ASSERT_TRUE(ad.isReady());

        sdk().scriptShow(UNIT, c.outcome);
        ASSERT_TRUE(ad.show());
        EXPECT_TRUE(mNotices.empty()); // never inside show
        h.runFrames(5);
        EXPECT_EQ(mNotices, c.notices);
        const bool closed = c.outcome != AdShowOutcome::FailedToShow;
        // Every close drops the ad for a fresh one that loads at once.
        EXPECT_EQ(sdk().createdCount(UNIT) - created, closed ? 2 : 1);
        EXPECT_EQ(ad.isReady(), closed);
        if (c.outcome == AdShowOutcome::OpeningClosed) {
            EXPECT_TRUE(handler().rewardVideoClosed); // until the next opening
            EXPECT_FALSE(handler().rewardVideoCompleted);
        }
    }
}

TEST_F(AdmobAdapterTest, LateNoticesOfADroppedAdPayNothingMore) {
    AdRewardVideo& ad = video();
    h.runFrames(1);
    const std::shared_ptr<adsdk::RewardedAd> first = handler().adView();
    sdk().scriptShow(UNIT, AdShowOutcome::OpeningEarnedClosed);
    ASSERT_TRUE(ad.show());
    h.runFrames(4);
    ASSERT_EQ(mNotices, (std::vector<std::string>{"impression admob", "watched admob", "reward admob"}));
    ASSERT_NE(handler().adView(), first);

    // The dropped ad repeats itself: no second watch, reward or interrupt, and the new ad stays ready.
    first->notices.closed();
    first->notices.earned();
    first->notices.failedToLoad("late");
    EXPECT_EQ(mNotices.size(), 3u);
    EXPECT_TRUE(ad.isReady());

    // Closed before earned: the dropped ad still owes its earned notice, once.
    mNotices.clear();
    const std::shared_ptr<adsdk::RewardedAd> second = handler().adView();
    sdk().scriptShow(UNIT, AdShowOutcome::OpeningClosed);
    ASSERT_TRUE(ad.show());
    h.runFrames(3);
    second->notices.earned();
    second->notices.earned();
    EXPECT_EQ(mNotices, (std::vector<std::string>{"impression admob", "interrupt admob", "reward admob"}));

    // What a dropped ad owes is forfeited once another video is shown.
    mNotices.clear();
    const std::shared_ptr<adsdk::RewardedAd> third = handler().adView();
    sdk().scriptShow(UNIT, AdShowOutcome::OpeningClosed);
    ASSERT_TRUE(ad.show());
    h.runFrames(3);
    ASSERT_TRUE(ad.isReady());
    sdk().scriptShow(UNIT, AdShowOutcome::FailedToShow);
    ASSERT_TRUE(ad.show());
    third->notices.earned();
    h.runFrames(2);
    EXPECT_EQ(mNotices, (std::vector<std::string>{"impression admob", "interrupt admob"}));
}

TEST_F(AdmobAdapterTest, InterstitialReportsItsImpressionAndReloadsAfterClose) {
    std::vector<std::string> seen;
    kestrix::AdInterstitial ad(0, "admob", "standin/interstitial/test", adapter().getInterstitial());
    ad.onImpressionCallback = [&](const std::string& n) { seen.push_back(n); };
    h.runFrames(1);
    ASSERT_TRUE(ad.isReady());
    sdk().scriptShow("standin/interstitial/test", AdShowOutcome::OpeningClosed);
    ASSERT_TRUE(ad.show());
    h.runFrames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"admob"});
    EXPECT_EQ(sdk().createdCount("standin/interstitial/test"), 1); // the same SDK ad, loaded again
    EXPECT_EQ(sdk().loadCount("standin/interstitial/test"), 2);
    EXPECT_TRUE(ad.isReady());
}

TEST_F(AdmobAdapterTest, BannerIsPlacedLoadedAndHidden) {
    AdBanner banner(0, "admob", BANNER_UNIT, adapter().getBanner());
    auto& handler = static_cast<AdmobBanner&>(*banner.handler());
    EXPECT_EQ(handler.adView(), nullptr); // no view before the first position
    EXPECT_EQ(handler.getHeight(), 0.0f);

    // A fresh banner: a bottom-centred view starts loading and does not show yet.
    sdk().setLoad(BANNER_UNIT, {AdLoadOutcome::Fail});
    handler.setPosition(AdBanner::Position::BOTTOM_CENTER);
    ASSERT_NE(handler.adView(), nullptr);
    EXPECT_EQ(AdNetworkStandIn::positionOf(*handler.adView()), adsdk::AdPosition::Bottom);
    EXPECT_EQ(sdk().loadCount(BANNER_UNIT), 1);
    EXPECT_FALSE(AdNetworkStandIn::isShowing(*handler.adView()));
    EXPECT_FALSE(handler.show());

    // Same position while not ready (the load failed): only a load, on the same view.
    h.runFrames(1);
    sdk().setLoad(BANNER_UNIT, {AdLoadOutcome::Succeed});
    ASSERT_FALSE(banner.isLoading());
    const auto view = handler.adView();
    handler.setPosition(AdBanner::Position::BOTTOM_CENTER);
    EXPECT_EQ(handler.adView(), view);
    EXPECT_EQ(sdk().loadCount(BANNER_UNIT), 2);
    EXPECT_FALSE(AdNetworkStandIn::isShowing(*view));
    h.runFrames(1);
    ASSERT_TRUE(banner.isReady());
    handler.setPosition(AdBanner::Position::BOTTOM_CENTER);
    EXPECT_TRUE(AdNetworkStandIn::isShowing(*view));
    EXPECT_EQ(handler.getHeight(), 50.0f);

    // Hidden: the view goes away and the banner is idle, to be loaded again.
    handler.hide();
    EXPECT_FALSE(AdNetworkStandIn::isShowing(*view));
    EXPECT_FALSE(banner.isReady());
    EXPECT_FALSE(banner.isLoading());
}

TEST_F(AdmobAdapterTest, BannerPositionsMapToTheSdk) {
    using P = AdBanner::Position;
    using S = adsdk::AdPosition;
    const std::pair<P, S> table[] = {{P::TOP_LEFT, S::TopLeft},         {P::TOP_CENTER, S::Top},
                                     {P::TOP_RIGHT, S::TopRight},       {P::BOTTOM_LEFT, S::BottomLeft},
                                     {P::BOTTOM_RIGHT, S::BottomRight}, {P::BOTTOM_CENTER, S::Bottom}};
    AdBanner banner(0, "admob", BANNER_UNIT, adapter().getBanner());
    auto& handler = static_cast<AdmobBanner&>(*banner.handler());
    int views = sdk().createdCount(BANNER_UNIT);
    for (const auto& [position, expected] : table) {
        SCOPED_TRACE(static_cast<int>(position));
        handler.setPosition(position);
        EXPECT_EQ(sdk().createdCount(BANNER_UNIT), ++views); // each move makes a new view
        EXPECT_EQ(AdNetworkStandIn::positionOf(*handler.adView()), expected);
    }
    EXPECT_EQ(AdmobAdapter::toSdkPosition(P::UNDEFINDED), S::Bottom);
}
