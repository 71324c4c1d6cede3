/*
 * Keeps one season's state: its id, progress, milestones, countdowns and how far the claim of its
 * end reward has come. A season reply enters at handleGetEventResult, which starts the countdowns
 * or, for an ended season, has mEventManager send a claim request. Claim replies reach
 * handleCheckRewardResult, which moves the claim status from 0 (asked) to 1 (reward received) to 2
 * (over) and then requests the season anew. mData holds the last season record and is empty until
 * a reply brings one, while the nodes added in the constructor belong to the saved group.
 */
#include "data/BattleEventData.h"

#include "data/BHBattleEvent.h"
#include "data/GameReward.h"
#include "framework/FetchTask.h"
#include "framework/KNative.h"
#include "framework/RxUtils.h"
#include "framework/TimerTask.h"

#include <algorithm>
#include <cmath>

BattleEventData::BattleEventData(int pId, BHBattleEvent& pEventManager, int pCurrentEventType,
                                 bool pAllowPlayOnMaxMilestone, int pClaimRewardQuestId)
    : DataGroup(pId), ClaimRewardQuestId(pClaimRewardQuestId), mEventManager(pEventManager),
      mCurrentEventType(pCurrentEventType), mAllowPlayOnMaxMilestone(pAllowPlayOnMaxMilestone) {
    mEventId = addData(IntegerData::create(ID_BATTLE_ID, 0));
    mPlayCount = addData(IntegerData::create(ID_PLAY_COUNT, 0));
    mCurrentProgress = addData(IntegerData::create(ID_PROGRESS, 0));
    mMilestoneRewardClaimStatus = addData(ListIntegerData::create(ID_MILESTONE_REWARD_PROGRESS, -1));
    mFinalRewardClaimedStatus = addData(IntegerData::create(ID_FINAL_REWARD_CLAIMED_STATUS, 0));
    mMissionIdx = addData(IntegerData::create(ID_MISSION_INDEX, 0));
    mMaxMissionIndexWin = addData(IntegerData::create(ID_MAX_MISSION_INDEX_WIN, -1));
    mArenaBossLevel = addData(IntegerData::create(ID_ARENA_BOSS_LEVEL, 0));
    mClaimedEventId = addData(IntegerData::create(ID_CLAIMED_EVENT_ID, 0));
    // Outside the tree: after a restart both stay idle until a season reply starts them.
    mBattleCooldown = std::make_unique<TimerTask>(ID_COOL_DOWN, nullptr, false);
    mStarInCooldown = std::make_unique<TimerTask>(0, nullptr, false);
    // Both countdowns share this listener. It captures this, which holds because the timers are
    // members and end with the object.
    auto finished = [this](TimerTask&, int64_t) { mEventManager.onCountdownFinished(); };
    mBattleCooldown->setTaskFinishListener(finished);
    mStarInCooldown->setTaskFinishListener(finished);
}

BattleEventData::~BattleEventData() {
    // A pending retry calls back through this object, so it must not outlive it.
    mClaimRetry.dispose();
}

std::string BattleEventData::getFetchEventInfo(int pAccountId) const {
    const int eventId = std::max(getEventId(), 0);
    // The arena sends a third number, two above the best mission index won and held within 1 to
    // 11: -1 (none won) gives 1, 4 gives 6, 20 gives 11.
    if (mEventManager.GameId == BHBattleEvent::BATTLE_EVENT_ARENA)
        return arena::joinData({pAccountId, eventId, std::clamp(getMaxMissionIndexWin() + 2, 1, 11)});
    return arena::joinData({pAccountId, eventId});
}

// The record comes first because an ended season is not written to mEventId, which may still hold
// an older id or 0. The stored id serves when no record is loaded, as after a restart.
int BattleEventData::claimEventId() const {
    if (mData && mData->getEventId() > 0) return mData->getEventId();
    return getEventId();
}

std::string BattleEventData::getFetchCheckRewardInfo(int pAccountId) const {
    return arena::joinData({pAccountId, claimEventId(), getClaimStatus()});
}

// False only when the reply does not parse. A reply with an error code returns true and leaves the
// record and countdowns as they were.
bool BattleEventData::handleGetEventResult(const std::optional<std::string>& pResult) {
    eventWaiting = 0;
    const auto reply = Utils::parserJson<GameBattleEvent>(pResult);
    if (!reply) {
        mData.reset();
        stopEvent();
        return false;
    }
    if (reply->codeValue != BHBattleEvent::EVENT_CODE_SUCCESSED) return true;
    hasNewVersion = reply->ver_code > KNative::getVersionCode();
    const GameBattleEventResult& record = reply->result;
    const int id = record.getEventId();
    // No season is on: start_in is kept as the wait for the next one.
    if (id <= 0) {
        eventWaiting = record.start_in;
        mData.reset();
        stopEvent();
        return true;
    }
    const bool ended = record.end_in <= 0;
    // An ended season whose claim is over, or whose reward is already stored, is the same season still
    // (the claim clears the stored id): not a new one to reset and claim from the start.
    const bool claimedBefore = ended && id == getClaimedEventId();
    const bool claiming = ended && id == mEventManager.getLastSeasonId();
    const bool isNew = id != getEventId() && !claimedBefore && !claiming;
    // With stored id 11, a running season 12 is new and resets the progress. Once 12 is claimed
    // and the stored id is 0, a further reply about the ended 12 resets nothing.
    if (isNew) {
        mPlayCount->setValue(0);
        mCurrentProgress->setValue(0);
        mMilestoneRewardClaimStatus->clearValue();
        mFinalRewardClaimedStatus->setValue(0);
        mEventManager.PopOutAtEventId = -1;
        mEventManager.setTopRank(std::nullopt);
    }
    // Stored before onEventRecord, because setCurrentUserRank looks the rank's reward up in mData.
    mData = record;
    mEventManager.onEventRecord(*mData, isNew);
    if (ended) {
        stopEvent();
        if (!claimedBefore) mEventManager.executeCheckReward();
    } else {
        startEvent(id, record.start_in, record.end_in);
    }
    return true;
}

void BattleEventData::handleCheckRewardResult(const std::optional<std::string>& pResult, bool /*pConfirm*/) {
    const auto reply = Utils::parserJson<GameBattleEventRewardCheck>(pResult);
    if (!reply) return;
    // Read before the branches below set mEventId to 0; without a record the season's id would be
    // lost with it.
    const int season = claimEventId();
    const bool pvp = mEventManager.GameId == BHBattleEvent::BATTLE_EVENT_PVP;
    // An error code closes the exchange as well: the season is noted as claimed, so later replies
    // about it start no new claim.
    if (reply->codeValue != BHBattleEvent::EVENT_CODE_SUCCESSED) {
        mFinalRewardClaimedStatus->setValue(2);
        mEventId->setValue(0);
        onClaimExchangeOver(season);
        mEventManager.requestEventNow();
        return;
    }
    const GameBattleEventRewardCheckResult& r = reply->result;
    switch (r.claimedValue) {
    case GameBattleEventRewardCheck::REWARD_NOT_READY:
        scheduleClaimRetry();
        break;
    case GameBattleEventRewardCheck::REWARD_ACQUIRED: {
        // A second "acquired" for a confirmation already sent moves nothing on: asked again later.
        if (getClaimStatus() >= 1) {
            scheduleClaimRetry();
            break;
        }
        mEventManager.recordLastSeasonRank(r.rankValue);
        const std::unique_ptr<RewardSet> bag = r.reward.toRewardSet();
        const bool stored = bag->hasReward();
        if (stored) mEventManager.saveLastSeasonReward(*bag, season);
        // Raised before the next request, because getFetchCheckRewardInfo sends this status and 1
        // turns the request into the confirmation.
        mFinalRewardClaimedStatus->setValue(1);
        mEventManager.executeCheckReward();
        // Cleared after the request is made, since claimEventId falls back on this id when no
        // record is loaded.
        if (!stored || pvp) mEventId->setValue(0);
        mEventManager.save();
        break;
    }
    case GameBattleEventRewardCheck::REWARD_CONFIRM:
        mEventManager.recordLastSeasonRank(r.rankValue);
        mFinalRewardClaimedStatus->setValue(2);
        if (pvp || !mEventManager.hasLastSeasonReward()) mEventId->setValue(0);
        onClaimExchangeOver(season);
        mEventManager.requestEventNow();
        break;
    default:
        break;
    }
}

void BattleEventData::onClaimExchangeOver(int pSeason) {
    mClaimRetry.dispose();
    // A season of 0 is not written, so it cannot wipe the last claimed id that
    // handleGetEventResult compares with.
    if (pSeason > 0) mClaimedEventId->setValue(pSeason);
    save();
}

void BattleEventData::scheduleClaimRetry() {
    const int season = claimEventId();
    // Retries are counted per season; a different one starts again from the shortest delay.
    if (season != mClaimRetrySeason) {
        mClaimRetrySeason = season;
        mClaimRetries = 0;
    }
    if (mClaimRetries >= CLAIM_RETRY_LIMIT) return;
    // The delay doubles with each retry: 1, 2, 4, then 8 times CLAIM_RETRY_FIRST_SECONDS, up to
    // CLAIM_RETRY_MAX_SECONDS.
    const float delay =
        std::min(CLAIM_RETRY_MAX_SECONDS,
                 CLAIM_RETRY_FIRST_SECONDS * std::pow(2.0f, static_cast<float>(mClaimRetries)));
    ++mClaimRetries;
    // Dropping the earlier timer keeps at most one retry pending.
    mClaimRetry.dispose();
    mClaimRetry = RxUtils::actionDelay(delay, [this](int64_t) { mEventManager.executeCheckReward(); });
}

void BattleEventData::startEvent(int pEventId, int64_t pDelaySeconds, int64_t pRemainSeconds) {
    mEventId->setValue(pEventId);
    mBattleCooldown->start(pRemainSeconds);
    // A season already under way must stop a start countdown left running, or canFight would go on
    // refusing.
    if (pDelaySeconds <= 0)
        mStarInCooldown->stop();
    else
        mStarInCooldown->start(pDelaySeconds);
    // Called last, so that the manager finds the id and both countdowns in place.
    mEventManager.onSeasonStarted();
}

void BattleEventData::stopEvent() {
    mBattleCooldown->stop();
    mStarInCooldown->stop();
}

bool BattleEventData::hasEventRunning() const {
    return mBattleCooldown->isRunning();
}

int64_t BattleEventData::getRemainSeconds() const {
    return std::max<int64_t>(mBattleCooldown->getRemainSeconds(), 0);
}

int64_t BattleEventData::getStartInSeconds() const {
    return std::max<int64_t>(mStarInCooldown->getRemainSeconds(), 0);
}

bool BattleEventData::canFight() const {
    // Tested apart from the season countdown because startEvent sets both going, so that one
    // already runs before the season opens.
    if (mStarInCooldown->isRunning()) return false;
    if (getProgressPercentage() >= 100 && !mAllowPlayOnMaxMilestone) return false;
    return mBattleCooldown->isRunning();
}

// False without a record, so after a restart nothing can be claimed until a season reply arrives.
bool BattleEventData::canClaimReward() const {
    if (!mData || mBattleCooldown->isRunning() || mStarInCooldown->isRunning()) return false;
    return getClaimStatus() != 2;
}

const GameBattleEventRewardInfo* BattleEventData::getRewardInfoOfRank(int pRank) const {
    if (!mData) return nullptr;
    // Both ends of a row count: one from 4 to 10 covers ranks 4 and 10. The pointer leads into
    // mData and must not be kept past the next reply.
    for (const GameBattleEventRewardInfo& row : mData->rewards)
        if (row.milestoneValueStart <= pRank && pRank <= row.milestoneValueEnd) return &row;
    return nullptr;
}

void BattleEventData::setCurrentUserRank(int pRank) {
    mCurrentUserRank = pRank;
    const GameBattleEventRewardInfo* row = getRewardInfoOfRank(pRank);
    // A copy of the row, so it stays usable after mData is replaced.
    TempRankingReward = row ? std::optional(*row) : std::nullopt;
    if (mEventManager.onSeasonRankFetched) mEventManager.onSeasonRankFetched();
}

void BattleEventData::startPlayBattle() {
    mPlayCount->addValue(1);
    mEnemiesKilled.setValue(0);
}

// Gives progress in the unit the milestones use: a percentage for TYPE_PERCENTTAGE, otherwise the
// raw number. With a target of 200, progress 50 measures 25 and reaches a milestone of 25. A
// target of 0 or less measures 100.
float BattleEventData::progressMeasure(int pProgress) const {
    if (mCurrentEventType != TYPE_PERCENTTAGE) return static_cast<float>(pProgress);
    if (getTargetValue() <= 0) return 100;
    return std::clamp(static_cast<float>(pProgress) * 100.0f / static_cast<float>(getTargetValue()), 0.0f,
                      100.0f);
}

float BattleEventData::getProgressPercentage() const {
    if (getTargetValue() <= 0) return 100;
    return std::clamp(static_cast<float>(getCurrentProgressValue()) * 100.0f /
                          static_cast<float>(getTargetValue()),
                      0.0f, 100.0f);
}

void BattleEventData::endPlayBattle(int pAdditionProgress) {
    const float before = progressMeasure(getCurrentProgressValue());
    mCurrentProgress->addValue(pAdditionProgress);
    const float after = progressMeasure(getCurrentProgressValue());
    if (mData) {
        const auto& rows = mData->milestone_rewards;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int index = static_cast<int>(i);
            // A claimed milestone is left alone, or its reward could be collected again after the
            // next battle.
            if (getMilestoneRewardStatus(index) != MILESTONE_REWARD_CLAIMED &&
                static_cast<float>(rows[i].milestoneValue) <= after)
                mMilestoneRewardClaimStatus->setValueAt(index, MILESTONE_REWARD_REACHED);
        }
        if (!rows.empty()) {
            const auto last = static_cast<float>(rows.back().milestoneValue);
            // Counts only the battle that crosses the last milestone: with 100 as its value, going
            // from 90 to 100 records the mission, from 100 to 110 does not. The last row is taken
            // as the highest.
            if (before < last && after >= last && getMaxMissionIndexWin() < getMissionIndex())
                mMaxMissionIndexWin->setValue(getMissionIndex());
        }
    }
    save();
}

void BattleEventData::syncProgress(int pSet, int pBossLevel) {
    mCurrentProgress->setValue(pSet);
    // A different boss level starts a fresh set of milestones, so the old statuses go before the
    // loop below marks the new ones.
    if (pBossLevel != getArenaBossLevel()) {
        mArenaBossLevel->setValue(pBossLevel);
        mMilestoneRewardClaimStatus->clearValue();
    }
    if (mData) {
        const float measure = progressMeasure(pSet);
        const auto& rows = mData->milestone_rewards;
        // Marked as claimed, not reached, so synced progress hands out no rewards. At a measure of
        // 30, a milestone of 25 is claimed and one of 50 keeps its status.
        for (size_t i = 0; i < rows.size(); ++i)
            if (static_cast<float>(rows[i].milestoneValue) <= measure)
                mMilestoneRewardClaimStatus->setValueAt(static_cast<int>(i), MILESTONE_REWARD_CLAIMED);
    }
    save();
}

int BattleEventData::getMilestoneRewardStatus(int pIndex) const {
    return mMilestoneRewardClaimStatus->getValueAt(pIndex);
}

void BattleEventData::claimReward(int pIndex) {
    // Only a reached milestone moves on, which lets claimAllReward call this for every stored
    // index.
    if (getMilestoneRewardStatus(pIndex) == MILESTONE_REWARD_REACHED)
        mMilestoneRewardClaimStatus->setValueAt(pIndex, MILESTONE_REWARD_CLAIMED);
}

void BattleEventData::claimAllReward() {
    for (int i = 0; i < mMilestoneRewardClaimStatus->count(); ++i)
        claimReward(i);
}

// Null means no such milestone; a row that carries no reward gives the set from createReward(0)
// instead.
std::unique_ptr<RewardSet> BattleEventData::getRewardAtMilestoneIndex(int pIndex) const {
    if (!mData || pIndex < 0 || pIndex >= static_cast<int>(mData->milestone_rewards.size())) return nullptr;
    const auto& row = mData->milestone_rewards[static_cast<size_t>(pIndex)];
    return row.reward ? row.reward->toRewardSet() : RewardSet::createReward(0);
}

int BattleEventData::getMilestoneOfRewards() const {
    return mData ? static_cast<int>(mData->milestone_rewards.size()) : 0;
}

int BattleEventData::getNextMilestoneIndex() const {
    if (!mData || mData->milestone_rewards.empty()) return 0;
    const float measure = progressMeasure(getCurrentProgressValue());
    const auto& rows = mData->milestone_rewards;
    // Strictly above: with milestones 10, 20, 30, a measure of 20 gives index 2. Once all are
    // reached the last index is returned, so it does not prove that a milestone is left.
    for (size_t i = 0; i < rows.size(); ++i)
        if (static_cast<float>(rows[i].milestoneValue) > measure) return static_cast<int>(i);
    return static_cast<int>(rows.size()) - 1;
}

// Saves this one node at once, without waiting for a save of the whole group.
void BattleEventData::setMissionIndex(int pIndex) {
    mMissionIdx->setValue(pIndex);
    mMissionIdx->save();
}
