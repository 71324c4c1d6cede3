// The battle camera: CamController fits the main camera's field of view to the window shape (again
// whenever the window is resized) and switches the camera between the home pose and the battle pose,
// both pulled back as more deployment rows unlock; CamRootController is the rig above it that the
// battle screen drags along the field and lets spring back. Each frame costs one comparison of the
// window size. Not here: what the camera draws (engine/render).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
}
class BattleContext;

class CamController final : public eng::Component {
public:
    eng::Ref<eng::Camera> mainCamera;
    eng::Vec3 camHomePosition{};
    eng::Vec3 camHomeRotation{30, -115, 0};
    eng::Vec3 camGamePosition{15, 8, 0};
    eng::Vec3 camGameRotation{25, -90, 0};

    // Borrowed; the mission to play comes from it (mission 1 without one).
    void setContext(BattleContext* pContext) { mContext = pContext; }

    // Vertical field of view (degrees) for a window of aspect pAspect (width / height).
    [[nodiscard]] static float fieldOfViewFor(float pAspect);
    [[nodiscard]] static eng::Vec3 homePositionFor(int pLevelToPlay);
    [[nodiscard]] static eng::Vec3 gamePositionFor(int pLevelToPlay);

    void switchToHome();
    void switchToGame();
    // pRotation: Euler angles in degrees.
    void setUpCam(eng::Vec3 pPosition, eng::Vec3 pRotation);
    // Fits the camera to a window of pScreen pixels; a window without height keeps the last fit.
    void fitScreen(eng::Vec2 pScreen);

protected:
    void awake() override;
    void lateUpdate() override;

private:
    [[nodiscard]] int levelToPlay() const;

    BattleContext* mContext = nullptr;
    eng::Vec2 mFittedScreen{};
};

class CamRootController final : public eng::Component {
public:
    static constexpr float DRAG_SCALE = 100.0f;
    static constexpr float RETURN_DELAY = 0.3f;
    static constexpr float RETURN_SPEED = 7.0f;

    // The rig, published when it starts; null before and after.
    [[nodiscard]] static CamRootController* instance() { return sInstance.get(); }

    // Moves the rig by -pDz / 100 along z, kept within [-1, 1].
    void drag(float pDz);
    // The rig returns to z 0 after 0.3 s at 7 units a second.
    void enDrag();

protected:
    void start() override;
    void onDestroy() override;

private:
    static inline eng::Ref<CamRootController> sInstance;
};
