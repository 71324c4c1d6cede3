// The mobile ads SDK as the game sees it: initialisation, and per ad unit id a rewarded ad, an
// interstitial and a banner view that load, show and raise notices through the callbacks set on them.
// Every notice is raised on the main thread, in a frame after the call that caused it, never inside
// loadAd or show. A dropped ad may still raise the notices of a show under way.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace adsdk {

// A plain ad request: no keywords, targeting or extras.
struct AdRequest {};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

struct AdNotices {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void(const std::string&)> failedToShow;
    std::function<void()> earned; // rewarded ads only
};

class Ad {
public:
    virtual ~Ad() = default;
    virtual void loadAd(const AdRequest& pRequest) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    AdNotices notices;
};

class RewardedAd : public Ad {};

class InterstitialAd : public Ad {
public:
    virtual void destroy() = 0;
};

class BannerView : public Ad {
public:
    virtual void hide() = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual float heightInPixels() const = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void initialize(std::function<void()> pCompleted) = 0;
    virtual void setiOSAppPauseOnBackground(bool pPause) = 0;
    virtual void setApplicationMuted(bool pMuted) = 0;
    [[nodiscard]] virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& pAdUnitId) = 0;
    [[nodiscard]] virtual std::shared_ptr<InterstitialAd>
    createInterstitial(const std::string& pAdUnitId) = 0;
    // A full-width adaptive banner at pPosition.
    [[nodiscard]] virtual std::shared_ptr<BannerView> createBanner(const std::string& pAdUnitId,
                                                                   AdPosition pPosition) = 0;
};

} // namespace adsdk
