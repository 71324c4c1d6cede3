/*
 * Creates a troop's three saved values and holds the rules for clearing and merging it.
 */
#include "data/SlotData.h"

#include "data/BaseUnitData.h"
#include "data/LogicGeneral.h"

SlotData::SlotData(int pId)
    : DataGroup(pId), mUnitIdData(addData(IntegerData::create(ID_UNIT, 0))),
      mUnitLevelData(addData(IntegerData::create(ID_LEVEL, 0))),
      mSlotIdData(addData(IntegerData::create(ID_SLOT, 0))) {}

void SlotData::setBaseUnitData(const BaseUnitData* pData) {
    mBaseUnitData = pData;
    if (pData != nullptr) setUnitId(pData->id);
}

void SlotData::reset() {
    setSlotId(0);
    setUnitLevel(0);
    setUnitId(0);
}

bool SlotData::isMaxLevel() const {
    return unitLevel() >= LogicGeneral::calcBlueUnitMaxLevel();
}

// One cap test covers both troops because their levels are equal by then. The id test keeps two
// cleared records from matching each other.
bool SlotData::canMergeWith(const SlotData& pSlot) const {
    return unitId() > 0 && unitId() == pSlot.unitId() && unitLevel() == pSlot.unitLevel() && !isMaxLevel();
}
