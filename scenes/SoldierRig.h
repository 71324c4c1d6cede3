// SoldierRig: the soldier's team body in the battle's bullet physics, made when a copy of the template
// first wakes and removed with it. Cost: one body per soldier, made once; nothing per step.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/World.h"

class SoldierRig : public eng::Cloneable<SoldierRig> {
public:
    SoldierRig() = default;
    // A copy shares the body shape; its body is its own.
    SoldierRig(const SoldierRig& pOther)
        : Cloneable(pOther), bodyShape(pOther.bodyShape), bodyCenterY(pOther.bodyCenterY) {}
    ~SoldierRig() override;

    [[nodiscard]] eng::physics::BodyId bodyId() const { return mBody; }

    eng::physics::Shape bodyShape = eng::physics::Shape::capsule(0.25f, 0.45f);
    float bodyCenterY = 0.7f;

protected:
    void awake() override;
    void onDestroy() override;

private:
    eng::physics::BodyId mBody;
};
