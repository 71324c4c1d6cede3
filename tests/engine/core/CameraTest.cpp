/*
 * Checks how a camera projects world points, which camera counts as the main one, and how long
 * debug lines live. Each test owns a HeadlessEngine, and cameras and lines belong to that engine,
 * so nothing carries over between tests. Camera tests build posed cameras through one helper and
 * query them without running a frame. Line tests add lines either directly or from a component's
 * hooks, then advance frames and look at what is left.
 */
#include "engine/core/Camera.h"
#include "engine/core/DebugLines.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Leaves mainCamera at its default, which the main-camera test relies on. The reference points
// into pHost's objects, so it must not outlive the host.
eng::Camera& makeCamera(testkit::HeadlessEngine& pHost, const char* pName, eng::Vec3 pPosition,
                        eng::Quat pRotation, float pFov, float pAspect) {
    eng::GameObject& object = pHost.create(pName);
    object.transform().setPositionAndRotation(pPosition, pRotation);
    auto& camera = object.addComponent<eng::Camera>();
    camera.fieldOfView = pFov;
    camera.aspect = pAspect;
    return camera;
}

TEST(CameraTest, WorldPointsMapToTheViewport) {
    testkit::HeadlessEngine host;
    // 90 degrees: the view edge lies at depth times one vertically, depth times the aspect across.
    const eng::Camera& ahead = makeCamera(host, "ahead", {1, 2, 3}, eng::Quat::identity(), 90, 2);
    // Looking straight down from 10 above the origin, with +z at the top of the view.
    const eng::Camera& down = makeCamera(host, "down", {0, 10, 0}, eng::Quat::euler(90, 0, 0), 90, 1);
    struct Case {
        const char* name;
        const eng::Camera* camera;
        eng::Vec3 world;
        eng::Vec3 expected;
    };
    // Viewport x is 0.5 + offset / (2 * depth * aspect), and y is the same without the aspect.
    // Right edge: 20 across at depth 10 with aspect 2 gives 0.5 + 20 / 40 = 1. Behind the eye, 10
    // across at depth -10 gives 0.5 - 10 / 40 = 0.25, which is why the point appears mirrored.
    // Looking down, 5 ahead at depth 10 gives y = 0.5 + 5 / 20 = 0.75.
    const Case cases[] = {
        {"centre of the view", &ahead, {1, 2, 13}, {0.5f, 0.5f, 10}},
        {"right edge", &ahead, {21, 2, 13}, {1, 0.5f, 10}},
        {"halfway to the left edge", &ahead, {-9, 2, 13}, {0.25f, 0.5f, 10}},
        {"top edge", &ahead, {1, 12, 13}, {0.5f, 1, 10}},
        {"behind the eye: mirrored, negative depth", &ahead, {11, 2, -7}, {0.25f, 0.5f, -10}},
        {"ground under the camera", &down, {0, 0, 0}, {0.5f, 0.5f, 10}},
        {"ground ahead is up the view", &down, {0, 0, 5}, {0.5f, 0.75f, 10}},
        {"ground to the right", &down, {10, 0, 0}, {1, 0.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Vec3 v = c.camera->worldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        // z is a depth of about 10 rather than a fraction of the view, so it gets a wider
        // tolerance.
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
    // Same z as the eye, so the depth is 0 and a plain perspective divide would give infinity.
    const eng::Vec3 onEyePlane = ahead.worldToViewportPoint({2, 2, 3});
    EXPECT_TRUE(std::isfinite(onEyePlane.x) && std::isfinite(onEyePlane.y));
}

TEST(CameraTest, MainIsTheFirstLiveCameraMarkedMain) {
    testkit::HeadlessEngine host;
    EXPECT_EQ(eng::Camera::main(), nullptr);
    eng::Camera& preview = makeCamera(host, "preview", {}, {}, 60, 1);
    EXPECT_EQ(eng::Camera::main(), nullptr) << "an unmarked camera is not the main one";
    eng::Camera& first = makeCamera(host, "first", {}, {}, 60, 1);
    eng::Camera& second = makeCamera(host, "second", {}, {}, 60, 1);
    first.mainCamera = true;
    second.mainCamera = true;
    EXPECT_EQ(eng::Camera::main(), &first);
    // A marked camera drops out either when its component is disabled or, as below, when its
    // object is inactive. Both take effect without a frame being run.
    first.setEnabled(false);
    EXPECT_EQ(eng::Camera::main(), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
    preview.mainCamera = true;
    // The overload with an engine argument must agree with the global lookup's rules: preview was
    // passed over until it was marked.
    EXPECT_EQ(eng::Camera::main(host.engine()), &preview);
}

TEST(DebugLinesTest, LinesLastTheirFrameAndThenTheirDurationOfUnscaledTime) {
    testkit::HeadlessEngine host;
    eng::Engine& engine = host.engine();
    eng::DebugLines& lines = eng::DebugLines::of(engine);
    const eng::Color green{0, 1, 0, 1};
    lines.add({0, 0, 0}, {1, 0, 0}, green, 0);
    lines.add({0, 0, 0}, {0, 1, 0}, green, 0.5f);
    lines.add({0, 0, 0}, {0, 0, 1}, green, -3);
    ASSERT_EQ(lines.lines().size(), 3u);
    EXPECT_EQ(lines.lines()[1].end, (eng::Vec3{0, 1, 0}));
    EXPECT_EQ(lines.lines()[1].color, green);

    // At scale 0 scaled time stands still, so only unscaled time can make the 0.5 s line expire.
    engine.time().setTimeScale(0); // paused: debug lines age all the same
    engine.frame(0.25);
    ASSERT_EQ(lines.lines().size(), 1u) << "zero and negative durations last one frame";
    EXPECT_EQ(lines.lines()[0].end, (eng::Vec3{0, 1, 0}));
    // 0.25 + 0.25 is exactly 0.5 in binary, so the line must go when its time is reached, not one
    // frame later.
    engine.frame(0.25);
    EXPECT_TRUE(lines.lines().empty()) << "half a second is over after two quarter-second frames";
}

// The two hooks draw to different end points, so the test can tell whose line survived. start runs
// once, update in each frame.
struct Draws : eng::Component {
    void start() override { eng::DebugLines::of(gameObject().engine()).add({}, {0, 0, 1}, {}, 0); }
    void update() override { eng::DebugLines::of(gameObject().engine()).add({}, {1, 1, 1}, {}, 0); }
};

TEST(DebugLinesTest, EveryLineOfAFrameIsThereAtItsEnd) {
    testkit::HeadlessEngine host;
    host.create("drawer").addComponent<Draws>();
    // Returns the list by value, so each call is a snapshot of that moment.
    const auto lines = [&] { return eng::DebugLines::of(host.engine()).lines(); };
    host.runFrames(1);
    ASSERT_EQ(lines().size(), 2u) << "a line drawn before the lines age (in start) is kept for its frame";
    host.runFrames(4);
    // What remains is the line from the latest update; the one from start went with the first
    // frame.
    ASSERT_EQ(lines().size(), 1u) << "one-frame lines drawn every frame do not pile up";
    EXPECT_EQ(lines()[0].end, (eng::Vec3{1, 1, 1}));
}

} // namespace
