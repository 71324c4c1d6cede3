/*
 * Keeps each half of the army in two layers: a saved group of records and a live list of pointers
 * to those records that hold a troop. Taking a troop away clears its record and drops the pointer,
 * but the record stays in its group for the next troop, so the saved counts are numbers of
 * records, not of troops. New troops enter through acquireUnit, which falls back on the barrack;
 * both ways meet in addUnit, which fills a record and leaves the live list and the saved count to
 * its caller. load rebuilds both layers from the counts.
 */
#include "data/SlotManager.h"

#include "data/Constants.h"
#include "data/GameEvents.h"
#include "data/IDs.h"
#include "data/LogicGeneral.h"
#include "data/VantrelGameEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiEvents.h"
#include "framework/Events.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {

constexpr std::array<int, 3> START_CELLS{2, 4, 8};
constexpr int TUTORIAL_UNIT = IDs::UNIT_RIFLEMAN;
constexpr int TUTORIAL_LEVEL = 3;
constexpr int TUTORIAL_CELL = 8;

} // namespace

SlotManager::SlotManager(int pId, BaseUnitDataManager& pManager)
    : DataGroup(pId), mBaseUnitDataManager(&pManager),
      mTotalSlot(addData(IntegerData::create(ID_TOTAL_SLOT, 0))),
      mStoreSlot(addData(IntegerData::create(ID_STORE_SLOT, 0))),
      mMainGroup(addData(DataGroup::create(ID_MAIN_GROUP))),
      mStoreGroup(addData(DataGroup::create(ID_STORE_GROUP))),
      mBarrackUnlocked(addData(BoolData::create(ID_BARRACK_UNLOCKED, false))) {
    // Together the three lists name 16 cells. The other nine (2, 3, 4, 7, 8, 9, 12, 13 and 14)
    // have no entry, so getSlotLevelRequirement gives 0 for them and they are open from the start.
    constexpr std::array<int, 3> missionForty{17, 18, 19};
    constexpr std::array<int, 3> missionSeventyFive{22, 23, 24};
    constexpr std::array<int, 10> edges{1, 5, 6, 10, 11, 15, 16, 20, 21, 25};
    setLevelRequirement(Constants::SLOT_TO_UNLOCK[1], missionForty);
    setLevelRequirement(Constants::SLOT_TO_UNLOCK[2], missionSeventyFive);
    setLevelRequirement(Constants::SLOT_TO_UNLOCK[3], edges);
}

// The two vectors are parallel: entry i of one belongs to entry i of the other, so they must grow
// together. A cell listed twice keeps its first requirement, because the lookup stops at the first
// match.
void SlotManager::setLevelRequirement(int pLevel, std::span<const int> pIds) {
    for (const int id : pIds) {
        mInfoSlotId.push_back(id);
        mInfoSlotLevelRequirement.push_back(pLevel);
    }
}

// --- Loading -----------------------------------------------------------------

void SlotManager::load() {
    // The base load comes first because the stored counts read below decide how many records are
    // built.
    DataGroup::load();
    // Drop the records without touching what is stored: they are read again below.
    mSlots.clear();
    mMainGroup->Clear();
    if (mTotalSlot->getValue() <= 0) {
        for (const int cell : START_CELLS) {
            // acquireUnit picks a cell by itself, and setSlotId then moves the troop to its
            // starting cell. The event is suppressed since nothing is being deployed by the
            // player.
            if (SlotData* troop = acquireUnit(IDs::UNIT_KNIFEMAN, 1, true)) troop->setSlotId(cell);
        }
    } else {
        loadGroup(*mMainGroup, std::min(mTotalSlot->getValue(), MAX_SLOT), mSlots);
    }
    mStore.clear();
    mStoreGroup->Clear();
    loadGroup(*mStoreGroup, std::clamp(mStoreSlot->getValue(), 0, MAX_STORE_RECORDS), mStore);
}

// Records are numbered 0 to pCount - 1, the same ids addUnit gives out, so each finds its own
// stored values. A free record is still created and stays in the group for reuse; it is only left
// out of pLive. With a count of 3 and the middle troop cleared, the group holds three records and
// the list two.
void SlotManager::loadGroup(DataGroup& pGroup, int pCount, std::vector<SlotData*>& pLive) {
    for (int id = 0; id < pCount; ++id) {
        SlotData* record = pGroup.addData(std::make_unique<SlotData>(id));
        record->load();
        if (record->unitId() <= 0) continue;
        const BaseUnitData* type = baseUnitData(record->unitId());
        if (type == nullptr) {
            // A troop of a unit this build does not know cannot be shown or
            // fought with: the record becomes free.
            eng::logWarning("SlotManager: stored troop of unknown unit " + std::to_string(record->unitId()) +
                            " dropped");
            record->reset();
            continue;
        }
        // The type pointer is not saved, so it has to be looked up again at each load.
        record->setBaseUnitData(type);
        pLive.push_back(record);
    }
}

// --- Adding and moving troops ---------------------------------------------------

SlotData* SlotManager::acquireUnit(int pUnitId, int pUnitLevel, bool pIgnoreEvent) {
    const int cell = getNearestFreeSlot(pUnitLevel);
    SlotData* troop = cell > 0 ? addUnit(pUnitId, pUnitLevel, *mMainGroup, MAX_SLOT, false) : nullptr;
    if (troop == nullptr) {
        // A null troop can mean a full board or an unknown unit; only the first may go on to the
        // barrack.
        if (baseUnitData(pUnitId) == nullptr) return nullptr;
        // No free cell: the troop is never lost, it waits in the barrack.
        return addUnitToBarrack(pUnitId, pUnitLevel, true);
    }
    // addUnit has set the lowest unused id without regard to locked cells, so the chosen cell must
    // overwrite it.
    troop->setSlotId(cell);
    if (!contains(mSlots, troop)) mSlots.push_back(troop);
    // The size includes free records. Storing the number of live troops instead would make the
    // next load stop before the last records.
    mTotalSlot->setValue(mMainGroup->size());

    // The tutorial's rifleman stands on cell 8 when that cell is free.
    if (pUnitId == TUTORIAL_UNIT && LogicGeneral::levelToPlay() == TUTORIAL_LEVEL) {
        // The new troop is already in mSlots, so if it landed on cell 8 by itself the test finds
        // it there and nothing has to move.
        const bool cellTaken = std::any_of(mSlots.begin(), mSlots.end(),
                                           [](const SlotData* s) { return s->slotId() == TUTORIAL_CELL; });
        if (!cellTaken) troop->setSlotId(TUTORIAL_CELL);
    }
    save();
    if (!pIgnoreEvent && eng::Engine::hasCurrent())
        eng::ui::UiEvents::current().send(VantrelGameEvents::EVENT_DEPLOY_TROOP);
    return troop;
}

SlotData* SlotManager::addUnitToBarrack(int pUnitId, int pUnitLevel, bool pExtendCapacity) {
    SlotData* troop = addUnit(pUnitId, pUnitLevel, *mStoreGroup, MAX_STORE, pExtendCapacity);
    if (troop == nullptr) return nullptr;
    if (contains(mStore, troop)) return troop;
    mStore.push_back(troop);
    mStoreSlot->setValue(mStoreGroup->size());
    mBarrackUnlocked->setValue(true);
    save();
    Events::instance().Raise(EventAddUnitIntoBarrack());
    return troop;
}

// Free records are used up before the group grows, so the limit is tested only when every record
// holds a troop, and at that point the group's size equals its troop count. The caller must still
// add the record to its live list and store the new count.
SlotData* SlotManager::addUnit(int pUnitId, int pUnitLevel, DataGroup& pGroup, int pMaxAllow,
                               bool pExtendCapacity) {
    const BaseUnitData* type = baseUnitData(pUnitId);
    if (type == nullptr) {
        eng::logWarning("SlotManager: no unit " + std::to_string(pUnitId) +
                        " in the catalogue; troop refused");
        return nullptr;
    }
    for (SlotData* record : pGroup.GetChildren<SlotData>()) {
        if (record->unitId() > 0) continue;
        record->setBaseUnitData(type);
        record->setUnitLevel(pUnitLevel);
        // The reused record counts among the used ids too, but a cleared one holds 0 and the
        // search starts at 1.
        record->setSlotId(calcSlotId(pGroup));
        return record;
    }
    if (pGroup.size() >= pMaxAllow && !pExtendCapacity) return nullptr;
    // The group's size is the next child id, which works because records are cleared rather than
    // removed. Removing one would make a later id collide and break the numbering loadGroup relies
    // on.
    SlotData* record = pGroup.addData(std::make_unique<SlotData>(pGroup.size()));
    if (record == nullptr) return nullptr;
    record->setSlotId(calcSlotId(pGroup));
    record->setBaseUnitData(type);
    record->setUnitLevel(pUnitLevel);
    return record;
}

// Gaps are filled first: with 0, 1, 2 and 4 in use the answer is 3.
int SlotManager::calcSlotId(const DataGroup& pGroup) {
    std::set<int> used;
    for (const SlotData* record : pGroup.GetChildren<SlotData>())
        used.insert(record->slotId());
    int id = 1;
    while (used.count(id) != 0)
        ++id;
    return id;
}

bool SlotManager::moveUnitToBarrack(SlotData* pSlotData) {
    if (pSlotData == nullptr || totalSlotInBarrack() >= MAX_STORE || !contains(mSlots, pSlotData))
        return false;
    // The values are copied out first because reset wipes them, and both the new barrack record
    // and the way back need them.
    const int unit = pSlotData->unitId();
    const int level = pSlotData->unitLevel();
    const int cell = pSlotData->slotId();
    removeFrom(mSlots, pSlotData);
    pSlotData->reset();
    if (addUnitToBarrack(unit, level, false) == nullptr) {
        // Not reachable while the barrack has room; put the troop back rather than lose it.
        pSlotData->setUnitId(unit);
        pSlotData->setUnitLevel(level);
        pSlotData->setSlotId(cell);
        mSlots.push_back(pSlotData);
        return false;
    }
    return true;
}

void SlotManager::removeUnitFromBarrack(SlotData* pSlotData) {
    if (pSlotData == nullptr || !removeFrom(mStore, pSlotData)) return;
    pSlotData->reset();
    save();
}

void SlotManager::merge2Slots(SlotData* pS1, SlotData* pS2) {
    if (pS1 == nullptr || pS2 == nullptr || !removeFrom(mSlots, pS1)) return;
    pS1->reset();
    // This raises the level without looking at the merge cap, so canMergeWith has to be asked
    // before the call.
    pS2->setUnitLevel(pS2->unitLevel() + 1);
}

bool SlotManager::deployUnit(SlotData* pSlotData, int pSlotId) {
    if (pSlotData == nullptr || !contains(mStore, pSlotData) || pSlotId < 1 || pSlotId > MAX_SLOT)
        return false;
    SlotData* target = getSlotById(pSlotId);
    bool newHighest = false;
    if (target != nullptr && pSlotData->canMergeWith(*target)) {
        // Compared before the level goes up: if the best troop of the unit is level 3 and the
        // target is level 3, the merge makes a first level 4. With a level 5 elsewhere the answer
        // is false.
        newHighest = target->unitLevel() == getMaxLevelOfUnit(target->unitId());
        target->setUnitLevel(target->unitLevel() + 1);
        removeFrom(mStore, pSlotData);
        pSlotData->reset();
    } else if (target != nullptr) {
        // An exchange of the two troops' values: each record keeps its place
        // (cell or barrack id), so it works with a full barrack too.
        const BaseUnitData* deployedType = pSlotData->baseUnitData();
        const int deployedLevel = pSlotData->unitLevel();
        pSlotData->setBaseUnitData(target->baseUnitData());
        pSlotData->setUnitLevel(target->unitLevel());
        target->setBaseUnitData(deployedType);
        target->setUnitLevel(deployedLevel);
    } else {
        const BaseUnitData* type = pSlotData->baseUnitData();
        const int level = pSlotData->unitLevel();
        SlotData* troop = type != nullptr ? addUnit(type->id, level, *mMainGroup, MAX_SLOT, false) : nullptr;
        // The barrack troop is touched only after the board record exists, so a refusal here loses
        // nothing.
        if (troop == nullptr) return false;
        troop->setSlotId(pSlotId);
        mSlots.push_back(troop);
        mTotalSlot->setValue(mMainGroup->size());
        removeFrom(mStore, pSlotData);
        pSlotData->reset();
    }
    save();
    return newHighest;
}

// Later entries merge into earlier ones, so the troop nearer the front keeps its record and cell.
// Four troops of level 1 become 2, 0, 2, 0 in the first pass and 3, 0, 0, 0 in the second; the
// third finds nothing and ends the loop. Cleared entries stay in place meanwhile, with a unit id
// of 0 that canMergeWith rejects, so the indices hold. The merge cap can stop the chain earlier.
bool SlotManager::mergeAll(std::vector<SlotData*>& pDataList) {
    if (pDataList.size() < 2) return false;
    const size_t count = pDataList.size();
    bool mergedAny = false;
    bool mergedInPass = true;
    while (mergedInPass) {
        mergedInPass = false;
        for (size_t j = 0; j + 1 < count; ++j) {
            for (size_t k = j + 1; k < count; ++k) {
                if (!pDataList[j]->canMergeWith(*pDataList[k])) continue;
                pDataList[k]->reset();
                pDataList[j]->setUnitLevel(pDataList[j]->unitLevel() + 1);
                mergedInPass = true;
            }
        }
        mergedAny = mergedAny || mergedInPass;
    }
    // Going backwards, an erase shifts only entries that were already visited.
    for (size_t i = pDataList.size(); i-- > 0;) {
        if (pDataList[i]->unitId() < 1) pDataList.erase(pDataList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return mergedAny;
}

// --- Queries -------------------------------------------------------------------

SlotData* SlotManager::getSlotByIndex(int pIdx) const {
    return pIdx >= 0 && pIdx < totalSlotEquipped() ? mSlots[static_cast<size_t>(pIdx)] : nullptr;
}

SlotData* SlotManager::getBarrackSlotByIndex(int pIdx) const {
    return pIdx >= 0 && pIdx < totalSlotInBarrack() ? mStore[static_cast<size_t>(pIdx)] : nullptr;
}

SlotData* SlotManager::getSlotById(int pId) const {
    for (SlotData* s : mSlots)
        if (s->slotId() == pId) return s;
    return nullptr;
}

SlotData* SlotManager::getBarrackSlotById(int pId) const {
    for (SlotData* s : mStore)
        if (s->slotId() == pId) return s;
    return nullptr;
}

int SlotManager::getSlotLevelRequirement(int pSlotId) const {
    for (size_t i = 0; i < mInfoSlotId.size(); ++i)
        if (mInfoSlotId[i] == pSlotId) return mInfoSlotLevelRequirement[i];
    return 0;
}

int SlotManager::getNearestFreeSlot(int /*pUnitLevel*/) const {
    if (totalSlotEquipped() > MAX_SLOT - 1) return 0;
    const int level = LogicGeneral::levelToPlay();
    std::array<bool, MAX_SLOT + 1> used{};
    // Free records hold cell 0, so the range test skips them; it also keeps a damaged cell id from
    // indexing outside the array.
    for (const SlotData* record : mMainGroup->GetChildren<SlotData>()) {
        const int cell = record->slotId();
        if (cell >= 1 && cell <= MAX_SLOT) used[static_cast<size_t>(cell)] = true;
    }
    for (int cell = 1; cell <= MAX_SLOT; ++cell) {
        if (level < getSlotLevelRequirement(cell)) continue;
        if (!used[static_cast<size_t>(cell)]) return cell;
    }
    return 0;
}

int SlotManager::getRowCallSupport() const {
    int highest = 0;
    for (const SlotData* s : mSlots)
        if (s->unitId() > 0) highest = std::max(highest, s->slotId());
    // With cell 8 as the highest the row is 7 / 5 + 1 = 2. An empty board passes 0, and -1 / 5
    // rounds to 0, giving row 1.
    return getRowCallSupport(highest);
}

bool SlotManager::canMergeWithUnitAtHome(const SlotData& pData) const {
    return std::any_of(mSlots.begin(), mSlots.end(),
                       [&](const SlotData* x) { return x->canMergeWith(pData); });
}

// The address test is needed because a barrack troop below the cap would otherwise match itself.
bool SlotManager::canMergeInsideBarrack(const SlotData& pData) const {
    return std::any_of(mStore.begin(), mStore.end(),
                       [&](const SlotData* x) { return x != &pData && x->canMergeWith(pData); });
}

bool SlotManager::hasUnitToMergeInBarrack() const {
    return std::any_of(mStore.begin(), mStore.end(), [&](const SlotData* x) {
        return x->unitId() > 0 && (canMergeInsideBarrack(*x) || canMergeWithUnitAtHome(*x));
    });
}

bool SlotManager::hasUnit(int pUnitId) const {
    const auto same = [&](const SlotData* s) { return s->unitId() == pUnitId; };
    return std::any_of(mSlots.begin(), mSlots.end(), same) || std::any_of(mStore.begin(), mStore.end(), same);
}

bool SlotManager::hasUnitRarity(int pRarity) const {
    const auto same = [&](const SlotData* s) {
        return s->baseUnitData() != nullptr && s->baseUnitData()->rarity == pRarity;
    };
    return std::any_of(mSlots.begin(), mSlots.end(), same) || std::any_of(mStore.begin(), mStore.end(), same);
}

// Counts visible unit types with at least one troop on the board or in the barrack, so three
// troops of one type count once, and a type drops out when its last troop goes.
int SlotManager::getTotalUnitsUnlocked() const {
    const auto& visible = allVisibleUnits();
    return static_cast<int>(
        std::count_if(visible.begin(), visible.end(), [&](const BaseUnitData* u) { return hasUnit(u->id); }));
}

int SlotManager::getMaxLevelOfUnit(int pUnitId) const {
    int highest = 0;
    for (const auto* list : {&mSlots, &mStore})
        for (const SlotData* s : *list)
            if (s->unitId() == pUnitId) highest = std::max(highest, s->unitLevel());
    return highest;
}

// Gives the address of the catalogue row itself, which the troop records then keep. The rows must
// therefore stay where they are in memory while the roster lives.
const BaseUnitData* SlotManager::baseUnitData(int pUnitId) const {
    for (const BaseUnitData& row : mBaseUnitDataManager->dataList())
        if (row.id == pUnitId) return &row;
    return nullptr;
}

int SlotManager::getMaxUnitASlot(int pUnitId, int pLevel) const {
    const BaseUnitData* row = baseUnitData(pUnitId);
    return row != nullptr ? row->countByLevel(pLevel) : 0;
}

std::optional<UnitData> SlotManager::createUnitData(int pUnitId, int pUnitLevel) const {
    return createUnitData(pUnitId, pUnitLevel, LogicGeneral::levelToPlay(), false);
}

std::optional<UnitData> SlotManager::createUnitData(int pUnitId, int pUnitLevel, int pLevelToPlay,
                                                    bool pEnemy) const {
    return mBaseUnitDataManager->createUnit(pUnitId, pUnitLevel, pLevelToPlay, pEnemy);
}

// When several visible units share a mission, their order in the list decides which one is
// returned.
int SlotManager::unitUnlockThisLevel(int pLevel) const {
    for (const BaseUnitData* u : allVisibleUnits())
        if (u->levelToUnlock == pLevel) return u->id;
    return -1;
}

// Compares addresses, not values, so two troops of the same unit and level remain distinct.
bool SlotManager::contains(const std::vector<SlotData*>& pList, const SlotData* pData) {
    return std::find(pList.begin(), pList.end(), pData) != pList.end();
}

// The order of the remaining troops is kept, which index lookups and the merge order depend on.
// The record itself is not freed, as the list only borrows it from its group.
bool SlotManager::removeFrom(std::vector<SlotData*>& pList, const SlotData* pData) {
    const auto it = std::find(pList.begin(), pList.end(), pData);
    if (it == pList.end()) return false;
    pList.erase(it);
    return true;
}
