/*
 * Keeps a per-engine list of enabled cameras and converts points between world and viewport space.
 * onEnable and onDisable maintain the list that allLive exposes, while main searches the scenes
 * instead, so its answer does not depend on enabling order. Both projections use the same
 * half-angle tangent and aspect, so they must change together.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {
struct LiveCameras final : EngineSystem {
    explicit LiveCameras(Engine&) {}
    std::vector<Camera*> cameras;
};
} // namespace

void Camera::onEnable() {
    gameObject().engine().system<LiveCameras>().cameras.push_back(this);
}

void Camera::onDisable() {
    if (auto* live = gameObject().engine().findSystem<LiveCameras>()) std::erase(live->cameras, this);
}

// The span views the live vector itself: enabling or disabling a camera while walking it
// invalidates the walk.
std::span<Camera* const> Camera::allLive(Engine& pEngine) {
    if (auto* live = pEngine.findSystem<LiveCameras>()) return live->cameras;
    return {};
}

Vec3 Camera::worldToViewportPoint(Vec3 pWorld) const {
    const Transform& eye = transform();
    const Vec3 view = eye.rotation().inverse() * (pWorld - eye.position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // Keeps the division finite for a point on the eye's plane.
    constexpr float MIN_DEPTH = 1e-6f;
    const float depth = std::fabs(view.z) < MIN_DEPTH ? (view.z < 0 ? -MIN_DEPTH : MIN_DEPTH) : view.z;
    // At 60 degrees and 16:9, a point 10 ahead and 10.26 to the right gives ndcX 1, so viewport x
    // is 1, the right edge.
    const float ndcX = view.x / (depth * tanHalf * aspect);
    const float ndcY = view.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, view.z};
}

Camera::Ray Camera::viewportPointToRay(Vec2 pViewport) const {
    const Transform& eye = transform();
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // The centre (0.5, 0.5) becomes (0, 0, 1), straight ahead.
    const Vec3 view{(pViewport.x * 2.0f - 1.0f) * tanHalf * aspect, (pViewport.y * 2.0f - 1.0f) * tanHalf,
                    1.0f};
    return {eye.position(), (eye.rotation() * view).normalized()};
}

Camera* Camera::main(Engine& pEngine) {
    for (Camera* camera : pEngine.scenes().findObjectsOfType<Camera>()) {
        if (camera->mainCamera && camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

Camera* Camera::main() {
    return main(Engine::current());
}

} // namespace eng
