/*
 * Draws a day's quests from the table, keeps their row ids as saved values and builds the live
 * quests and rewards from those ids. createQuest and load both clear the old state, obtain the ids
 * and then call fillQuests, so a quest object never exists before its id is known. Quests, rewards
 * and claim marks are matched by quest index. Claiming single quests feeds the milestone track,
 * which looks at finished and claimed counts together.
 */
#include "data/DailyQuestManager.h"

#include "data/LogicGeneral.h"

#include <algorithm>

namespace {

// Bounds of the draw's loops, which would otherwise end only through the table's contents.
constexpr int MAX_DRAW_PASSES = 101;
constexpr int MAX_HAND_OUT_ROUNDS = 101;

using Rows = std::vector<const QuestData*>;

// Removes the row it returns, so a bucket cannot give the same row twice. The bucket must not be
// empty, as the drawn index is used unchecked.
const QuestData* takeAny(Rows& pBucket) {
    const int index = LogicGeneral::drawIndex(static_cast<int>(pBucket.size()));
    const QuestData* row = pBucket[static_cast<std::size_t>(index)];
    pBucket.erase(pBucket.begin() + index);
    return row;
}

} // namespace

DailyQuestManager::DailyQuestManager(int pId, std::vector<QuestData> pQuestList)
    : DataGroup(pId), mCurrentQuestConfig(QuestConfigData::daily()), mQuestList(std::move(pQuestList)) {
    mCurrentQuestIds = addData(ListIntegerData::create(ID_QUEST_IDS, -1));
    mCurrentQuestConfigId = addData(IntegerData::create(ID_QUEST_CONFIG_ID, -1));
    mRefreshedCampaign = addData(IntegerData::create(ID_REFRESHED_CAMPAIGN, 0));
    mMilestoneIndex = addData(IntegerData::create(ID_MILESTONE_INDEX, 0));
    mQuestManager = addData(std::make_unique<QuestManager>(ID_QUEST_MANAGER));
    mQuestRewardClaimStaus = addData(ListIntegerData::create(ID_QUEST_REWARD_CLAIM_STATUS, 0));
}

void DailyQuestManager::clearOldData() {
    mCurrentQuestIds->clearValue();
    mQuestManager->Clear();
    mQuestRewards.clear();
    mMilestoneIndex->setValue(0);
    mQuestRewardClaimStaus->clearValue();
}

// The quest manager is loaded last because its quests exist only once fillQuests has built them
// from the loaded ids.
void DailyQuestManager::load() {
    clearOldData();
    DataGroup::load();
    fillQuests();
    mQuestManager->load();
}

const QuestData* DailyQuestManager::rowOf(int pId) const {
    const auto it =
        std::find_if(mQuestList.begin(), mQuestList.end(), [&](const QuestData& q) { return q.id == pId; });
    return it == mQuestList.end() ? nullptr : &*it;
}

void DailyQuestManager::fillQuests() {
    const std::vector<int>& ids = mCurrentQuestIds->getValues();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QuestData* row = rowOf(ids[i]);
        if (row == nullptr) continue;
        Quest* quest = mQuestManager->getQuest(static_cast<int>(i));
        // A new quest is numbered by the manager's size and not by i, so a skipped id leaves no
        // gap: when the middle one of three ids has no row, the third is added as quest 1.
        if (quest == nullptr) quest = mQuestManager->addQuest(std::make_unique<Quest>(mQuestManager->size()));
        quest->setData(*row);
        quest->setTarget({row->requestQuantity.empty() ? 0 : row->requestQuantity.front()});
    }
    mQuestRewards.resize(static_cast<std::size_t>(mQuestManager->size()));
    // The rewards are rebuilt on each call, which ends the life of reward pointers lent out
    // earlier.
    for (Rewards& rewards : mQuestRewards) {
        rewards.clear();
        rewards.push_back(GameReward::createGem(10));
        rewards.push_back(GameReward::createGoldLevel(10));
    }
}

// Two stages: a draw by difficulty quota among rows open at pMission, then a top-up without that
// limit if too few came out. The result points into mQuestList. The config must hold a quota and a
// TypeAmount entry for each difficulty below getTotalDiff(), since both are indexed unchecked.
std::vector<const QuestData*> DailyQuestManager::drawRows(int pMission) const {
    const QuestConfigData& config = mCurrentQuestConfig;
    const int diffs = config.getTotalDiff();
    const auto wanted = static_cast<std::size_t>(std::max(config.NumberOfQuest, 0));
    const auto inGroup = [](const QuestData& q) { return q.Visible() && q.group == getFilterGroup(); };

    // One bucket per difficulty; a row whose difficulty has no bucket is never drawn.
    std::vector<Rows> buckets(static_cast<std::size_t>(diffs));
    for (const QuestData& row : mQuestList) {
        if (inGroup(row) && row.Requirement <= pMission && row.diff >= 0 && row.diff < diffs)
            buckets[static_cast<std::size_t>(row.diff)].push_back(&row);
    }

    Rows chosen;
    std::vector<int> quotas = config.getQuantityEachDiff();
    for (int pass = 0; pass < MAX_DRAW_PASSES && chosen.size() < wanted; ++pass) {
        for (std::size_t f = 0; f < buckets.size(); ++f) {
            if (quotas[f] <= 0) continue;
            if (!buckets[f].empty()) {
                const QuestData* row = takeAny(buckets[f]);
                chosen.push_back(row);
                // Dropping the drawn kind from every bucket keeps this stage from choosing two
                // quests of one kind. It can also empty a bucket that still has quota, which the
                // branch below then handles.
                for (Rows& bucket : buckets)
                    std::erase_if(bucket, [&](const QuestData* q) { return q->questType == row->questType; });
            } else {
                // An empty difficulty hands its quota to the others, one to each per round.
                int left = quotas[f];
                // A negative quota takes this difficulty out of the hand-out and of later passes.
                // With quotas 0, 1, 1 and the middle bucket empty, one round gives 1, -1, 2, and
                // the decrement below leaves 1, -2, 2.
                quotas[f] = -1;
                // When every quota is negative nobody takes a share and left never falls; the
                // round limit then ends the loop.
                for (int round = 0; left > 0 && round < MAX_HAND_OUT_ROUNDS; ++round) {
                    for (int& quota : quotas) {
                        if (quota < 0) continue;
                        ++quota;
                        --left;
                    }
                }
            }
            --quotas[f];
        }
    }

    // Too few open at this mission: fill each difficulty up to its amount from rows of any requirement.
    if (chosen.size() < wanted) {
        // The buckets are refilled from the whole table, so kinds removed above are back and a
        // kind may repeat in this stage. Rows already chosen are told apart by address.
        for (Rows& bucket : buckets)
            bucket.clear();
        for (const QuestData& row : mQuestList) {
            const bool taken = std::find(chosen.begin(), chosen.end(), &row) != chosen.end();
            if (inGroup(row) && !taken && row.diff >= 0 && row.diff < diffs)
                buckets[static_cast<std::size_t>(row.diff)].push_back(&row);
        }
        for (std::size_t f = 0; f < buckets.size(); ++f) {
            const int amount = config.TypeAmount[f];
            auto have = std::count_if(chosen.begin(), chosen.end(),
                                      [&](const QuestData* q) { return q->diff == static_cast<int>(f); });
            for (; have < amount && !buckets[f].empty(); ++have)
                chosen.push_back(takeAny(buckets[f]));
        }
    }
    return chosen;
}

// The ids must be stored before fillQuests runs, as it reads them from mCurrentQuestIds.
void DailyQuestManager::createQuest() {
    clearOldData();
    for (const QuestData* row : drawRows(LogicGeneral::levelToPlay()))
        mCurrentQuestIds->addValue(row->id);
    mCurrentQuestConfigId->setValue(mCurrentQuestConfig.id);
    mRefreshedCampaign->setValue(0);
    fillQuests();
    save();
}

const DailyQuestManager::Rewards* DailyQuestManager::getQuestReward(int pQuestIndex) const {
    if (pQuestIndex < 0 || pQuestIndex >= static_cast<int>(mQuestRewards.size())) return nullptr;
    return &mQuestRewards[static_cast<std::size_t>(pQuestIndex)];
}

bool DailyQuestManager::isQuestRewardClaimed(int pQuestIndex) const {
    return mQuestRewardClaimStaus->getValueAt(pQuestIndex) != 0;
}

// Tests only the index and the claim mark; whether the quest is finished is for the caller to
// check.
const DailyQuestManager::Rewards* DailyQuestManager::claimSingleQuestReward(int pQuestIndex) {
    const Rewards* rewards = getQuestReward(pQuestIndex);
    if (rewards == nullptr || isQuestRewardClaimed(pQuestIndex)) return nullptr;
    mQuestRewardClaimStaus->setValueAt(pQuestIndex, 1);
    mQuestRewardClaimStaus->save();
    return rewards;
}

int DailyQuestManager::getTotalQuestClaimed() const {
    int claimed = 0;
    for (int i = 0; i < mQuestManager->getTotalQuest(); ++i)
        claimed += isQuestRewardClaimed(i) ? 1 : 0;
    return claimed;
}

std::pair<int, int> DailyQuestManager::getQuestStatus() const {
    return {getTotalQuestClaimed(), mQuestManager->getTotalQuest()};
}

// The first number counts claimed quests: two claimed of three gives "2/3", however many are
// finished.
std::string DailyQuestManager::getQuestFinishedStatus() const {
    const auto [claimed, total] = getQuestStatus();
    return std::to_string(claimed) + "/" + std::to_string(total);
}

float DailyQuestManager::getQuestFinishedProgress() const {
    const auto [claimed, total] = getQuestStatus();
    return total > 0 ? static_cast<float>(claimed) / static_cast<float>(total) : 0.0f;
}

int DailyQuestManager::getCurrentMilestone() const {
    const std::vector<int>& milestones = getMilestones();
    if (milestones.empty()) return 0;
    // Once all are claimed the index equals the count, so it is held at the last entry: with three
    // milestones, min(3, 2) gives 2.
    return milestones[static_cast<std::size_t>(std::min(milestoneIndex(), getTotalReward() - 1))];
}

// A threshold needs that many quests finished and also that many claimed. A milestone already paid
// still answers true here, so callers start from milestoneIndex().
bool DailyQuestManager::isMilestoneReachedAndCanClaimReward(int pMilestone) const {
    if (pMilestone < 0 || pMilestone >= getTotalReward()) return false;
    const int need = getMilestones()[static_cast<std::size_t>(pMilestone)];
    return mQuestManager->getTotalFinished() >= need && getTotalQuestClaimed() >= need;
}

std::string DailyQuestManager::getRewardMilestoneStatus() const {
    return "(" + std::to_string(milestoneIndex() + 1) + "/" + std::to_string(getTotalReward()) + ")";
}

int DailyQuestManager::getMilestonePoint() const {
    int points = 0;
    for (int i = 0; i < mQuestManager->getTotalQuest(); ++i)
        if (isQuestRewardClaimed(i)) points += mQuestManager->getQuest(i)->getRewardPoint();
    return points;
}

// Pays one milestone per call; moving the index makes the next call test the next threshold.
std::unique_ptr<GameReward> DailyQuestManager::claimMilestoneReward() {
    if (!isCurrentMilestonePassed()) return nullptr;
    mMilestoneIndex->setValue(milestoneIndex() + 1);
    return GameReward::createGem(MILESTONE_GEMS);
}

// With thresholds 1 and 2, no milestone paid, three quests finished and two of them claimed, both
// milestones count and the third quest adds one, giving 3.
int DailyQuestManager::getClaimableReward() const {
    int claimable = 0;
    for (int m = milestoneIndex(); m < getTotalReward(); ++m)
        claimable += isMilestoneReachedAndCanClaimReward(m) ? 1 : 0;
    for (int i = 0; i < mQuestManager->getTotalQuest(); ++i)
        claimable += mQuestManager->isQuestFinished(i) && !isQuestRewardClaimed(i) ? 1 : 0;
    return claimable;
}
