// The asset manifest (assets/manifest.json): what the asset collection gathers
// by name. Rarity colours (index 0 is "no rarity", then rarities 1 to 4), the
// paths of the data tables, soldier templates and unit icons by unit id (unit
// n at position n - 1), icons by level, the named sprites and effects. A
// reader and its checks only; the lookups are the asset collection's.
#pragma once

#include "data/TextAsset.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RgbaColor {
    float r = 1, g = 1, b = 1, a = 1; // each 0 to 1
};

struct UnitIcon {
    int id = 0;
    // Sprite name for level n at position n - 1; an unset entry (JSON null) is
    // skipped by the icon lookup. At least one entry is set.
    std::vector<std::optional<std::string>> iconByLevel;
};

struct AssetManifest {
    static constexpr const char* DEFAULT_PATH = "assets/manifest.json";

    std::vector<RgbaColor> rarityText;
    std::vector<RgbaColor> rarityBackgrounds;
    std::vector<RgbaColor> rarityFrames;
    // Table paths, relative to the folder that holds assets/ and Res/.
    std::string unitData;
    std::string missionData;
    std::string casinoData;
    std::string xMasQuestReward; // nothing reads it; may be empty
    std::string PvpQuestReward;
    std::string mythChest;
    std::string quest;
    std::string skill;
    std::string iap;
    std::vector<std::string> blueUnits; // soldier template names, unit n at n - 1
    std::vector<std::string> redUnits;
    std::string fxBloodBlue;
    std::string fxBloodRed;
    std::vector<std::string> battleChoiceBlue;
    std::vector<std::string> battleChoiceRed;
    std::vector<UnitIcon> unitIcons;
    std::vector<std::string> allSprites;
    std::string placeFxPrefab;
    // The ads manager's configuration assets (paths as above); empty: assets/ads/<name>.json.
    std::string AdNetworkConfigNormal;
    std::string AdNetworkConfigHigh;
    std::string AdNetworkConfigMid;

    [[nodiscard]] bool hasSprite(const std::string& pName) const;
};

// "#RRGGBB" or "#RRGGBBAA"; none for anything else.
[[nodiscard]] std::optional<RgbaColor> parseHexColor(const std::string& pText);

// Reads and checks the manifest. Throws DataError naming the field.
[[nodiscard]] AssetManifest readAssetManifest(const TextAsset& pAsset);
