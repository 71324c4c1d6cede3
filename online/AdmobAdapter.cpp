/*
 * Passes the framework's load and show requests to the ads SDK and reports the SDK's notices back
 * through mManager. Each handler subscribes to its ad's notices before it asks for a load, so an
 * early answer is not lost. The rewarded video replaces its SDK ad after a close and tells old
 * notices from new by serial number. The interstitial keeps one ad and reloads it, and the banner
 * gets a new view when its position changes. Handlers share ownership of the adapter, which only
 * refers to the SDK.
 */
#include "online/AdmobAdapter.h"

#include "engine/core/Engine.h"
#include "sdk/AdNetworkStandIn.h"

namespace {

// Runs pFn on the handler while it lives; notices may outlive the handler that subscribed them.
template <class H, class F> auto guarded(const std::shared_ptr<H*>& pLife, F pFn) {
    // The handler holds the only lasting strong reference to its life cell, so the weak one
    // expires with the handler and late notices do nothing. Any arguments the SDK passes are
    // dropped.
    return [life = std::weak_ptr<H*>(pLife), pFn](auto&&...) {
        if (auto h = life.lock()) pFn(**h);
    };
}

} // namespace

// --- Adapter -------------------------------------------------------------------------------------------

AdmobAdapter& AdmobAdapter::getInstance(const std::string& /*pAppId*/) {
    AdNetworkStandIn& sdk = AdNetworkStandIn::of(eng::Engine::current());
    // One adapter per SDK: a run has one; tests that make a new engine get a new SDK and a new adapter.
    static uint64_t boundTo = 0;
    // Replacing the instance does not destroy an adapter that handlers still share; they keep
    // using the one they were built with.
    if (!instance || boundTo != sdk.serial()) {
        instance = std::make_shared<AdmobAdapter>(sdk);
        boundTo = sdk.serial();
    }
    return *instance;
}

AdmobAdapter::AdmobAdapter(adsdk::AdsSdk& pSdk) : mSdk(pSdk) {
    // The callback is empty, so nothing here waits for the SDK to finish initialising.
    mSdk.initialize([] {});
    mSdk.setiOSAppPauseOnBackground(true);
    mSdk.setApplicationMuted(true);
}

std::unique_ptr<kestrix::AdBannerHandler> AdmobAdapter::getBanner() {
    // shared_from_this needs an adapter already owned by a shared_ptr, as getInstance makes it; on
    // any other adapter it throws.
    return std::make_unique<AdmobBanner>(shared_from_this());
}

std::unique_ptr<kestrix::AdInterstitialHandler> AdmobAdapter::getInterstitial() {
    return std::make_unique<AdmobInterstitial>(shared_from_this());
}

std::unique_ptr<kestrix::AdRewardVideoHandler> AdmobAdapter::getRewardVideo() {
    return std::make_unique<AdmobAdReward>(shared_from_this());
}

adsdk::AdPosition AdmobAdapter::toSdkPosition(kestrix::AdBanner::Position pPosition) {
    using P = kestrix::AdBanner::Position;
    switch (pPosition) {
    case P::TOP_LEFT:
        return adsdk::AdPosition::TopLeft;
    case P::TOP_CENTER:
        return adsdk::AdPosition::Top;
    case P::TOP_RIGHT:
        return adsdk::AdPosition::TopRight;
    case P::BOTTOM_LEFT:
        return adsdk::AdPosition::BottomLeft;
    case P::BOTTOM_RIGHT:
        return adsdk::AdPosition::BottomRight;
    case P::BOTTOM_CENTER:
    case P::UNDEFINDED:
        // Bottom centre, the undefined position and values outside the enum all end at Bottom.
        break;
    }
    return adsdk::AdPosition::Bottom;
}

// --- Rewarded video ------------------------------------------------------------------------------------

AdmobAdReward::AdmobAdReward(std::shared_ptr<AdmobAdapter> pAdapter)
    : mAdapter(std::move(pAdapter)), mLife(std::make_shared<AdmobAdReward*>(this)) {}

AdmobAdReward::~AdmobAdReward() = default;

void AdmobAdReward::create(kestrix::AdRewardVideo* pAd, std::string pAdId) {
    // The base call comes first because the id is moved into it and the code below reads mAdId.
    AdRewardVideoHandler::create(pAd, std::move(pAdId));
    CreateAndLoadRewardedAd();
}

void AdmobAdReward::CreateAndLoadRewardedAd() {
    if (mAdView && mManager->isLoading() && mManager->isReady()) return;
    // Serials start at 1, so the 0 in mAwaitingEarned matches no ad. Each notice captures its own
    // ad's serial and compares it with mSerial when it arrives.
    const uint64_t serial = ++mSerial;
    mAdView = mAdapter->sdk().createRewardedAd(mAdId);
    adsdk::AdNotices& n = mAdView->notices;
    // A dropped ad's load answers are stale; only the current ad's change the ad object.
    n.loaded = guarded(mLife, [serial](AdmobAdReward& h) {
        if (serial == h.mSerial) h.mManager->onLoadCompleted(true);
    });
    n.failedToLoad = guarded(mLife, [serial](AdmobAdReward& h) {
        if (serial == h.mSerial) h.mManager->onLoadCompleted(false);
    });
    n.opening = guarded(mLife, [serial](AdmobAdReward& h) {
        if (serial != h.mSerial) return;
        // An unrewarded close leaves rewardVideoClosed set. Without this reset, the next ad's
        // earned notice would pay at once, before that ad had closed.
        h.rewardVideoCompleted = false;
        h.rewardVideoClosed = false;
        h.mManager->onImpression();
    });
    n.closed = guarded(mLife, [serial](AdmobAdReward& h) { h.onClosed(serial); });
    n.failedToShow = nullptr;
    n.earned = guarded(mLife, [serial](AdmobAdReward& h) { h.onEarned(serial); });
    mManager->loadAd();
}

void AdmobAdReward::onClosed(uint64_t pSerial) {
    if (pSerial != mSerial) return; // a dropped ad closes once, before it was dropped
    rewardVideoClosed = true;
    // Earned came first, so the close completes the pair and pays. The flags are cleared before
    // the reward call, so whatever it triggers finds them clean.
    if (rewardVideoCompleted) {
        mManager->onImpressionCompleted();
        rewardVideoCompleted = false;
        rewardVideoClosed = false;
        onRewarded();
    } else {
        // The interruption is reported straight away although the reward may still follow;
        // remembering the serial lets onEarned pay it later.
        onInterupt();
        mAwaitingEarned = pSerial;
    }
    // Moves mSerial on, which makes the closed ad a dropped one. If ad 1 closes unrewarded,
    // mAwaitingEarned is 1 and mSerial becomes 2; its late earned notice then matches
    // mAwaitingEarned and pays, and a second one finds 0 and is ignored.
    CreateAndLoadRewardedAd();
}

void AdmobAdReward::onEarned(uint64_t pSerial) {
    if (pSerial != mSerial) {
        // The ad was dropped at its close: only the earned notice it still owed counts, once.
        if (pSerial != mAwaitingEarned) return;
        mAwaitingEarned = 0;
        rewardVideoCompleted = false;
        rewardVideoClosed = false;
        onRewarded();
        return;
    }
    // In the usual order, earned before closed, this only records the reward and onClosed pays it.
    rewardVideoCompleted = true;
    if (rewardVideoClosed) {
        rewardVideoCompleted = false;
        rewardVideoClosed = false;
        onRewarded();
    }
}

void AdmobAdReward::processLoad() {
    if (mAdView) mAdView->loadAd(mAdapter->getAdRequest());
}

bool AdmobAdReward::show() {
    // False leaves all state untouched, including a reward still owed by an earlier ad.
    if (!mAdView || !mAdView->isLoaded()) return false;
    // A new show forfeits what an earlier, dropped ad still owed: its late reward must not pay this offer.
    mAwaitingEarned = 0;
    mAdView->show();
    return true;
}

void AdmobAdReward::onRewarded() {
    mManager->onRewarded();
}

void AdmobAdReward::onInterupt() {
    mManager->onInterupt();
}

// --- Interstitial --------------------------------------------------------------------------------------

AdmobInterstitial::AdmobInterstitial(std::shared_ptr<AdmobAdapter> pAdapter)
    : mAdapter(std::move(pAdapter)), mLife(std::make_shared<AdmobInterstitial*>(this)) {}

AdmobInterstitial::~AdmobInterstitial() = default;

void AdmobInterstitial::create(kestrix::AdInterstitial* pAd, std::string pAdId) {
    AdInterstitialHandler::create(pAd, std::move(pAdId));
    mAdView = mAdapter->sdk().createInterstitial(mAdId);
    adsdk::AdNotices& n = mAdView->notices;
    n.loaded = guarded(mLife, [](AdmobInterstitial& h) { h.mManager->onLoadCompleted(true); });
    n.failedToLoad = guarded(mLife, [](AdmobInterstitial& h) { h.mManager->onLoadCompleted(false); });
    n.opening = guarded(mLife, [](AdmobInterstitial& h) { h.mManager->onImpression(); });
    // The same SDK ad is loaded again after each close, so these notices need no serial check.
    n.closed = guarded(mLife, [](AdmobInterstitial& h) { h.mManager->loadAd(); });
}

void AdmobInterstitial::processLoad() {
    if (mAdView) mAdView->loadAd(mAdapter->getAdRequest());
}

bool AdmobInterstitial::show() {
    if (!mAdView || !mAdView->isLoaded()) return false;
    mAdView->show();
    return true;
}

void AdmobInterstitial::onDestroy() {
    AdInterstitialHandler::onDestroy();
    if (mAdView) mAdView->destroy();
}

// --- Banner --------------------------------------------------------------------------------------------

AdmobBanner::AdmobBanner(std::shared_ptr<AdmobAdapter> pAdapter)
    : mAdapter(std::move(pAdapter)), mLife(std::make_shared<AdmobBanner*>(this)) {}

AdmobBanner::~AdmobBanner() = default;

// No view exists yet: until setPosition creates one, loading and hiding do nothing, show returns
// false and the height is 0.
void AdmobBanner::create(kestrix::AdBanner* pAd, std::string pAdId) {
    AdBannerHandler::create(pAd, std::move(pAdId));
    mBannerPosition = kestrix::AdBanner::Position::UNDEFINDED;
}

void AdmobBanner::createBanner(adsdk::AdPosition pPosition) {
    if (mAdId.empty()) return;
    mAdView = mAdapter->sdk().createBanner(mAdId, pPosition);
    adsdk::AdNotices& n = mAdView->notices;
    // Kept as a raw pointer, only compared and never dereferenced. Capturing the shared_ptr would
    // make the view own itself through its notices.
    const adsdk::BannerView* view = mAdView.get();
    // A replaced view's answers do not change the ad object.
    n.loaded = guarded(mLife, [view](AdmobBanner& h) {
        if (h.mAdView.get() == view) h.mManager->onLoadCompleted(true);
    });
    n.failedToLoad = guarded(mLife, [view](AdmobBanner& h) {
        if (h.mAdView.get() == view) h.mManager->onLoadCompleted(false);
    });
}

void AdmobBanner::processLoad() {
    if (mAdView) mAdView->loadAd(mAdapter->getAdRequest());
}

bool AdmobBanner::show() {
    // A view alone is not enough: the ad object must also have been told that a load succeeded.
    if (!mAdView || !mManager->isReady()) return false;
    mAdView->show();
    return true;
}

void AdmobBanner::hide() {
    if (!mAdView) return;
    mAdView->hide();
    // Clears readiness, so show fails after a hide until another load succeeds; setPosition with
    // the same position asks for that load.
    mManager->onLoadCompleted(false);
}

float AdmobBanner::getHeight() {
    return mAdView ? mAdView->heightInPixels() : 0.0f;
}

void AdmobBanner::setPosition(kestrix::AdBanner::Position pPosition) {
    // The same position keeps the view: a ready banner is just shown again, one that is not ready
    // only gets a load request.
    if (pPosition == mBannerPosition) {
        if (!mManager->isReady()) {
            mManager->loadAd();
            return;
        }
    } else {
        if (mAdView) mAdView->destroy();
        // Cleared before createBanner, which returns early on an empty ad unit id; the load and
        // show that follow then see no view and do nothing.
        mAdView = nullptr;
        mBannerPosition = pPosition;
        createBanner(AdmobAdapter::toSdkPosition(pPosition));
        processLoad();
    }
    (void)show();
}

void AdmobBanner::onDestroy() {
    AdBannerHandler::onDestroy();
    if (mAdView) mAdView->destroy();
}
