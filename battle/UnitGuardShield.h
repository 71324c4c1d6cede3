// The guard's shield, shown and hidden by the clip events "shieldShow" and "shieldHide" of the unit's
// animator (the component sits on the animator's object).
#pragma once

#include "engine/core/Component.h"

class UnitGuardShield : public eng::Cloneable<UnitGuardShield> {
public:
    UnitGuardShield() = default;
    UnitGuardShield(const UnitGuardShield& pOther) : Cloneable(pOther), shield(pOther.shield) {}
    void remapRefs(const eng::RefRemap& pMap) override { pMap.apply(shield); }
    void onMessage(std::string_view pName) override;

    void shieldShow();
    void shieldHide();

    eng::GameObject* shield = nullptr; // own-tree part, may be missing
};
