// UnitSlotPlacement: one cell of the home army board (cell ids 1..25): its tile, the troop record standing
// on it and that troop's soldiers, the merge group it belongs to and the marker effect shown on it. It
// lifts, moves, puts back and exchanges its soldiers for the board's drag and drop; the board decides
// what a drop means. Every call walks the cell's few soldiers.
// Not here: rules of moving and merging (UnitEquippment, SlotManager), nothing is saved.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Ground.h"

#include <vector>

class SlotData;
class Soldier;
class SoldierManager;

class UnitSlotPlacement final : public eng::Cloneable<UnitSlotPlacement> {
public:
    UnitSlotPlacement() = default;
    UnitSlotPlacement(const UnitSlotPlacement&) = default;

    // The cell's tile; taken from the cell's own object when missing.
    eng::Ref<eng::render::FieldCell> spriteRenderer;

    // Stands the troop of pData on the cell (null: empties it), the soldiers spawned by pSoldierManager.
    void setUpUnits(SlotData* pData, SoldierManager* pSoldierManager);
    // Each soldier takes the standing pose, is deactivated and forgotten by pSoldierManager.
    void freeUnits(SoldierManager* pSoldierManager);
    // Lifts the soldiers one unit above their place, remembering it and their offset from pPosition.
    void select(eng::Vec3 pPosition);
    // The lifted soldiers over pPosition, in their formation.
    void moveUnit(eng::Vec3 pPosition);
    void backToPosition();
    void highlight();
    void unhighlight();
    void unselect() { unhighlight(); }
    // The two cells exchange troops, soldiers, merge groups and marker effects.
    void swapUnits(UnitSlotPlacement& pSlot);
    void moveUnitToNewSlot(UnitSlotPlacement& pSlot) { swapUnits(pSlot); }
    // Both cells hold a troop and the troops merge.
    [[nodiscard]] bool canMergeWith(const UnitSlotPlacement& pSlot) const;
    // The home idle of each active soldier.
    void onManagedUpdate(float pDt);

    [[nodiscard]] SlotData* slotData() const { return mSlotData; }
    [[nodiscard]] bool hasTroop() const { return mSlotData != nullptr; }
    [[nodiscard]] const std::vector<eng::Ref<Soldier>>& units() const { return mUnits; }
    [[nodiscard]] int slotId() const { return mSlotId; }
    void setSlotId(int pId) { mSlotId = pId; }
    [[nodiscard]] int unitLevelRequirement() const { return mUnitLevelRequirement; }
    void setUnitLevelRequirement(int pLevel) { mUnitLevelRequirement = pLevel; }
    [[nodiscard]] int mergeSlotMarker() const { return mMergeSlotMarker; }
    void setMergeSlotMarker(int pMarker) { mMergeSlotMarker = pMarker; }
    [[nodiscard]] eng::GameObject* highlightFx() const { return mHighlightFx.get(); }
    void setHighlightFx(eng::GameObject* pFx) { mHighlightFx = pFx; }
    [[nodiscard]] bool interactive() const { return mInteractive; }
    void setInteractive(bool pInteractive) { mInteractive = pInteractive; }
    // The tile's resting look: locked or open.
    [[nodiscard]] eng::render::CellLook originalColor() const { return mOriginalColor; }
    void setOriginalColor(eng::render::CellLook pLook);
    [[nodiscard]] eng::Vec3 position() const { return transform().position(); }

protected:
    void awake() override;

private:
    static constexpr float LIFT = 1.0f;

    SlotData* mSlotData = nullptr;
    std::vector<eng::Ref<Soldier>> mUnits;
    std::vector<eng::Vec3> mOffset;
    std::vector<eng::Vec3> mOriginalPosition;
    int mSlotId = 0;
    int mUnitLevelRequirement = 0;
    int mMergeSlotMarker = 0;
    eng::Ref<eng::GameObject> mHighlightFx;
    bool mInteractive = true;
    eng::render::CellLook mOriginalColor = eng::render::CellLook::Open;
};
