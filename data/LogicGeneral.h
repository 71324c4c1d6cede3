// The game's formulas and prize draws: mission rewards, enemy scaling, troop
// strength and selling value, prices and durations, the rule that maps the
// mission counter onto the mission list (with the endless loop past the last
// mission), and every random prize draw (units by rarity, chests, the casino
// wheel, the golden-chest pity, shop offers, boosters). Static functions over
// the player data (GameData::instance) and the roster's unit catalogue; each
// call is a few table scans. The draws take their numbers from a DrawSource,
// the shared logic stream unless a test scripts it. A draw that finds
// nothing to give answers null; no draw grants anything itself.
#pragma once

#include "data/BaseUnitData.h"
#include "data/GameReward.h"
#include "data/LevelData.h"
#include "data/RewardTables.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class GameData;

class LogicGeneral {
public:
    static constexpr int MIN_LOOP_LEVEL = 41;
    static constexpr int LOOP_BLOCK = 10;

    enum class MILESTONE_REWARD { NONE = 0, GOLD = 1, GEM = 2, WOODEN_CHEST = 3, GOLDEN_CHEST = 4 };

    // Where the draws get their numbers.
    class DrawSource {
    public:
        virtual ~DrawSource() = default;
        // Weighted pick: r in [1, sum], the first index whose running sum
        // reaches r; -1 when no weight is above 0.
        [[nodiscard]] virtual int weightedPick(std::span<const int> pWeights) = 0;
        // An index in [0, pCount); only asked for pCount of 2 or more.
        [[nodiscard]] virtual int uniformIndex(int pCount) = 0;
        // An int in [pMin, pMax], both included.
        [[nodiscard]] virtual int rangeInclusive(int pMin, int pMax) = 0;
    };
    // Null restores the shared logic stream. The source is borrowed.
    static void setDrawSource(DrawSource* pSource);

    // --- Plain formulas ---------------------------------------------------

    [[nodiscard]] static int calcLevelReward(int pLevel);          // gold of a won mission
    [[nodiscard]] static int calcLevelRewardForDefeat(int pLevel); // a quarter of it, truncated
    [[nodiscard]] static MILESTONE_REWARD calcMilestoneReward(int pLevelToPlay);
    [[nodiscard]] static int calcMilestoneProgress(int pLevel); // 1..10 within a block of ten
    [[nodiscard]] static int calcLevel(int pBigLevel);          // 1..25 within a rank
    [[nodiscard]] static int calcRank(int pBigLevel);
    [[nodiscard]] static int calcShopRefreshDuration() { return 21600; } // seconds
    // Gems; pRarity 1..4 (clamped into the table).
    [[nodiscard]] static int calcShopUnitCost(int pRarity);
    [[nodiscard]] static int calcBunnlePromotionSeconds() { return 1800; }
    [[nodiscard]] static int calcUnitPackPromotionSeconds() { return 900; }
    [[nodiscard]] static int calcEliteBossBattleDuration() { return 43200; }
    [[nodiscard]] static int calcCasinoEventTime() { return 172800; }
    [[nodiscard]] static bool shouldAllowToBuyBattlePass(float pSecondRemains) {
        return pSecondRemains > 172800;
    }
    [[nodiscard]] static bool shouldAllowToBuyFrozenPass(float pSecondRemains) {
        return pSecondRemains > 345600;
    }

    // Enemy hit points and damage are handicapped in the first ten missions.
    [[nodiscard]] static int calcUnitHp(int pHpValue, int pLevelToPlay, bool pEnemy);
    [[nodiscard]] static int calcEnemyHp(int pHpValue, int pLevelToPlay);
    [[nodiscard]] static int calcUnitDamage(int pDmgValue, int pLevelToPlay, bool pEnemy);
    [[nodiscard]] static int calcEnemyDamage(int pDmgValue, int pLevelToPlay);

    // round(2^(level - 1) x 100 x 1.5^(rarity - 1)), capped at INT_MAX.
    [[nodiscard]] static int calcUnitStrength(int pRarity, int pUnitLevel);
    // (L - N) x 100 past the last mission, else 0: at the current mission L of the N missions.
    [[nodiscard]] static int caclEnemiesAdditionStrength();
    [[nodiscard]] static int caclEnemiesAdditionStrength(int pLevelToPlay, int pTotalLevels);
    // Gold for dismissing a troop at the current mission; pRarity 1..4 (clamped).
    [[nodiscard]] static int calcUnitReturnValue(int pRarity, int pUnitLevel);
    // 1 up to mission 8, 2 from 9, 3 from 17, ... 10 from 2049.
    [[nodiscard]] static int calcBoosterLevel(int pLevelToPlay);
    // The player's highest troop level at the current mission (7, 8 from 750, 9 from 2500).
    [[nodiscard]] static int calcBlueUnitMaxLevel();
    // "Map1" up to mission 10, else "Map2".
    [[nodiscard]] static std::string calcMapBackground();
    // Seconds from the device's local now to the next local midnight, rounded up (1..86400).
    [[nodiscard]] static int calcSecsToMidnight();
    [[nodiscard]] static UnitGroupData createGroupData(int pUId, int pULevel, int pGroupId);
    // The catalogue row of the unit id, or null.
    [[nodiscard]] static const BaseUnitData* getCard(int pId);

    // --- The mission rule ----------------------------------------------------

    // The mission (1-based) that the mission counter plays. Past the last
    // mission it replays blocks of ten from mission 41 on and may choose a
    // new block, which it writes into the info group (saved with the tree).
    // The result can lie past the list; the caller clamps it.
    [[nodiscard]] static int calcLevelToPlay();

    // --- Draws ---------------------------------------------------------------

    using Units = std::vector<const BaseUnitData*>;

    // The candidates of rarity pRarity (taken modulo 4, 1..4) among pUnits (the
    // visible units when null) with levelToUnlock at most pLimitLevel (no limit
    // when negative), in list order. Rarity 0 has none.
    [[nodiscard]] static Units filterRarity(int pRarity, int pLimitLevel, const Units* pUnits);
    // A unit of a rarity drawn over pRatios (or of pIntendRarityIdx + 1 when it
    // is 0 or more), at most 100 attempts, each fruitless rarity dropped; its
    // level is pLevelArray[index] (1 when there is none). Null when nothing fits.
    [[nodiscard]] static std::unique_ptr<GameReward> filterRarity(std::span<const int> pRatios,
                                                                  std::span<const int> pLevelArray,
                                                                  int pLimitLevel, int pIntendRarityIdx,
                                                                  const Units* pUnits);
    // A unit drawn over the 8-cell ratios pR with the fallbacks of the rules;
    // pFilterUnitByLevel keeps the rarities the current mission allows.
    [[nodiscard]] static std::unique_ptr<GameReward> calcUnitReward(std::span<const int> pR,
                                                                    std::span<const int> pLevelRatio,
                                                                    int pIntendIdx, bool pFilterUnitByLevel);
    // Draws a row of pChestData (over pSpecRatio when given) and then its
    // prize into pReward (null when the row gives nothing). Answers the row
    // index, -1 when no row has weight.
    [[nodiscard]] static int openChest(const ChestReward& pChestData, std::unique_ptr<GameReward>& pReward,
                                       std::span<const int> pSpecRatio = {});
    // A casino spin over pCasino (the casino group: casinoRewardData(),
    // isCasinoForceHero(), onSpinReward(type)): draws over the wheel table
    // (only its UNIT rows while the hero prize is due), tells the casino the
    // drawn type (NONE for no prize) and answers the wheel sector: 0 for row
    // 0, rows - row otherwise, -1 when no row could be drawn.
    template <class Casino>
    [[nodiscard]] static int calcSpinResult(Casino& pCasino, std::unique_ptr<GameReward>& pReward) {
        const ChestReward& wheel = pCasino.casinoRewardData();
        const int row = drawSpin(wheel, pCasino.isCasinoForceHero(), pReward);
        pCasino.onSpinReward(pReward ? pReward->rewardType() : GameReward::NONE);
        return spinSector(wheel, row);
    }
    // The row drawn for a spin (see calcSpinResult), the prize into pReward.
    [[nodiscard]] static int drawSpin(const ChestReward& pWheel, bool pForceHero,
                                      std::unique_ptr<GameReward>& pReward);
    // The wheel is laid out in the reverse order of its table.
    [[nodiscard]] static int spinSector(const ChestReward& pWheel, int pRow);
    // The unit of a shop chest; the golden chest keeps the pity counter: at
    // most four golden chests in a row give no legendary.
    [[nodiscard]] static std::unique_ptr<GameReward> openUnitChest(GameReward::CHEST pChestType);
    [[nodiscard]] static std::unique_ptr<GameReward> openRecruitChest(std::span<const int> pUnitRatio,
                                                                      std::span<const int> pLevelRatio);
    // The unit shown as the big prize of a table; null when there is no visible unit to show.
    [[nodiscard]] static const BaseUnitData* calcTopPrize(const ChestReward& pChestData);
    // Up to three unit ids: a common, a rare and an epic unlocked at the current mission.
    [[nodiscard]] static std::vector<int> calcShopUnit();
    // A booster id drawn over pRewardRatio among the unlocked ones; null when none has weight.
    [[nodiscard]] static std::unique_ptr<GameReward> calcBoosterReward(std::span<const int> pRewardRatio,
                                                                       int pQuantity);
    // A uniformly drawn unit (one unit is taken without a draw); null for none.
    [[nodiscard]] static const BaseUnitData* pickUnit(const Units& pUnits);
    // The plain draws of the player groups, from the same source: a uniform
    // index in [0, pCount) (0 without a draw for one element, -1 for none)
    // and an int in [pMin, pMax], both included.
    [[nodiscard]] static int drawIndex(int pCount);
    [[nodiscard]] static int drawRange(int pMin, int pMax);

    // --- Context the rules read -----------------------------------------------

    // GameData's mission counter, at least 1.
    [[nodiscard]] static int levelToPlay();
    [[nodiscard]] static int totalLevels();
    [[nodiscard]] static const Units& allVisibleUnits();

private:
    [[nodiscard]] static GameData& gameData();
    [[nodiscard]] static DrawSource& drawSource();
    // Clears the weight of every booster id from 1 on that pMission has not unlocked.
    static void lockedBoostersToZero(std::vector<int>& pWeights, int pMission);
};
