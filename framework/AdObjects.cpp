/*
 * Runs the load and show cycle of a single ad placement on two flags, loading and ready. Requests
 * enter through the base class, which guards them with the flags and then calls the virtual
 * processLoadAd or processShow; each kind passes these on to the handler it owns. The handler's
 * answer comes back through onLoadCompleted, which settles both flags. Construction follows a
 * fixed order: take the handler, call its create with the new object, then start the first load.
 * An object without a handler stays inert.
 */
#include "framework/AdObjects.h"

#include "engine/core/Random.h"

namespace kestrix {

AdObject::AdObject(int pId, std::string pName, std::string /*pAdId*/) : mId(pId), mName(std::move(pName)) {}

AdObject& AdObject::setLoading(bool pLoading) {
    mLoading = pLoading;
    return *this;
}

AdObject& AdObject::setReady(bool pReady) {
    mReady = pReady;
    return *this;
}

// Only the loading flag blocks a request, so an object that is already ready loads again when
// asked, and it keeps its ready flag until the answer arrives.
AdObject& AdObject::loadAd() {
    if (!mLoading) {
        // Set before the call because a handler may answer at once from inside processLoadAd. Set
        // afterwards, the flag would overwrite that answer and block every later load.
        mLoading = true;
        processLoadAd();
    }
    return *this;
}

// The result replaces the ready flag outright, so a failed reload also takes readiness from an
// object that had it.
void AdObject::onLoadCompleted(bool pReady) {
    mLoading = false;
    mReady = pReady;
}

// The not-ready branch answers false even if the load it starts completes before loadAd returns;
// the caller has to ask again.
bool AdObject::show() {
    if (!mReady) {
        loadAd();
        return false;
    }
    const bool shown = processShow();
    // A shown ad must be loaded again before it can be shown again.
    mReady = false;
    mLoading = false;
    return shown;
}

// The placement's name is the callback's only argument, so one function can serve many placements.
// The test is needed because calling an empty std::function throws.
void AdObject::onImpression() {
    if (onImpressionCallback) onImpressionCallback(mName);
}

void AdObject::onImpressionCompleted() {
    if (onImpressionCompletedCallback) onImpressionCompletedCallback(mName);
}

// Called from the body of each kind's constructor, not from AdObject's: processLoadAd is pure
// virtual here and reaches the kind's own version only once that kind's construction is under way.
void AdObject::startFirstLoad() {
    // The handler's create may have started the load already.
    if (!mLoading) {
        mLoading = true;
        processLoadAd();
    }
}

RatioAdObject& RatioAdObject::setOfferChance(int pChance) {
    resetOfferChance(pChance);
    return *this;
}

// Sets both the running budget and the value it returns to. With 5, three offers leave 2, and the
// next onNewDay brings back 5.
void RatioAdObject::resetOfferChance(int pChance) {
    mOfferChance = pChance;
    mSpecifyChance = pChance;
}

void RatioAdObject::onOffered() {
    mOfferChance = mOfferChance > 0 ? mOfferChance - 1 : 0;
}

void RatioAdObject::onNewDay() {
    mOfferChance = mSpecifyChance;
}

// --- The four kinds: each forwards the lifecycle to its handler after its own step ---------------------

#define VT_AD_FORWARD(Kind, NewDayBase)                                                                      \
    void Kind::onDestroy() {                                                                                 \
        if (mHandler) mHandler->onDestroy();                                                                 \
    }                                                                                                        \
    void Kind::onResume() {                                                                                  \
        if (mHandler) mHandler->onResume();                                                                  \
    }                                                                                                        \
    void Kind::onPause(bool pIsPaused) {                                                                     \
        if (mHandler) mHandler->onPause(pIsPaused);                                                          \
    }                                                                                                        \
    void Kind::onNewDay() {                                                                                  \
        NewDayBase::onNewDay();                                                                              \
        if (mHandler) mHandler->onNewDay();                                                                  \
    }                                                                                                        \
    void Kind::processLoadAd() {                                                                             \
        if (mHandler) mHandler->processLoad();                                                               \
    }                                                                                                        \
    bool Kind::processShow() {                                                                               \
        return mHandler ? mHandler->show() : false;                                                          \
    }

// The second argument names the base whose onNewDay runs first, so the two ratio kinds have their
// budget restored before their handler hears of the new day.
VT_AD_FORWARD(AdBanner, AdObject)
VT_AD_FORWARD(AdInterstitial, RatioAdObject)
VT_AD_FORWARD(AdRewardVideo, RatioAdObject)
VT_AD_FORWARD(AdOfferWall, AdObject)
#undef VT_AD_FORWARD

AdBanner::AdBanner(int pId, std::string pName, std::string pAdId, std::unique_ptr<AdBannerHandler> pHandle)
    : AdObject(pId, std::move(pName), pAdId), mHandler(std::move(pHandle)) {
    if (mHandler) {
        // The base constructor received a copy of pAdId, so the text is still intact here and can
        // be moved on.
        mHandler->create(this, std::move(pAdId));
        startFirstLoad();
    }
}

AdBanner::~AdBanner() = default;

// Goes straight to processShow, past the ready test in show, and leaves both flags alone, so a
// banner can be hidden and shown again without a new load.
bool AdBanner::showBannerAt(Position pPosition) {
    // CurrentPosition starts as UNDEFINDED, so the first real position reaches the handler;
    // repeating the same one skips setPosition.
    if (pPosition != CurrentPosition) {
        CurrentPosition = pPosition;
        if (mHandler) mHandler->setPosition(pPosition);
    }
    return processShow();
}

void AdBanner::hideBanner() {
    if (mHandler) mHandler->hide();
}

float AdBanner::getBannerHeight() {
    return mHandler ? mHandler->getHeight() : 0.0f;
}

AdInterstitial::AdInterstitial(int pId, std::string pName, std::string pAdId,
                               std::unique_ptr<AdHandler<AdInterstitial>> pHandle)
    : RatioAdObject(pId, std::move(pName), pAdId), mHandler(std::move(pHandle)) {
    if (mHandler) {
        // By now every member is initialised, so the handler may safely store the pointer or call
        // back into the object during create.
        mHandler->create(this, std::move(pAdId));
        startFirstLoad();
    }
}

AdInterstitial::~AdInterstitial() = default;

AdRewardVideo::AdRewardVideo(int pId, std::string pName, std::string pAdId,
                             std::unique_ptr<AdHandler<AdRewardVideo>> pHandle)
    : RatioAdObject(pId, std::move(pName), pAdId), mHandler(std::move(pHandle)) {
    if (mHandler) {
        mHandler->create(this, std::move(pAdId));
        startFirstLoad();
    }
}

AdRewardVideo::~AdRewardVideo() = default;

void AdRewardVideo::onRewarded() {
    if (mRewardAdCallback) mRewardAdCallback(mName);
}

void AdRewardVideo::onInterupt() {
    if (mInteruptCallback) mInteruptCallback(mName);
}

AdOfferWall::AdOfferWall(int pId, std::string pName, std::string pAdId,
                         std::unique_ptr<AdHandler<AdOfferWall>> pHandle)
    : AdObject(pId, std::move(pName), pAdId), mHandler(std::move(pHandle)) {
    if (mHandler) {
        mHandler->create(this, std::move(pAdId));
        startFirstLoad();
    }
}

AdOfferWall::~AdOfferWall() = default;

// AdUtil::random uses the result directly as a vector index, so pCount must be at least 1.
int AdUtil::randomIndex(int pCount) {
    // Which placement shows changes no game state: the draw stays off the logic stream, so ads never
    // shift a battle's sequence.
    return eng::fxRandom().range(0, pCount);
}

} // namespace kestrix
