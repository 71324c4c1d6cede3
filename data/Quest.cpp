/*
 * Tracks how far each quest has come toward a list of target amounts and sums up that state for
 * the group holding the quests. Setup comes first: setData and setTarget fill the fields that
 * matching and progress rely on, and a quest without targets reads as both reached and finished.
 * After that, QuestManager::increase passes each report to its quests, where type and target id
 * filter it, the amount is stored and saved, and a reached target may move the claimed index on.
 * The status queries are worked out afresh from the two saved numbers and the targets.
 */
#include "data/Quest.h"

#include "data/GameUtils.h"
#include "framework/FetchTask.h"

#include <algorithm>

Quest::Quest(int pId) : DataGroup(pId) {
    mCurrentQuantityAchieved = addData(IntegerData::create(ID_QUANTITY_ACHIEVED, 0));
    mCurrentTargetIndex = addData(IntegerData::create(ID_TARGET_INDEX, 0));
}

// Both ids end up stored twice: increase() matches against the protected copies, while mQuestData
// serves the description and points. Replacing mQuestData alone would leave the matching on the
// old ids.
void Quest::setData(const QuestData& pData) {
    mQuestData = pData;
    mQuestId.setValue(pData.questId);
    mQuestTargetId.setValue(pData.targetId);
}

// Replaces the whole list but leaves the claimed index alone, so an index already saved goes on
// counting against the new targets.
void Quest::setTarget(const std::vector<int>& pTargets) {
    mTargets.clear();
    for (const int target : pTargets)
        mTargets.emplace_back().setValue(target);
}

int Quest::getCurrentTarget() const {
    if (mTargets.empty()) return 0;
    const int last = static_cast<int>(mTargets.size()) - 1;
    // The index stands one past the end once the last target is claimed, hence the clamp: with
    // targets {5, 10} and index 2 this reads element 1 and gives 10.
    return mTargets[static_cast<std::size_t>(std::clamp(getCurrentTargetIndex(), 0, last))].getValue();
}

float Quest::getProgress() const {
    const int target = getCurrentTarget();
    if (target <= 0) return 1;
    // The casts keep the fraction: 3 of 4 gives 0.75, where integer division would give 0.
    return std::min(static_cast<float>(getCurrentQuantityAchieved()) / static_cast<float>(target), 1.0f);
}

bool Quest::checkQuestTargetID(int pId) const {
    const int target = getQuestTargetId();
    if (target == -1) return true;
    return mTargetOrUp ? pId >= target : pId == target;
}

bool Quest::increase(int pQuestTypeId, int pQuantity, int pTargetId) {
    if (pQuestTypeId != getQuestId() || !checkQuestTargetID(pTargetId)) return false;
    const int before = getCurrentQuantityAchieved();
    if (mCheckType == CHECK_TYPE::STEP) {
        mCurrentQuantityAchieved->addValue(pQuantity);
    } else if (pQuantity > before) {
        // A report is a new total here, not a step: after 7, a report of 5 changes nothing and one
        // of 9 stores 9.
        mCurrentQuantityAchieved->setValue(pQuantity);
    }
    save();
    // Read before claim() moves the index, so the final comparison uses the target this call was
    // working on. With target 10, going from 8 to 12 answers true; without auto-claim a further
    // step from 12 to 13 answers false.
    const int target = getCurrentTarget();
    if (getCurrentQuantityAchieved() < target || isFinished()) return false;
    if (mAutoClaim) claim();
    return before < target;
}

// The amount achieved is kept, so later targets count from the start of the quest and not from the
// previous target.
void Quest::claim() {
    mCurrentTargetIndex->addValue(1);
    mCurrentTargetIndex->save();
}

void Quest::clearProgress() {
    mCurrentQuantityAchieved->setValue(0);
    mCurrentTargetIndex->setValue(0);
}

std::string Quest::getDescription(bool /*pAltDes*/) const {
    return Utils::formatString(mQuestData.des, {std::to_string(getCurrentTarget()), ""});
}

std::string Quest::getProgressDescription(bool pAltDes, const std::string& /*pColor*/) const {
    return getDescription(pAltDes);
}

std::string Quest::getSimpleStatus() const {
    return GameUtils::formatDollarNumber(getCurrentQuantityAchieved()) + "/" +
           GameUtils::formatDollarNumber(getCurrentTarget());
}

Quest* QuestManager::GetQuestByID(int pQuestId) const {
    for (Quest* quest : GetChildren<Quest>())
        if (quest->getQuestId() == pQuestId) return quest;
    return nullptr;
}

bool QuestManager::isQuestFinished(int pIndex) const {
    const Quest* quest = getQuest(pIndex);
    return quest != nullptr && quest->isFinished();
}

int QuestManager::getTotalFinished() const {
    int finished = 0;
    for (const Quest* quest : GetChildren<Quest>())
        finished += quest->isFinished() ? 1 : 0;
    return finished;
}

std::string QuestManager::getFinishedStatus() const {
    return std::to_string(getTotalFinished()) + "/" + std::to_string(getTotalQuest());
}

int QuestManager::getTotalClaimProgress() const {
    int claimed = 0;
    for (const Quest* quest : GetChildren<Quest>())
        claimed += quest->getCurrentTargetIndex();
    return claimed;
}

int QuestManager::getTotalClaimable() const {
    int claimable = 0;
    // isFinished() is needed beside the reached test: after the last claim the clamped target
    // still reads as reached, and a completed quest would be counted for good.
    for (const Quest* quest : GetChildren<Quest>())
        claimable += quest->isCurrentTargetReached() && !quest->isFinished() ? 1 : 0;
    return claimable;
}

int QuestManager::getNearestQuestClaimable() const {
    const auto quests = GetChildren<Quest>();
    for (std::size_t i = 0; i < quests.size(); ++i)
        if (quests[i]->isCurrentTargetReached() && !quests[i]->isFinished()) return static_cast<int>(i);
    return -1;
}

int QuestManager::increase(int pQuestTypeId, int pQuantity, int pTargetId,
                           std::vector<Quest*>& pFinishedQuest) {
    int count = 0;
    for (Quest* quest : GetChildren<Quest>()) {
        if (!quest->increase(pQuestTypeId, pQuantity, pTargetId)) continue;
        // The list is appended to and not cleared, so it may also hold quests from earlier calls,
        // while the count covers this call alone. The group keeps ownership of the quests.
        pFinishedQuest.push_back(quest);
        ++count;
    }
    return count;
}

bool QuestManager::containsQuest(const Quest* pQuest) const {
    // Compares addresses without reading through pQuest; a different quest with the same ids does
    // not match.
    for (const Quest* quest : GetChildren<Quest>())
        if (quest == pQuest) return true;
    return false;
}
