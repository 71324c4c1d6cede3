/*
 * Turns the manifest's JSON text into a checked AssetManifest, throwing a DataError when a check
 * fails. Small helpers each read one kind of field and test it, so code that indexes the result by
 * rarity or unit id can rely on the list sizes. Sprite names are read before the unit icons
 * because each named icon must be one of them. The hex colour parser throws nothing itself and
 * reports a bad text by returning no colour.
 */
#include "data/AssetManifest.h"

#include "data/DataError.h"
#include "data/IDs.h"
#include "data/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Sets a minimum only, so that every rarity has an index; extra colours are checked and kept.
std::vector<RgbaColor> readColors(const RecordReader& pReader, const char* pKey) {
    std::vector<std::string> texts;
    pReader.read(pKey, texts);
    // Index 0 is "no rarity", then one colour per rarity.
    if (texts.size() < 1 + static_cast<std::size_t>(IDs::RARITY_LEGENDARY)) {
        pReader.fail(std::string("field \"") + pKey + "\" needs 5 colours (no rarity, then rarities 1 to 4)");
    }
    std::vector<RgbaColor> out;
    for (const std::string& text : texts) {
        const auto color = parseHexColor(text);
        // fail() has to leave by throwing, since the next step dereferences the colour.
        if (!color)
            pReader.fail(std::string("field \"") + pKey + "\": \"" + text + "\" is not a #RRGGBBAA colour");
        out.push_back(*color);
    }
    return out;
}

void requirePath(const RecordReader& pReader, const char* pKey, std::string& pOut) {
    pReader.read(pKey, pOut);
    if (pOut.empty()) pReader.fail(std::string("field \"") + pKey + "\" (table path) is empty");
}

void requireUnitList(const RecordReader& pReader, const char* pKey, std::vector<std::string>& pOut) {
    pReader.read(pKey, pOut);
    // An exact match, not a minimum: position n - 1 stands for unit n, so a shorter or longer list
    // would not fit the ids.
    if (pOut.size() != static_cast<std::size_t>(IDs::UNIT_COUNT)) {
        pReader.fail(std::string("field \"") + pKey + "\" needs one template per unit id 1 to 25");
    }
}

std::vector<UnitIcon> readIcons(const RecordReader& pReader, const AssetManifest& pManifest) {
    const json* list = pReader.child("unitIcons");
    if (!list || !list->is_array()) pReader.fail("field \"unitIcons\" must be an array");
    std::vector<UnitIcon> icons;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "unitIcons " + DataError::rowName(i);
        const json& entry = (*list)[i];
        if (!entry.is_object()) throw DataError(pReader.file(), where, "entry is not a JSON object");
        UnitIcon icon;
        RecordReader(entry, pReader.file(), where).read("id", icon.id);
        // Ids must run 1, 2, 3 without gaps, repeats or reordering: the entry at i = 2 must carry
        // id 3. The icon lookup indexes by id - 1 and does not compare the stored id.
        if (icon.id != static_cast<int>(i) + 1) {
            throw DataError(pReader.file(), where, "entry must be for unit id " + std::to_string(i + 1));
        }
        const auto levels = entry.find("iconByLevel");
        if (levels == entry.end() || !levels->is_array()) {
            throw DataError(pReader.file(), where, "field \"iconByLevel\" must be an array");
        }
        bool anySet = false;
        for (const json& sprite : *levels) {
            // A null keeps its place in the list, so the sprites after it stay at their own
            // level's position.
            if (sprite.is_null()) {
                icon.iconByLevel.emplace_back(std::nullopt);
                continue;
            }
            if (!sprite.is_string())
                throw DataError(pReader.file(), where, "icon names must be texts or null");
            const std::string name = sprite.get<std::string>();
            // Relies on allSprites being filled already in the manifest passed in.
            if (!pManifest.hasSprite(name)) {
                throw DataError(pReader.file(), where, "icon \"" + name + "\" is not in \"allSprites\"");
            }
            icon.iconByLevel.emplace_back(name);
            anySet = true;
        }
        // Catches an empty array as well as one holding only nulls, so the icon lookup finds a
        // sprite for every known unit.
        if (!anySet) throw DataError(pReader.file(), where, "field \"iconByLevel\" has no icon");
        icons.push_back(std::move(icon));
    }
    if (icons.size() != static_cast<std::size_t>(IDs::UNIT_COUNT)) {
        pReader.fail("field \"unitIcons\" needs one entry per unit id 1 to 25");
    }
    return icons;
}

} // namespace

bool AssetManifest::hasSprite(const std::string& pName) const {
    return std::find(allSprites.begin(), allSprites.end(), pName) != allSprites.end();
}

std::optional<RgbaColor> parseHexColor(const std::string& pText) {
    if ((pText.size() != 7 && pText.size() != 9) || pText[0] != '#') return std::nullopt;
    // Alpha starts at 1 and stays there for the seven-character form, whose loop runs (7 - 1) / 2
    // = 3 times.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c < (pText.size() - 1) / 2; ++c) {
        const int high = hexDigit(pText[1 + 2 * c]);
        const int low = hexDigit(pText[2 + 2 * c]);
        if (high < 0 || low < 0) return std::nullopt;
        // "#FF8000" gives 1, 128 / 255 (about 0.502), 0 and the default alpha of 1.
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return RgbaColor{channels[0], channels[1], channels[2], channels[3]};
}

AssetManifest readAssetManifest(const TextAsset& pAsset) {
    json root;
    try {
        root = json::parse(pAsset.text);
    } catch (const json::parse_error& e) {
        // Rethrown as DataError so that the caller sees the same error type as for a failed field
        // check, with the asset's name in it.
        throw DataError(pAsset.name, "", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object()) throw DataError(pAsset.name, "", "expected a JSON object");
    const RecordReader reader(root, pAsset.name, "");
    AssetManifest m;
    m.rarityText = readColors(reader, "rarityText");
    m.rarityBackgrounds = readColors(reader, "rarityBackgrounds");
    m.rarityFrames = readColors(reader, "rarityFrames");
    requirePath(reader, "unitData", m.unitData);
    requirePath(reader, "missionData", m.missionData);
    requirePath(reader, "casinoData", m.casinoData);
    // A plain read without the empty-path check that the table paths around it get.
    reader.read("xMasQuestReward", m.xMasQuestReward);
    requirePath(reader, "PvpQuestReward", m.PvpQuestReward);
    requirePath(reader, "mythChest", m.mythChest);
    requirePath(reader, "quest", m.quest);
    requirePath(reader, "skill", m.skill);
    requirePath(reader, "iap", m.iap);
    requireUnitList(reader, "blueUnits", m.blueUnits);
    requireUnitList(reader, "redUnits", m.redUnits);
    reader.read("fxBloodBlue", m.fxBloodBlue);
    reader.read("fxBloodRed", m.fxBloodRed);
    reader.read("battleChoiceBlue", m.battleChoiceBlue);
    reader.read("battleChoiceRed", m.battleChoiceRed);
    reader.read("allSprites", m.allSprites);
    // Must follow the read of allSprites; before it the list would be empty and the first named
    // icon would be rejected.
    m.unitIcons = readIcons(reader, m);
    reader.read("placeFxPrefab", m.placeFxPrefab);
    reader.read("AdNetworkConfigNormal", m.AdNetworkConfigNormal);
    reader.read("AdNetworkConfigHigh", m.AdNetworkConfigHigh);
    reader.read("AdNetworkConfigMid", m.AdNetworkConfigMid);
    return m;
}
