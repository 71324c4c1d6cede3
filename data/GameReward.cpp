/*
 * Builds prizes, works out what they are worth and credits them to the player. GameReward keeps
 * its type, id, quantity and level in one list and its chest ratios in two more, with plain
 * vectors beside those two for reading; the setters and load() keep both sides equal. The
 * factories fill a reward through the chained setters, and acquire() later turns the quantity into
 * a real amount, adds it to the player data and saves. RewardData is the simpler slot of three
 * single values, and its copying, clearing and conversions go through setReward().
 */
#include "data/GameReward.h"

#include "data/GameData.h"
#include "data/InfoGroup.h"
#include "data/PlayerGroups.h"
#include "data/SlotManager.h"
#include "framework/MathUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {
// Amounts are worked out in 64 bits and narrowed here, so a sum that is too large stops at the
// limit instead of wrapping: 2,000,000,000 + 500,000,000 gives 2,147,483,647.
int clampToInt(int64_t pValue) {
    return static_cast<int>(std::clamp<int64_t>(pValue, INT_MIN, INT_MAX));
}

std::unique_ptr<GameReward> makeReward(int pId, int pType, int pRewardId, int pQuantity, int pLevel) {
    auto reward = std::make_unique<GameReward>(pId);
    reward->setRewardType(pType).setRewardId(pRewardId).setRewardQuantity(pQuantity).setUnitLevel(pLevel);
    return reward;
}

// The getters read only the mirror, so list and mirror must change together. Clearing first makes
// a second call replace the old values instead of adding to them.
void fillList(ListIntegerData& pList, std::vector<int>& pMirror, const std::vector<int>& pValues) {
    pList.clearValue();
    for (int v : pValues)
        pList.addValue(v);
    pMirror = pValues;
}
} // namespace

GameReward::GameReward(int pId) : DataGroup(pId) {
    mBaseInfo = addData(ListIntegerData::create(0, 0));
    mIdRatioData = addData(ListIntegerData::create(1, 0));
    mLevelRatioData = addData(ListIntegerData::create(2, 0));
    // The positions are type, id, quantity and unit level, in that order. Zeros make a fresh
    // reward a NONE of quantity 0 until the setters run.
    for (int i = 0; i < 4; ++i)
        mBaseInfo->setValueAt(i, 0);
}

std::unique_ptr<GameReward> GameReward::createGold(int pId, int pQuantity) {
    return makeReward(pId, GOLD, 0, pQuantity, 0);
}
std::unique_ptr<GameReward> GameReward::createGem(int pId, int pQuantity) {
    return makeReward(pId, GEM, 0, pQuantity, 0);
}
std::unique_ptr<GameReward> GameReward::createGoldLevel(int pId, int pQuantity) {
    return makeReward(pId, GOLD_LEVEL, 0, pQuantity, 0);
}
std::unique_ptr<GameReward> GameReward::createBooster(int pId, int pBoosterId, int pQuantity) {
    return makeReward(pId, BOOSTER, pBoosterId, pQuantity, 0);
}
std::unique_ptr<GameReward> GameReward::createUnit(int pId, int pUnitId, int pLevel) {
    // The quantity 1 is only descriptive: acquire() passes the roster the unit id and level, not
    // the quantity.
    return makeReward(pId, UNIT, pUnitId, 1, pLevel);
}
std::unique_ptr<GameReward> GameReward::createUnitChest(int pId, const std::vector<int>& pRarityRatio,
                                                        const std::vector<int>& pLevelRatio) {
    auto reward = makeReward(pId, UNIT_CHEST, 0, 1, 0);
    reward->setChestThemeId(1).setIdRatio(pRarityRatio).setLevelRatio(pLevelRatio);
    return reward;
}

GameReward& GameReward::setRewardType(int pType) {
    mBaseInfo->setValueAt(0, pType);
    return *this;
}
GameReward& GameReward::setRewardId(int pId) {
    mBaseInfo->setValueAt(1, pId);
    return *this;
}
GameReward& GameReward::setRewardQuantity(int pQuantity) {
    mBaseInfo->setValueAt(2, pQuantity);
    return *this;
}
GameReward& GameReward::setUnitLevel(int pLevel) {
    mBaseInfo->setValueAt(3, pLevel);
    return *this;
}
GameReward& GameReward::setIdRatio(const std::vector<int>& pRatio) {
    fillList(*mIdRatioData, mIdRatio, pRatio);
    return *this;
}
GameReward& GameReward::setLevelRatio(const std::vector<int>& pLevels) {
    fillList(*mLevelRatioData, mLevelRatio, pLevels);
    return *this;
}

// Only GOLD_LEVEL depends on the player's progress, so its result can change between two calls;
// without player data it counts as mission 1.
int GameReward::realQuantity() const {
    if (rewardType() != GOLD_LEVEL) return rewardQuantity();
    const GameData* data = GameData::instance();
    const int64_t level = data ? data->levelToPlay() : 1;
    // Multiplying before dividing keeps the tenths until the end, where the fraction is dropped:
    // mission 1 with quantity 3 gives 616 * 3 / 10 = 184.
    return clampToInt((56 * level + 560) * rewardQuantity() / 10);
}

// Changes the stored quantity, so repeated calls compound: scale(2) twice gives four times the
// amount. For GOLD_LEVEL it is the tenths that grow.
GameReward& GameReward::scale(int pScale) {
    if (pScale > 1) setRewardQuantity(clampToInt(static_cast<int64_t>(pScale) * rewardQuantity()));
    return *this;
}

// Nothing here marks the prize as taken, so call it once per prize; a second call credits it
// again. Without player data it returns before crediting or saving.
void GameReward::acquire() {
    GameData* data = GameData::instance();
    if (!data) return;
    // Worked out at the moment of crediting, so level gold follows the mission reached now, not
    // the one at creation.
    const int q = realQuantity();
    InfoGroup& info = data->info();
    switch (rewardType()) {
    case GEM:
        info.setCurrentGem(clampToInt(static_cast<int64_t>(info.currentGem()) + q));
        break;
    case BOOSTER:
        data->boosterGroup().addBooster(rewardId(), q);
        break;
    case UNIT:
        if (SlotManager* roster = data->slotManager()) roster->acquireUnit(rewardId(), unitLevel(), false);
        break;
    case GOLD:
    // Both types share this branch because q already holds plain gold.
    case GOLD_LEVEL:
        info.setCurrentGold(clampToInt(static_cast<int64_t>(info.currentGold()) + q));
        break;
    default: // chests are opened by the screens; unknown types credit nothing
        break;
    }
    data->save();
}

// The base load must come first: the mirrors are copied from the lists, and copying earlier would
// leave them with the old values.
void GameReward::load() {
    DataGroup::load();
    mIdRatio = mIdRatioData->toArray();
    mLevelRatio = mLevelRatioData->toArray();
}

// RewardData

RewardData::RewardData(int pId) : DataGroup(pId) {
    mRewardType = addData(IntegerData::create(0, 0));
    mRewardId = addData(IntegerData::create(1, 0));
    mRewardQuantity = addData(IntegerData::create(2, 0));
}

std::unique_ptr<RewardData> RewardData::createReward(int pId, int pType, int pRewardId, int pQuantity) {
    auto reward = std::make_unique<RewardData>(pId);
    reward->setReward(pType, pRewardId, pQuantity, false);
    return reward;
}

const RewardData& RewardData::REWARD_EMPTY() {
    static const RewardData empty(0);
    return empty;
}

RewardData& RewardData::setReward(int pType, int pRewardId, int pQuantity, bool pIsBonus) {
    mRewardType->setValue(pType);
    mRewardId->setValue(pRewardId);
    mRewardQuantity->setValue(pQuantity);
    // A plain member, not one of the values registered with addData() in the constructor.
    IsBonus = pIsBonus;
    return *this;
}

RewardData& RewardData::setRewardQuantity(int pQuantity) {
    mRewardQuantity->setValue(pQuantity);
    return *this;
}

void RewardData::clearReward() {
    setReward(0, 0, 0, false);
}

// The casts drop the fraction, so 2.9 becomes 2. A float holds whole numbers exactly only up to
// 16,777,216, so larger quantities may arrive slightly off.
RewardData& RewardData::fromV3(float pX, float pY, float pZ) {
    return setReward(static_cast<int>(pX), static_cast<int>(pY), static_cast<int>(pZ), false);
}

RewardData& RewardData::fromV4(float pX, float pY, float pZ, float pW) {
    return setReward(static_cast<int>(pX), static_cast<int>(pY), static_cast<int>(pZ), pW != 0.0f);
}

// Copies the contents but not the group id, so a slot keeps its own place; makeCopy() is the one
// that carries the id over.
void RewardData::copyReward(const RewardData& pOther) {
    setReward(pOther.getRewardType(), pOther.getRewardId(), pOther.getRewardQuantity(), pOther.IsBonus);
}

std::unique_ptr<RewardData> RewardData::makeCopy() const {
    auto copy = std::make_unique<RewardData>(getId());
    copy->copyReward(*this);
    return copy;
}

void RewardData::scaleReward(float pScale) {
    // nearbyint follows the current rounding mode, by default halves to even: 5 * 0.5 gives 2 and
    // 7 * 0.5 gives 4. The clamp comes before the cast because casting an out-of-range double is
    // undefined.
    const double scaled = std::nearbyint(static_cast<double>(getRewardQuantity()) * pScale);
    setRewardQuantity(clampToInt(static_cast<int64_t>(std::clamp(scaled, double(INT_MIN), double(INT_MAX)))));
}

std::string RewardData::ToString() const {
    return std::to_string(getRewardType()) + ", " + std::to_string(getRewardId()) + ", " +
           std::to_string(getRewardQuantity());
}
