/*
 * Sets the camera's field of view from the window shape and its pose from the mission level, and
 * slides the rig. CamController refits when the window size differs from the last one it recorded,
 * and recomputes the pose on each switch. Both classes stop tweens on their own transform, so that
 * a running animation does not fight a directly set position.
 */
#include "battle/CamController.h"

#include "battle/BattleContext.h"
#include "data/Constants.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

// The pieces meet at their borders: 32 degrees at 2.166666, a peak of 42 at 1.625 and 40 at
// 1.333333. A 16:9 window (1.778) gives 0.389 * 10 / 0.541666 + 32, about 39.2.
float CamController::fieldOfViewFor(float pAspect) {
    if (pAspect > 2.166666f) return 32.0f;
    if (pAspect > 1.625f) return (2.166666f - pAspect) * 10.0f / 0.541666f + 32.0f;
    if (pAspect > 1.333333f) return (1.625f - pAspect) * -2.0f / 0.291667f + 42.0f;
    return 40.0f;
}

eng::Vec3 CamController::homePositionFor(int pLevelToPlay) {
    if (pLevelToPlay < Constants::SLOT_TO_UNLOCK[1]) return {10.0f, 6.6f, 0.8f};
    if (pLevelToPlay < Constants::SLOT_TO_UNLOCK[2]) return {11.0f, 7.3f, 0.4f};
    return {12.0f, 8.0f, 0.0f};
}

eng::Vec3 CamController::gamePositionFor(int pLevelToPlay) {
    if (pLevelToPlay < Constants::SLOT_TO_UNLOCK[1]) return {13.0f, 7.0f, 0.0f};
    if (pLevelToPlay < Constants::SLOT_TO_UNLOCK[2]) return {14.0f, 7.5f, 0.0f};
    return {15.0f, 8.0f, 0.0f};
}

int CamController::levelToPlay() const {
    return mContext != nullptr ? mContext->levelToPlay() : 1;
}

void CamController::awake() {
    // The camera must be found before fitScreen runs: the size is recorded even without a camera,
    // and lateUpdate would not try again until it changes.
    if (!mainCamera) mainCamera = gameObject().getComponent<eng::Camera>();
    fitScreen(gameObject().engine().input().screenSize());
    camHomePosition = homePositionFor(levelToPlay());
    if (eng::Camera* cam = mainCamera.get()) {
        cam->transform().setLocalPosition(camHomePosition);
        cam->transform().setLocalRotation(
            eng::Quat::euler(camHomeRotation.x, camHomeRotation.y, camHomeRotation.z));
    }
}

void CamController::lateUpdate() {
    const eng::Vec2 screen = gameObject().engine().input().screenSize();
    if (screen.x != mFittedScreen.x || screen.y != mFittedScreen.y) fitScreen(screen);
}

void CamController::fitScreen(eng::Vec2 pScreen) {
    mFittedScreen = pScreen;
    // A minimised window has no shape to fit: the last field of view stays.
    if (pScreen.x <= 0 || pScreen.y <= 0) return;
    eng::Camera* cam = mainCamera.get();
    if (cam == nullptr) return;
    cam->aspect = pScreen.x / pScreen.y;
    cam->fieldOfView = fieldOfViewFor(cam->aspect);
}

void CamController::switchToHome() {
    (void)eng::ui::TweenSystem::of(gameObject().engine()).killTarget(&transform());
    camHomePosition = homePositionFor(levelToPlay());
    setUpCam(camHomePosition, camHomeRotation);
}

void CamController::switchToGame() {
    (void)eng::ui::TweenSystem::of(gameObject().engine()).killTarget(&transform());
    camGamePosition = gamePositionFor(levelToPlay());
    setUpCam(camGamePosition, camGameRotation);
}

void CamController::setUpCam(eng::Vec3 pPosition, eng::Vec3 pRotation) {
    transform().setLocalPosition(pPosition);
    transform().setLocalRotation(eng::Quat::euler(pRotation.x, pRotation.y, pRotation.z));
}

void CamRootController::start() {
    sInstance = this;
}

void CamRootController::onDestroy() {
    // A rig that has been replaced must not clear its successor.
    if (sInstance.get() == this) sInstance = nullptr;
}

void CamRootController::drag(float pDz) {
    // From z 0.5 a drag of 80 leads to -0.3; from 0 a drag of 300 would reach -3 and stops at -1.
    const float z = std::clamp(transform().localPosition().z - pDz / DRAG_SCALE, -1.0f, 1.0f);
    transform().setLocalPosition({0, 0, z});
    (void)eng::ui::TweenSystem::of(gameObject().engine()).killTarget(&transform());
}

void CamRootController::enDrag() {
    eng::ui::TweenSystem& tweens = eng::ui::TweenSystem::of(gameObject().engine());
    (void)tweens.killTarget(&transform());
    // Dividing distance by speed keeps the pace constant: from z 0.7 the return takes 0.1 s once
    // the delay is over.
    const float z = transform().localPosition().z;
    (void)tweens.moveLocal(transform(), {0, 0, 0}, std::fabs(z) / RETURN_SPEED).setDelay(RETURN_DELAY);
}
