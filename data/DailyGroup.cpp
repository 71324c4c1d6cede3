/*
 * Runs a pack of seven gifts and an index that names today's. Loading rebuilds the pack from the
 * two saved unit ids or makes a new one; claiming marks the day but leaves the index alone;
 * onNewDay moves the index and swaps a used-up pack. The gift objects live in memory only, so the
 * saved ids, index and claimed mark must stay in step with each other.
 */
#include "data/DailyGroup.h"

#include "data/Constants.h"
#include "data/GameData.h"
#include "data/IDs.h"
#include "data/LogicGeneral.h"

namespace {

// A unit prize drawn among the candidates; no candidate gives no prize.
std::unique_ptr<GameReward> unitGift(const BaseUnitData* pUnit) {
    return pUnit != nullptr ? GameReward::createUnit(pUnit->id, 1) : nullptr;
}

const BaseUnitData* drawUnit(int pRarity, int pMission) {
    return LogicGeneral::pickUnit(LogicGeneral::filterRarity(pRarity, pMission, nullptr));
}

} // namespace

DailyGroup::DailyGroup(int pId) : DataGroup(pId) {
    mDailyRewardUnitData = addData(ListIntegerData::create(ID_DAILY_REWARD_UNIT_DATA, 0));
    mDailyRewardIndex = addData(IntegerData::create(ID_DAILY_REWARD_INDEX, 0));
    mTodayRewardClaimed = addData(BoolData::create(ID_TODAY_REWARD_CLAIMED, false));
    mAcquireFirstWeekReward = addData(BoolData::create(ID_ACQUIRE_FIRST_WEEK_REWARD, false));
}

// Without a GameData instance the counter reads as mission 1.
int DailyGroup::missionCounter() {
    const GameData* data = GameData::instance();
    return data != nullptr ? data->levelToPlay() : 1;
}

bool DailyGroup::isUnlocked() const {
    return missionCounter() >= Constants::DAILY_REWARD_LEVEL_UNLOCK;
}

void DailyGroup::postLoad() {
    DataGroup::postLoad();
    if (!isUnlocked()) return;
    // A stored index outside the pack is damage: it starts a new pack, as a used-up one does.
    const int index = getDailyRewardIndex();
    if (index < 0 || index >= PACK_SIZE) mDailyRewardUnitData->clearValue();
    if (mDailyRewardUnitData->count() == 0) {
        checkAndCreateTodayReward();
    } else {
        createDailyRewardPack(true);
    }
}

void DailyGroup::createDailyRewardPack(bool pLoadFromData) {
    std::unique_ptr<GameReward> rare;
    std::unique_ptr<GameReward> epic;
    if (pLoadFromData) {
        // A saved id the catalogue lacks is no prize.
        rare = unitGift(LogicGeneral::getCard(mDailyRewardUnitData->getValueAt(0)));
        epic = unitGift(LogicGeneral::getCard(mDailyRewardUnitData->getValueAt(1)));
    } else {
        const int mission = missionCounter();
        rare = unitGift(drawUnit(IDs::RARITY_RARE, mission));
        const BaseUnitData* epicUnit = drawUnit(IDs::RARITY_EPIC, mission);
        // With no epic unit to draw, the slot takes a rare one; its id is what gets saved, so a
        // reload looks up that unit and does not draw again.
        epic = unitGift(epicUnit != nullptr ? epicUnit : drawUnit(IDs::RARITY_RARE, mission));
        mDailyRewardUnitData->clearValue();
        // The ids are read here because the moves into the pack below leave rare and epic null. 0
        // stands for a slot without a prize.
        mDailyRewardUnitData->addValue(rare ? rare->rewardId() : 0);
        mDailyRewardUnitData->addValue(epic ? epic->rewardId() : 0);
    }
    mWeekUnitReward.reset();
    mDailyGiftData.clear();
    mDailyGiftData.push_back(GameReward::createGoldLevel(60));
    // The push order fixes the days: this entry must land at RARE_GIFT (1) and the epic one at
    // EPIC_GIFT (4).
    mDailyGiftData.push_back(std::move(rare));
    mDailyGiftData.push_back(GameReward::createGem(50));
    mDailyGiftData.push_back(GameReward::createGoldLevel(120));
    mDailyGiftData.push_back(std::move(epic));
    mDailyGiftData.push_back(GameReward::createGem(100));
    mDailyGiftData.push_back(GameReward::createUnitChest(
        {Constants::DAILY_CHEST_RESULT_RATIO.begin(), Constants::DAILY_CHEST_RESULT_RATIO.end()},
        {Constants::DAILY_CHEST_RESULT_RATIO_LEVEL.begin(),
         Constants::DAILY_CHEST_RESULT_RATIO_LEVEL.end()}));
}

void DailyGroup::checkAndCreateTodayReward() {
    if (!isUnlocked()) return;
    const int index = getDailyRewardIndex();
    // After a claim on the seventh day onNewDay takes the index from 6 to 7, and 7 % 7 == 0 asks
    // for a new pack. Index 0 divides evenly too, hence the index > 0 test.
    if (hasPack() && !(index > 0 && index % PACK_SIZE == 0)) return;
    mTodayRewardClaimed->setValue(false);
    mDailyRewardUnitData->clearValue();
    mDailyRewardIndex->setValue(0);
    createDailyRewardPack(false);
}

void DailyGroup::onNewDay() {
    // The index must move before the mark is cleared, as the mark decides whether it moves.
    if (isTodayRewardClaimed()) mDailyRewardIndex->addValue(1);
    mTodayRewardClaimed->setValue(false);
    checkAndCreateTodayReward();
}

bool DailyGroup::hasRewardToClaim() const {
    return isUnlocked() && hasPack() && !isTodayRewardClaimed();
}

const GameReward* DailyGroup::claimTodayReward() {
    if (!hasRewardToClaim()) return nullptr;
    const int index = getDailyRewardIndex();
    if (index < 0 || index >= PACK_SIZE) return nullptr;
    mTodayRewardClaimed->setValue(true);
    save();
    if (index == PACK_SIZE - 1 && missionCounter() >= WEEK_UNIT_LEVEL &&
        !mAcquireFirstWeekReward->getValue()) {
        // The unit is held outside the pack, whose seventh entry stays the chest.
        mWeekUnitReward = GameReward::createUnit(IDs::UNIT_JEEP, 1);
        mWeekUnitReward->setChestThemeId(1);
        return mWeekUnitReward.get();
    }
    return mDailyGiftData[static_cast<std::size_t>(index)].get();
}
