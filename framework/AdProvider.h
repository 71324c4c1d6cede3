// One mediation tier: four lists of ad objects (banners, offer walls, interstitials, rewarded videos),
// readiness questions that also start loads, a weighted choice among ready placements by their offer
// budget, banner housekeeping, and the lifecycle fan-out (pause, resume, destroy, new day) always in the
// order banners, offer walls, interstitials, rewarded videos. A provider owns its lists, a list owns its
// objects. Main thread only.
#pragma once

#include "framework/AdObjects.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kestrix {

// One list of ad objects of one kind, in insertion order.
template <class T> class AdObjectManager {
public:
    virtual ~AdObjectManager() = default;

    T& add(std::unique_ptr<T> pAdObject) {
        mAdsList.push_back(std::move(pAdObject));
        return *mAdsList.back();
    }
    // Null when no object has that id, or the index is out of range.
    [[nodiscard]] T* getById(int pId) const {
        for (const auto& ad : mAdsList)
            if (ad->getId() == pId) return ad.get();
        return nullptr;
    }
    [[nodiscard]] T* getByIndex(int pIdx) const {
        return pIdx >= 0 && pIdx < getTotal() ? mAdsList[static_cast<size_t>(pIdx)].get() : nullptr;
    }
    [[nodiscard]] int getTotal() const { return static_cast<int>(mAdsList.size()); }
    [[nodiscard]] const std::vector<std::unique_ptr<T>>& list() const { return mAdsList; }

    // True at the first ready object not excluded by id; every non-excluded object met before it that is
    // not ready starts a load. False, starting nothing, when the list is disabled.
    [[nodiscard]] bool isAdReady(const std::vector<int>& pExcludeIds) {
        if (!mEnabled) return false;
        for (const auto& ad : mAdsList) {
            if (excluded(*ad, pExcludeIds)) continue;
            if (ad->isReady()) return true;
            ad->loadAd();
        }
        return false;
    }
    [[nodiscard]] virtual bool isAdReady() { return isAdReady(std::vector<int>{}); }
    virtual void setReady() {}
    virtual void setEnable(bool pEnabled) { mEnabled = pEnabled; }
    [[nodiscard]] bool isEnabled() const { return mEnabled; }

    void onNewDay() {
        for (const auto& ad : mAdsList)
            ad->onNewDay();
    }
    void onPause(bool pIsPause) {
        for (const auto& ad : mAdsList)
            ad->onPause(pIsPause);
    }
    void onResume() {
        for (const auto& ad : mAdsList)
            ad->onResume();
    }
    void onDestroy() {
        for (const auto& ad : mAdsList)
            ad->onDestroy();
    }

    [[nodiscard]] static bool excluded(const T& pAd, const std::vector<int>& pExcludeIds) {
        return std::find(pExcludeIds.begin(), pExcludeIds.end(), pAd.getId()) != pExcludeIds.end();
    }

protected:
    bool mEnabled = true;
    std::vector<std::unique_ptr<T>> mAdsList;
};

class AdBannerManager final : public AdObjectManager<AdBanner> {
public:
    using AdObjectManager<AdBanner>::isAdReady;
    // True when a banner is ready; otherwise every banner not loading starts a load.
    [[nodiscard]] bool isAdReady() override;
    // Picks the active banner at random.
    void setReady() override;
    // Stores the flag and hides every banner, whatever the flag.
    void setEnable(bool pEnabled) override;
    // Hides every banner but the active one.
    void hideUnrelateBanner();

    AdBanner* CurrentActiveBanner = nullptr;
};

class AdProvider {
public:
    AdProvider();
    AdProvider(const AdProvider&) = delete;
    AdProvider& operator=(const AdProvider&) = delete;
    ~AdProvider();

    AdBanner& addBanner(std::unique_ptr<AdBanner> pAd) { return mBannerManager->add(std::move(pAd)); }
    AdOfferWall& addOfferWall(std::unique_ptr<AdOfferWall> pAd) {
        return mOfferWallManager->add(std::move(pAd));
    }
    AdInterstitial& addInterstital(std::unique_ptr<AdInterstitial> pAd) {
        return mInterstitalManager->add(std::move(pAd));
    }
    AdRewardVideo& addRewardVideo(std::unique_ptr<AdRewardVideo> pAd) {
        return mRewardVideoManager->add(std::move(pAd));
    }

    // Every rewarded video of the tier; null clears.
    void setRewardVideoCallback(const AdCallback& pCallback);
    void setInteruptVideoCallback(const AdCallback& pCallback);
    template <class T>
    static void setImpressionCallback(AdObjectManager<T>& pManager, const AdCallback& pCallback) {
        for (const auto& ad : pManager.list())
            ad->onImpressionCallback = pCallback;
    }
    template <class T>
    static void setImpressionCompletedCallback(AdObjectManager<T>& pManager, const AdCallback& pCallback) {
        for (const auto& ad : pManager.list())
            ad->onImpressionCompletedCallback = pCallback;
    }

    [[nodiscard]] bool hasBannerReady() { return mBannerManager->isAdReady(); }
    [[nodiscard]] bool hasOfferwallReady() { return mOfferWallManager->isAdReady(); }
    [[nodiscard]] bool hasInterstitialReady() { return mInterstitalManager->isAdReady(); }
    [[nodiscard]] bool hasRewardVideoReady() { return mRewardVideoManager->isAdReady(); }

    bool showInterstitial(const std::vector<int>& pExcludeIds) {
        return showRatioAd(*mInterstitalManager, pExcludeIds);
    }
    bool showRewardVideo(const std::vector<int>& pExcludeIds) {
        return showRatioAd(*mRewardVideoManager, pExcludeIds);
    }
    // The weighted choice among the ready, non-excluded objects whose budget is within one of the best;
    // the chosen one is shown and spends one unit of budget, shown or not.
    template <class T>
    static bool showRatioAd(AdObjectManager<T>& pManager, const std::vector<int>& pExcludeIds);

    // The first ready banner (else banner 0, every idle one loading) becomes active and is shown.
    bool showBanner(AdBanner::Position pPosition);
    // A ready banner drawn at random (else any, every idle one loading) becomes active and is shown.
    bool showRandomBanner(AdBanner::Position pPosition);
    void hideBanner();
    // Shows the first ready offer wall; true whatever the show answered. False when none is ready.
    bool showOfferWall();
    // Each frame: forgets the active banner while banners are disabled, hides the others.
    void update();
    void setReady();
    [[nodiscard]] AdBanner* getCurrentActiveBanner() const { return mBannerManager->CurrentActiveBanner; }

    void onNewDay();
    void onPause(bool pIsPaused);
    void onResume();
    void onDestroy();

    [[nodiscard]] int getTotalBanner() const { return mBannerManager->getTotal(); }
    [[nodiscard]] int getTotalOfferwall() const { return mOfferWallManager->getTotal(); }
    [[nodiscard]] int getTotalInterstitials() const { return mInterstitalManager->getTotal(); }
    [[nodiscard]] int getTotalRewardVideo() const { return mRewardVideoManager->getTotal(); }
    [[nodiscard]] AdBanner* getBannerById(int pId) const { return mBannerManager->getById(pId); }
    [[nodiscard]] AdBanner* getBannerByIndex(int pIdx) const { return mBannerManager->getByIndex(pIdx); }
    [[nodiscard]] AdOfferWall* getOfferwallById(int pId) const { return mOfferWallManager->getById(pId); }
    [[nodiscard]] AdOfferWall* getOfferwallByIndex(int pIdx) const {
        return mOfferWallManager->getByIndex(pIdx);
    }
    [[nodiscard]] AdInterstitial* getInterstitalById(int pId) const {
        return mInterstitalManager->getById(pId);
    }
    [[nodiscard]] AdInterstitial* getInterstitalByIndex(int pIdx) const {
        return mInterstitalManager->getByIndex(pIdx);
    }
    [[nodiscard]] AdRewardVideo* getRewardVideoById(int pId) const {
        return mRewardVideoManager->getById(pId);
    }
    [[nodiscard]] AdRewardVideo* getRewardVideoByIndex(int pIdx) const {
        return mRewardVideoManager->getByIndex(pIdx);
    }
    [[nodiscard]] AdBannerManager& getBannerManager() const { return *mBannerManager; }
    [[nodiscard]] AdObjectManager<AdOfferWall>& getOfferwallManager() const { return *mOfferWallManager; }
    [[nodiscard]] AdObjectManager<AdInterstitial>& getInterstitialManager() const {
        return *mInterstitalManager;
    }
    [[nodiscard]] AdObjectManager<AdRewardVideo>& getRewardVideoManager() const {
        return *mRewardVideoManager;
    }

private:
    std::unique_ptr<AdBannerManager> mBannerManager;
    std::unique_ptr<AdObjectManager<AdOfferWall>> mOfferWallManager;
    std::unique_ptr<AdObjectManager<AdInterstitial>> mInterstitalManager;
    std::unique_ptr<AdObjectManager<AdRewardVideo>> mRewardVideoManager;
};

template <class T>
bool AdProvider::showRatioAd(AdObjectManager<T>& pManager, const std::vector<int>& pExcludeIds) {
    if (pManager.getTotal() == 0) return false;
    int best = 0;
    for (const auto& ad : pManager.list()) {
        if (AdObjectManager<T>::excluded(*ad, pExcludeIds)) continue;
        if (ad->isReady())
            best = std::max(best, ad->getOfferChance());
        else
            ad->loadAd();
    }
    std::vector<T*> candidates;
    for (const auto& ad : pManager.list())
        if (!AdObjectManager<T>::excluded(*ad, pExcludeIds) && ad->isReady() &&
            ad->getOfferChance() >= best - 1)
            candidates.push_back(ad.get());
    if (candidates.empty()) return false;
    T* chosen = AdUtil::random(candidates);
    const bool shown = chosen->show();
    chosen->onOffered();
    return shown;
}

} // namespace kestrix
