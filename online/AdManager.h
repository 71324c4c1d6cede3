// The game's single entry point to advertising. AdManager owns three mediation tiers, each an
// AdProvider built by one AdNetworkInit component from one configuration asset, and asks them High,
// then Mid, then Normal. A rewarded-video offer stores the grant action only once a tier has a video
// ready, drops it when the show fails, and runs it once, one frame after the network reported the
// reward; a later report of the same offer finds nothing to run. Banners and interstitials are offered
// through the same tier walk. Until the component's start step has run there are no tiers and every
// question answers false. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/AdProvider.h"
#include "online/AdNetworkConfig.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class GameObject;
}

// Builds and polls one tier.
class AdNetworkInit final : public eng::Component {
public:
    static constexpr int AD_ADMOB = 0;
    static constexpr int AD_FB_AUDIENCE = 1;
    static constexpr int AD_VIDEO_NETWORK = 2;
    static constexpr int AD_TAPJOY = 3;
    static constexpr int AD_IRON_SOURCE = 4;

    AdNetworkInit();
    ~AdNetworkInit() override;

    // Builds the tier from the configuration's admob_android entry (an empty tier without a usable one).
    AdNetworkInit& init(AdNetworkConfig pAdNetworkConfig);
    // Null before init.
    [[nodiscard]] kestrix::AdProvider* getAdProvider() const { return adProvider.get(); }
    void onNewDay();
    [[nodiscard]] float secondsSinceLastRefresh() const { return mSecondsSinceLastRefresh; }
    [[nodiscard]] const AdNetworkConfig& config() const { return adNetworkConfig; }

    void onApplicationPause(bool pPaused) override;

protected:
    // Readiness refresh in unscaled time (so it goes on at time scale 0), then banner housekeeping.
    void update() override;
    void onDestroy() override;

private:
    std::unique_ptr<kestrix::AdProvider> adProvider;
    float mSecondsSinceLastRefresh = 0;
    AdNetworkConfig adNetworkConfig;
};

class AdManager final : public eng::Component {
public:
    using BoolAction = std::function<bool(kestrix::AdProvider&)>;
    static constexpr const char* OBJECT_NAME = "AdManager";
    static constexpr const char* CONFIG_NORMAL = "AdNetworkConfigNormal";
    static constexpr const char* CONFIG_HIGH = "AdNetworkConfigHigh";
    static constexpr const char* CONFIG_MID = "AdNetworkConfigMid";

    // Set by the arena when it starts an arena battle; nothing here reads it.
    static inline bool justStartGame = false;

    // The published instance; without one, a new object "AdManager" kept across scene changes carries
    // a fresh one (with no tiers until its start step). Needs a current engine.
    [[nodiscard]] static AdManager* getInstance();
    // The published instance if it lives; never creates one.
    [[nodiscard]] static AdManager* existingInstance() { return instance.get(); }

    [[nodiscard]] bool hasRewardVideo();
    // Offers one rewarded video whose reward runs pAction once; nothing happens when none is ready.
    void offerRewardVideo(std::function<void()> pAction, std::string pSource);
    [[nodiscard]] bool hasInterstitial();
    [[nodiscard]] bool hasInterstitiaAdExcludeFacebook();
    void showInterstitiaAdExcludeFacebook();
    bool ShowAdsBanner();
    void HideAdsBanner();
    [[nodiscard]] kestrix::AdBanner* getCurrentActiveBanner() const;
    void onNewDay();
    // Null allowed.
    void setInteruptCallback(const kestrix::AdCallback& pInteruptCallback);
    // The tiers' reward callback: the grant runs one frame later.
    void onRewardCallback(const std::string& pProviderName);

    // Null until the start step.
    [[nodiscard]] kestrix::AdProvider* adProviderHigh() const { return tier(mHigh); }
    [[nodiscard]] kestrix::AdProvider* adProviderMid() const { return tier(mMid); }
    [[nodiscard]] kestrix::AdProvider* adProviderNormal() const { return tier(mNormal); }
    [[nodiscard]] bool hasPendingAction() const { return static_cast<bool>(pendingAction); }
    [[nodiscard]] const std::string& getSource() const { return source; }

    // Real time since start-up at the start step and at every rewarded-video impression.
    float timeSinceShowInterstitalOrReward = 0;
    eng::Ref<eng::GameObject> receiveReward, trackingReward;

protected:
    void awake() override;
    void start() override;

private:
    static inline eng::Ref<AdManager> instance;

    [[nodiscard]] static kestrix::AdProvider* tier(const eng::Ref<AdNetworkInit>& pInit) {
        AdNetworkInit* i = pInit.get();
        return i ? i->getAdProvider() : nullptr;
    }
    [[nodiscard]] std::array<kestrix::AdProvider*, 3> tiers() const;
    // True at the first tier (High, Mid, Normal; missing ones skipped) that answers true.
    bool checkOr(const BoolAction& pQuestion) const;
    void executeAll(const std::function<void(kestrix::AdProvider&)>& pAction) const;
    bool offerOn(kestrix::AdProvider& pTier);
    eng::Ref<AdNetworkInit> buildTier(const char* pAsset);
    eng::Routine grantNextFrame();

    eng::Ref<AdNetworkInit> mHigh, mMid, mNormal;
    std::function<void()> pendingAction;
    std::string source;
    bool mStarted = false;
};
