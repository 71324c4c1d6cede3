// The prize of the game. GameReward is one prize (type, id, quantity, unit
// level, and a unit chest's rarity ratios and levels) as a small saved group;
// acquire() is the one place a prize is credited, and it saves the whole
// player profile. RewardData and RewardSet are the list-shaped reward slots of
// the arena's season rewards. Factories make unkeyed groups that live in
// memory until they are credited or dropped. Main thread only.
#pragma once

#include "framework/DataGroup.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <memory>
#include <string>
#include <vector>

class ChestReward;

class GameReward : public DataGroup {
public:
    enum T {
        NONE = 0,
        GOLD = 1,
        GEM = 2,
        BOOSTER = 3,
        UNIT = 4,
        GOLD_LEVEL = 5,
        UNIT_CHEST = 6,
        COMMON_CHEST = 7
    };
    enum CHEST { WOODEN = 0, GOLDEN = 1, VIOLET = 2 };

    explicit GameReward(int pId = 0);

    static std::unique_ptr<GameReward> createGold(int pQuantity) { return createGold(0, pQuantity); }
    static std::unique_ptr<GameReward> createGold(int pId, int pQuantity);
    static std::unique_ptr<GameReward> createGem(int pQuantity) { return createGem(0, pQuantity); }
    static std::unique_ptr<GameReward> createGem(int pId, int pQuantity);
    // pQuantity counts tenths of a mission's gold.
    static std::unique_ptr<GameReward> createGoldLevel(int pQuantity) {
        return createGoldLevel(0, pQuantity);
    }
    static std::unique_ptr<GameReward> createGoldLevel(int pId, int pQuantity);
    static std::unique_ptr<GameReward> createBooster(int pBoosterId, int pQuantity) {
        return createBooster(0, pBoosterId, pQuantity);
    }
    static std::unique_ptr<GameReward> createBooster(int pId, int pBoosterId, int pQuantity);
    static std::unique_ptr<GameReward> createUnit(int pUnitId, int pLevel) {
        return createUnit(0, pUnitId, pLevel);
    }
    static std::unique_ptr<GameReward> createUnit(int pId, int pUnitId, int pLevel);
    static std::unique_ptr<GameReward> createUnitChest(const std::vector<int>& pRarityRatio,
                                                       const std::vector<int>& pLevelRatio) {
        return createUnitChest(0, pRarityRatio, pLevelRatio);
    }
    static std::unique_ptr<GameReward> createUnitChest(int pId, const std::vector<int>& pRarityRatio,
                                                       const std::vector<int>& pLevelRatio);

    [[nodiscard]] int rewardType() const { return mBaseInfo->getValueAt(0); }
    GameReward& setRewardType(int pType);
    [[nodiscard]] int rewardId() const { return mBaseInfo->getValueAt(1); }
    GameReward& setRewardId(int pId);
    [[nodiscard]] int rewardQuantity() const { return mBaseInfo->getValueAt(2); }
    GameReward& setRewardQuantity(int pQuantity);
    [[nodiscard]] int unitLevel() const { return mBaseInfo->getValueAt(3); }
    GameReward& setUnitLevel(int pLevel);
    [[nodiscard]] const std::vector<int>& idRatio() const { return mIdRatio; }
    GameReward& setIdRatio(const std::vector<int>& pRatio);
    [[nodiscard]] const std::vector<int>& levelRatio() const { return mLevelRatio; }
    GameReward& setLevelRatio(const std::vector<int>& pLevels);
    [[nodiscard]] int chestThemeId() const { return mChestThemeId; }
    GameReward& setChestThemeId(int pTheme) {
        mChestThemeId = pTheme;
        return *this;
    }
    // Filled by no step of the game; kept for the table-driven chests.
    [[nodiscard]] const ChestReward* chestReward() const { return mChestReward; }

    // GOLD_LEVEL: (56 L + 560) x quantity / 10 at the current mission L; else the quantity.
    [[nodiscard]] int realQuantity() const;
    // Multiplies the quantity by pScale when it is above 1.
    GameReward& scale(int pScale);
    // Credits the prize to the player and saves the whole profile, whatever the type.
    void acquire();
    void load() override;

private:
    ListIntegerData* mBaseInfo;
    ListIntegerData* mIdRatioData;
    ListIntegerData* mLevelRatioData;
    std::vector<int> mIdRatio;
    std::vector<int> mLevelRatio;
    int mChestThemeId = 0;
    const ChestReward* mChestReward = nullptr;
};

class RewardData : public DataGroup {
public:
    explicit RewardData(int pId);
    static std::unique_ptr<RewardData> createReward(int pId, int pType, int pRewardId, int pQuantity);
    static std::unique_ptr<RewardData> createGold(int pId, int pQuantity) {
        return createReward(pId, 1, -1, pQuantity);
    }
    static std::unique_ptr<RewardData> createGem(int pId, int pQuantity) {
        return createReward(pId, 2, -1, pQuantity);
    }
    // One empty reward with id 0.
    static const RewardData& REWARD_EMPTY();

    [[nodiscard]] int getRewardType() const { return mRewardType->getValue(); }
    [[nodiscard]] int getRewardId() const { return mRewardId->getValue(); }
    [[nodiscard]] int getRewardQuantity() const { return mRewardQuantity->getValue(); }
    RewardData& setReward(int pType, int pRewardId, int pQuantity, bool pIsBonus);
    RewardData& setRewardQuantity(int pQuantity);
    void clearReward();
    RewardData& fromV3(float pX, float pY, float pZ);
    RewardData& fromV4(float pX, float pY, float pZ, float pW);
    [[nodiscard]] bool hasReward() const { return getRewardQuantity() > 0; }
    [[nodiscard]] bool isRewardType(int pType) const { return getRewardType() == pType; }
    // The types are equal; ids are not compared.
    [[nodiscard]] bool isSameItem(const RewardData& pOther) const {
        return getRewardType() == pOther.getRewardType();
    }
    void copyReward(const RewardData& pOther);
    [[nodiscard]] std::unique_ptr<RewardData> makeCopy() const;
    // Quantity rounded to the nearest integer, halves to even.
    void scaleReward(float pScale);
    // Credits nothing: the arena's season reward is granted by its own screens.
    void onAcquired(float /*pScale*/) {}
    [[nodiscard]] std::string ToString() const;

    bool IsBonus = false;

private:
    IntegerData* mRewardType;
    IntegerData* mRewardId;
    IntegerData* mRewardQuantity;
};

class RewardSet : public DataGroup {
public:
    explicit RewardSet(int pId);
    static std::unique_ptr<RewardSet> createReward(int pId) { return std::make_unique<RewardSet>(pId); }

    [[nodiscard]] int getTotalRewards() const { return mRewardBag->size(); }
    [[nodiscard]] RewardData* getRewardByIndex(int pIndex) const {
        return mRewardBag->getDataByIndex<RewardData>(pIndex);
    }
    void addReward(std::unique_ptr<RewardData> pReward);
    void addReward(int pType, int pRewardId, int pQuantity);
    void addGold(int pQuantity) { addReward(1, -1, pQuantity); }
    void addGem(int pQuantity) { addReward(2, -1, pQuantity); }
    void addReward(const RewardSet& pOther);

    [[nodiscard]] bool hasReward() const;
    [[nodiscard]] RewardData* getNextRewardNotEmpty() const;
    [[nodiscard]] int getTotalPackHasReward() const;
    // Any id when pRewardId is -1.
    [[nodiscard]] int getTotalRewardOfType(int pType, int pRewardId) const;
    void clearReward();
    void copy(const RewardSet& pFrom, int pPacks);
    void copy(const RewardSet& pFrom) { copy(pFrom, pFrom.getTotalRewards()); }
    void scaleReward(float pScale);
    void onAcquired(float pScale);
    void fillToEmptySlot(const RewardData& pReward);
    void fillToEmptySlot(const RewardSet& pOther);
    void compactSet();
    [[nodiscard]] std::unique_ptr<RewardSet> copyReverse() const;
    void addMoreToSlot(const RewardData& pReward);
    [[nodiscard]] std::string ToString() const;
    void load() override;

private:
    [[nodiscard]] int nextSlotId() const;
    [[nodiscard]] std::vector<RewardData*> slots() const { return mRewardBag->GetChildren<RewardData>(); }

    IntegerData* mTotalRewardAdded;
    DataGroup* mRewardBag;
};
