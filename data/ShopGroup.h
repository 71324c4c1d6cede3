// The shop's saved state (child 3 of the player data): the rotating unit
// offers and their purchase counts, the free item of the current period,
// whether the player looked at the offers, the 21600-second refresh timer
// (which keeps running across restarts) and the recruit camp's daily
// counters and milestones. Buying goes through GameData::purchase in the
// screens; this group only counts. Main thread only.
#pragma once

#include "data/Constants.h"
#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <array>
#include <cstdint>
#include <vector>

class TimerTask;

class ShopGroup : public DataGroup {
public:
    static constexpr int ID = 3;
    static constexpr int ID_SHOP_UNIT_DATA = 0;
    static constexpr int ID_SHOP_UNIT_PURCHASE_COUNT = 1;
    static constexpr int ID_SHOP_FREE_STATE = 2;
    static constexpr int ID_CLICK_SHOP_OFFER = 3;
    static constexpr int ID_SHOP_REFRESH_TIMER = 4;
    static constexpr int ID_RECRUIT_PACK_AD_COUNT = 5;
    static constexpr int ID_RECRUIT_PACK_BONUS_STATUS = 6;
    static constexpr int ID_RECRUIT_PACK_TOTAL_UNITS = 7;

    // Values of shopFreeState.
    static constexpr int FREE_NEVER_SET = 0;
    static constexpr int FREE_COIN = 1;
    static constexpr int FREE_COMMON = 2;
    static constexpr int FREE_TAKEN = -1;

    explicit ShopGroup(int pId = ID);

    // After the tree is loaded: checkToCreateShop.
    void postLoad() override;
    // An idle refresh timer (the first start) starts and refreshes the shop;
    // a running one keeps the saved offers (drawn anew when none are saved).
    void checkToCreateShop();
    // A new period: new offers, the free item, the offer badge; saves the
    // group and raises EventShopRefresh.
    void onShopRefresh();
    // New offers (a common, a rare and an epic unlocked by the current mission) with no purchases. No save.
    void createShopUnit();
    // The recruit counters of a day are cleared. No save.
    void onNewDay();

    [[nodiscard]] const std::vector<int>& shopUnits() const { return mShopUnits; }
    [[nodiscard]] TimerTask& shopRefreshTimer() { return *mShopRefreshTimer; }
    [[nodiscard]] int64_t shopRefreshSeconds() const;

    [[nodiscard]] int getUnitPurchaseCount(int pIdx) const {
        return mShopUnitPurchaseCount->getValueAt(pIdx);
    }
    // Counts a purchase of offer pIdx (ignored for an index outside the offers). No save.
    void onPurchaseUnit(int pIdx);

    [[nodiscard]] bool isShopCoinFree() const { return mShopFreeState->getValue() == FREE_COIN; }
    [[nodiscard]] bool isShopCommonFree() const { return mShopFreeState->getValue() == FREE_COMMON; }
    // The free item was taken; saves that value.
    void onAcquireShopFreeItem();
    [[nodiscard]] bool isClickShopOffer() const { return mClickShopOffer->getValue(); }
    // The offers were looked at since the refresh; saves the group.
    void onClickShopOffer();

    // Recruit packs 0 to 2; other indices read 0 and change nothing. None of these save.
    [[nodiscard]] int getRecruitPackAdCount(int pPackIdx) const {
        return mRecruitPackAdCount->getValueAt(pPackIdx);
    }
    void onWatchAdToGetRecruitPack(int pPackIdx);
    // Adds the pack's units (1, 2, 4) toward today's milestones.
    void recruitPackAcquired(int pPackIdx);
    [[nodiscard]] int recruitPackTotalUnitsValue() const { return mRecruitPackTotalUnits->getValue(); }
    [[nodiscard]] bool isRecruitMilestoneClaimed(int pIdx) const {
        return mRecruitPackBonusStatus->getValueAt(pIdx) > 0;
    }
    // Marks the first milestone not yet claimed; nothing when all are.
    void claimRecruitMilestone();
    // The recruit camp badge: some open pack costs no more gold than the player holds.
    [[nodiscard]] bool checkToShowRecruitCampNotification() const;
    // Per entry of RECRUIT_CAMP_COST: the mission counter at which a pack was last taken by video. Unsaved.
    [[nodiscard]] std::array<int, Constants::RECRUIT_CAMP_COST.size()>& recruitPackLevelWatchAd() {
        return mRecruitPackLevelWatchAd;
    }

    [[nodiscard]] ListIntegerData& shopUnitData() { return *mShopUnitData; }
    [[nodiscard]] ListIntegerData& shopUnitPurchaseCount() { return *mShopUnitPurchaseCount; }
    [[nodiscard]] IntegerData& shopFreeState() { return *mShopFreeState; }
    [[nodiscard]] ListIntegerData& recruitPackAdCount() { return *mRecruitPackAdCount; }
    [[nodiscard]] ListIntegerData& recruitPackBonusStatus() { return *mRecruitPackBonusStatus; }
    [[nodiscard]] IntegerData& recruitPackTotalUnits() { return *mRecruitPackTotalUnits; }

private:
    [[nodiscard]] static bool isRecruitPack(int pPackIdx) {
        return pPackIdx >= 0 && pPackIdx < static_cast<int>(Constants::RECRUIT_PACK_COUNT);
    }

    ListIntegerData* mShopUnitData;
    ListIntegerData* mShopUnitPurchaseCount;
    IntegerData* mShopFreeState;
    BoolData* mClickShopOffer;
    TimerTask* mShopRefreshTimer;
    ListIntegerData* mRecruitPackAdCount;
    ListIntegerData* mRecruitPackBonusStatus;
    IntegerData* mRecruitPackTotalUnits;
    std::vector<int> mShopUnits;
    std::array<int, Constants::RECRUIT_CAMP_COST.size()> mRecruitPackLevelWatchAd{};
};
