#include "battle/SoldierColorController.h"

#include "engine/core/Engine.h"

void SoldierColorController::onEnable() {
    if (mSetOriginalColor) {
        // A pooled soldier comes back with the tint it was authored with.
        setColor(mOriginalColor, 0);
        return;
    }
    if (!hasBody) return;
    mOriginalColor = bodyColor;
    mCurrentUnitColor = bodyColor;
    mSetOriginalColor = true;
}

void SoldierColorController::setColor(Color pColor, float pTransferSeconds) {
    if (!hasBody) return;
    mTweenDuration = 0;
    mTweenElapsed = 0;
    if (pTransferSeconds > 0) {
        mTweenFrom = mCurrentUnitColor;
        mTweenTo = pColor;
        mTweenDuration = pTransferSeconds;
        return;
    }
    mCurrentUnitColor = pColor;
}

void SoldierColorController::advance(float pDt) {
    if (mTweenDuration <= 0) return;
    mTweenElapsed += pDt;
    const float t = mTweenElapsed >= mTweenDuration ? 1.0f : mTweenElapsed / mTweenDuration;
    mCurrentUnitColor = {
        mTweenFrom.r + (mTweenTo.r - mTweenFrom.r) * t, mTweenFrom.g + (mTweenTo.g - mTweenFrom.g) * t,
        mTweenFrom.b + (mTweenTo.b - mTweenFrom.b) * t, mTweenFrom.a + (mTweenTo.a - mTweenFrom.a) * t};
    if (t >= 1.0f) mTweenDuration = 0;
}

void SoldierColorController::update() {
    advance(gameObject().engine().time().deltaTime());
}
