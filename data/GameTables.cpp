/*
 * Turns the table files on disk into checked game tables in three steps: the manifest gives the
 * paths, readFiles() fetches the texts, and load() parses them and checks the links. Since load()
 * needs only texts, it can also run on tables that did not come from a folder.
 */
#include "data/GameTables.h"

TableAssets TableAssets::readFiles(const AssetManifest& pManifest, const std::filesystem::path& pRoot) {
    // An asset is named by its file name, the name a designer looks for.
    const auto read = [&](const std::string& pPath) {
        return readTextAsset(pRoot / pPath, std::filesystem::path(pPath).filename().string());
    };
    TableAssets assets;
    assets.unitData = read(pManifest.unitData);
    assets.missionData = read(pManifest.missionData);
    assets.casinoData = read(pManifest.casinoData);
    assets.PvpQuestReward = read(pManifest.PvpQuestReward);
    assets.mythChest = read(pManifest.mythChest);
    assets.quest = read(pManifest.quest);
    assets.skill = read(pManifest.skill);
    assets.iap = read(pManifest.iap);
    return assets;
}

GameTables GameTables::load(const TableAssets& pAssets) {
    GameTables tables;
    tables.skills = readSkillTable(pAssets.skill);
    // Skills must be read before this line, because the units are built with a pointer to them.
    tables.units = BaseUnitDataManager::createFromTextAsset(pAssets.unitData, true, &tables.skills);
    tables.missions = readMissionTable(pAssets.missionData);
    // Needs both missions and units, so it follows them; the mission file's name goes along to
    // identify the table.
    checkMissionUnits(tables.missions, tables.units, pAssets.missionData.name);
    tables.casino = readChestTable(pAssets.casinoData, ChestTableKind::CASINO);
    tables.mythChest = readChestTable(pAssets.mythChest, ChestTableKind::MYTH_CHEST);
    tables.pvpQuestReward = readChestTable(pAssets.PvpQuestReward, ChestTableKind::ARENA_PASS);
    tables.quests = readQuestTable(pAssets.quest);
    tables.packs = readPackTable(pAssets.iap);
    return tables;
}

GameTables GameTables::loadFromFolder(const std::filesystem::path& pRoot) {
    // The manifest comes first because it holds the paths of the other files.
    const AssetManifest manifest =
        readAssetManifest(readTextAsset(pRoot / AssetManifest::DEFAULT_PATH, "manifest.json"));
    return load(TableAssets::readFiles(manifest, pRoot));
}
