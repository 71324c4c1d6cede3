/*
 * Keeps a cell's soldiers in mUnits, whose references can read null, so each walk checks them
 * first. select() fills mOriginalPosition and mOffset index for index with mUnits; moveUnit() and
 * backToPosition() read them, and freeUnits() and swapUnits() clear them. A drag therefore runs
 * select(), then moveUnit() as often as needed, then backToPosition() or swapUnits().
 */
#include "battle/UnitSlotPlacement.h"

#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "data/LogicGeneral.h"
#include "data/SlotData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <utility>

void UnitSlotPlacement::awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().getComponent<eng::render::FieldCell>();
}

void UnitSlotPlacement::setUpUnits(SlotData* pData, SoldierManager* pSoldierManager) {
    mSlotData = pData;
    if (pData == nullptr) {
        mMergeSlotMarker = 0;
        freeUnits(pSoldierManager);
        return;
    }
    // The old soldiers leave before the new ones spawn, so setting up the same record again
    // replaces the troop instead of doubling it.
    freeUnits(pSoldierManager);
    if (pSoldierManager == nullptr) return;
    const UnitGroupData group = LogicGeneral::createGroupData(pData->unitId(), pData->unitLevel(), mSlotId);
    for (Soldier* s : pSoldierManager->spawnUnit(group, true, false))
        mUnits.emplace_back(s);
}

void UnitSlotPlacement::freeUnits(SoldierManager* pSoldierManager) {
    for (const eng::Ref<Soldier>& ref : mUnits) {
        Soldier* s = ref.get();
        if (s == nullptr) continue;
        s->idleForView();
        s->gameObject().setActive(false);
        // Without a manager the soldiers are still posed and deactivated; only the removal from
        // its lists is skipped.
        if (pSoldierManager != nullptr) pSoldierManager->removeUnit(s);
    }
    mUnits.clear();
    mOffset.clear();
    mOriginalPosition.clear();
}

void UnitSlotPlacement::select(eng::Vec3 pPosition) {
    // Sized to mUnits with zeros, so the indices still match when a null soldier is skipped below.
    mOriginalPosition.assign(mUnits.size(), eng::Vec3{});
    mOffset.assign(mUnits.size(), eng::Vec3{});
    for (size_t i = 0; i < mUnits.size(); ++i) {
        Soldier* s = mUnits[i].get();
        if (s == nullptr) continue;
        const eng::Vec3 at = s->transform().position();
        mOriginalPosition[i] = at;
        // With a soldier at x 2 and pPosition at x 1.5 the offset is 0.5, so moveUnit() to x 4
        // puts it at 4.5. Selecting again while lifted would record the raised height as the
        // original.
        mOffset[i] = at - pPosition;
        s->transform().setPosition({at.x, at.y + LIFT, at.z});
        s->pickUpState();
    }
}

void UnitSlotPlacement::moveUnit(eng::Vec3 pPosition) {
    // Does nothing before select(), as mOffset is empty. The height comes from the recorded place,
    // so pPosition.y has no effect.
    for (size_t i = 0; i < mUnits.size() && i < mOffset.size(); ++i)
        if (Soldier* s = mUnits[i].get())
            s->transform().setPosition(
                {pPosition.x + mOffset[i].x, mOriginalPosition[i].y + LIFT, pPosition.z + mOffset[i].z});
}

void UnitSlotPlacement::backToPosition() {
    for (size_t i = 0; i < mUnits.size(); ++i) {
        Soldier* s = mUnits[i].get();
        if (s == nullptr) continue;
        if (i < mOriginalPosition.size()) s->transform().setPosition(mOriginalPosition[i]);
        s->idleForView();
    }
}

void UnitSlotPlacement::setOriginalColor(eng::render::CellLook pLook) {
    mOriginalColor = pLook;
    if (eng::render::FieldCell* tile = spriteRenderer.get()) tile->setLook(pLook);
}

void UnitSlotPlacement::highlight() {
    if (eng::render::FieldCell* tile = spriteRenderer.get()) tile->setLook(eng::render::CellLook::Move);
}

void UnitSlotPlacement::unhighlight() {
    if (eng::render::FieldCell* tile = spriteRenderer.get()) tile->setLook(mOriginalColor);
}

void UnitSlotPlacement::swapUnits(UnitSlotPlacement& pSlot) {
    // The dragged soldiers must stand at their own cell first, or the shift by d would start from
    // wherever the drag left them.
    backToPosition();
    // With this cell at x 0 and the other at x 3, d.x is 3: a soldier at 0.4 goes to 3.4 and one
    // at 3.4 comes to 0.4, so formations survive.
    const eng::Vec3 d = pSlot.position() - position();
    for (const eng::Ref<Soldier>& ref : mUnits)
        if (Soldier* s = ref.get()) {
            s->transform().setPosition(s->transform().position() + d);
            s->idleForView();
        }
    for (const eng::Ref<Soldier>& ref : pSlot.mUnits)
        if (Soldier* s = ref.get()) {
            s->transform().setPosition(s->transform().position() - d);
            s->idleForView();
        }
    std::swap(mUnits, pSlot.mUnits);
    std::swap(mSlotData, pSlot.mSlotData);
    // Slot ids stay with the cells, so each exchanged record is told the id of the cell it now
    // belongs to.
    if (mSlotData != nullptr) mSlotData->setSlotId(mSlotId);
    if (pSlot.mSlotData != nullptr) pSlot.mSlotData->setSlotId(pSlot.mSlotId);
    std::swap(mMergeSlotMarker, pSlot.mMergeSlotMarker);
    std::swap(mHighlightFx, pSlot.mHighlightFx);
    if (eng::GameObject* fx = mHighlightFx.get()) fx->transform().setPosition(position());
    if (eng::GameObject* fx = pSlot.mHighlightFx.get()) fx->transform().setPosition(pSlot.position());
    // These places belong to the soldiers that just left; kept, they would be applied to the new
    // ones by the next backToPosition().
    mOffset.clear();
    mOriginalPosition.clear();
}

bool UnitSlotPlacement::canMergeWith(const UnitSlotPlacement& pSlot) const {
    return mSlotData != nullptr && pSlot.mSlotData != nullptr && mSlotData->canMergeWith(*pSlot.mSlotData);
}

void UnitSlotPlacement::onManagedUpdate(float pDt) {
    for (const eng::Ref<Soldier>& ref : mUnits)
        if (Soldier* s = ref.get(); s != nullptr && s->gameObject().activeInHierarchy())
            s->onMangedUpdateHome(pDt);
}
