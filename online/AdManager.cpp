/*
 * Serves rewarded videos, interstitials and banners from three tiers of ad providers, asked in the
 * order high, mid, normal. start builds one AdNetworkInit component per tier from its
 * configuration, and each component then drives its own provider every frame. Requests stop at the
 * first tier that says yes, while hiding, day changes and interrupt callbacks go to all tiers. A
 * rewarded offer parks its action in the manager, and the provider's reward report starts a
 * routine that runs it a frame later.
 */
#include "online/AdManager.h"

#include "data/AssetCollection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "online/AdmobAdapter.h"
#include "online/KFirebaseManager.h"

// --- One tier ------------------------------------------------------------------------------------------

AdNetworkInit::AdNetworkInit() = default;
AdNetworkInit::~AdNetworkInit() = default;

// Builds a fresh provider from the configuration. A network without an app id, or not enabled,
// adds nothing, but the provider still exists, so the tier can be asked like the others.
AdNetworkInit& AdNetworkInit::init(AdNetworkConfig pAdNetworkConfig) {
    adNetworkConfig = std::move(pAdNetworkConfig);
    adProvider = std::make_unique<kestrix::AdProvider>();
    const std::optional<AdmobConfig>& admob = adNetworkConfig.admob_android;
    if (admob && !admob->appId.empty() && admob->isEnableSdk) {
        AdmobAdapter& adapter = AdmobAdapter::getInstance(admob->appId);
        if (!admob->bannerCampaign.empty())
            adProvider->addBanner(std::make_unique<kestrix::AdBanner>(
                AD_ADMOB, "admob", admob->bannerCampaign, adapter.getBanner()));
        // Interstitials and rewarded videos need both a campaign id and their own enable flag; the
        // banner above needs only its id.
        const OfferAdConfig& inter = admob->interstitalAd;
        if (!inter.campaignId.empty() && inter.isEnable)
            adProvider
                ->addInterstital(std::make_unique<kestrix::AdInterstitial>(
                    AD_ADMOB, "admob", inter.campaignId, adapter.getInterstitial()))
                .setOfferChance(inter.offerChance);
        const OfferAdConfig& video = admob->rewardVideoAd;
        if (!video.campaignId.empty() && video.isEnable)
            adProvider
                ->addRewardVideo(std::make_unique<kestrix::AdRewardVideo>(AD_ADMOB, "admob", video.campaignId,
                                                                          adapter.getRewardVideo()))
                .setOfferChance(video.offerChance);
    }
    // Called after the networks are added, and also when there are none.
    adProvider->setReady();
    return *this;
}

void AdNetworkInit::onNewDay() {
    if (adProvider) adProvider->onNewDay();
}

void AdNetworkInit::update() {
    if (!adProvider) return;
    // Unscaled time keeps the refresh running while the game's time scale is 0.
    mSecondsSinceLastRefresh += gameObject().engine().time().unscaledDeltaTime();
    const int interval = adNetworkConfig.adNetworkRefreshSecondsInterval;
    // With an interval of 30, reaching 30.4 seconds refreshes once and carries 0.4 over. The four
    // answers are dropped, since the point is only to ask each kind of ad regularly.
    if (interval <= 0 || mSecondsSinceLastRefresh >= static_cast<float>(interval)) {
        // The remainder carries over; an interval of 0 or less refreshes every frame.
        mSecondsSinceLastRefresh =
            interval <= 0 ? 0.0f : mSecondsSinceLastRefresh - static_cast<float>(interval);
        (void)adProvider->hasBannerReady();
        (void)adProvider->hasOfferwallReady();
        (void)adProvider->hasInterstitialReady();
        (void)adProvider->hasRewardVideoReady();
    }
    // Runs every frame, whether or not the refresh was due.
    adProvider->update();
}

// The provider is null until init has run, so an earlier pause is ignored.
void AdNetworkInit::onApplicationPause(bool pPaused) {
    if (adProvider) adProvider->onPause(pPaused);
}

void AdNetworkInit::onDestroy() {
    if (adProvider) adProvider->onDestroy();
}

// --- The manager ---------------------------------------------------------------------------------------

AdManager* AdManager::getInstance() {
    if (AdManager* m = instance.get()) return m;
    eng::Engine& engine = eng::Engine::current();
    if (AdManager* found = engine.scenes().findObjectOfType<AdManager>()) {
        instance = found;
        return found;
    }
    eng::GameObject* object = engine.scenes().createObject(OBJECT_NAME);
    engine.scenes().dontDestroyOnLoad(object);
    AdManager& created = object->addComponent<AdManager>();
    // Published here as well, so the result does not depend on when awake runs.
    instance = &created;
    return &created;
}

void AdManager::awake() {
    // A second manager (the game scene built again) leaves the published one in charge.
    if (AdManager* other = instance.get(); other != nullptr && other != this) return;
    instance = this;
}

void AdManager::start() {
    // A second manager stops here and builds no tiers, and mStarted keeps a repeated call from
    // adding three more components.
    if (instance.get() != this || mStarted) return;
    mStarted = true;
    eng::Engine& engine = gameObject().engine();
    engine.scenes().dontDestroyOnLoad(&gameObject());
    // Counts the start as the last shown ad, so the time since one begins at zero here instead of
    // at application launch.
    timeSinceShowInterstitalOrReward = static_cast<float>(engine.time().realtimeSinceStartup());
    mNormal = buildTier(CONFIG_NORMAL);
    mHigh = buildTier(CONFIG_HIGH);
    mMid = buildTier(CONFIG_MID);
}

// Adds one tier component to this object and initialises it from the named configuration.
eng::Ref<AdNetworkInit> AdManager::buildTier(const char* pAsset) {
    AdNetworkInit& init = gameObject().addComponent<AdNetworkInit>();
    // The manifest names the asset's file; without a loaded collection (or an entry) the default place.
    std::string path;
    if (const AssetCollection* assets = AssetCollection::instance()) {
        const AssetManifest& m = assets->manifest();
        const std::string_view name = pAsset;
        // A name other than CONFIG_NORMAL and CONFIG_HIGH takes the mid entry, so a new tier needs
        // its own case here.
        path = name == CONFIG_NORMAL ? m.AdNetworkConfigNormal
               : name == CONFIG_HIGH ? m.AdNetworkConfigHigh
                                     : m.AdNetworkConfigMid;
    }
    if (path.empty()) path = std::string(AdNetworkConfig::DEFAULT_FOLDER) + pAsset + ".json";
    std::optional<AdNetworkConfig> config = loadAdNetworkConfig(gameObject().engine().resources(), path);
    // A configuration that cannot be loaded becomes a default one, so the tier still gets a
    // provider.
    init.init(config ? std::move(*config) : AdNetworkConfig{});
    return eng::Ref<AdNetworkInit>(init);
}

// This order is the priority of every request; the order in which start builds the tiers has no
// effect on it.
std::array<kestrix::AdProvider*, 3> AdManager::tiers() const {
    return {adProviderHigh(), adProviderMid(), adProviderNormal()};
}

// Stops at the first yes, which matters when the question itself shows an ad: later tiers are not
// asked and do not show a second one. Tiers without a provider are skipped.
bool AdManager::checkOr(const BoolAction& pQuestion) const {
    for (kestrix::AdProvider* p : tiers())
        if (p != nullptr && pQuestion(*p)) return true;
    return false;
}

void AdManager::executeAll(const std::function<void(kestrix::AdProvider&)>& pAction) const {
    for (kestrix::AdProvider* p : tiers())
        if (p != nullptr) pAction(*p);
}

bool AdManager::hasRewardVideo() {
    return checkOr([](kestrix::AdProvider& p) { return p.hasRewardVideoReady(); });
}

void AdManager::offerRewardVideo(std::function<void()> pAction, std::string pSource) {
    // An offer never has an interrupt action: a video closed before its reward does nothing.
    setInteruptCallback(nullptr);
    // Returns before the new action is stored, so an offer made with no video ready leaves an
    // earlier pending one untouched.
    if (!checkOr([](kestrix::AdProvider& p) { return p.hasRewardVideoReady(); })) return;
    // Action and source are stored before the show, because the callbacks read them and may fire
    // as soon as a video runs.
    pendingAction = std::move(pAction);
    source = std::move(pSource);
    // A tier that cannot show its video lets the next one try.
    if (checkOr([this](kestrix::AdProvider& p) { return offerOn(p); })) return;
    // Nothing was shown: no later reward report may pay this offer.
    pendingAction = nullptr;
    source.clear();
}

// Installs this offer's callbacks on one tier, then tries to show the video; they must be in place
// first to catch its reports.
bool AdManager::offerOn(kestrix::AdProvider& pTier) {
    // The callbacks hold a reference that can be checked, not a bare this, since the provider may
    // call them after the manager is gone.
    const eng::Ref<AdManager> self(this);
    // An impression restarts the time since the last shown ad, measured in real time.
    kestrix::AdProvider::setImpressionCallback(pTier.getRewardVideoManager(), [self](const std::string&) {
        if (AdManager* m = self.get())
            m->timeSinceShowInterstitalOrReward =
                static_cast<float>(m->gameObject().engine().time().realtimeSinceStartup());
    });
    kestrix::AdProvider::setImpressionCompletedCallback(
        pTier.getRewardVideoManager(), [self](const std::string& pNetwork) {
            // The source is read when the video completes, not when the callback is installed.
            if (AdManager* m = self.get()) KFirebaseManager::on_watch_rewarded_video(m->source, pNetwork);
        });
    pTier.setRewardVideoCallback([self](const std::string& pName) {
        if (AdManager* m = self.get()) m->onRewardCallback(pName);
    });
    return pTier.showRewardVideo({});
}

// Does not pay directly: the action runs from a routine on the next frame, outside the provider's
// callback.
void AdManager::onRewardCallback(const std::string& /*pProviderName*/) {
    startRoutine(grantNextFrame());
}

eng::Routine AdManager::grantNextFrame() {
    co_await eng::nextFrame();
    // Taken out before it is called, so the action can make a new offer without this routine
    // erasing it. Two reports for one offer start two routines; the first takes the action and the
    // second finds none.
    std::function<void()> action = std::move(pendingAction);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    pendingAction = nullptr;
    receiveReward = nullptr;
    trackingReward = nullptr;
    if (action) {
        eng::logInfo("GET REWARD");
        action();
    }
}

bool AdManager::hasInterstitial() {
    return checkOr([](kestrix::AdProvider& p) { return p.hasInterstitialReady(); });
}

bool AdManager::hasInterstitiaAdExcludeFacebook() {
    return checkOr([](kestrix::AdProvider& p) {
        return p.getInterstitialManager().isAdReady(std::vector<int>{AdNetworkInit::AD_FB_AUDIENCE});
    });
}

// The answer is dropped, so the caller is not told when no tier showed an ad.
void AdManager::showInterstitiaAdExcludeFacebook() {
    (void)checkOr([](kestrix::AdProvider& p) { return p.showInterstitial({AdNetworkInit::AD_FB_AUDIENCE}); });
}

// The first tier that shows a banner ends the walk; false means that none did.
bool AdManager::ShowAdsBanner() {
    return checkOr([](kestrix::AdProvider& p) {
        return p.showRandomBanner(kestrix::AdBanner::Position::BOTTOM_CENTER);
    });
}

// Goes to all tiers, because the manager does not record which one showed the banner.
void AdManager::HideAdsBanner() {
    executeAll([](kestrix::AdProvider& p) { p.hideBanner(); });
}

// Returns the active banner of the highest tier that has one, or null when none has.
kestrix::AdBanner* AdManager::getCurrentActiveBanner() const {
    for (kestrix::AdProvider* p : tiers())
        if (p != nullptr && p->getCurrentActiveBanner() != nullptr) return p->getCurrentActiveBanner();
    return nullptr;
}

void AdManager::onNewDay() {
    executeAll([](kestrix::AdProvider& p) { p.onNewDay(); });
}

// Set on all tiers, since it is not known beforehand which one will show the video. A null
// callback clears the earlier one everywhere, as offerRewardVideo does.
void AdManager::setInteruptCallback(const kestrix::AdCallback& pInteruptCallback) {
    executeAll([&](kestrix::AdProvider& p) { p.setInteruptVideoCallback(pInteruptCallback); });
}
