// The ads stand-in: scripted load outcomes by ad unit id, notices only in later frames, a show that
// fails without a script or a presenter.
#include "sdk/AdNetworkStandIn.h"

#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the ad's notices as "frame: notice".
struct Recorder {
    std::vector<std::string> seen;
    // The handlers keep pointers to this recorder and the engine, so both must stay alive and in
    // place while the ad can still raise notices.
    void attach(adsdk::Ad& pAd, eng::Engine& pEngine) {
        auto note = [this, &pEngine](const char* pName) {
            // The generic parameter pack lets one handler fit notices with different arguments;
            // their values are dropped and just the frame and the name are kept.
            return [this, &pEngine, pName](auto&&...) {
                seen.push_back(std::to_string(pEngine.time().frameCount()) + ": " + pName);
            };
        };
        pAd.notices.loaded = note("loaded");
        pAd.notices.failedToLoad = note("failed to load");
        pAd.notices.opening = note("opening");
        pAd.notices.closed = note("closed");
        pAd.notices.failedToShow = note("failed to show");
        pAd.notices.earned = note("earned");
    }
};

} // namespace

TEST(AdNetworkStandIn, LoadsEndAsScriptedInLaterFrames) {
    struct Case {
        const char* name;
        AdNetworkStandIn::LoadScript script;
        std::vector<std::string> seen;
        bool loaded;
    } cases[] = {
        {"succeeds after 3 frames", {AdLoadOutcome::Succeed, 3}, {"3: loaded"}, true},
        {"a count below 1 still waits a frame", {AdLoadOutcome::Succeed, 0}, {"1: loaded"}, true},
        {"fails", {AdLoadOutcome::Fail}, {"1: failed to load"}, false},
        {"never answers", {AdLoadOutcome::Never}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case starts the frame count at zero, so "3: loaded" means three
        // frames after loadAd.
        testkit::HeadlessEngine h;
        AdNetworkStandIn& sdk = AdNetworkStandIn::of(h.engine());
        // The script is filed under the ad unit id before the load is asked for; the ad made from
        // the same id then follows it.
        sdk.setLoad("unit", c.script);
        auto ad = sdk.createRewardedAd("unit");
        Recorder r;
        r.attach(*ad, h.engine());
        ad->loadAd({});
        EXPECT_TRUE(r.seen.empty()); // never inside loadAd
        // Five frames outlast the longest scripted wait of 3, so an empty list for the silent case
        // means no answer, not a late one.
        h.runFrames(5);
        EXPECT_EQ(r.seen, c.seen);
        EXPECT_EQ(ad->isLoaded(), c.loaded);
    }
}

TEST(AdNetworkStandIn, ShowsNeedALoadedAdAndAScriptOrAPresenter) {
    testkit::HeadlessEngine h;
    AdNetworkStandIn& sdk = AdNetworkStandIn::of(h.engine());
    auto ad = sdk.createRewardedAd("unit");
    Recorder r;
    r.attach(*ad, h.engine());
    ad->show(); // not loaded
    ad->loadAd({});
    h.runFrames(1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show(); // loaded, but nobody to play it
    // show uses up the loaded ad at once, while its failure notice waits for the next frame.
    // Another show needs a new load first.
    EXPECT_FALSE(ad->isLoaded());
    h.runFrames(1);
    // The notices keep the order of the calls: the early show was asked before the load, so its
    // failure comes first within frame 1.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"1: failed to show", "1: loaded", "2: failed to show"}));

    // A presenter's steps are raised in the frame after each one happens.
    struct Instant final : AdPresenter {
        // All three steps are called before present returns, the hardest case for the rule that
        // notices come later: they must still be held back to the next frame, in this order.
        void present(const std::string&, bool, Steps pSteps) override {
            pSteps.opening();
            pSteps.earned();
            pSteps.closed();
        }
    };
    sdk.setPresenter(std::make_shared<Instant>());
    // Clearing the list does not reset the engine's frame count, so the next load is heard in
    // frame 3 and the steps in frame 4.
    r.seen.clear();
    ad->loadAd({});
    h.runFrames(1);
    ad->show();
    EXPECT_EQ(r.seen, std::vector<std::string>{"3: loaded"});
    h.runFrames(1);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"3: loaded", "4: opening", "4: earned", "4: closed"}));
}
