/*
 * Loads the manifest and the table texts it names into one object, then answers lookups from those
 * copies in memory. Unit ids count from 1 and are turned into list positions; an id outside the
 * list gives no value or an empty text. Rarity colours pass through one clamping helper, which the
 * rich-text formatter uses too.
 */
#include "data/AssetCollection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

AssetCollection::AssetCollection(AssetManifest pManifest, TableAssets pTables)
    : mManifest(std::move(pManifest)), mTables(std::move(pTables)) {}

std::shared_ptr<AssetCollection> AssetCollection::loadFromFolder(const std::filesystem::path& pRoot) {
    AssetManifest manifest =
        readAssetManifest(readTextAsset(pRoot / AssetManifest::DEFAULT_PATH, "manifest.json"));
    // The manifest has to be read first because it holds the table paths, and it is moved away
    // only after this call has used it.
    TableAssets tables = TableAssets::readFiles(manifest, pRoot);
    return std::make_shared<AssetCollection>(std::move(manifest), std::move(tables));
}

std::optional<std::string> AssetCollection::getSprite(const std::string& pSpriteName) const {
    if (mManifest.hasSprite(pSpriteName)) return pSpriteName;
    return std::nullopt;
}

std::optional<std::string> AssetCollection::getUnitIcon(int pUnitId, int pLevel) const {
    if (pUnitId <= 0 || pUnitId > static_cast<int>(mManifest.unitIcons.size())) return std::nullopt;
    const auto& icons = mManifest.unitIcons[static_cast<std::size_t>(pUnitId - 1)].iconByLevel;
    if (icons.empty()) return std::nullopt;
    std::optional<std::string> lastSet = icons.front();
    // With icons unset, A, unset, B: level 1 gives A, level 3 passes A and stops at B, and level 9
    // runs off the end and returns B from lastSet.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]) continue;
        if (static_cast<long>(i) >= static_cast<long>(pLevel) - 1) return icons[i];
        lastSet = icons[i];
    }
    return lastSet;
}

namespace {
std::string templateAt(const std::vector<std::string>& pList, int pUnitId) {
    if (pUnitId <= 0 || pUnitId > static_cast<int>(pList.size())) return {};
    return pList[static_cast<std::size_t>(pUnitId - 1)];
}

int channel(float pValue) {
    // Clamping first keeps the result within 0 to 255, so it prints as two hex digits; 0.5 becomes
    // 128, printed as 80.
    return static_cast<int>(std::lround(std::clamp(pValue, 0.0f, 1.0f) * 255.0f));
}
} // namespace

std::string AssetCollection::blueUnit(int pUnitId) const {
    return templateAt(mManifest.blueUnits, pUnitId);
}
std::string AssetCollection::redUnit(int pUnitId) const {
    return templateAt(mManifest.redUnits, pUnitId);
}

RgbaColor AssetCollection::clampedColor(const std::vector<RgbaColor>& pList, int pIndex) {
    // Tested first because an empty list has no last index to clamp to; the default colour is
    // opaque white.
    if (pList.empty()) return {};
    const int last = static_cast<int>(pList.size()) - 1;
    return pList[static_cast<std::size_t>(std::clamp(pIndex, 0, last))];
}

std::string AssetCollection::rarityName(int pRarity) {
    switch (pRarity) {
    case 1:
        return "COMMON";
    case 2:
        return "RARE";
    case 3:
        return "EPIC";
    case 4:
        return "LEGEND";
    default:
        return "UNKNOWN";
    }
}

std::optional<std::string> AssetCollection::formatRarityTextColor(int pRarity) const {
    static constexpr const char* NAMES[] = {"COMMON", "RARE", "EPIC", "LEGENDARY"};
    if (pRarity < 1 || pRarity > 4) return std::nullopt;
    return formatRarityTextColor(pRarity, NAMES[pRarity - 1]);
}

std::string AssetCollection::formatRarityTextColor(int pRarity, const std::string& pMessage) const {
    const RgbaColor c = rarityTextColor(pRarity);
    // Eight hex digits and the terminating null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b),
                  channel(c.a));
    return std::string("<color=#") + hex + ">" + pMessage + "</color>";
}
