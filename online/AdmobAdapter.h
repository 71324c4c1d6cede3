// The one wired ad network: the adapter initialises the ads SDK once and hands out one network handler
// per ad object (rewarded video, interstitial, banner). The handlers create the SDK's ads for their ad
// unit id, load and show them, and turn the SDK's notices into the framework's calls. A rewarded video
// pays only once both its earned and its closed notice have arrived, in either order. Notices of an ad
// that was dropped after its close count only for the earned notice it still owes; any other notice
// from a dropped ad is ignored. Main thread only.
#pragma once

#include "framework/AdObjects.h"
#include "sdk/AdsSdk.h"

#include <cstdint>
#include <memory>
#include <string>

class AdmobAdapter : public std::enable_shared_from_this<AdmobAdapter> {
public:
    // The instance; the first call (in a run, or after the current engine's SDK changed) constructs it,
    // which initialises the SDK. The application id is not used.
    [[nodiscard]] static AdmobAdapter& getInstance(const std::string& pAppId);

    explicit AdmobAdapter(adsdk::AdsSdk& pSdk);
    AdmobAdapter(const AdmobAdapter&) = delete;
    AdmobAdapter& operator=(const AdmobAdapter&) = delete;

    [[nodiscard]] adsdk::AdRequest getAdRequest() const { return {}; }
    [[nodiscard]] std::unique_ptr<kestrix::AdBannerHandler> getBanner();
    [[nodiscard]] std::unique_ptr<kestrix::AdInterstitialHandler> getInterstitial();
    [[nodiscard]] std::unique_ptr<kestrix::AdRewardVideoHandler> getRewardVideo();
    [[nodiscard]] adsdk::AdsSdk& sdk() const { return mSdk; }

    // The SDK position of a framework banner position.
    [[nodiscard]] static adsdk::AdPosition toSdkPosition(kestrix::AdBanner::Position pPosition);

private:
    static inline std::shared_ptr<AdmobAdapter> instance;
    adsdk::AdsSdk& mSdk;
};

class AdmobAdReward final : public kestrix::AdRewardVideoHandler {
public:
    explicit AdmobAdReward(std::shared_ptr<AdmobAdapter> pAdapter);
    ~AdmobAdReward() override;

    void create(kestrix::AdRewardVideo* pAd, std::string pAdId) override;
    // A fresh SDK ad for the ad unit id, subscribed and loading (the previous one is dropped).
    void CreateAndLoadRewardedAd();
    void processLoad() override;
    bool show() override;
    void onRewarded();
    void onInterupt();

    [[nodiscard]] const std::shared_ptr<adsdk::RewardedAd>& adView() const { return mAdView; }

    bool rewardVideoCompleted = false;
    bool rewardVideoClosed = false;

private:
    void onClosed(uint64_t pSerial);
    void onEarned(uint64_t pSerial);

    std::shared_ptr<adsdk::RewardedAd> mAdView;
    std::shared_ptr<AdmobAdapter> mAdapter;
    uint64_t mSerial = 0;
    // The dropped ad that closed before its earned notice; 0 when none.
    uint64_t mAwaitingEarned = 0;
    std::shared_ptr<AdmobAdReward*> mLife;
};

class AdmobInterstitial final : public kestrix::AdInterstitialHandler {
public:
    explicit AdmobInterstitial(std::shared_ptr<AdmobAdapter> pAdapter);
    ~AdmobInterstitial() override;

    void onDestroy() override;
    void create(kestrix::AdInterstitial* pAd, std::string pAdId) override;
    bool show() override;
    void processLoad() override;

private:
    std::shared_ptr<adsdk::InterstitialAd> mAdView;
    std::shared_ptr<AdmobAdapter> mAdapter;
    std::shared_ptr<AdmobInterstitial*> mLife;
};

class AdmobBanner final : public kestrix::AdBannerHandler {
public:
    explicit AdmobBanner(std::shared_ptr<AdmobAdapter> pAdapter);
    ~AdmobBanner() override;

    void onDestroy() override;
    void create(kestrix::AdBanner* pAd, std::string pAdId) override;
    // A new view at the SDK position; nothing without an ad unit id.
    void createBanner(adsdk::AdPosition pPosition);
    bool show() override;
    void processLoad() override;
    // Moves (recreating the view) or reloads the banner, then shows it when ready.
    void setPosition(kestrix::AdBanner::Position pPosition) override;
    // Hides the view and leaves the ad object idle.
    void hide() override;
    [[nodiscard]] float getHeight() override;

    [[nodiscard]] const std::shared_ptr<adsdk::BannerView>& adView() const { return mAdView; }

private:
    std::shared_ptr<adsdk::BannerView> mAdView;
    kestrix::AdBanner::Position mBannerPosition = kestrix::AdBanner::Position::UNDEFINDED;
    std::shared_ptr<AdmobAdapter> mAdapter;
    std::shared_ptr<AdmobBanner*> mLife;
};
