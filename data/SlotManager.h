// The player's saved army: every troop, on one of the 25 home cells (the
// troops that fight) or waiting in the barrack. It decides where a new troop
// goes, which cells the current mission unlocks, which troops merge, and how
// a barrack troop is deployed onto a cell. Child 1 of the player data. Every
// operation is a scan of at most a few dozen records. It saves itself after
// acquiring, adding to or removing from the barrack and deploying; moves and
// merges on the board are written by the next save. Main thread only.
#pragma once

#include "data/BaseUnitData.h"
#include "data/SlotData.h"
#include "framework/DataGroup.h"
#include "framework/SavedValues.h"

#include <optional>
#include <span>
#include <vector>

class SlotManager : public DataGroup {
public:
    static constexpr int MAX_SLOT = 25;  // home cells
    static constexpr int MAX_STORE = 60; // barrack troops in normal use
    // Most barrack records a stored count may make at load; a troop acquired
    // with a full board may pass MAX_STORE, so this is only a damage guard.
    static constexpr int MAX_STORE_RECORDS = 10000;

    static constexpr int ID_TOTAL_SLOT = 0;
    static constexpr int ID_STORE_SLOT = 1;
    static constexpr int ID_MAIN_GROUP = 2;
    static constexpr int ID_STORE_GROUP = 3;
    static constexpr int ID_BARRACK_UNLOCKED = 4;

    // pManager is borrowed and must outlive the roster.
    SlotManager(int pId, BaseUnitDataManager& pManager);

    // Reads the roster; a first start gets three level-1 knifemen on cells 2, 4 and 8.
    void load() override;

    // Appends each cell id with the mission it needs to the unlock table.
    void setLevelRequirement(int pLevel, std::span<const int> pIds);

    // --- Adding and moving troops ---
    // A new troop: on the nearest free cell, else in the barrack (even past
    // MAX_STORE). Null only for a unit id the catalogue lacks. Saves; unless
    // pIgnoreEvent, sends "EVENT_DEPLOY_TROOP".
    SlotData* acquireUnit(int pUnitId, int pUnitLevel, bool pIgnoreEvent);
    // A new barrack troop; null when the barrack is full and pExtendCapacity
    // is false, or for an unknown unit id. Saves and raises EventAddUnitIntoBarrack.
    SlotData* addUnitToBarrack(int pUnitId, int pUnitLevel, bool pExtendCapacity);
    // A free record of pGroup reused, or a new one; null when refused.
    SlotData* addUnit(int pUnitId, int pUnitLevel, DataGroup& pGroup, int pMaxAllow, bool pExtendCapacity);
    // The smallest positive slot id no record of pGroup uses.
    [[nodiscard]] static int calcSlotId(const DataGroup& pGroup);
    // A cell troop to the barrack; false (nothing changed) for null, a record
    // that is not a cell troop, or a barrack of MAX_STORE troops.
    bool moveUnitToBarrack(SlotData* pSlotData);
    // Clears a barrack troop and saves; a record not in the barrack is left alone.
    void removeUnitFromBarrack(SlotData* pSlotData);
    // s1 (a cell troop) is cleared and s2 goes up a level. No checks, no save: the caller does both.
    void merge2Slots(SlotData* pS1, SlotData* pS2);
    // Deploys a barrack troop onto cell pSlotId: merges with an equal troop
    // there, exchanges places with a troop that cannot merge, or takes the
    // empty cell. Answers true when a merge made the unit's new highest level.
    // Refuses (false, nothing changed) a record not in the barrack or a cell
    // id outside 1..25. Saves once.
    bool deployUnit(SlotData* pSlotData, int pSlotId);
    // Merges equal troops of the list in passes until none merges, then drops
    // the cleared ones from the list. Does not save.
    bool mergeAll(std::vector<SlotData*>& pDataList);
    bool mergeAllEquipped() { return mergeAll(mSlots); }
    bool mergeAllBarrack() { return mergeAll(mStore); }

    // --- Queries ---
    [[nodiscard]] int totalSlotEquipped() const { return static_cast<int>(mSlots.size()); }
    [[nodiscard]] int totalSlotInBarrack() const { return static_cast<int>(mStore.size()); }
    [[nodiscard]] bool isBarrackUnlocked() const { return mBarrackUnlocked->getValue(); }
    [[nodiscard]] const std::vector<const BaseUnitData*>& allVisibleUnits() const {
        return mBaseUnitDataManager->allVisibleUnits();
    }
    // The live cell and barrack troops, in addition order.
    [[nodiscard]] const std::vector<SlotData*>& slots() const { return mSlots; }
    [[nodiscard]] const std::vector<SlotData*>& store() const { return mStore; }
    [[nodiscard]] std::vector<SlotData*>& slots() { return mSlots; }
    [[nodiscard]] std::vector<SlotData*>& store() { return mStore; }
    // Null for an index outside the list.
    [[nodiscard]] SlotData* getSlotByIndex(int pIdx) const;
    [[nodiscard]] SlotData* getBarrackSlotByIndex(int pIdx) const;
    // The first cell troop on that cell, or null.
    [[nodiscard]] SlotData* getSlotById(int pId) const;
    [[nodiscard]] SlotData* getBarrackSlotById(int pId) const;
    // The mission a cell needs (0 for a cell not in the table).
    [[nodiscard]] int getSlotLevelRequirement(int pSlotId) const;
    // The lowest unlocked cell no cell record uses, or 0. pUnitLevel is not used.
    [[nodiscard]] int getNearestFreeSlot(int pUnitLevel = 0) const;
    [[nodiscard]] bool canDeployUnit(int pUnitLevel) const { return getNearestFreeSlot(pUnitLevel) > 0; }
    // The reinforcement row 1..5: the row of the highest occupied cell.
    [[nodiscard]] int getRowCallSupport() const;
    // The same for a highest occupied cell pHighestSlotId (0 for an empty board, which gives row 1).
    [[nodiscard]] static int getRowCallSupport(int pHighestSlotId) { return (pHighestSlotId - 1) / 5 + 1; }
    [[nodiscard]] bool canMergeWithUnitAtHome(const SlotData& pData) const;
    [[nodiscard]] bool canMergeInsideBarrack(const SlotData& pData) const;
    [[nodiscard]] bool hasUnitToMergeInBarrack() const;
    [[nodiscard]] bool hasUnit(int pUnitId) const;
    [[nodiscard]] bool hasUnitRarity(int pRarity) const;
    [[nodiscard]] int getTotalUnitsUnlocked() const;
    // The highest level of the unit among all troops, 0 when there is none.
    [[nodiscard]] int getMaxLevelOfUnit(int pUnitId) const;
    // The catalogue row (visible or not), or null.
    [[nodiscard]] const BaseUnitData* baseUnitData(int pUnitId) const;
    // Soldiers in one troop of that unit at that level (0 for an unknown unit).
    [[nodiscard]] int getMaxUnitASlot(int pUnitId, int pLevel) const;
    // Battle stats at the current mission, player's side; none for an unknown unit.
    [[nodiscard]] std::optional<UnitData> createUnitData(int pUnitId, int pUnitLevel) const;
    [[nodiscard]] std::optional<UnitData> createUnitData(int pUnitId, int pUnitLevel, int pLevelToPlay,
                                                         bool pEnemy) const;
    // The first visible unit unlocked at that mission, or -1.
    [[nodiscard]] int unitUnlockThisLevel(int pLevel) const;

    [[nodiscard]] IntegerData& totalSlot() { return *mTotalSlot; }
    [[nodiscard]] IntegerData& storeSlot() { return *mStoreSlot; }
    [[nodiscard]] DataGroup& mainGroup() { return *mMainGroup; }
    [[nodiscard]] DataGroup& storeGroup() { return *mStoreGroup; }
    [[nodiscard]] BaseUnitDataManager& baseUnitDataManager() { return *mBaseUnitDataManager; }

private:
    // Rebuilds one record group and its live list from the stored count.
    void loadGroup(DataGroup& pGroup, int pCount, std::vector<SlotData*>& pLive);
    [[nodiscard]] static bool contains(const std::vector<SlotData*>& pList, const SlotData* pData);
    static bool removeFrom(std::vector<SlotData*>& pList, const SlotData* pData);

    BaseUnitDataManager* mBaseUnitDataManager;
    IntegerData* mTotalSlot;
    IntegerData* mStoreSlot;
    DataGroup* mMainGroup;
    DataGroup* mStoreGroup;
    BoolData* mBarrackUnlocked;
    std::vector<SlotData*> mSlots;
    std::vector<SlotData*> mStore;
    std::vector<int> mInfoSlotId;
    std::vector<int> mInfoSlotLevelRequirement;
};
