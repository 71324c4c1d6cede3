// The prize draws of LogicGeneral; the formulas live in LogicGeneral.cpp.
#include "data/LogicGeneral.h"

#include "data/Constants.h"
#include "data/GameData.h"
#include "data/IDs.h"
#include "data/PlayerGroups.h"
#include "data/SlotManager.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace {

// Turns weighted ratio tables into concrete prizes: unit cards, chest and wheel rows, boosters and
// shop offers. A unit reward goes through calcUnitReward, which retries filterRarity with fallback
// settings; filterRarity picks a rarity cell by weight, collects the matching units and picks one.
// Cells are drawn from drawSource(), and levelToPlay() decides what the player may get yet.
// Weights are changed only in local copies, so the shared tables keep their values, and a draw
// that finds nothing shows as a null reward or a row of -1.
constexpr int MAX_RARITY_ATTEMPTS = 100;

// Rarity cells 0 and 4 are commons; 1 and 5 rares.
bool allowedAtMission(size_t pCell, int pMission) {
    // The low two bits of a cell give its rarity, so before mission 6 only cells 0, 4, 8 and so on
    // pass.
    if (pMission < 6) return (pCell & 3) == 0;
    // Bit 1 is set for cells 2, 3, 6 and 7, so up to mission 24 only commons and rares pass.
    if (pMission < 25) return (pCell & 2) == 0;
    return true;
}

const BaseUnitData* rowOf(const std::unique_ptr<GameReward>& pReward) {
    return pReward ? LogicGeneral::getCard(pReward->rewardId()) : nullptr;
}

} // namespace

// A null pUnits means allVisibleUnits(), and a negative pLimitLevel switches the unlock check off.
// Rarities above 4 wrap round: 5 gives (5 - 1) % 4 + 1 = 1, which is how cell 4 comes to mean
// commons again.
LogicGeneral::Units LogicGeneral::filterRarity(int pRarity, int pLimitLevel, const Units* pUnits) {
    const Units& units = pUnits != nullptr ? *pUnits : allVisibleUnits();
    // Rarity 0 (from no index) maps to 0 here and matches no unit.
    const int rarity = (pRarity - 1) % 4 + 1;
    Units out;
    for (const BaseUnitData* unit : units) {
        if (unit->rarity == rarity && (pLimitLevel < 0 || unit->levelToUnlock <= pLimitLevel))
            out.push_back(unit);
    }
    return out;
}

// Tries pIntendRarityIdx first when it is not negative, whatever its weight, and otherwise draws a
// cell. A cell without units loses its weight before the next draw: with ratios {70, 30} and no
// rare unlocked, a pick of cell 1 leaves {70, 0}, so the next pick can only be cell 0. Null means
// that no cell had a unit.
std::unique_ptr<GameReward> LogicGeneral::filterRarity(std::span<const int> pRatios,
                                                       std::span<const int> pLevelArray, int pLimitLevel,
                                                       int pIntendRarityIdx, const Units* pUnits) {
    std::vector<int> weights(pRatios.begin(), pRatios.end());
    int index = pIntendRarityIdx;
    Units candidates;
    for (int attempt = 0; attempt < MAX_RARITY_ATTEMPTS; ++attempt) {
        if (index < 0) {
            index = drawSource().weightedPick(weights);
            // Weights only ever drop to 0, so a pick that finds none stays fruitless.
            if (index < 0) break;
        }
        candidates = filterRarity(index + 1, pLimitLevel, pUnits);
        if (!candidates.empty()) break;
        // The intended index may lie beyond the ratios, so the bound is checked before the write.
        if (index < static_cast<int>(weights.size())) weights[static_cast<size_t>(index)] = 0;
        index = -1;
    }
    if (candidates.empty()) return nullptr;
    const BaseUnitData* unit = pickUnit(candidates);
    // Candidates exist here, so index is the cell that produced them. A level table too short for
    // it, or an empty one, gives level 1.
    const int level =
        index < static_cast<int>(pLevelArray.size()) ? pLevelArray[static_cast<size_t>(index)] : 1;
    return GameReward::createUnit(unit->id, level);
}

// Each step runs only if the one before found no unit. With pFilterUnitByLevel, ratios {0, 0, 0,
// 100} at mission 10 become all zero, so with pIntendIdx -1 the three ratio draws fail and the
// common-only draw decides. The result is still null if no common is unlocked, so callers must
// check it.
std::unique_ptr<GameReward> LogicGeneral::calcUnitReward(std::span<const int> pR,
                                                         std::span<const int> pLevelRatio, int pIntendIdx,
                                                         bool pFilterUnitByLevel) {
    const int mission = levelToPlay();
    std::vector<int> ratios(pR.begin(), pR.end());
    if (pFilterUnitByLevel) {
        for (size_t i = 0; i < ratios.size(); ++i)
            if (!allowedAtMission(i, mission)) ratios[i] = 0;
    }
    if (auto reward = filterRarity(ratios, pLevelRatio, mission, -1, &allVisibleUnits())) return reward;
    if (auto reward = filterRarity(ratios, pLevelRatio, mission, pIntendIdx, nullptr)) return reward;

    // The default units are drawn without an unlock limit, but they still have to match a rarity
    // cell that has weight.
    Units defaults;
    for (const int id : Constants::DEFAULT_UNIT_ID)
        if (const BaseUnitData* unit = getCard(id)) defaults.push_back(unit);
    if (auto reward = filterRarity(ratios, pLevelRatio, -1, -1, &defaults)) return reward;

    constexpr std::array<int, 4> COMMON_ONLY{100, 0, 0, 0};
    return filterRarity(COMMON_ONLY, pLevelRatio, mission, pIntendIdx, nullptr);
}

// Answers the drawn row, or -1 when no row has weight. A valid row does not promise a reward:
// pReward stays null when the second draw finds no cell, the cell has no quantity, or the row's
// type is not handled.
int LogicGeneral::openChest(const ChestReward& pChestData, std::unique_ptr<GameReward>& pReward,
                            std::span<const int> pSpecRatio) {
    pReward.reset();
    const auto& rows = pChestData.rewards();
    const std::span<const int> source =
        pSpecRatio.empty() ? std::span<const int>(pChestData.ratios()) : pSpecRatio;
    // One weight per row: extra weights would pick a row that does not exist.
    std::vector<int> weights(
        source.begin(), source.begin() + static_cast<std::ptrdiff_t>(std::min(source.size(), rows.size())));
    const int mission = levelToPlay();
    // Booster rows lose their weight before the first draw, so a player below the first booster
    // unlock does not land on a row that could give nothing.
    if (mission < Constants::BOOSTER_LEVEL_UNLOCK[0]) {
        for (size_t i = 0; i < weights.size(); ++i)
            if (rows[i].rewardType == GameReward::BOOSTER) weights[i] = 0;
    }
    const int rowIndex = drawSource().weightedPick(weights);
    if (rowIndex < 0) return -1;
    const ChestItemReward& item = rows[static_cast<size_t>(rowIndex)];

    std::vector<int> subWeights = item.rewardRatio;
    if (item.rewardType == GameReward::BOOSTER) lockedBoostersToZero(subWeights, mission);
    // The second draw picks the cell inside the row: rewardRatio {60, 40} with rewardQuantity
    // {100, 500} and a pick of cell 1 gives 500. It also runs for a unit row, where its result is
    // not used.
    const int sub = drawSource().weightedPick(subWeights);
    const bool hasQuantity = sub >= 0 && sub < static_cast<int>(item.rewardQuantity.size());
    const int quantity = hasQuantity ? item.rewardQuantity[static_cast<size_t>(sub)] : 0;

    switch (item.rewardType) {
    case GameReward::GOLD:
        if (hasQuantity) pReward = GameReward::createGold(quantity);
        break;
    case GameReward::GEM:
        if (hasQuantity) pReward = GameReward::createGem(quantity);
        break;
    case GameReward::BOOSTER:
        // For boosters the cell itself is the booster id, and the quantity is fixed at 1.
        if (sub >= 0) pReward = GameReward::createBooster(sub, 1);
        break;
    case GameReward::UNIT:
        // In a unit row rewardRatio holds the rarity weights and rewardQuantity the level for each
        // rarity cell, so calcUnitReward makes its own draw from them.
        pReward = calcUnitReward(item.rewardRatio, item.rewardQuantity, -1, true);
        break;
    case GameReward::GOLD_LEVEL:
        if (hasQuantity) pReward = GameReward::createGoldLevel(quantity);
        break;
    default:
        break; // a row of another type gives nothing
    }
    return rowIndex;
}

// A forced hero replaces the wheel's ratios with 100 for each unit row and 0 for the rest, so
// several unit rows share the chance equally. A wheel without a unit row then answers -1 and
// leaves pReward null.
int LogicGeneral::drawSpin(const ChestReward& pWheel, bool pForceHero, std::unique_ptr<GameReward>& pReward) {
    if (!pForceHero) return openChest(pWheel, pReward);
    std::vector<int> heroOnly;
    heroOnly.reserve(pWheel.rewards().size());
    for (const ChestItemReward& row : pWheel.rewards())
        heroOnly.push_back(row.rewardType == GameReward::UNIT ? 100 : 0);
    return openChest(pWheel, pReward, heroOnly);
}

// Sectors run against the row order: with 8 rows, row 1 is sector 7 and row 7 is sector 1, while
// row 0 stays 0. The -1 of a failed draw is passed on.
int LogicGeneral::spinSector(const ChestReward& pWheel, int pRow) {
    if (pRow < 0) return -1;
    return pRow > 0 ? static_cast<int>(pWheel.rewards().size()) - pRow : 0;
}

std::unique_ptr<GameReward> LogicGeneral::openUnitChest(GameReward::CHEST pChestType) {
    if (pChestType != GameReward::GOLDEN) {
        return calcUnitReward(Constants::WOODEN_CHEST_RESULT_RATIO,
                              Constants::WOODEN_CHEST_RESULT_RATIO_LEVEL, -1, false);
    }
    ChestGroup& chest = gameData().chest();
    // The counter falls by one per golden chest. From 5, four chests without a legendary leave 1,
    // and the fifth reaches 0 and draws with legendary weight only.
    const int left = chest.goldChestOpenCountToGetLegend() - 1;
    chest.setGoldChestOpenCountToGetLegend(left);
    if (left <= 0) {
        chest.setGoldChestOpenCountToGetLegend(ChestGroup::GOLD_CHESTS_TO_LEGEND);
        constexpr std::array<int, 4> LEGENDARY_ONLY{0, 0, 0, 100};
        // The empty level table gives level 1. If no legendary is available, the fallbacks of
        // calcUnitReward still apply, and the counter has already been reset.
        return calcUnitReward(LEGENDARY_ONLY, {}, -1, false);
    }
    auto reward = calcUnitReward(Constants::GOLDEN_CHEST_RESULT_RATIO,
                                 Constants::GOLDEN_CHEST_RESULT_RATIO_LEVEL, -1, false);
    const BaseUnitData* unit = rowOf(reward);
    // A legendary won by chance also restarts the count, replacing the lowered value stored above.
    if (unit != nullptr && unit->rarity == IDs::RARITY_LEGENDARY) {
        chest.setGoldChestOpenCountToGetLegend(ChestGroup::GOLD_CHESTS_TO_LEGEND);
    }
    return reward;
}

std::unique_ptr<GameReward> LogicGeneral::openRecruitChest(std::span<const int> pUnitRatio,
                                                           std::span<const int> pLevelRatio) {
    return calcUnitReward(pUnitRatio, pLevelRatio, -1, true);
}

// Picks a unit to show without granting it. The temporary rewards die at once, but the unit
// pointer is looked up by id through getCard and does not point into them.
const BaseUnitData* LogicGeneral::calcTopPrize(const ChestReward& pChestData) {
    const int mission = levelToPlay();
    const Units& visible = allVisibleUnits();
    const auto& rows = pChestData.rewards();
    const auto unitRow = std::find_if(
        rows.begin(), rows.end(), [](const ChestItemReward& r) { return r.rewardType == GameReward::UNIT; });
    if (unitRow != rows.end()) {
        Units unlocked;
        for (const BaseUnitData* unit : visible)
            if (unit->levelToUnlock <= mission) unlocked.push_back(unit);
        if (const BaseUnitData* unit =
                rowOf(filterRarity(unitRow->rewardRatio, {}, mission, -1, &unlocked))) {
            return unit;
        }
        // No unlocked unit fits the row, so the same ratios are drawn over all visible units
        // without a level limit.
        if (const BaseUnitData* unit = rowOf(filterRarity(unitRow->rewardRatio, {}, -1, -1, &visible)))
            return unit;
    }
    return pickUnit(filterRarity(IDs::RARITY_EPIC, -1, &visible));
}

// Ids are added in the order common, rare, epic. A rarity with no unlocked unit is left out, so
// the list can be shorter than three and a position does not prove a rarity.
std::vector<int> LogicGeneral::calcShopUnit() {
    const int mission = levelToPlay();
    std::vector<int> ids;
    constexpr int FIRST_MISSIONS = 2;
    if (mission <= FIRST_MISSIONS) {
        ids.push_back(IDs::UNIT_RIFLEMAN);
    } else if (const BaseUnitData* common = pickUnit(filterRarity(IDs::RARITY_COMMON, mission, nullptr))) {
        ids.push_back(common->id);
    }
    for (const int rarity : {IDs::RARITY_RARE, IDs::RARITY_EPIC}) {
        if (const BaseUnitData* unit = pickUnit(filterRarity(rarity, mission, nullptr)))
            ids.push_back(unit->id);
    }
    return ids;
}

std::unique_ptr<GameReward> LogicGeneral::calcBoosterReward(std::span<const int> pRewardRatio,
                                                            int pQuantity) {
    std::vector<int> weights(pRewardRatio.begin(), pRewardRatio.end());
    // Locked boosters lose their weight first; if none is left, the pick is negative and the
    // result is null.
    lockedBoostersToZero(weights, levelToPlay());
    const int id = drawSource().weightedPick(weights);
    if (id < 0) return nullptr;
    return GameReward::createBooster(id, pQuantity);
}
