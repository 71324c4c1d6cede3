/*
 * Advances the track offset f and rebuilds the material vector from it.
 */
#include "battle/UnitTankChain.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cmath>

void UnitTankChain::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(tankAnimator);
}

void UnitTankChain::start() {
    _MainTexture = eng::anim::stringToHash("_AlbedoMap_ST");
    materialPropertyBlock = {1, 1, 0, f};
}

void UnitTankChain::update() {
    if (tankAnimator == nullptr || !tankAnimator->currentStateInfo().isName("Move")) return;
    // 1024 is a whole number of texture repeats, so the wrap causes no jump, and the bound keeps
    // small steps from being lost to float rounding.
    f = std::fmod(f + gameObject().engine().time().deltaTime() * SCROLL_SPEED, 1024.0f);
    materialPropertyBlock = {1, 1, 0, f};
}
