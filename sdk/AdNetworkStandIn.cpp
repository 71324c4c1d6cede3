#include "sdk/AdNetworkStandIn.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr float BANNER_HEIGHT_PIXELS = 50.0f;

// The ads of the stand-in, one class per SDK kind; each forwards its loads and shows to its stand-in.
class RewardedFront final : public adsdk::RewardedAd, public std::enable_shared_from_this<RewardedFront> {
public:
    RewardedFront(std::weak_ptr<AdNetworkStandIn*> pOwner, AdNetworkStandIn::AdState pState)
        : state(std::move(pState)), mOwner(std::move(pOwner)) {}
    void loadAd(const adsdk::AdRequest&) override {
        if (auto owner = mOwner.lock()) (*owner)->load(shared_from_this(), state);
    }
    [[nodiscard]] bool isLoaded() const override { return state.loaded; }
    void show() override {
        if (auto owner = mOwner.lock()) (*owner)->show(shared_from_this(), state);
    }
    AdNetworkStandIn::AdState state;

private:
    std::weak_ptr<AdNetworkStandIn*> mOwner;
};

class InterstitialFront final : public adsdk::InterstitialAd,
                                public std::enable_shared_from_this<InterstitialFront> {
public:
    InterstitialFront(std::weak_ptr<AdNetworkStandIn*> pOwner, AdNetworkStandIn::AdState pState)
        : state(std::move(pState)), mOwner(std::move(pOwner)) {}
    void loadAd(const adsdk::AdRequest&) override {
        if (auto owner = mOwner.lock()) (*owner)->load(shared_from_this(), state);
    }
    [[nodiscard]] bool isLoaded() const override { return state.loaded; }
    void show() override {
        if (auto owner = mOwner.lock()) (*owner)->show(shared_from_this(), state);
    }
    // Raising the ticket makes load notices still in the queue stale, and dropping the owner turns
    // later loads and shows into no-ops. Notices of a show under way are not checked against the
    // ticket and still arrive.
    void destroy() override {
        state.loaded = false;
        ++state.loadTicket;
        mOwner.reset();
    }
    AdNetworkStandIn::AdState state;

private:
    std::weak_ptr<AdNetworkStandIn*> mOwner;
};

class BannerFront final : public adsdk::BannerView, public std::enable_shared_from_this<BannerFront> {
public:
    BannerFront(std::weak_ptr<AdNetworkStandIn*> pOwner, AdNetworkStandIn::AdState pState)
        : state(std::move(pState)), mOwner(std::move(pOwner)) {}
    void loadAd(const adsdk::AdRequest&) override {
        if (auto owner = mOwner.lock()) (*owner)->load(shared_from_this(), state);
    }
    [[nodiscard]] bool isLoaded() const override { return state.loaded; }
    // A banner only flips its flag: it needs no finished load, raises no notice and leaves
    // showCount unchanged.
    void show() override { state.showing = true; }
    void hide() override { state.showing = false; }
    void destroy() override {
        state.showing = false;
        state.loaded = false;
        ++state.loadTicket;
        mOwner.reset();
    }
    [[nodiscard]] float heightInPixels() const override { return BANNER_HEIGHT_PIXELS; }
    AdNetworkStandIn::AdState state;

private:
    std::weak_ptr<AdNetworkStandIn*> mOwner;
};

// Uses find rather than operator[], so asking about an unknown id gives 0 without adding an entry.
int countIn(const std::map<std::string, int>& pCounts, const std::string& pKey) {
    auto it = pCounts.find(pKey);
    return it == pCounts.end() ? 0 : it->second;
}

} // namespace

AdNetworkStandIn::AdNetworkStandIn(eng::Engine& pEngine)
    : mEngine(pEngine), mSelf(std::make_shared<AdNetworkStandIn*>(this)) {
    static uint64_t made = 0;
    mSerial = ++made;
    mHook = mEngine.addFrameHook(eng::FrameStage::PreUpdate, [this](float) { deliver(); });
}

// The hook captures this, so it is removed before the members that deliver uses are destroyed.
AdNetworkStandIn::~AdNetworkStandIn() {
    mHook.dispose();
}

// Completes inside the call, so the callback has already run when this returns.
void AdNetworkStandIn::initialize(std::function<void()> pCompleted) {
    ++mInitializeCount;
    if (pCompleted) pCompleted();
}

std::shared_ptr<adsdk::RewardedAd> AdNetworkStandIn::createRewardedAd(const std::string& pAdUnitId) {
    ++mCreated[pAdUnitId];
    AdState state;
    state.unitId = pAdUnitId;
    // Without this flag show drops the Earned notice from a scripted outcome.
    state.rewarded = true;
    return std::make_shared<RewardedFront>(mSelf, std::move(state));
}

std::shared_ptr<adsdk::InterstitialAd> AdNetworkStandIn::createInterstitial(const std::string& pAdUnitId) {
    ++mCreated[pAdUnitId];
    AdState state;
    state.unitId = pAdUnitId;
    return std::make_shared<InterstitialFront>(mSelf, std::move(state));
}

std::shared_ptr<adsdk::BannerView> AdNetworkStandIn::createBanner(const std::string& pAdUnitId,
                                                                  adsdk::AdPosition pPosition) {
    ++mCreated[pAdUnitId];
    AdState state;
    state.unitId = pAdUnitId;
    state.banner = true;
    state.position = pPosition;
    return std::make_shared<BannerFront>(mSelf, std::move(state));
}

int AdNetworkStandIn::createdCount(const std::string& pAdUnitId) const {
    return countIn(mCreated, pAdUnitId);
}

int AdNetworkStandIn::loadCount(const std::string& pAdUnitId) const {
    return countIn(mLoadCount, pAdUnitId);
}

int AdNetworkStandIn::showCount(const std::string& pAdUnitId) const {
    return countIn(mShowCount, pAdUnitId);
}

// The cast is unchecked: the banner must come from createBanner of this class.
adsdk::AdPosition AdNetworkStandIn::positionOf(const adsdk::BannerView& pBanner) {
    return static_cast<const BannerFront&>(pBanner).state.position;
}

bool AdNetworkStandIn::isShowing(const adsdk::BannerView& pBanner) {
    return static_cast<const BannerFront&>(pBanner).state.showing;
}

// The ticket goes up before the notice is queued, so the notice carries the new number and any
// older one no longer matches. The ad also stops being loaded until the new load succeeds.
void AdNetworkStandIn::load(const std::shared_ptr<adsdk::Ad>& pAd, AdState& pState) {
    ++mLoadCount[pState.unitId];
    ++pState.loadTicket;
    pState.loaded = false;
    const auto it = mLoads.find(pState.unitId);
    // A unit without a script gets the defaults: success after one frame.
    const LoadScript script = it == mLoads.end() ? LoadScript{} : it->second;
    switch (script.outcome) {
    case AdLoadOutcome::Succeed:
        // A scripted count of 0 or less becomes 1, which keeps the notice out of the frame that
        // asked for it.
        queue(pAd, pState, Notice::Loaded, std::max(1, script.frames));
        break;
    case AdLoadOutcome::Fail:
        queue(pAd, pState, Notice::FailedToLoad, 1);
        break;
    case AdLoadOutcome::Never:
        break;
    }
}

// Decides how a show ends, in this order: not loaded, scripted outcome, presenter, failure. A show
// of an ad that is not loaded leaves the unit's scripted outcomes for a later one.
void AdNetworkStandIn::show(const std::shared_ptr<adsdk::Ad>& pAd, AdState& pState) {
    ++mShowCount[pState.unitId];
    if (!pState.loaded) {
        queue(pAd, pState, Notice::FailedToShow, 1);
        return;
    }
    // One load pays for one show; the next needs a new load.
    pState.loaded = false;
    auto& scripted = mShows[pState.unitId];
    if (scripted.empty() && mPresenter) {
        // The presenter reports as the player watches; each step is raised in the frame after.
        std::weak_ptr<AdNetworkStandIn*> owner = mSelf;
        auto step = [owner, pAd, state = &pState](Notice pNotice) {
            return [owner, pAd, state, pNotice] {
                if (auto o = owner.lock()) (*o)->queue(pAd, *state, pNotice, 1);
            };
        };
        mPresenter->present(
            pState.unitId, pState.rewarded,
            AdPresenter::Steps{step(Notice::Opening), step(Notice::Earned), step(Notice::Closed)});
        return;
    }
    AdShowOutcome outcome = AdShowOutcome::FailedToShow;
    if (!scripted.empty()) {
        outcome = scripted.front();
        scripted.pop_front();
    }
    std::vector<Notice> order;
    switch (outcome) {
    case AdShowOutcome::OpeningEarnedClosed:
        order = {Notice::Opening, Notice::Earned, Notice::Closed};
        break;
    case AdShowOutcome::OpeningClosedEarned:
        order = {Notice::Opening, Notice::Closed, Notice::Earned};
        break;
    case AdShowOutcome::OpeningClosed:
        order = {Notice::Opening, Notice::Closed};
        break;
    case AdShowOutcome::FailedToShow:
        order = {Notice::FailedToShow};
        break;
    }
    // Notices go out one frame apart. Called in frame 10, opening-earned-closed is due in frames
    // 11, 12 and 13; for an ad without a reward, Earned is skipped without using up a frame, so
    // Closed is due in 12.
    int64_t delay = 1;
    for (Notice n : order) {
        if (n == Notice::Earned && !pState.rewarded) continue;
        queue(pAd, pState, n, delay++);
    }
}

// Stores the ticket as it is now, for deliver to compare later. The state must belong to pAd,
// because the shared pointer is what keeps it alive until delivery.
void AdNetworkStandIn::queue(const std::shared_ptr<adsdk::Ad>& pAd, AdState& pState, Notice pNotice,
                             int64_t pDelayFrames) {
    mPending.push_back(
        Pending{pAd, &pState, pNotice, mEngine.time().frameCount() + pDelayFrames, pState.loadTicket});
}

// Moves the due notices out of mPending before raising them, because a handler may call load or
// show and so grow that vector. The partition is stable, so notices due together keep the order
// they were queued in.
void AdNetworkStandIn::deliver() {
    const int64_t now = mEngine.time().frameCount();
    std::vector<Pending> due;
    auto split = std::stable_partition(mPending.begin(), mPending.end(),
                                       [now](const Pending& p) { return p.dueFrame > now; });
    std::move(split, mPending.end(), std::back_inserter(due));
    mPending.erase(split, mPending.end());
    for (Pending& p : due) {
        const adsdk::AdNotices& n = p.ad->notices;
        // Caught per notice, so a handler that throws a std::exception does not cost the others
        // their turn.
        try {
            switch (p.notice) {
            case Notice::Loaded:
                if (p.ticket != p.state->loadTicket) break; // a later load or a destroy overtook it
                // Set before the callback, so a handler can show the ad straight away.
                p.state->loaded = true;
                if (n.loaded) n.loaded();
                break;
            case Notice::FailedToLoad:
                if (p.ticket != p.state->loadTicket) break;
                if (n.failedToLoad) n.failedToLoad("No fill.");
                break;
            case Notice::Opening:
                if (n.opening) n.opening();
                break;
            case Notice::Earned:
                if (n.earned) n.earned();
                break;
            case Notice::Closed:
                if (n.closed) n.closed();
                break;
            case Notice::FailedToShow:
                if (n.failedToShow) n.failedToShow("The ad is not ready.");
                break;
            }
        } catch (const std::exception& e) {
            eng::logError(std::string("AdNetworkStandIn: a notice handler failed: ") + e.what());
        }
    }
}
