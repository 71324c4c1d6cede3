// One troop of the player's army: a unit id, a unit level and a cell id (a
// home cell 1..25 for a cell troop, a positive id unique within the barrack
// for a barrack troop). A saved group of three integers; a unit id of 0 or
// less marks a free record that the roster reuses. The unit type record is
// unsaved and borrowed from the catalogue, which outlives every roster.
#pragma once

#include "framework/DataGroup.h"
#include "framework/SavedValues.h"

struct BaseUnitData;

class SlotData : public DataGroup {
public:
    static constexpr int ID_UNIT = 0;
    static constexpr int ID_LEVEL = 1;
    static constexpr int ID_SLOT = 2;

    // A record with the given child id and the three values at 0.
    explicit SlotData(int pId);

    [[nodiscard]] int unitId() const { return mUnitIdData->getValue(); }
    void setUnitId(int pValue) { mUnitIdData->setValue(pValue); }
    [[nodiscard]] int unitLevel() const { return mUnitLevelData->getValue(); }
    void setUnitLevel(int pValue) { mUnitLevelData->setValue(pValue); }
    [[nodiscard]] int slotId() const { return mSlotIdData->getValue(); }
    void setSlotId(int pValue) { mSlotIdData->setValue(pValue); }

    // The unit type, or null (a free record, or before the roster looked it up).
    [[nodiscard]] const BaseUnitData* baseUnitData() const { return mBaseUnitData; }
    // Stores the row and writes its id into the unit id (null leaves the id).
    void setBaseUnitData(const BaseUnitData* pData);

    [[nodiscard]] IntegerData& unitIdData() { return *mUnitIdData; }
    [[nodiscard]] IntegerData& unitLevelData() { return *mUnitLevelData; }
    [[nodiscard]] IntegerData& slotIdData() { return *mSlotIdData; }
    [[nodiscard]] static int getValue(const IntegerData& pData) { return pData.getValue(); }
    static void setValue(IntegerData& pData, int pValue) { pData.setValue(pValue); }

    // Cell id, level and unit id to 0; the unit type record stays as it was.
    void reset();
    // The level has reached the merge cap of the current mission.
    [[nodiscard]] bool isMaxLevel() const;
    // Same unit, same level, and this one below the merge cap (a free record merges with nothing).
    [[nodiscard]] bool canMergeWith(const SlotData& pSlot) const;

private:
    IntegerData* mUnitIdData;
    IntegerData* mUnitLevelData;
    IntegerData* mSlotIdData;
    const BaseUnitData* mBaseUnitData = nullptr;
};
