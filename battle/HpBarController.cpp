/*
 * Records the hp ratio and scales the bar from it: 0.5 gives width 0.48.
 */
#include "battle/HpBarController.h"

#include "engine/core/GameObject.h"

void HpBarController::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(hpbar);
}

void HpBarController::updateHpBar(float pHpRatio) {
    mHpRatio = pHpRatio;
    if (hpbar) hpbar->transform().setLocalScale({pHpRatio * 0.96f, 0.8f, 1.0f});
}
