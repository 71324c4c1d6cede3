// A perspective camera: a component whose object's position and rotation are
// the eye (looking along +z, y up), with a vertical field of view, an aspect
// ratio and clip planes. It maps world points to its viewport; it draws
// nothing itself (a renderer reads it: on-screen cameras in depth order, each
// seeing the object layers of its culling mask). Scale of the object is ignored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <span>

namespace eng {

class Engine;

class Camera final : public Cloneable<Camera> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    Camera() = default;
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f;   // vertical, degrees, in (0, 180)
    float aspect = 16.0f / 9.0f; // width / height, above 0
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Camera::main() answers the first live camera marked main.
    bool mainCamera = false;
    // Drawing order of on-screen cameras: lower first.
    float depth = 0;
    // The object layers it sees: bit (1 << layer) per layer.
    int cullingMask = -1;
    // Drawn only when asked for (into a render target), never to the window.
    bool offscreen = false;

    // x and y from 0 to 1 across the view (0, 0 at the bottom left), z the depth
    // in world units along the view direction. Points behind the eye (z <= 0)
    // come out mirrored; on the eye's plane x and y are finite but meaningless.
    [[nodiscard]] Vec3 worldToViewportPoint(Vec3 pWorld) const;
    // The ray from the eye through viewport point pViewport (0..1, 0, 0 at the bottom left): its origin
    // and unit direction, in world space.
    struct Ray {
        Vec3 origin;
        Vec3 direction;
    };
    [[nodiscard]] Ray viewportPointToRay(Vec2 pViewport) const;

    // The first enabled camera marked main on an active object, in scene and
    // tree order; null when there is none.
    [[nodiscard]] static Camera* main(Engine& pEngine);
    [[nodiscard]] static Camera* main();
    // Every enabled camera on an active object, in the order they became so.
    [[nodiscard]] static std::span<Camera* const> allLive(Engine& pEngine);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
