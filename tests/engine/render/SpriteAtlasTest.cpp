// The sprite atlas, built on the CPU: flat sprites keep their alpha, and icons and labels live in a
// layer of their own so the body can slice or stretch without them.
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Font.h"
#include "engine/ui/Sprites.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using eng::render::FontLibrary;
using eng::render::SpriteAtlas;

// The atlas texel under (pU, pV).
const uint8_t* texel(const SpriteAtlas& pAtlas, float pU, float pV) {
    const auto& im = pAtlas.image();
    const int x = static_cast<int>(pU * static_cast<float>(im.width));
    const int y = static_cast<int>(pV * static_cast<float>(im.height));
    return &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
}

struct AtlasFixture : ::testing::Test {
    void SetUp() override {
        std::string error;
        if (!fonts.load(error)) GTEST_SKIP() << error;
        const auto& catalog = eng::ui::SpriteCatalog::of(h.engine());
        ASSERT_EQ(catalog.error(), "");
        atlas.build(catalog.all(), fonts);
    }
    testkit::HeadlessEngine h;
    FontLibrary fonts;
    SpriteAtlas atlas;
};

// The overlay is navy at 92%: the atlas keeps that alpha (premultiplied), so the field shows behind it.
TEST_F(AtlasFixture, OverlayKeepsItsAlpha) {
    const eng::render::AtlasSprite* overlay = atlas.find("ui_overlay");
    ASSERT_NE(overlay, nullptr);
    const uint8_t* p = texel(atlas, (overlay->u0 + overlay->u1) / 2, (overlay->v0 + overlay->v1) / 2);
    EXPECT_NEAR(p[3], 0.92 * 255, 2);
    EXPECT_NEAR(p[0], 0x1E * 0.92, 2);
    EXPECT_NEAR(p[2], 0x4A * 0.92, 2);
}

// The body of an icon sprite holds no part of the icon (no white ink); its face holds the icon alone
// (transparent corners); a portrait's bare version has no face.
TEST_F(AtlasFixture, IconsAreALayerApartFromTheBody) {
    const eng::render::AtlasSprite* close = atlas.find("b_close_1");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->hasFace);
    const uint8_t* middle = texel(atlas, (close->u0 + close->u1) / 2, (close->v0 + close->v1) / 2);
    EXPECT_LT(std::min({middle[0], middle[1], middle[2]}), 200) << "the icon is baked into the body";
    const auto& f = close->face;
    EXPECT_EQ(texel(atlas, f.u0, f.v1)[3], 0) << "the face covers the body";
    int white = 0;
    const auto& im = atlas.image();
    for (float u = f.u0; u < f.u1; u += 1.0f / static_cast<float>(im.width))
        if (texel(atlas, u, (f.v0 + f.v1) / 2)[1] > 230) ++white;
    EXPECT_GT(white, 3) << "no icon in the face";
    for (const auto& [name, desc] : eng::ui::SpriteCatalog::of(h.engine()).all())
        if (desc.icon.starts_with("unit:")) {
            ASSERT_NE(atlas.bare(name), nullptr) << name;
            EXPECT_FALSE(atlas.bare(name)->hasFace) << name;
            EXPECT_TRUE(atlas.find(name)->hasFace) << name;
        }
}

} // namespace
