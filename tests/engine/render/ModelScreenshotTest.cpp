/*
 * Draws models through a real renderer and judges the pixels that come back. Some tests put
 * figures and a camera into a scene and capture a whole frame, others ask the model layer for a
 * preview in an offscreen target and read its alpha. Each test opens its own window and skips when
 * none can be had, and the engine has to be attached before the layer is fetched or a frame is
 * captured. Several pictures are also saved for a person to look at.
 */
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/render/ModelLayer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using eng::render::Image;

// Model names are the numbers "1" to "25".
constexpr int UNITS = 25;
// Taken from the lighting constants, so the tests tint figures with the same team colours that
// those define.
const eng::Color BLUE{eng::render::lighting::BLUE_TEAM.x, eng::render::lighting::BLUE_TEAM.y,
                      eng::render::lighting::BLUE_TEAM.z, 1};
const eng::Color RED{eng::render::lighting::RED_TEAM.x, eng::render::lighting::RED_TEAM.y,
                     eng::render::lighting::RED_TEAM.z, 1};

// One flag per pixel, row by row, set where alpha is above 127. Colour plays no part, so two
// figures that differ only in paint have equal masks.
std::vector<bool> silhouette(const Image& pImage) {
    std::vector<bool> mask(static_cast<size_t>(pImage.width * pImage.height));
    for (int y = 0; y < pImage.height; ++y)
        for (int x = 0; x < pImage.width; ++x)
            mask[static_cast<size_t>(y * pImage.width + x)] = pImage.pixel(x, y)[3] > 127;
    return mask;
}

// Both teams' rows of every unit, drawn under one camera: both tints show, with one draw call per kind
// of model however many figures share it.
TEST(ModelScreenshotTest, LineUpOfEveryUnitOnBothSides) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    window->renderer().clearColor = {0.43f, 0.75f, 0.27f, 1}; // grass, so the sky's blue is not a tint

    constexpr float SPACING = 1.35f;
    for (int side = 0; side < 2; ++side)
        for (int id = 1; id <= UNITS; ++id) {
            auto& o = h.create("Unit" + std::to_string(id));
            // The side doubles as the layer number, which lets the culling mask further down pick
            // out one row.
            o.setLayer(side);
            // Unit 13 stands at x = 0, units 1 and 25 at -16.2 and 16.2.
            o.transform().setLocalPosition(
                {(static_cast<float>(id) - 13.0f) * SPACING, 0, side == 0 ? 0.0f : -3.5f});
            o.transform().setLocalRotation(eng::Quat::euler(0, -25, 0));
            auto& model = o.addComponent<eng::render::ModelRenderer>(std::to_string(id));
            model.tint = side == 0 ? BLUE : RED;
        }
    auto& cameraObject = h.create("Camera");
    cameraObject.transform().setLocalPosition({0, 7.0f, 20.5f});
    // Turned half round, the camera looks along -z from z = 20.5 towards the rows at 0 and -3.5.
    cameraObject.transform().setLocalRotation(eng::Quat::euler(15, 180, 0));
    auto& camera = cameraObject.addComponent<eng::Camera>();
    camera.fieldOfView = 49;

    const Image shot = window->captureFrame();
    testkit::ScreenshotWindow::save(shot, "models_lineup");

    // The muzzle of a posed rifleman: ahead of it along its facing, about at its hands' height.
    auto* layer = window->renderer().layer<eng::render::ModelLayer>();
    ASSERT_NE(layer, nullptr);
    // Both sides have a "Unit2". Either one will do, as the muzzle is compared with that figure's
    // own position and facing.
    const eng::GameObject* rifleman = h.engine().scenes().activeScene().find("Unit2");
    ASSERT_NE(rifleman, nullptr);
    eng::Vec3 muzzle;
    ASSERT_TRUE(layer->attachPoint(*rifleman->getComponent<eng::render::ModelRenderer>(),
                                   eng::render::Attach::Muzzle, muzzle));
    const eng::Vec3 ahead = muzzle - rifleman->transform().position();
    EXPECT_GT(ahead.dot(rifleman->transform().forward()), 0.5f);
    EXPECT_NEAR(ahead.y, 0.55f, 0.2f);
    const auto& stats = window->renderer().stats();
    // 50 figures in 25 calls: the tint must not split a batch, or the two teams would cost a call
    // each.
    EXPECT_EQ(stats.drawCalls, UNITS) << "one call per kind of model";
    EXPECT_EQ(stats.instances, 2 * UNITS);

    int blue = 0, red = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.pixel(x, y);
            // The grass colour is roughly (110, 191, 69) in bytes and passes neither test: its
            // blue is below 150 and so is its red.
            if (p[2] > 150 && p[0] < 80) ++blue;
            if (p[0] > 150 && p[1] < 110 && p[2] < 120) ++red;
        }
    EXPECT_GT(blue, 2000);
    EXPECT_GT(red, 2000);

    // A camera that does not see the red row's layer draws the blue row only.
    camera.cullingMask = 1 << 0;
    (void)window->captureFrame();
    // Mask 1 << 0 keeps layer 0, the blue side, so half of the 50 figures remain.
    EXPECT_EQ(window->renderer().stats().instances, UNITS);
    // Turned away from the field, it draws nothing at all.
    cameraObject.transform().setLocalRotation(eng::Quat::euler(-15, 0, 0));
    (void)window->captureFrame();
    EXPECT_EQ(window->renderer().stats().drawCalls, 0);
}

// Each unit alone, framed alike: every pair of silhouettes differs by a clear share of their union.
TEST(ModelScreenshotTest, EveryUnitHasItsOwnSilhouette) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    auto* layer = window->renderer().layer<eng::render::ModelLayer>();
    ASSERT_NE(layer, nullptr);

    std::vector<std::vector<bool>> masks;
    eng::render::RenderTarget target;
    ASSERT_TRUE(target.create(128, 128, 1));
    // Same target and same tint for every unit, so only the shape can make two masks differ.
    for (int id = 1; id <= UNITS; ++id) {
        ASSERT_TRUE(layer->renderPreview(target, std::to_string(id), BLUE));
        masks.push_back(silhouette(target.read()));
    }
    double closest = 1;
    std::pair<int, int> closestPair;
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            // Here both counts the pixels set in exactly one of the two masks, and either those
            // set in at least one. Silhouettes of 100 and 90 pixels with 80 in common give 30 and
            // 110, a share of 0.27.
            int both = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] != masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            // Two empty masks score 0 instead of dividing by zero, and so fail the limit below as
            // identical shapes.
            const double share = either > 0 ? static_cast<double>(both) / either : 0;
            // Mask indices start at 0 and unit ids at 1, hence the added one.
            if (share < closest)
                closest = share, closestPair = {static_cast<int>(a) + 1, static_cast<int>(b) + 1};
        }
    EXPECT_GT(closest, 0.12) << "units " << closestPair.first << " and " << closestPair.second;
    std::cout << "closest silhouettes: units " << closestPair.first << " and " << closestPair.second << ": "
              << closest << " of their union differs\n";

    // The portraits the UI shows come from the same drawing.
    eng::render::TextureRegion region;
    // 25 is the last unit and 26 the first number past it, so the lookup must refuse it.
    EXPECT_TRUE(window->renderer().picture("unit:25", region));
    EXPECT_FALSE(window->renderer().picture("unit:26", region));
    testkit::ScreenshotWindow::save(layer->portraitAtlas().read(), "models_portraits");
}

// A preview target keeps its corners transparent and the figure opaque in the middle.
TEST(ModelScreenshotTest, PreviewHasTransparentCorners) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    auto* layer = window->renderer().layer<eng::render::ModelLayer>();
    ASSERT_NE(layer, nullptr);
    eng::render::RenderTarget target;
    ASSERT_TRUE(target.create(256, 256, 4));
    // An unknown model is reported as false, and the same target is still usable for the next
    // preview.
    EXPECT_FALSE(layer->renderPreview(target, "no such model", BLUE));
    ASSERT_TRUE(layer->renderPreview(target, "20", RED, 7));
    const Image preview = target.read();
    testkit::ScreenshotWindow::save(preview, "models_preview_tank");
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
        EXPECT_EQ(preview.pixel(x, y)[3], 0) << x << "," << y;
    // Fully opaque, not merely above the silhouette's threshold: the middle pixel must lie inside
    // the figure.
    EXPECT_EQ(preview.pixel(128, 128)[3], 255);
}

// Counts pixels whose three channel differences from the background add up to more than 12 on the
// byte scale. A pixel off by 4 in each channel sums to 12 and still counts as background; off by 5
// in each, it counts as figure. The slack absorbs rounding of the background colour.
int figurePixels(const Image& pShot, eng::Color pBackground) {
    int n = 0;
    for (int y = 0; y < pShot.height; ++y)
        for (int x = 0; x < pShot.width; ++x) {
            const uint8_t* p = pShot.pixel(x, y);
            n += std::abs(p[0] - pBackground.r * 255) + std::abs(p[1] - pBackground.g * 255) +
                     std::abs(p[2] - pBackground.b * 255) >
                 12;
        }
    return n;
}

// Gear shows with the level (or with the soldier's "Gear4"/"Gear7" objects), held props with their child.
TEST(ModelScreenshotTest, OptionalPartsFollowTheLevelAndTheirChildren) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(640, 360, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    auto* layer = window->renderer().layer<eng::render::ModelLayer>();
    ASSERT_NE(layer, nullptr);

    eng::render::RenderTarget target;
    ASSERT_TRUE(target.create(128, 128, 1));
    // Level 1 against level 7 of the same model and tint; the level is the sole difference between
    // the two previews.
    ASSERT_TRUE(layer->renderPreview(target, "2", BLUE, 1));
    const std::vector<bool> plain = silhouette(target.read());
    ASSERT_TRUE(layer->renderPreview(target, "2", BLUE, 7));
    const Image geared = target.read();
    testkit::ScreenshotWindow::save(geared, "models_rifleman_level7");
    EXPECT_NE(plain, silhouette(geared)) << "shoulder pads from level 4";

    auto& guard = h.create("Guard");
    guard.addComponent<eng::render::ModelRenderer>("10").tint = BLUE;
    // The child has no renderer. Its name, which the model's optional part refers to, and its
    // active state are what count.
    auto& shield = h.create("Shield", &guard);
    shield.setActive(false);
    auto& cameraObject = h.create("Camera");
    cameraObject.transform().setLocalPosition({0, 1, 4});
    cameraObject.transform().setLocalRotation(eng::Quat::euler(5, 180, 0));
    cameraObject.addComponent<eng::Camera>();
    // Read from the renderer instead of written down here, so the count follows whatever the clear
    // colour is.
    const eng::Color sky = window->renderer().clearColor;
    const int without = figurePixels(window->captureFrame(), sky);
    shield.setActive(true);
    const Image withShield = window->captureFrame();
    testkit::ScreenshotWindow::save(withShield, "models_guard_shield");
    // The camera and guard stay put between the shots, so a gain this large has to come from the
    // prop.
    EXPECT_GT(figurePixels(withShield, sky), without + 2000);
}

} // namespace
