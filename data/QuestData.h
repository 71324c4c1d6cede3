// The rows of the daily quest table and the record with one id field they
// derive from. Reading checks the fields the daily draw relies on; drawing
// and progress belong to the quest manager.
#pragma once

#include "data/JsonRecord.h"
#include "data/TextAsset.h"

#include <string>
#include <vector>

struct IdData {
    int id = 0;
};

struct QuestData : IdData {
    int questId = 0;                  // the counter the quest listens to: IDs::QUEST_*
    int diff = 0;                     // difficulty 0 to 2
    int group = 0;                    // 0 for daily missions
    int questType = 0;                // no two quests of a day share it
    int targetId = 0;                 // the target the counter must name, -1 any
    std::vector<int> requestQuantity; // amount to reach: the first element
    std::vector<int> reward;
    int visible = 0; // the row is used when above 0
    std::string des; // "{0}" receives the amount to reach
    int point = 0;   // milestone points
    std::string CompletedQuestReward;
    int AltName = -1;
    int Requirement = 0; // lowest mission counter for the row
    std::vector<std::string> AndroidId;
    std::vector<std::string> IosId;
    int LangKey = -1;

    [[nodiscard]] bool Visible() const { return visible > 0; }
};

// Kept for the table format; nothing uses it.
struct QuestReward {
    int rewardType = 0; // a GameReward::T
};

// How a day's quests are drawn: how many, how many per difficulty, and the
// milestone thresholds of finished and claimed quests.
struct QuestConfigData : IdData {
    int ArenaID = 0;
    int Group = 0;
    int NumberOfQuest = 0;
    std::vector<int> TypeAmount;        // quests to draw per difficulty
    std::vector<int> CompletionRequire; // milestone thresholds
    std::vector<int> Reward;

    // The daily configuration: three quests, one per difficulty, milestones at 1, 2 and 3.
    [[nodiscard]] static QuestConfigData daily();
    [[nodiscard]] int getTotalDiff() const { return static_cast<int>(TypeAmount.size()); }
    [[nodiscard]] std::vector<int> getQuantityEachDiff() const { return TypeAmount; }
};

void readRecord(const RecordReader& pReader, QuestData& pOut);

// Number of difficulties of the daily draw.
inline constexpr int QUEST_DIFFICULTIES = 3;

// Reads and checks the quest table (a bare array). Throws DataError.
[[nodiscard]] std::vector<QuestData> readQuestTable(const TextAsset& pAsset);
