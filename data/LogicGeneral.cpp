/*
 * Computes rewards, strengths, levels and times, and picks which mission the counter plays. The
 * parameterless rules fetch their context through gameData(), which must exist by then, while the
 * others work from their arguments and the constant tables. Random numbers come through gDraws,
 * the one piece of state held here, so replacing the source redirects the draws. Most rules just
 * answer a value; calcLevelToPlay also stores its choice of block in the info group.
 */
#include "data/LogicGeneral.h"

#include "data/Constants.h"
#include "data/GameData.h"
#include "data/IDs.h"
#include "data/InfoGroup.h"
#include "data/SlotManager.h"
#include "data/UnitScaling.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "framework/Extend.h"
#include "framework/MathUtils.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace {

// The shared logic stream, through the framework's helpers.
class StreamDraws final : public LogicGeneral::DrawSource {
public:
    int weightedPick(std::span<const int> pWeights) override { return Extend::randomChance(pWeights); }
    int uniformIndex(int pCount) override { return eng::logicRandom().range(0, pCount); }
    int rangeInclusive(int pMin, int pMax) override { return MathUtils::random(pMin, pMax); }
};

StreamDraws gStreamDraws;
// Never null: setDrawSource puts the shared stream back when given null. Another source is not
// owned and must outlive its use here.
LogicGeneral::DrawSource* gDraws = &gStreamDraws;

// Round to the nearest integer, halves to even, saturating at the int range.
int roundToInt(double pValue) {
    const double rounded = std::nearbyint(pValue);
    // Written as a negated "less than" so that NaN also ends up at INT_MAX. Both limits are tested
    // before the cast, which is undefined for a value outside the int range.
    if (!(rounded < static_cast<double>(INT_MAX))) return INT_MAX;
    if (rounded < static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

// The rarity-indexed tables are read with a rarity from the catalogue (1..4).
template <class Table> int byRarity(const Table& pTable, int pRarity) {
    assert(pRarity >= 1 && pRarity <= static_cast<int>(pTable.size()));
    // Where the assert is compiled out, the clamp keeps the read inside the table: rarity 0 reads
    // the first entry and one too high reads the last.
    const int index = std::clamp(pRarity - 1, 0, static_cast<int>(pTable.size()) - 1);
    return pTable[static_cast<size_t>(index)];
}

} // namespace

void LogicGeneral::setDrawSource(DrawSource* pSource) {
    gDraws = pSource != nullptr ? pSource : &gStreamDraws;
}

LogicGeneral::DrawSource& LogicGeneral::drawSource() {
    return *gDraws;
}

GameData& LogicGeneral::gameData() {
    GameData* data = GameData::instance();
    assert(data != nullptr && "the rules read the player data");
    return *data;
}

const BaseUnitData* LogicGeneral::pickUnit(const Units& pUnits) {
    const int index = drawIndex(static_cast<int>(pUnits.size()));
    return index < 0 ? nullptr : pUnits[static_cast<size_t>(index)];
}

int LogicGeneral::drawIndex(int pCount) {
    if (pCount <= 0) return -1;
    // Takes no number from the source, so a single candidate leaves the stream where it was.
    if (pCount == 1) return 0;
    // Holds the index within the list even if a replaced source answers outside its range.
    return std::clamp(gDraws->uniformIndex(pCount), 0, pCount - 1);
}

int LogicGeneral::drawRange(int pMin, int pMax) {
    return gDraws->rangeInclusive(pMin, pMax);
}

// Index 0 is never cleared. A booster whose unlock mission equals pMission keeps its weight, and
// weights beyond the unlock table are left alone.
void LogicGeneral::lockedBoostersToZero(std::vector<int>& pWeights, int pMission) {
    for (size_t j = 1; j < pWeights.size() && j < Constants::BOOSTER_LEVEL_UNLOCK.size(); ++j) {
        if (pMission < Constants::BOOSTER_LEVEL_UNLOCK[j]) pWeights[j] = 0;
    }
}

// --- Plain formulas ---------------------------------------------------------

int LogicGeneral::calcLevelReward(int pLevel) {
    return 56 * pLevel + 560;
}

int LogicGeneral::calcLevelRewardForDefeat(int pLevel) {
    // Mission 1 pays 616 for a win and 616 / 4 = 154 for a defeat.
    return (56 * pLevel + 560) / 4;
}

LogicGeneral::MILESTONE_REWARD LogicGeneral::calcMilestoneReward(int pLevelToPlay) {
    if (pLevelToPlay % 20 == 5) return MILESTONE_REWARD::GOLD;
    if (pLevelToPlay % 20 == 15) return MILESTONE_REWARD::GEM;
    // Must come before the test for 10, since 50 and 100 are multiples of both: 50 gives the
    // golden chest, 40 the wooden one.
    if (pLevelToPlay % 50 == 0) return MILESTONE_REWARD::GOLDEN_CHEST;
    if (pLevelToPlay % 10 == 0) return MILESTONE_REWARD::WOODEN_CHEST;
    return MILESTONE_REWARD::NONE;
}

int LogicGeneral::calcMilestoneProgress(int pLevel) {
    // Subtracting 1 first keeps the last mission in its own block: 10 gives 10 and 11 gives 1.
    // calcLevel and calcRank do the same with 25, so 25 is level 25 of rank 1 and 26 is level 1 of
    // rank 2.
    return (pLevel - 1) % 10 + 1;
}

int LogicGeneral::calcLevel(int pBigLevel) {
    return (pBigLevel - 1) % 25 + 1;
}

int LogicGeneral::calcRank(int pBigLevel) {
    return (pBigLevel - 1) / 25 + 1;
}

int LogicGeneral::calcShopUnitCost(int pRarity) {
    return byRarity(Constants::SHOP_UNIT_COST, pRarity);
}

int LogicGeneral::calcUnitHp(int pHpValue, int pLevelToPlay, bool pEnemy) {
    return scaleUnitValue(pHpValue, pLevelToPlay, pEnemy);
}

int LogicGeneral::calcEnemyHp(int pHpValue, int pLevelToPlay) {
    return scaleEnemyValue(pHpValue, pLevelToPlay);
}

int LogicGeneral::calcUnitDamage(int pDmgValue, int pLevelToPlay, bool pEnemy) {
    return scaleUnitValue(pDmgValue, pLevelToPlay, pEnemy);
}

int LogicGeneral::calcEnemyDamage(int pDmgValue, int pLevelToPlay) {
    return scaleEnemyValue(pDmgValue, pLevelToPlay);
}

int LogicGeneral::calcUnitStrength(int pRarity, int pUnitLevel) {
    // Rarity 3 at level 2 gives 2 x 100 x 2.25 = 450. Rarity 4 at level 1 gives 337.5, rounded to
    // 338.
    return roundToInt(std::pow(2.0, pUnitLevel - 1) * 100.0 * std::pow(1.5, pRarity - 1));
}

int LogicGeneral::caclEnemiesAdditionStrength() {
    return caclEnemiesAdditionStrength(levelToPlay(), totalLevels());
}

int LogicGeneral::caclEnemiesAdditionStrength(int pLevelToPlay, int pTotalLevels) {
    // Mission 63 of a 60-mission list gives 300.
    return pLevelToPlay > pTotalLevels ? (pLevelToPlay - pTotalLevels) * 100 : 0;
}

int LogicGeneral::calcUnitReturnValue(int pRarity, int pUnitLevel) {
    const double percent = byRarity(Constants::UNIT_SELLING_RETURN, pRarity);
    // Worked out in double and rounded once at the end, so high levels saturate instead of
    // overflowing an int.
    return roundToInt(std::pow(2.0, pUnitLevel - 1) * percent / 100.0 * calcLevelReward(levelToPlay()));
}

int LogicGeneral::calcBoosterLevel(int pLevelToPlay) {
    int level = 1;
    for (size_t i = 1; i < Constants::BOOSTER_LV.size(); ++i) {
        // Compares with the missions already passed, pLevelToPlay - 1, so a threshold of 8 takes
        // effect from mission 9.
        if (Constants::BOOSTER_LV[i] <= pLevelToPlay - 1) ++level;
    }
    return level;
}

int LogicGeneral::calcBlueUnitMaxLevel() {
    const int level = levelToPlay();
    // Scans from the highest threshold down, so the first one reached decides; this relies on the
    // table rising. Entry i stands for troop level i + 1.
    for (size_t i = Constants::BLUE_MAX_LEVEL.size(); i-- > 0;) {
        if (level >= Constants::BLUE_MAX_LEVEL[i]) return static_cast<int>(i) + 1;
    }
    return 1;
}

std::string LogicGeneral::calcMapBackground() {
    return levelToPlay() <= 10 ? "Map1" : "Map2";
}

int LogicGeneral::calcSecsToMidnight() {
    constexpr int64_t DAY_MILLIS = 86'400'000;
    const eng::DeviceClock& clock = eng::Engine::current().clock();
    const int64_t local = clock.wallMillis() + static_cast<int64_t>(clock.utcOffsetSeconds()) * 1000;
    // Floor modulo, so a local time before 1970 still lands inside the day.
    const int64_t intoDay = ((local % DAY_MILLIS) + DAY_MILLIS) % DAY_MILLIS;
    const int64_t left = DAY_MILLIS - intoDay;
    // Adding 999 rounds up: 500 ms left gives 1, and exactly midnight gives 86400 rather than 0.
    return static_cast<int>((left + 999) / 1000);
}

UnitGroupData LogicGeneral::createGroupData(int pUId, int pULevel, int pGroupId) {
    // The fields are filled in UnitGroupData's order (cell, unit, level), which differs from the
    // parameter order.
    return UnitGroupData{pGroupId, pUId, pULevel};
}

const BaseUnitData* LogicGeneral::getCard(int pId) {
    SlotManager* roster = gameData().slotManager();
    return roster != nullptr ? roster->baseUnitData(pId) : nullptr;
}

// --- Context ----------------------------------------------------------------

int LogicGeneral::levelToPlay() {
    return std::max(1, gameData().levelToPlay());
}

int LogicGeneral::totalLevels() {
    return gameData().getTotalLevels();
}

const LogicGeneral::Units& LogicGeneral::allVisibleUnits() {
    SlotManager* roster = gameData().slotManager();
    if (roster != nullptr) return roster->allVisibleUnits();
    return gameData().unitManager().allVisibleUnits();
}

// --- The mission rule -------------------------------------------------------

int LogicGeneral::calcLevelToPlay() {
    const int level = levelToPlay();
    const int total = totalLevels();
    if (level <= total) return level;

    InfoGroup& info = gameData().info();
    int index = info.lastLevelLoopIndexValue();
    const int start = info.lastLevelLoopResetValue();
    // A new block is chosen when none is stored, when ten missions have been played since the last
    // choice, or when the counter has gone back before it. Otherwise the stored block stands, so
    // repeated calls at one mission agree.
    if (index < 0 || level - start > 9 || level < start) {
        const int blocks = (total - MIN_LOOP_LEVEL) / LOOP_BLOCK;
        // Both ends are included, so with 61 missions (blocks = 2) block 2 can come up and start
        // at mission 61, reaching past the list.
        int block = blocks < 2 ? 0 : drawSource().rangeInclusive(0, blocks);
        // With fewer than two blocks there is nothing to alternate with (and
        // the modulo would divide by zero): the block repeats.
        if (blocks >= 2 && block == info.lastLevelLoopPackValue()) block = (block + 1) % blocks;
        // The number just before the block's first mission: block 0 gives 40, block 1 gives 50.
        index = MIN_LOOP_LEVEL - 1 + LOOP_BLOCK * block;
        info.setLastLevelLoopPackValue(block);
        info.setLastLevelLoopIndexValue(index);
        info.setLastLevelLoopResetValue(level);
    }
    // The position follows the counter's last digit, not the moment of choice: with index 50,
    // mission 65 plays 55 and mission 71 plays 51.
    return index + (level - 1) % LOOP_BLOCK + 1;
}
