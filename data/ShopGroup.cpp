/*
 * Runs the shop's rotating unit stock, its free item and the recruit pack counters, all stored as
 * children of one saved group. A timer drives the stock: after loading, the shop either starts a
 * period with fresh units or takes up the saved ones, and each finish starts the next period and
 * refreshes. mShopUnits is the working copy of mShopUnitData, so the two must change together. The
 * recruit counters follow the day instead and are cleared by onNewDay.
 */
#include "data/ShopGroup.h"

#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/LogicGeneral.h"
#include "data/UnitPackGroup.h"
#include "framework/TimerTask.h"

ShopGroup::ShopGroup(int pId) : DataGroup(pId) {
    mShopUnitData = addData(ListIntegerData::create(ID_SHOP_UNIT_DATA, 0));
    mShopUnitPurchaseCount = addData(ListIntegerData::create(ID_SHOP_UNIT_PURCHASE_COUNT, 0));
    mShopFreeState = addData(IntegerData::create(ID_SHOP_FREE_STATE, FREE_NEVER_SET));
    mClickShopOffer = addData(BoolData::create(ID_CLICK_SHOP_OFFER, false));
    mShopRefreshTimer = addData(TimerTask::createTask(ID_SHOP_REFRESH_TIMER));
    mRecruitPackAdCount = addData(ListIntegerData::create(ID_RECRUIT_PACK_AD_COUNT, 0));
    mRecruitPackBonusStatus = addData(ListIntegerData::create(ID_RECRUIT_PACK_BONUS_STATUS, 0));
    mRecruitPackTotalUnits = addData(IntegerData::create(ID_RECRUIT_PACK_TOTAL_UNITS, 0));

    // A period that ended while the app was closed ends at the first tick after the next start.
    mShopRefreshTimer->setTaskFinishListener([this](TimerTask& pTimer, int64_t) {
        // Restarted before the refresh, so that the save and the event raised there already see
        // the new period.
        pTimer.start(LogicGeneral::calcShopRefreshDuration());
        onShopRefresh();
    });
}

// The decision needs the saved timer and stock, so it has to wait until loading is done and cannot
// move to the constructor.
void ShopGroup::postLoad() {
    DataGroup::postLoad();
    checkToCreateShop();
}

void ShopGroup::checkToCreateShop() {
    if (!mShopRefreshTimer->isRunning()) {
        mShopRefreshTimer->start(LogicGeneral::calcShopRefreshDuration());
        onShopRefresh();
        return;
    }
    // The period is still running, so the saved units stay on sale. An empty list is filled
    // without a full refresh, which leaves the timer and the free item as they were.
    mShopUnits = mShopUnitData->toArray();
    if (mShopUnits.empty()) createShopUnit();
}

void ShopGroup::onShopRefresh() {
    if (LogicGeneral::drawRange(0, 2) > 0) {
        // Without a GameData instance only this mark is skipped; the stock is still renewed.
        if (GameData* data = GameData::instance()) data->unitPackGroup().markCreateNewOffer();
    }
    createShopUnit();
    mClickShopOffer->setValue(false);
    const int free = mShopFreeState->getValue();
    // The first refresh, or one that finds FREE_COIN untaken, moves to FREE_COMMON. From another
    // state, such as FREE_TAKEN, the next item is drawn.
    mShopFreeState->setValue(free == FREE_NEVER_SET || free == FREE_COIN
                                 ? FREE_COMMON
                                 : LogicGeneral::drawRange(FREE_COIN, FREE_COMMON));
    save();
    Events::instance().Raise(EventShopRefresh());
}

void ShopGroup::createShopUnit() {
    // Purchase counts belong to positions in the stock, so they go with it; otherwise purchases of
    // the old unit at index 2 would count for the new one there.
    mShopUnitPurchaseCount->clearValue();
    mShopUnitData->clearValue();
    mShopUnits = LogicGeneral::calcShopUnit();
    for (const int id : mShopUnits)
        mShopUnitData->addValue(id);
}

void ShopGroup::onNewDay() {
    mRecruitPackAdCount->clearValue();
    mRecruitPackBonusStatus->clearValue();
    mRecruitPackTotalUnits->setValue(0);
}

int64_t ShopGroup::shopRefreshSeconds() const {
    return mShopRefreshTimer->getRemainSeconds();
}

void ShopGroup::onPurchaseUnit(int pIdx) {
    // The bound comes from the stock, because the count list is cleared with each new stock and
    // can be shorter.
    if (pIdx < 0 || pIdx >= static_cast<int>(mShopUnits.size())) return;
    mShopUnitPurchaseCount->setValueAt(pIdx, getUnitPurchaseCount(pIdx) + 1);
}

void ShopGroup::onAcquireShopFreeItem() {
    mShopFreeState->setValue(FREE_TAKEN);
    mShopFreeState->save();
}

void ShopGroup::onClickShopOffer() {
    mClickShopOffer->setValue(true);
    save();
}

void ShopGroup::onWatchAdToGetRecruitPack(int pPackIdx) {
    if (!isRecruitPack(pPackIdx)) return;
    mRecruitPackAdCount->setValueAt(pPackIdx, getRecruitPackAdCount(pPackIdx) + 1);
}

void ShopGroup::recruitPackAcquired(int pPackIdx) {
    // The index goes straight into a constant array below, so this guard must stay ahead of it.
    if (!isRecruitPack(pPackIdx)) return;
    mRecruitPackTotalUnits->addValue(
        Constants::RECRUIT_VALUE_PER_PURCHASE[static_cast<std::size_t>(pPackIdx)]);
}

// Marks one milestone per call, lowest index first: with 0 and 1 claimed, the next call marks 2.
// Once all are claimed, nothing changes. The unit total is not consulted, so the caller decides
// when a milestone is due.
void ShopGroup::claimRecruitMilestone() {
    for (int i = 0; i < static_cast<int>(Constants::RECRUIT_MILESTONE.size()); ++i) {
        if (isRecruitMilestoneClaimed(i)) continue;
        mRecruitPackBonusStatus->setValueAt(i, 1);
        return;
    }
}

bool ShopGroup::checkToShowRecruitCampNotification() const {
    GameData* data = GameData::instance();
    if (data == nullptr) return false;
    const int mission = data->levelToPlay();
    for (std::size_t i = 0; i < Constants::RECRUIT_PACK_COUNT; ++i) {
        // A locked pack is skipped instead of ending the loop, so the level requirements need not
        // be in rising order.
        if (mission < Constants::RECRUIT_LEVEL_REQUIREMENT[i]) continue;
        // The price comes from a temporary reward of ten times the pack's cost, so a cost of 5
        // asks for the real quantity of gold level 50. Only the number is kept.
        const int gold = GameReward::createGoldLevel(10 * Constants::RECRUIT_CAMP_COST[i])->realQuantity();
        if (data->canPurchase(gold, 0)) return true;
    }
    return false;
}
