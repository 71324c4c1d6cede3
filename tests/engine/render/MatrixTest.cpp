/*
 * Holds the renderer's matrices to the engine's own vector maths. One test multiplies a
 * perspective matrix by a view matrix and compares the result with the camera's viewport mapping,
 * the other compares a combined move, turn and scale matrix with the same steps done by hand. Both
 * sides start from the same inputs, so what is pinned is agreement between two routes, not fixed
 * numbers.
 */
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mat4.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using eng::Quat;
using eng::Vec3;
using eng::render::Mat4;

// The GL projection lands every point where the camera's own viewport mapping puts it, for eyes turned
// every way, so what is drawn and what the game places on the canvas agree.
TEST(Mat4Test, ProjectionAgreesWithTheCameraViewport) {
    testkit::HeadlessEngine h;
    eng::GameObject& eye = h.create("Eye");
    auto& camera = eye.addComponent<eng::Camera>();
    camera.fieldOfView = 40;
    camera.aspect = 21.0f / 9.0f;
    const struct {
        Vec3 at;
        Quat turn;
    } eyes[] = {
        {{0, 0, 0}, Quat::identity()},
        {{3, 12, -9}, Quat::euler(50, 0, 0)},
        {{-4, 6, 8}, Quat::euler(30, 160, 5)},
    };
    const Vec3 points[] = {{0, 0, 5}, {1.5f, -0.5f, 3}, {-2, 1, 0}, {4, 0, 2}};
    for (const auto& e : eyes) {
        eye.transform().setPositionAndRotation(e.at, e.turn);
        const Mat4 vp =
            Mat4::perspective(camera.fieldOfView, camera.aspect, camera.nearClipPlane, camera.farClipPlane) *
            Mat4::view(e.at, e.turn);
        for (Vec3 local : points) {
            const Vec3 world = e.at + e.turn * local;
            const Vec3 expected = camera.worldToViewportPoint(world);
            // The point {-2, 1, 0} lies in the eye's own plane, in front of nothing, so the depth
            // range below would not hold for it.
            if (expected.z <= camera.nearClipPlane) continue;
            const Vec3 ndc = vp.transformPoint(world);
            // Normalised coordinates run from -1 to 1, viewport ones from 0 to 1: an x of 0
            // becomes 0.5, mid-view.
            EXPECT_NEAR((ndc.x + 1) * 0.5f, expected.x, 1e-4f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f, expected.y, 1e-4f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST(Mat4Test, TrsPlacesScaledTurnedPoints) {
    const Quat turn = Quat::euler(0, 90, 0);
    const Mat4 m = Mat4::trs({1, 2, 3}, turn, {2, 3, 4});
    const Vec3 p = m.transformPoint({1, 1, 1});
    // Unequal scales expose a swapped order: {1, 1, 1} must become {2, 3, 4} before the turn, and
    // the move comes last.
    const Vec3 expected = Vec3{1, 2, 3} + turn * Vec3{2, 3, 4};
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

} // namespace
