/*
 * Chooses which placement of a tier to load, show or hide, and passes lifecycle events on to the
 * four lists. Banners get special treatment: the banner manager keeps a non-owning pointer to one
 * active banner, the show calls set it, and update keeps hiding all the others. Setters that hand
 * out callbacks reach just the objects already in a list, so placements have to be added first.
 */
#include "framework/AdProvider.h"

namespace kestrix {

// Looks through the whole list before loading anything, unlike the base version, which starts
// loads on its way. With an idle banner followed by a ready one, this answers true and the idle
// one stays idle.
bool AdBannerManager::isAdReady() {
    if (mAdsList.empty()) return false;
    for (const auto& ad : mAdsList)
        if (ad->isReady()) return true;
    for (const auto& ad : mAdsList)
        ad->loadAd();
    return false;
}

// Draws from all banners, ready or not, and changes no banner's own ready flag. The pointer stays
// valid because the list owns its objects by unique_ptr and offers no removal.
void AdBannerManager::setReady() {
    if (mAdsList.empty()) return;
    std::vector<AdBanner*> all;
    for (const auto& ad : mAdsList)
        all.push_back(ad.get());
    CurrentActiveBanner = AdUtil::random(all);
}

// Enabling hides the banners too, so one has to be shown again afterwards. The active pointer is
// left for update to clear.
void AdBannerManager::setEnable(bool pEnabled) {
    mEnabled = pEnabled;
    for (const auto& ad : mAdsList)
        ad->hideBanner();
}

// With no active banner the comparison fails for none, so all are hidden.
void AdBannerManager::hideUnrelateBanner() {
    for (const auto& ad : mAdsList)
        if (ad.get() != CurrentActiveBanner) ad->hideBanner();
}

// All four managers exist from here on, which is why the other methods use them without null
// tests.
AdProvider::AdProvider()
    : mBannerManager(std::make_unique<AdBannerManager>()),
      mOfferWallManager(std::make_unique<AdObjectManager<AdOfferWall>>()),
      mInterstitalManager(std::make_unique<AdObjectManager<AdInterstitial>>()),
      mRewardVideoManager(std::make_unique<AdObjectManager<AdRewardVideo>>()) {}

AdProvider::~AdProvider() = default;

void AdProvider::setRewardVideoCallback(const AdCallback& pCallback) {
    for (const auto& ad : mRewardVideoManager->list())
        ad->setRewardCallback(pCallback);
}

void AdProvider::setInteruptVideoCallback(const AdCallback& pCallback) {
    for (const auto& ad : mRewardVideoManager->list())
        ad->setInteruptCallback(pCallback);
}

// True means that a banner was chosen, not that it appeared: the answer of showBannerAt is dropped
// here, while showRandomBanner returns it.
bool AdProvider::showBanner(AdBanner::Position pPosition) {
    const auto& banners = mBannerManager->list();
    if (banners.empty()) return false;
    AdBanner* chosen = nullptr;
    for (const auto& ad : banners)
        if (ad->isReady()) {
            chosen = ad.get();
            break;
        }
    if (chosen == nullptr) {
        for (const auto& ad : banners)
            ad->loadAd();
        chosen = banners.front().get();
    }
    mBannerManager->CurrentActiveBanner = chosen;
    // Runs after the active pointer has changed, so the previous banner is hidden before the new
    // one is shown.
    mBannerManager->hideUnrelateBanner();
    chosen->showBannerAt(pPosition);
    return true;
}

bool AdProvider::showRandomBanner(AdBanner::Position pPosition) {
    const auto& banners = mBannerManager->list();
    if (banners.empty()) return false;
    std::vector<AdBanner*> candidates;
    for (const auto& ad : banners)
        if (ad->isReady()) candidates.push_back(ad.get());
    // With none ready, the draw falls back to the full list, so candidates is never empty when it
    // reaches AdUtil::random.
    if (candidates.empty()) {
        for (const auto& ad : banners) {
            ad->loadAd();
            candidates.push_back(ad.get());
        }
    }
    AdBanner* chosen = AdUtil::random(candidates);
    mBannerManager->CurrentActiveBanner = chosen;
    mBannerManager->hideUnrelateBanner();
    return chosen->showBannerAt(pPosition);
}

void AdProvider::hideBanner() {
    for (const auto& ad : mBannerManager->list())
        if (ad->handler()) ad->hideBanner();
}

// Walls before the first ready one start loading, and those after it are left alone: for idle,
// ready, idle, the first loads, the second shows and the third is untouched.
bool AdProvider::showOfferWall() {
    for (const auto& ad : mOfferWallManager->list()) {
        if (ad->isReady()) {
            (void)ad->show();
            return true;
        }
        ad->loadAd();
    }
    return false;
}

void AdProvider::update() {
    // Clearing the pointer first makes the next call hide every banner, including one shown while
    // banners were disabled.
    if (!mBannerManager->isEnabled()) mBannerManager->CurrentActiveBanner = nullptr;
    mBannerManager->hideUnrelateBanner();
}

// Only the banner manager overrides setReady; for the other three lists the call does nothing.
void AdProvider::setReady() {
    mBannerManager->setReady();
    mOfferWallManager->setReady();
    mInterstitalManager->setReady();
    mRewardVideoManager->setReady();
}

void AdProvider::onNewDay() {
    mBannerManager->onNewDay();
    mOfferWallManager->onNewDay();
    mInterstitalManager->onNewDay();
    mRewardVideoManager->onNewDay();
}

void AdProvider::onPause(bool pIsPaused) {
    mBannerManager->onPause(pIsPaused);
    mOfferWallManager->onPause(pIsPaused);
    mInterstitalManager->onPause(pIsPaused);
    mRewardVideoManager->onPause(pIsPaused);
}

void AdProvider::onResume() {
    mBannerManager->onResume();
    mOfferWallManager->onResume();
    mInterstitalManager->onResume();
    mRewardVideoManager->onResume();
}

// Notifies the objects but frees none; they live until the provider's lists are destroyed.
void AdProvider::onDestroy() {
    mBannerManager->onDestroy();
    mOfferWallManager->onDestroy();
    mInterstitalManager->onDestroy();
    mRewardVideoManager->onDestroy();
}

} // namespace kestrix
