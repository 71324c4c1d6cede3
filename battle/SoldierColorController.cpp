/*
 * Turns a colour request into the tint of the soldier's model. setColor either writes the colour
 * at once or records a start, an end and a duration; update then calls advance, which blends the
 * two until the duration has passed. showColor hands each new value to the renderer, and the first
 * onEnable with a body stores the colour that later ones restore.
 */
#include "battle/SoldierColorController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ModelRenderer.h"

void SoldierColorController::onEnable() {
    mModel = gameObject().getComponent<eng::render::ModelRenderer>();
    if (mSetOriginalColor) {
        // A pooled soldier comes back with the tint it was authored with.
        setColor(mOriginalColor, 0);
        return;
    }
    if (!hasBody) return;
    mOriginalColor = bodyColor;
    mCurrentUnitColor = bodyColor;
    mSetOriginalColor = true;
    showColor();
}

void SoldierColorController::showColor() {
    if (mModel)
        mModel->tint = {mCurrentUnitColor.r, mCurrentUnitColor.g, mCurrentUnitColor.b, mCurrentUnitColor.a};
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
    showColor();
}

void SoldierColorController::advance(float pDt) {
    if (mTweenDuration <= 0) return;
    mTweenElapsed += pDt;
    // t is capped at 1, so a long frame cannot overshoot: with a duration of 0.4 s, 0.1 s gives
    // 0.25 and 0.5 s gives 1.
    const float t = mTweenElapsed >= mTweenDuration ? 1.0f : mTweenElapsed / mTweenDuration;
    mCurrentUnitColor = {
        mTweenFrom.r + (mTweenTo.r - mTweenFrom.r) * t, mTweenFrom.g + (mTweenTo.g - mTweenFrom.g) * t,
        mTweenFrom.b + (mTweenTo.b - mTweenFrom.b) * t, mTweenFrom.a + (mTweenTo.a - mTweenFrom.a) * t};
    if (t >= 1.0f) mTweenDuration = 0;
    showColor();
}

void SoldierColorController::update() {
    if (mTweenDuration > 0) advance(gameObject().engine().time().deltaTime());
}
