// The knifeman: at each spawn, one time in two, a special first strike: its first attack plays with the
// animator's "attack_Blend" at 1 and comes without the usual first-attack wait; every later attack (and
// every attack of a spawn without it) plays with 0.
#pragma once

#include "battle/Soldier.h"

class UnitKnifeman : public eng::Cloneable<UnitKnifeman, Soldier> {
public:
    UnitKnifeman() = default;
    UnitKnifeman(const UnitKnifeman& pOther) : Cloneable(pOther) {}

    void onSpawned() override;

    // The first attack of this life has been made.
    bool firstAttack = false;

protected:
    void fires() override;
};
