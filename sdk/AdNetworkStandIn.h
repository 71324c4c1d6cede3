// The desktop stand-in for the ads network: ads per ad unit id whose loads and shows end as scripted.
// A load succeeds after N frames, fails, or never answers; a show raises opening-earned-closed,
// opening-closed-earned, opening-closed (no reward) or failed-to-show, one notice per frame starting
// the frame after show(). Without a scripted show outcome a presenter decides (the windowed game's
// "AD" overlay); without either the show fails. Notices are raised at the start of a frame's update.
// One per Engine (Engine::system). Main thread only; no network, nothing kept across runs.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "sdk/AdsSdk.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class AdLoadOutcome { Succeed, Fail, Never };
enum class AdShowOutcome { OpeningEarnedClosed, OpeningClosedEarned, OpeningClosed, FailedToShow };

// Plays a shown ad to the player; reports each step as it happens.
class AdPresenter {
public:
    struct Steps {
        std::function<void()> opening, earned, closed;
    };
    virtual ~AdPresenter() = default;
    // pRewarded: the ad pays a reward when watched to its end.
    virtual void present(const std::string& pAdUnitId, bool pRewarded, Steps pSteps) = 0;
};

class AdNetworkStandIn final : public eng::EngineSystem, public adsdk::AdsSdk {
public:
    struct LoadScript {
        AdLoadOutcome outcome = AdLoadOutcome::Succeed;
        int frames = 1; // Succeed: frames until the loaded notice, at least 1
    };

    explicit AdNetworkStandIn(eng::Engine& pEngine);
    ~AdNetworkStandIn() override;
    [[nodiscard]] static AdNetworkStandIn& of(eng::Engine& pEngine) {
        return pEngine.system<AdNetworkStandIn>();
    }

    void initialize(std::function<void()> pCompleted) override;
    void setiOSAppPauseOnBackground(bool pPause) override { mPauseOnBackground = pPause; }
    void setApplicationMuted(bool pMuted) override { mMuted = pMuted; }
    std::shared_ptr<adsdk::RewardedAd> createRewardedAd(const std::string& pAdUnitId) override;
    std::shared_ptr<adsdk::InterstitialAd> createInterstitial(const std::string& pAdUnitId) override;
    std::shared_ptr<adsdk::BannerView> createBanner(const std::string& pAdUnitId,
                                                    adsdk::AdPosition pPosition) override;

    // How every later load of that ad unit ends (until scripted again).
    void setLoad(const std::string& pAdUnitId, LoadScript pScript) { mLoads[pAdUnitId] = pScript; }
    // The outcome of the next show of that ad unit, taken before the presenter.
    void scriptShow(const std::string& pAdUnitId, AdShowOutcome pOutcome) {
        mShows[pAdUnitId].push_back(pOutcome);
    }
    void setPresenter(std::shared_ptr<AdPresenter> pPresenter) { mPresenter = std::move(pPresenter); }

    // Unique per stand-in made in this process (an address may be reused by the next engine's).
    [[nodiscard]] uint64_t serial() const { return mSerial; }
    [[nodiscard]] int initializeCount() const { return mInitializeCount; }
    [[nodiscard]] bool pauseOnBackground() const { return mPauseOnBackground; }
    [[nodiscard]] bool muted() const { return mMuted; }
    // Ads made so far, per ad unit id, and load requests so far.
    [[nodiscard]] int createdCount(const std::string& pAdUnitId) const;
    [[nodiscard]] int loadCount(const std::string& pAdUnitId) const;
    [[nodiscard]] int showCount(const std::string& pAdUnitId) const;
    // Where a banner view of this stand-in sits, and whether it is shown.
    [[nodiscard]] static adsdk::AdPosition positionOf(const adsdk::BannerView& pBanner);
    [[nodiscard]] static bool isShowing(const adsdk::BannerView& pBanner);

    // What the stand-in knows of one ad it made (internal).
    struct AdState {
        std::string unitId;
        bool rewarded = false;
        bool banner = false;
        bool loaded = false;
        bool showing = false; // banners
        adsdk::AdPosition position = adsdk::AdPosition::Bottom;
        uint64_t loadTicket = 0;
    };
    void load(const std::shared_ptr<adsdk::Ad>& pAd, AdState& pState);
    void show(const std::shared_ptr<adsdk::Ad>& pAd, AdState& pState);

private:
    enum class Notice { Loaded, FailedToLoad, Opening, Earned, Closed, FailedToShow };
    struct Pending {
        std::shared_ptr<adsdk::Ad> ad;
        AdState* state;
        Notice notice;
        int64_t dueFrame;
        uint64_t ticket;
    };
    void queue(const std::shared_ptr<adsdk::Ad>& pAd, AdState& pState, Notice pNotice, int64_t pDelayFrames);
    void deliver();

    eng::Engine& mEngine;
    std::map<std::string, LoadScript> mLoads;
    std::map<std::string, std::deque<AdShowOutcome>> mShows;
    std::map<std::string, int> mCreated, mLoadCount, mShowCount;
    // Ads hold it weakly: an ad that outlives its engine's stand-in does nothing.
    std::shared_ptr<AdNetworkStandIn*> mSelf;
    std::vector<Pending> mPending;
    std::shared_ptr<AdPresenter> mPresenter;
    std::function<void()> mInitCompleted;
    uint64_t mSerial = 0;
    int mInitializeCount = 0;
    bool mPauseOnBackground = false;
    bool mMuted = false;
    eng::Disposable mHook;
};
