/*
 * Turns the quest table into rows and refuses one that the daily draw could not work with.
 * readRecord ties each field to its key, and readQuestTable checks the rows in order and then the
 * table as a whole. The first problem throws, so a caller gets a complete table or none.
 */
#include "data/QuestData.h"

#include "data/GameUtils.h"
#include "data/IDs.h"

#include <set>

// The keys are the table's own spelling, mixed case included, so renaming a member must leave its
// key alone.
void readRecord(const RecordReader& pReader, QuestData& pOut) {
    pReader.read("id", pOut.id);
    pReader.read("questId", pOut.questId);
    pReader.read("diff", pOut.diff);
    pReader.read("group", pOut.group);
    pReader.read("questType", pOut.questType);
    pReader.read("targetId", pOut.targetId);
    pReader.read("requestQuantity", pOut.requestQuantity);
    pReader.read("reward", pOut.reward);
    pReader.read("visible", pOut.visible);
    pReader.read("des", pOut.des);
    pReader.read("point", pOut.point);
    pReader.read("CompletedQuestReward", pOut.CompletedQuestReward);
    pReader.read("AltName", pOut.AltName);
    pReader.read("Requirement", pOut.Requirement);
    pReader.read("AndroidId", pOut.AndroidId);
    pReader.read("IosId", pOut.IosId);
    pReader.read("LangKey", pOut.LangKey);
}

// The numbers depend on each other: TypeAmount has one entry per difficulty and adds up to
// NumberOfQuest, 1 + 1 + 1 = 3, and the last milestone equals that total.
QuestConfigData QuestConfigData::daily() {
    QuestConfigData config;
    config.id = 0;
    config.ArenaID = 0;
    config.Group = 0;
    config.NumberOfQuest = 3;
    config.TypeAmount = {1, 1, 1};
    config.CompletionRequire = {1, 2, 3};
    return config;
}

std::vector<QuestData> readQuestTable(const TextAsset& pAsset) {
    std::vector<QuestData> rows = GameUtils::readData<QuestData>(pAsset, false);
    std::set<int> ids;
    std::set<int> dailyTypes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QuestData& q = rows[i];
        const std::string where = DataError::rowName(i) + " (id " + std::to_string(q.id) + ")";
        if (!ids.insert(q.id).second) throw DataError(pAsset.name, where, "quest id appears twice");
        if (q.diff < 0 || q.diff >= QUEST_DIFFICULTIES) {
            throw DataError(pAsset.name, where, "field \"diff\" must be 0 to 2");
        }
        // The empty test must come first, as element 0 is read right after it. Later amounts are
        // not checked.
        if (q.requestQuantity.empty() || q.requestQuantity[0] <= 0) {
            throw DataError(pAsset.name, where, "field \"requestQuantity\" needs a first amount above 0");
        }
        if (q.questId < IDs::QUEST_KILL_X_ENEMY || q.questId > IDs::QUEST_OPEN_X_CHEST) {
            throw DataError(pAsset.name, where, "field \"questId\" must be 1 to 3");
        }
        // Hidden rows pass through the checks above but do not count here. The set keeps each type
        // once: visible daily rows of types 1, 1 and 2 give a size of 2, and the table is refused.
        if (q.Visible() && q.group == 0) dailyTypes.insert(q.questType);
    }
    // A day draws three quests of different kinds.
    if (dailyTypes.size() < 3) {
        throw DataError(pAsset.name, "", "the daily group needs visible rows of at least three quest types");
    }
    return rows;
}
