// The helicopter's spinning propeller: after every frame's updates it turns root by speed degrees a
// second, about x (the angle kept in t, the part lying on its side: Euler (t, 0, 90)) when axis.x is not
// 0, else by axis x speed x the frame time added to root's Euler angles. Presentation only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UnitHeliPropeller : public eng::Cloneable<UnitHeliPropeller> {
public:
    UnitHeliPropeller() = default;
    UnitHeliPropeller(const UnitHeliPropeller& pOther)
        : Cloneable(pOther), root(pOther.root), speed(pOther.speed), axis(pOther.axis) {}
    void remapRefs(const eng::RefRemap& pMap) override { pMap.apply(root); }

    eng::GameObject* root = nullptr; // own-tree part, may be missing
    float speed = 720;
    eng::Vec3 axis{0, 1, 0};
    float t = 0;

protected:
    void lateUpdate() override;

private:
    // Root's Euler angles (degrees) as this component last set them; the engine keeps only the rotation.
    eng::Vec3 mEuler;
};
