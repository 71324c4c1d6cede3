// SoldierRig: the per-copy parts of a soldier template that cannot be shared with the template: the
// soldier's animator runtime (over the unit's shared controller) and its team body in the battle physics.
// Each copy makes its own when it first wakes and hands them to the soldier before the controller spawns
// it. Cost: one animator state and one body per soldier, made once; nothing per step.
// Not here: stepping the animator (the soldier's own step does, so no clip event is missed).
#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/core/Component.h"
#include "engine/physics/World.h"

#include <memory>

class SoldierRig : public eng::Cloneable<SoldierRig> {
public:
    SoldierRig() = default;
    // A copy shares the controller and the body shape; its animator and body are its own.
    SoldierRig(const SoldierRig& pOther)
        : Cloneable(pOther), controller(pOther.controller), bodyShape(pOther.bodyShape),
          bodyCenterY(pOther.bodyCenterY) {}
    ~SoldierRig() override;

    [[nodiscard]] eng::anim::AnimatorState* animator() const { return mAnimator.get(); }
    [[nodiscard]] eng::physics::BodyId bodyId() const { return mBody; }

    std::shared_ptr<const eng::anim::Controller> controller;
    eng::physics::Shape bodyShape = eng::physics::Shape::capsule(0.25f, 0.45f);
    float bodyCenterY = 0.7f;

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::unique_ptr<eng::anim::AnimatorState> mAnimator;
    eng::physics::BodyId mBody;
};
