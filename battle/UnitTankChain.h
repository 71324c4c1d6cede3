// The tank's tracks: while the tank's animator (layer 0) plays its "Move" state, the texture offset f
// scrolls by 0.15 a second (modulo 1024) and is written to the track material's "_AlbedoMap_ST" vector as
// (1, 1, 0, f) for the renderer. Headless runs keep the offset and the vector only.
#pragma once

#include "engine/core/Component.h"
#include <array>

namespace eng {
class Animator;
}

class UnitTankChain : public eng::Cloneable<UnitTankChain> {
public:
    static constexpr float SCROLL_SPEED = 0.15f;

    UnitTankChain() = default;
    UnitTankChain(const UnitTankChain& pOther) : Cloneable(pOther), tankAnimator(pOther.tankAnimator) {}
    void remapRefs(const eng::RefRemap& pMap) override;

    eng::Animator* tankAnimator = nullptr; // own-tree part, may be missing
    int _MainTexture = 0;
    // The material property block of the tracks (material 1): texture scale and offset.
    std::array<float, 4> materialPropertyBlock{1, 1, 0, 0};
    float f = 0;

protected:
    void start() override;
    void update() override;
};
