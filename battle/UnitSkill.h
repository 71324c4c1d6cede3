// UnitSkill: a timed special move placed on a soldier template. Every timeDelay seconds of the soldier's
// steps it queues itself on the soldier, which interrupts what it does (from IDLE when not stunned, MOVE,
// or ATTACK outside an attack cycle), enters SKILL and runs cashSkill(): the move's clip plays with the
// skill_01 parameter at 1, then the soldier returns to IDLE and the count starts again.
// The routine is owned by the soldier (among its disposables), so death or the next spawn cancels it.
// Subclasses add animation-event handlers (onMessage) of their move's clip.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Routine.h"

class Soldier;

class UnitSkill : public eng::Cloneable<UnitSkill> {
public:
    UnitSkill() = default;
    UnitSkill(const UnitSkill&) = default;
    void remapRefs(const eng::RefRemap& pMap) override;

    // At the soldier's spawn.
    void startGame() { mSecondElapsed = 0; }
    // Each soldier step, before its state step.
    void onManagedUpdate(float pDt);
    // Run by the soldier in its SKILL state.
    virtual void cashSkill();
    // Animator parameter id of the move (an int, 1 while the move plays).
    [[nodiscard]] virtual int animHasValue() const;

    Soldier* unit = nullptr;       // set on the template
    float timeDelay = 0;           // seconds between moves
    float animationClipLength = 0; // seconds of the move's clip

    [[nodiscard]] float secondElapsed() const { return mSecondElapsed; }

private:
    static eng::Routine moveRoutine(UnitSkill* pSelf, Soldier* pUnit, int pParam, float pLength);
    float mSecondElapsed = 0;
    eng::Disposable mMoveStop; // shared with the soldier's list while the move plays
};
