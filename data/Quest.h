// One quest of a day and the list of them. A Quest is a small saved group
// (its id is its index) holding the amount reached and the targets claimed;
// its table row, kind and target amounts live in memory only. Progress comes
// through increase(), which nothing in the game calls, so quests stay at 0
// in play. A target of 0 counts as reached. Main thread only.
#pragma once

#include "data/QuestData.h"
#include "framework/DataGroup.h"
#include "framework/Protected.h"
#include "framework/SavedValues.h"

#include <string>
#include <utility>
#include <vector>

class Quest : public DataGroup {
public:
    static constexpr int ID_QUANTITY_ACHIEVED = 0;
    static constexpr int ID_TARGET_INDEX = 1;

    // STEP adds the amounts reported, VALUE keeps the highest one.
    enum class CHECK_TYPE { STEP = 0, VALUE = 1 };

    explicit Quest(int pId);

    void setData(const QuestData& pData);
    void setTarget(const std::vector<int>& pTargets);
    void setAutoClaim(bool pAutoClaim) { mAutoClaim = pAutoClaim; }
    void setCheckType(CHECK_TYPE pType) { mCheckType = pType; }
    void setTargetOrUp(bool pTargetOrUp) { mTargetOrUp = pTargetOrUp; }

    // The target at the claimed index, the last one beyond it; 0 without targets.
    [[nodiscard]] int getCurrentTarget() const;
    [[nodiscard]] int getTotalTargets() const { return static_cast<int>(mTargets.size()); }
    [[nodiscard]] int getCurrentTargetIndex() const { return mCurrentTargetIndex->getValue(); }
    [[nodiscard]] int getCurrentQuantityAchieved() const { return mCurrentQuantityAchieved->getValue(); }
    [[nodiscard]] int getQuestId() const { return mQuestId.getValue(); }
    [[nodiscard]] int getQuestTargetId() const { return mQuestTargetId.getValue(); }
    [[nodiscard]] bool isAutoClaim() const { return mAutoClaim; }
    [[nodiscard]] int getRewardPoint() const { return mQuestData.point; }
    [[nodiscard]] const QuestData& questData() const { return mQuestData; }

    // min(achieved / current target, 1); 1 for a target of 0 or below.
    [[nodiscard]] float getProgress() const;
    [[nodiscard]] bool isCurrentTargetReached() const { return getProgress() >= 1; }
    [[nodiscard]] bool isFinished() const { return getCurrentTargetIndex() >= getTotalTargets(); }
    // -1 on the quest matches any id; else equal (or at least, with targetOrUp).
    [[nodiscard]] bool checkQuestTargetID(int pId) const;
    // Counts progress of kind pQuestTypeId for pTargetId and saves; true when
    // this call reached the current target (which is claimed with auto-claim).
    bool increase(int pQuestTypeId, int pQuantity, int pTargetId);
    // The next target; saved.
    void claim();
    void clearProgress();

    [[nodiscard]] std::string getName() const { return "quest is quest"; }
    [[nodiscard]] std::string getDescription(bool pAltDes = false) const;
    [[nodiscard]] std::string getProgressDescription(bool pAltDes = false,
                                                     const std::string& pColor = {}) const;
    [[nodiscard]] std::string getDescriptionInfo() const { return getDescription(); }
    // "amount/target", each as formatDollarNumber text.
    [[nodiscard]] std::string getSimpleStatus() const;

private:
    IntegerData* mCurrentQuantityAchieved;
    IntegerData* mCurrentTargetIndex;
    ProtectedInteger mQuestId;
    ProtectedInteger mQuestTargetId;
    std::vector<ProtectedInteger> mTargets;
    bool mAutoClaim = true;
    QuestData mQuestData;
    CHECK_TYPE mCheckType = CHECK_TYPE::STEP;
    bool mTargetOrUp = false;
};

// The quests of a day, as the children of a group.
class QuestManager : public DataGroup {
public:
    explicit QuestManager(int pId) : DataGroup(pId) {}

    [[nodiscard]] int getTotalQuest() const { return size(); }
    Quest* addQuest(std::unique_ptr<Quest> pQuest) { return addData(std::move(pQuest)); }
    // The first quest of that kind, or null.
    [[nodiscard]] Quest* GetQuestByID(int pQuestId) const;
    [[nodiscard]] Quest* getQuest(int pIndex) const { return getDataByIndex<Quest>(pIndex); }
    // False for a missing quest.
    [[nodiscard]] bool isQuestFinished(int pIndex) const;
    [[nodiscard]] int getTotalFinished() const;
    // "finished/total".
    [[nodiscard]] std::string getFinishedStatus() const;
    // The targets claimed over all quests.
    [[nodiscard]] int getTotalClaimProgress() const;
    // Quests whose target is reached but not finished: their count, and the first index (-1 for none).
    [[nodiscard]] int getTotalClaimable() const;
    [[nodiscard]] int getNearestQuestClaimable() const;
    // Passes progress to every quest; those that reached a target are added
    // to pFinishedQuest. Answers their count.
    int increase(int pQuestTypeId, int pQuantity, int pTargetId, std::vector<Quest*>& pFinishedQuest);
    [[nodiscard]] bool containsQuest(const Quest* pQuest) const;
};
