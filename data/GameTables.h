// Every data table of the game, read and checked together at start-up:
// skills, unit catalogue, missions, casino wheel, mystery chest, arena pass
// rewards, quests and packs. A table that cannot be used throws DataError
// (file and row in the message) before anything is built on it; start-up
// catches it once and shows its text. Reading costs one parse per table.
#pragma once

#include "data/AssetManifest.h"
#include "data/BaseUnitData.h"
#include "data/IapPackJson.h"
#include "data/LevelData.h"
#include "data/QuestData.h"
#include "data/RewardTables.h"
#include "data/SkillData.h"
#include "data/TextAsset.h"

#include <filesystem>
#include <vector>

// The texts of the tables, named by their asset fields.
struct TableAssets {
    TextAsset unitData;
    TextAsset missionData;
    TextAsset casinoData;
    TextAsset PvpQuestReward;
    TextAsset mythChest;
    TextAsset quest;
    TextAsset skill;
    TextAsset iap;

    // Reads the files the manifest names, relative to pRoot. Throws DataError.
    [[nodiscard]] static TableAssets readFiles(const AssetManifest& pManifest,
                                               const std::filesystem::path& pRoot);
};

struct GameTables {
    std::vector<BaseSkillData> skills;
    BaseUnitDataManager units; // available rows only, skills attached
    std::vector<LevelData> missions;
    ChestReward casino;
    ChestReward mythChest;
    ChestReward pvpQuestReward;
    std::vector<QuestData> quests;
    std::vector<IapPackJson> packs;

    // Reads and checks every table, then the links between them (mission
    // troops name catalogue units). Throws DataError.
    [[nodiscard]] static GameTables load(const TableAssets& pAssets);
    // The manifest at pRoot/assets/manifest.json and the tables it names.
    [[nodiscard]] static GameTables loadFromFolder(const std::filesystem::path& pRoot);
};
