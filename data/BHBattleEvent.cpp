/*
 * Runs one timed battle event for the player: it asks the server for event, ranking and reward
 * data, works with its BattleEventData on the replies, and keeps tickets, bought chances and
 * past-season results in saved fields. The event, leaderboard and top-rank requests are each held
 * back by a time stamp, where zero means due now. A new event or a finished battle resets those
 * stamps. Screens follow along through optional callbacks, and starting a battle drops the two
 * ranking ones.
 */
#include "data/BHBattleEvent.h"

#include "data/GameReward.h"
#include "data/LogicGeneral.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "framework/FetchTask.h"
#include "framework/KConfig.h"

#include <algorithm>

BHBattleEvent::BHBattleEvent(int pId, int pGameId, int pEventType, GameBattleEventDataConfig pDataConfig,
                             bool pAllowPlayOnMaxMilestone, int pClaimRewardQuestId, int pTicketDefault)
    : DataGroup(pId), GameId(pGameId), mDataConfig(std::move(pDataConfig)), mEventType(pEventType) {
    // Set before the tickets below, whose default can fall back to getMaxTickets().
    mMaxTicket.setValue(mDataConfig.fightingChance);
    mBattleEventData = addData(std::make_unique<BattleEventData>(
        ID_EVENT_DATA, *this, pEventType, pAllowPlayOnMaxMilestone, pClaimRewardQuestId));
    // A negative default asks for a full set, while 0 is taken literally and starts the player
    // without tickets.
    mTickets =
        addData(IntegerData::create(ID_CHANCES, pTicketDefault >= 0 ? pTicketDefault : getMaxTickets()));
    mChancePurchaseCount = addData(IntegerData::create(ID_CHANCES_PURCHASE_COUNT, 0));
    mLastSeasonReward = addData(RewardSet::createReward(ID_LAST_SEASON_REWARD));
    mCustomData = addData(DataGroup::create(ID_CUSTOM_DATA));
    mRewardClaimed = addData(BoolData::create(ID_REWARD_CLAIMED, false));
    mLastSeasonRank = addData(IntegerData::create(ID_LAST_SEASON_RANK, 0));
    mBestSeasonRank = addData(IntegerData::create(ID_BEST_SEASON_RANK, 0));
    mLastSeasonRewardTier = addData(IntegerData::create(ID_LAST_SEASON_REWARD_TIER, 0));
    mLastEventInfo = addData(ListIntegerData::create(ID_LAST_EVENT_INFO, -1));

    // Pairs a server address with the handler for its replies. The handlers capture this, so the
    // object must stay in place for as long as a reply can arrive.
    auto task = [](std::string pAddress, FetchTask::ResultListener pListener) {
        auto t = FetchTask::create(std::move(pListener));
        t->setAddress(std::move(pAddress));
        return t;
    };
    mGetEventTask = task(mDataConfig.apiGetEvent, [this](const auto& r) { handleGetEventResult(r); });
    mGetLeaderboardTask =
        task(mDataConfig.apiGetLeaderBoard, [this](const auto& r) { handleGetLeaderboard(r); });
    mPostScoreTask = task(mDataConfig.apiPostScore, [this](const auto& r) { handlePostScoreResult(r); });
    mCheckRewardTask =
        task(mDataConfig.apiCheckReward, [this](const auto& r) { handleCheckRewardResult(r); });
    mGetTopRankTask = task(mDataConfig.apiGetTopRank, [this](const auto& r) { handleGetTopRank(r); });
}

BHBattleEvent::~BHBattleEvent() = default;

// Gives 0 without a running engine; requests are then stamped 0, and the interval checks let the
// next ones through.
double BHBattleEvent::gameTime() {
    return eng::Engine::hasCurrent() ? eng::Engine::current().time().time() : 0.0;
}

bool BHBattleEvent::hasAccount() {
    GameData* data = GameData::instance();
    return data != nullptr && data->hasUserData() && data->userData().getAccountId() > 0;
}

int BHBattleEvent::getAccountId() const {
    GameData* data = GameData::instance();
    return data != nullptr && data->hasUserData() ? data->userData().getAccountId() : 0;
}

bool BHBattleEvent::isFeatureUnlocked() const {
    // Strictly greater: if the constant were 10, level 11 would be the first to unlock the
    // feature.
    return GameData::instance() != nullptr && LogicGeneral::levelToPlay() > KConfig::PVP_LEVEL_UNLOCK;
}

// --- Requests --------------------------------------------------------------------------------------------

bool BHBattleEvent::executeGetEvent(bool pForce) {
    if (!hasAccount() || !isFeatureUnlocked()) return false;
    // A stamp of 0 skips the interval test, so a call after refreshUpdateEventFlag() goes out. A
    // forced call still waits for its own interval; requestEventNow() ignores both.
    const double since = gameTime() - mLastTimeGetEvent;
    const double interval = pForce ? FORCED_EVENT_INTERVAL : mDataConfig.updateEventInterval;
    if (mLastTimeGetEvent > 0 && since < interval) return false;
    sendGetEvent();
    return true;
}

void BHBattleEvent::requestEventNow() {
    if (!hasAccount() || !isFeatureUnlocked()) return;
    sendGetEvent();
}

void BHBattleEvent::sendGetEvent() {
    // Stamped when sending, not on the reply, so a request that fails also counts against the
    // interval.
    mLastTimeGetEvent = gameTime();
    (void)mGetEventTask->sendData({mBattleEventData->getFetchEventInfo(getAccountId())});
}

bool BHBattleEvent::executeGetLeaderboard() {
    // The top-rank request below uses the same interval length but its own stamp, so neither
    // delays the other.
    const double now = gameTime();
    if (mLastTimeGetLeaderboard > 0 && now - mLastTimeGetLeaderboard < mDataConfig.updateLeaderboardInterval)
        return false;
    mLastTimeGetLeaderboard = now;
    (void)mGetLeaderboardTask->sendData({arena::joinData({getAccountId(), mBattleEventData->getEventId()})});
    return true;
}

bool BHBattleEvent::executeGetTopRank() {
    const double now = gameTime();
    if (mLastTimeGetTopRank > 0 && now - mLastTimeGetTopRank < mDataConfig.updateLeaderboardInterval)
        return false;
    mLastTimeGetTopRank = now;
    (void)mGetTopRankTask->sendData({arena::joinData({getAccountId(), mBattleEventData->getEventId()})});
    return true;
}

void BHBattleEvent::executeCheckReward() {
    // No interval applies here; the guard is the claimed season's id. While claimEventId() is 0 or
    // less there is nothing to compare, and the request is sent.
    const BattleEventData& d = *mBattleEventData;
    // An ended season is claimed once, under its own id.
    if (d.claimEventId() > 0 && d.claimEventId() == d.getClaimedEventId()) return;
    (void)mCheckRewardTask->sendData({d.getFetchCheckRewardInfo(getAccountId())});
}

// Not held back by an interval, unlike the fetches: nothing here keeps a skipped score for a later
// try.
void BHBattleEvent::executePostScore(int pScore) {
    (void)mPostScoreTask->sendData({arena::joinData(
        {getAccountId(), mBattleEventData->getEventId(), pScore, mBattleEventData->getPlayCount()})});
}

// --- Replies ---------------------------------------------------------------------------------------------

void BHBattleEvent::handleGetEventResult(const std::optional<std::string>& pResult) {
    const bool result = mBattleEventData->handleGetEventResult(pResult);
    if (onEventGetResult) {
        mEventFetchTime = gameTime();
        onEventGetResult(result);
    }
}

void BHBattleEvent::onEventRecord(const GameBattleEventResult& pData, bool pNewEvent) {
    mBattleEventData->setCurrentUserRank(pData.currentRankValue);
    mBattleEventData->currentUserScore = pData.currentScoreValue;
    if (pNewEvent) {
        // The refresh clears every stamp, which makes both rankings due for the new event. The
        // event itself has just been fetched, so its stamp is put back to keep the next
        // executeGetEvent() from asking again at once.
        const double lastGetEvent = mLastTimeGetEvent;
        refreshUpdateEventFlag();
        mLastTimeGetEvent = lastGetEvent;
    }
    handleGetEventData(pData, pNewEvent);
}

void BHBattleEvent::onSeasonStarted() {
    // A zeroed stamp lets the fetch through regardless of the interval. Without a listener nothing
    // is sent now, and the next ordinary call finds the ranking due.
    mLastTimeGetLeaderboard = 0;
    if (onLeaderboardFetched) (void)executeGetLeaderboard();
    mLastTimeGetTopRank = 0;
    if (onToprankFetched) (void)executeGetTopRank();
}

void BHBattleEvent::onCountdownFinished() {
    requestEventNow();
    if (onTimeOut) onTimeOut();
}

void BHBattleEvent::handleGetLeaderboard(const std::optional<std::string>& pResult) {
    handleGetLeaderboardResult(pResult, mLeaderboard, onLeaderboardFetched);
}

void BHBattleEvent::handleGetTopRank(const std::optional<std::string>& pResult) {
    handleGetLeaderboardResult(pResult, mTopRank, onToprankFetched);
}

// Shared by both rankings; pSlot is the stored result to replace. An absent or empty reply changes
// nothing and calls no listener. One that cannot be parsed or carries another code leaves the slot
// alone, and the listener gets the earlier result again.
void BHBattleEvent::handleGetLeaderboardResult(
    const std::optional<std::string>& pResult, std::optional<GameBattleEventLeaderBoardResult>& pSlot,
    const std::function<void(const GameBattleEventLeaderBoardResult&)>& pListener) {
    if (!pResult || pResult->empty()) return;
    const auto reply = Utils::parserJson<GameBattleEventLeaderBoard>(pResult);
    if (reply && reply->codeValue == EVENT_CODE_SUCCESSED) {
        pSlot = reply->result;
        auto& rows = pSlot->leaderboard;
        const int me = getAccountId();
        for (const GameBattleEventLeaderboardInfo& row : rows) {
            if (row.accountId != me) continue;
            mBattleEventData->setCurrentUserRank(static_cast<int>(row.rank));
            mBattleEventData->currentUserScore = row.scoreValue;
            break;
        }
        // The server may append the player's own row after the top rows; shown once.
        if (rows.size() >= 2) {
            // Accounts 7, 9, 4, 9 lose the final 9, while 7, 9, 4 stay as they are. The search
            // stops before the last row, which would otherwise match itself.
            const int last = rows.back().accountId;
            if (std::any_of(rows.begin(), rows.end() - 1,
                            [last](const auto& r) { return r.accountId == last; }))
                rows.pop_back();
        }
    }
    // The conditional makes a temporary, empty if no result is stored, so a listener that needs
    // the data later must copy it.
    if (pListener) pListener(pSlot ? *pSlot : GameBattleEventLeaderBoardResult{});
}

void BHBattleEvent::handleCheckRewardResult(const std::optional<std::string>& pResult) {
    mBattleEventData->handleCheckRewardResult(pResult, false);
    if (onRewardStatusUpdate) onRewardStatusUpdate();
}

// --- Season ----------------------------------------------------------------------------------------------

bool BHBattleEvent::hasEvent() const {
    return mBattleEventData->getData().has_value();
}

bool BHBattleEvent::IsEventDataFresh() const {
    return hasEvent() && gameTime() - mEventFetchTime < EVENT_FRESH_TIME_DURATION;
}

int BHBattleEvent::getUserRank() const {
    return hasEvent() ? mBattleEventData->getCurrentUserRank() : -1;
}

int64_t BHBattleEvent::getUserScore() const {
    return hasEvent() ? mBattleEventData->currentUserScore : 0;
}

int64_t BHBattleEvent::getStartInSeconds() const {
    return mBattleEventData->getStartInSeconds();
}

int64_t BHBattleEvent::getRemainSeconds() const {
    return mBattleEventData->getRemainSeconds();
}

bool BHBattleEvent::canFight() const {
    return mBattleEventData->canFight();
}

bool BHBattleEvent::isFetchingEvent() const {
    return mGetEventTask->isLoading();
}

bool BHBattleEvent::isFetchingTopRank() const {
    return mGetTopRankTask->isLoading();
}

// --- Tickets ---------------------------------------------------------------------------------------------

void BHBattleEvent::fillMaxTickets() {
    // Does not save by itself; onPurchaseChance() and onNewDay() save the whole group afterwards.
    mTickets->setValue(getMaxTickets());
}

bool BHBattleEvent::canUseTicket() const {
    // Tickets left over when the season's time has run out cannot be spent.
    return getTotalTickets() > 0 && getRemainSeconds() > 0;
}

bool BHBattleEvent::useTicket() {
    if (!canUseTicket()) return false;
    mTickets->setValue(std::max(getTotalTickets() - 1, 0));
    mTickets->save();
    return true;
}

std::string BHBattleEvent::getTicketStatus() const {
    return std::to_string(getTotalTickets()) + "/" + std::to_string(getMaxTickets());
}

// --- Milestones ------------------------------------------------------------------------------------------

float BHBattleEvent::getProgressPercentage() const {
    return mBattleEventData->getProgressPercentage();
}

int BHBattleEvent::getNextMilestoneIndex() const {
    return mBattleEventData->getNextMilestoneIndex();
}

std::unique_ptr<RewardSet> BHBattleEvent::getNextMilestoneReward() const {
    return mBattleEventData->getRewardAtMilestoneIndex(getNextMilestoneIndex());
}

int BHBattleEvent::getMilestoneOfRewards() const {
    return mBattleEventData->getMilestoneOfRewards();
}

std::string BHBattleEvent::getProgressDescription() const {
    const int target = mBattleEventData->getTargetValue();
    if (target <= 0) return "N/A";
    return std::to_string(mBattleEventData->getCurrentProgressValue()) + "/" + std::to_string(target);
}

// Gathers the rewards of all reached but unclaimed milestones into one bag, which is empty rather
// than null when there are none. With pClaimNow false it is a preview and claims nothing.
std::unique_ptr<RewardSet> BHBattleEvent::getUnClaimMilestoneReward(bool pClaimNow) {
    auto bag = RewardSet::createReward(0);
    BattleEventData& d = *mBattleEventData;
    for (int i = 0; i < d.getMilestoneOfRewards(); ++i) {
        if (d.getMilestoneRewardStatus(i) != BattleEventData::MILESTONE_REWARD_REACHED) continue;
        if (auto reward = d.getRewardAtMilestoneIndex(i)) bag->addReward(*reward);
        if (pClaimNow) d.claimReward(i);
    }
    // Called once after the loop, so the listener sees all the claims together.
    if (pClaimNow && onClaimReward) onClaimReward();
    return bag;
}

// Gives the lowest reached index, so repeated claims work upwards; -1 when none is waiting.
int BHBattleEvent::getNearestUnClaimMilestoneRewardIndex() const {
    const BattleEventData& d = *mBattleEventData;
    for (int i = 0; i < d.getMilestoneOfRewards(); ++i)
        if (d.getMilestoneRewardStatus(i) == BattleEventData::MILESTONE_REWARD_REACHED) return i;
    return -1;
}

std::unique_ptr<RewardSet> BHBattleEvent::getNearestUnClaimMilestoneReward(bool pClaimNow) {
    const int index = getNearestUnClaimMilestoneRewardIndex();
    if (index < 0) return nullptr;
    auto reward = mBattleEventData->getRewardAtMilestoneIndex(index);
    if (pClaimNow) {
        mBattleEventData->claimReward(index);
        if (onClaimReward) onClaimReward();
    }
    return reward;
}

void BHBattleEvent::onEnemyKilled() {
    mBattleEventData->onEnemyKilled();
}

// --- Last season -----------------------------------------------------------------------------------------

bool BHBattleEvent::hasRewardToClaim() const {
    return hasLastSeasonReward() && !isRewardClaimed() && hasEvent();
}

bool BHBattleEvent::hasLastSeasonReward() const {
    return mLastSeasonReward->hasReward();
}

void BHBattleEvent::setRewardClaimStatus(bool pClaimed) {
    mRewardClaimed->setValue(pClaimed);
    mRewardClaimed->save();
}

// Stores the reward and reopens claiming. Slot 0 of the event info takes the event id, slot 1 the
// rank held at the time of the call, or -1 without an event.
void BHBattleEvent::saveLastSeasonReward(const RewardSet& pRewardSet, int pEventId) {
    mLastSeasonReward->clearReward();
    mLastSeasonReward->copy(pRewardSet);
    mLastSeasonReward->save();
    setRewardClaimStatus(false);
    mLastEventInfo->setValueAt(0, pEventId);
    mLastEventInfo->setValueAt(1, getUserRank());
    mLastEventInfo->save();
}

void BHBattleEvent::clearLastSeasonReward() {
    mLastSeasonReward->clearReward();
    mLastSeasonReward->save();
}

void BHBattleEvent::recordLastSeasonRank(int pRank) {
    if (pRank <= 0) return;
    mLastSeasonRank->setValue(pRank);
    mLastSeasonRank->save();
    recordBestRank(pRank);
    // The row is null when no reward covers the rank; the stored tier then stays as it was.
    if (const GameBattleEventRewardInfo* row = mBattleEventData->getRewardInfoOfRank(pRank)) {
        mLastSeasonRewardTier->setValue(row->order);
        mLastSeasonRewardTier->save();
    }
}

void BHBattleEvent::recordBestRank(int pRank) {
    if (pRank <= 0) return;
    // Lower is better and 0 means none yet: with a best of 12, rank 5 replaces it and rank 20 does
    // not.
    if (getBestSeasonRank() <= 0 || pRank < getBestSeasonRank()) {
        mBestSeasonRank->setValue(pRank);
        mBestSeasonRank->save();
    }
}

// Prefers the saved tier and derives it from the last rank only when none is saved. A derived tier
// is returned but not stored.
int BHBattleEvent::getLastSeasonRewardTier() const {
    if (mLastSeasonRewardTier->getValue() > 0) return mLastSeasonRewardTier->getValue();
    if (const GameBattleEventRewardInfo* row = mBattleEventData->getRewardInfoOfRank(getLastSeasonRank()))
        return row->order;
    return mLastSeasonRewardTier->getValue();
}

// --- Bought chances --------------------------------------------------------------------------------------

void BHBattleEvent::onPurchaseChance() {
    mChancePurchaseCount->addValue(1);
    fillMaxTickets();
    save();
}

int BHBattleEvent::calcGemCostToBuyChance() const {
    // With a base of 50 and an increase of 25, the first chance costs 50 and the third 50 + 2 * 25
    // = 100. onNewDay() sets the count back to 0, and with it the price to the base.
    return mDataConfig.costResetChanceBase + getChancePurchaseCount() * mDataConfig.costResetChanceIncrease;
}

// --- Life cycle ------------------------------------------------------------------------------------------

void BHBattleEvent::postLoad() {
    // The base class goes first, so the check below sees the loaded ticket count; a negative one
    // becomes a full set.
    DataGroup::postLoad();
    if (getTotalTickets() < 0) mTickets->setValue(getMaxTickets());
}

void BHBattleEvent::onNewDay() {
    // Unused tickets do not add up over days: the count is set to the maximum, not increased by
    // it.
    mChancePurchaseCount->setValue(0);
    fillMaxTickets();
    save();
}

void BHBattleEvent::startPlayBattle() {
    // With these listeners gone, onSeasonStarted() fetches no rankings during the battle, and a
    // late reply still updates the stored result without calling a screen.
    onLeaderboardFetched = nullptr;
    onToprankFetched = nullptr;
    mBattleEventData->startPlayBattle();
}

void BHBattleEvent::endPlayBattle(GameData::GameState /*pState*/) {
    // Marks everything as due whatever state the battle ended in; nothing is sent until the next
    // execute call.
    refreshUpdateEventFlag();
}

void BHBattleEvent::refreshUpdateEventFlag() {
    mLastTimeGetEvent = 0;
    mLastTimeGetLeaderboard = 0;
    mLastTimeGetTopRank = 0;
    // One full period before time zero, so IsEventDataFresh() is false even while the game time is
    // still 0.
    mEventFetchTime = -EVENT_FRESH_TIME_DURATION;
}

void BHBattleEvent::clearCurrentEvent() {
    // Cleared before asking, so the request is built from the cleared state.
    mBattleEventData->clearCurrentEvent();
    requestEventNow();
}
