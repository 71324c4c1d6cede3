// The flame thrower soldier: a common soldier whose weapon is FlameThrowerAttack; it replaces nothing.
#pragma once

#include "battle/Soldier.h"

class UnitFlameThrower : public eng::Cloneable<UnitFlameThrower, Soldier> {
public:
    UnitFlameThrower() = default;
    UnitFlameThrower(const UnitFlameThrower& pOther) : Cloneable(pOther) {}
};
