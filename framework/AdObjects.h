// The framework's ad objects: one placement of one kind (banner, interstitial, rewarded video, offer
// wall) with a ready and a loading flag, and the network handler that does the network's work for it.
// An object owns its handler; the handler refers back to the object it serves. Knows no ad network.
// Main thread only; nothing here allocates after construction except the callbacks it is given.
#pragma once

#include "framework/KGame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {

using AdCallback = std::function<void(const std::string&)>;

class AdObject : public CircleObject {
public:
    AdObject(int pId, std::string pName, std::string pAdId);

    [[nodiscard]] int getId() const { return mId; }
    [[nodiscard]] bool isReady() const { return mReady; }
    [[nodiscard]] bool isLoading() const { return mLoading; }
    [[nodiscard]] const std::string& getName() const { return mName; }
    AdObject& setLoading(bool pLoading);
    AdObject& setReady(bool pReady);

    // Starts a load unless one is under way.
    AdObject& loadAd();
    // The network's answer to a load: idle on failure, ready on success.
    void onLoadCompleted(bool pReady);
    // Ready: shows and goes idle whatever the result. Not ready: starts a load and answers false.
    bool show();
    void onImpression();
    void onImpressionCompleted();

    AdCallback onImpressionCompletedCallback;
    AdCallback onImpressionCallback;

protected:
    virtual void processLoadAd() = 0;
    virtual bool processShow() = 0;
    // The constructor's last step: the handler was created, so a load may start.
    void startFirstLoad();

    bool mReady = false;
    bool mLoading = false;
    int mId = 0;
    std::string mAdId; // unset: the ad unit id goes to the handler
    std::string mName;
};

// An ad object with a daily offer budget.
class RatioAdObject : public AdObject {
public:
    using AdObject::AdObject;
    RatioAdObject& setOfferChance(int pChance);
    [[nodiscard]] int getOfferChance() const { return mOfferChance; }
    // One unit of budget spent, floor 0.
    void onOffered();
    void onNewDay() override;

private:
    void resetOfferChance(int pChance);

    int mOfferChance = 0;
    int mSpecifyChance = 0;
};

// The network side of one ad object of kind T.
template <class T> class AdHandler : public CircleObject {
public:
    virtual void create(T* pAd, std::string pAdId) {
        mManager = pAd;
        mAdId = std::move(pAdId);
    }
    virtual bool show() = 0;
    virtual void processLoad() = 0;
    [[nodiscard]] T* getManager() const { return mManager; }
    [[nodiscard]] const std::string& getAdId() const { return mAdId; }

protected:
    T* mManager = nullptr;
    std::string mAdId;
};

class AdBanner;
class AdInterstitial;
class AdRewardVideo;
class AdOfferWall;

// Where a banner sits on the screen; AdBanner::Position.
enum class AdBannerPosition {
    TOP_LEFT = 0,
    TOP_CENTER,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
    UNDEFINDED
};

class AdBannerHandler : public AdHandler<AdBanner> {
public:
    virtual void setPosition(AdBannerPosition pPosition) = 0;
    virtual void hide() = 0;
    [[nodiscard]] virtual float getHeight() = 0;
};

class AdInterstitialHandler : public AdHandler<AdInterstitial> {};
class AdRewardVideoHandler : public AdHandler<AdRewardVideo> {};

class AdBanner final : public AdObject {
public:
    using Position = AdBannerPosition;

    AdBanner(int pId, std::string pName, std::string pAdId, std::unique_ptr<AdBannerHandler> pHandle);
    ~AdBanner() override;

    void onDestroy() override;
    void onResume() override;
    void onPause(bool pIsPaused) override;
    void onNewDay() override;

    // Moves the banner when the position changed, then shows it.
    bool showBannerAt(Position pPosition);
    void hideBanner();
    [[nodiscard]] float getBannerHeight();
    [[nodiscard]] AdBannerHandler* handler() const { return mHandler.get(); }

    Position CurrentPosition = Position::UNDEFINDED;

protected:
    void processLoadAd() override;
    bool processShow() override;

private:
    std::unique_ptr<AdBannerHandler> mHandler;
};

class AdInterstitial final : public RatioAdObject {
public:
    AdInterstitial(int pId, std::string pName, std::string pAdId,
                   std::unique_ptr<AdHandler<AdInterstitial>> pHandle);
    ~AdInterstitial() override;

    void onDestroy() override;
    void onResume() override;
    void onPause(bool pIsPaused) override;
    void onNewDay() override;
    [[nodiscard]] AdHandler<AdInterstitial>* handler() const { return mHandler.get(); }

protected:
    void processLoadAd() override;
    bool processShow() override;

private:
    std::unique_ptr<AdHandler<AdInterstitial>> mHandler;
};

class AdRewardVideo final : public RatioAdObject {
public:
    AdRewardVideo(int pId, std::string pName, std::string pAdId,
                  std::unique_ptr<AdHandler<AdRewardVideo>> pHandle);
    ~AdRewardVideo() override;

    void onDestroy() override;
    void onResume() override;
    void onPause(bool pIsPaused) override;
    void onNewDay() override;

    // Null clears.
    void setRewardCallback(AdCallback pCallback) { mRewardAdCallback = std::move(pCallback); }
    void setInteruptCallback(AdCallback pCallback) { mInteruptCallback = std::move(pCallback); }
    void onRewarded();
    void onInterupt();
    [[nodiscard]] AdHandler<AdRewardVideo>* handler() const { return mHandler.get(); }

protected:
    void processLoadAd() override;
    bool processShow() override;

private:
    std::unique_ptr<AdHandler<AdRewardVideo>> mHandler;
    AdCallback mRewardAdCallback;
    AdCallback mInteruptCallback;
};

class AdOfferWall final : public AdObject {
public:
    AdOfferWall(int pId, std::string pName, std::string pAdId,
                std::unique_ptr<AdHandler<AdOfferWall>> pHandle);
    ~AdOfferWall() override;

    void onDestroy() override;
    void onResume() override;
    void onPause(bool pIsPaused) override;
    void onNewDay() override;
    [[nodiscard]] AdHandler<AdOfferWall>* handler() const { return mHandler.get(); }

protected:
    void processLoadAd() override;
    bool processShow() override;

private:
    std::unique_ptr<AdHandler<AdOfferWall>> mHandler;
};

struct AdUtil {
    // A uniformly drawn element of a non-empty list (the presentation random stream).
    template <class T> [[nodiscard]] static T random(const std::vector<T>& pList);
    [[nodiscard]] static int randomIndex(int pCount);
};

template <class T> T AdUtil::random(const std::vector<T>& pList) {
    return pList[static_cast<size_t>(randomIndex(static_cast<int>(pList.size())))];
}

} // namespace kestrix
