// The asset collection: what the game needs by name, read from the asset
// manifest (assets/manifest.json) and the texts of the data tables it names.
// Start-up publishes one as AssetCollection::instance() for the whole run;
// screens look up icons, sprites, rarity colours and rarity names here.
// Loading reads the manifest and every table text once; lookups are linear
// over short lists. It parses no table itself: the player data does.
#pragma once

#include "data/AssetManifest.h"
#include "data/GameTables.h"
#include "data/TextAsset.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class AssetCollection {
public:
    AssetCollection(AssetManifest pManifest, TableAssets pTables);

    // The manifest at pRoot/assets/manifest.json and the table files it names
    // (paths relative to pRoot). Throws DataError naming the file.
    [[nodiscard]] static std::shared_ptr<AssetCollection> loadFromFolder(const std::filesystem::path& pRoot);

    // The published collection; null before start-up publishes one.
    [[nodiscard]] static AssetCollection* instance() { return mInstance.get(); }
    [[nodiscard]] static AssetCollection* getInstance() { return instance(); }
    // Kept for the whole run (null unpublishes, for tests).
    static void setInstance(std::shared_ptr<AssetCollection> pCollection) {
        mInstance = std::move(pCollection);
    }

    [[nodiscard]] const AssetManifest& manifest() const { return mManifest; }
    [[nodiscard]] const TableAssets& tables() const { return mTables; }
    [[nodiscard]] const TextAsset& unitData() const { return mTables.unitData; }
    [[nodiscard]] const TextAsset& missionData() const { return mTables.missionData; }
    [[nodiscard]] const TextAsset& casinoData() const { return mTables.casinoData; }
    [[nodiscard]] const TextAsset& PvpQuestReward() const { return mTables.PvpQuestReward; }
    [[nodiscard]] const TextAsset& mythChest() const { return mTables.mythChest; }
    [[nodiscard]] const TextAsset& quest() const { return mTables.quest; }
    [[nodiscard]] const TextAsset& skill() const { return mTables.skill; }
    [[nodiscard]] const TextAsset& iap() const { return mTables.iap; }

    // The named sprite when the list has it exactly; none otherwise.
    [[nodiscard]] std::optional<std::string> getSprite(const std::string& pSpriteName) const;
    // The icon of the level itself when set, else the next set one above it,
    // else the last set one below; none for an unknown unit.
    [[nodiscard]] std::optional<std::string> getUnitIcon(int pUnitId, int pLevel) const;
    // Soldier template names of unit pUnitId; empty for an unknown unit.
    [[nodiscard]] std::string blueUnit(int pUnitId) const;
    [[nodiscard]] std::string redUnit(int pUnitId) const;

    // The colour at index pRarity, clamped into the list.
    [[nodiscard]] RgbaColor rarityBackground(int pRarity) const {
        return clampedColor(mManifest.rarityBackgrounds, pRarity);
    }
    [[nodiscard]] RgbaColor rarityFrame(int pRarity) const {
        return clampedColor(mManifest.rarityFrames, pRarity);
    }
    [[nodiscard]] RgbaColor rarityTextColor(int pRarity) const {
        return clampedColor(mManifest.rarityText, pRarity);
    }
    // "COMMON", "RARE", "EPIC", "LEGEND"; "UNKNOWN" for any other value.
    [[nodiscard]] static std::string rarityName(int pRarity);
    // The rarity's name ("LEGENDARY" for 4) in its text colour; none outside 1 to 4.
    [[nodiscard]] std::optional<std::string> formatRarityTextColor(int pRarity) const;
    // "<color=#RRGGBBAA>message</color>" in the rarity's text colour.
    [[nodiscard]] std::string formatRarityTextColor(int pRarity, const std::string& pMessage) const;

private:
    [[nodiscard]] static RgbaColor clampedColor(const std::vector<RgbaColor>& pList, int pIndex);

    static inline std::shared_ptr<AssetCollection> mInstance;

    AssetManifest mManifest;
    TableAssets mTables;
};
