#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Decal.h"
#include "engine/render/FieldRegistry.h"
#include "engine/render/Ground.h"
#include "engine/render/Particle.h"
#include "engine/render/WorldBar.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace eng::render;

// Field components are listed only while live: templates never, a disabled object no longer, a clone on
// its own.
TEST(FieldRegistryTest, ListsOnlyLiveComponents) {
    testkit::HeadlessEngine h;
    eng::GameObject& shadowTemplate = h.createTemplate("Shadow");
    shadowTemplate.addComponent<Decal>();
    shadowTemplate.addComponent<WorldBar>();
    eng::GameObject& live = h.create("Live");
    live.addComponent<Decal>();
    live.addComponent<ParticleEmitter>();
    live.addComponent<Trail>();
    live.addComponent<GroundRenderer>();
    live.addComponent<FieldCell>();

    const FieldRegistry& r = h.engine().system<FieldRegistry>();
    EXPECT_EQ(r.decals.size(), 1u);
    EXPECT_TRUE(r.bars.empty()) << "a template is never drawn";
    EXPECT_EQ(r.emitters.size(), 1u);
    EXPECT_EQ(r.trails.size(), 1u);
    EXPECT_EQ(r.grounds.size(), 1u);
    EXPECT_EQ(r.cells.size(), 1u);

    eng::GameObject* copy = eng::instantiate(shadowTemplate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(r.decals.size(), 2u);
    EXPECT_EQ(r.bars.size(), 1u);

    live.setActive(false);
    copy->setActive(false);
    EXPECT_TRUE(r.decals.empty());
    EXPECT_TRUE(r.bars.empty());
    EXPECT_TRUE(r.emitters.empty());
    EXPECT_TRUE(r.trails.empty());
    EXPECT_TRUE(r.grounds.empty());
    EXPECT_TRUE(r.cells.empty());
}

// The fade is counted from the first frame drawn after the decal is enabled (or restarted).
TEST(DecalTest, FadesAfterItsDelayOverItsSeconds) {
    struct Case {
        const char* name;
        float delay, seconds, elapsed, opacity;
    };
    const Case cases[] = {
        {"kept without a fade", 0, 0, 100, 1},
        {"whole before the delay", 1, 2, 0.9f, 1},
        {"half way through the fade", 1, 2, 2, 0.5f},
        {"gone after it", 1, 2, 3.5f, 0},
    };
    testkit::HeadlessEngine h;
    auto& decal = h.create("Splat").addComponent<Decal>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decal.fadeDelay = c.delay;
        decal.fadeSeconds = c.seconds;
        decal.restartFade();
        EXPECT_FLOAT_EQ(decal.opacityAt(10), 1) << "the first look stamps the start";
        EXPECT_NEAR(decal.opacityAt(10 + c.elapsed), c.opacity, 1e-5f);
    }
}

// A pooled splat put down again shows whole, not at the opacity its last life ended with.
TEST(DecalTest, AReusedSplatFadesAnew) {
    testkit::HeadlessEngine h;
    eng::GameObject& object = h.create("Splat");
    auto& decal = object.addComponent<Decal>();
    decal.splat({1, 5, 2}, {1, 0, 0, 1}, 0.5f, 1);
    EXPECT_FLOAT_EQ(decal.opacityAt(0), 1);
    EXPECT_FLOAT_EQ(decal.opacityAt(3), 0);
    object.setActive(false);
    object.setActive(true);
    EXPECT_FLOAT_EQ(decal.opacityAt(20), 1);
    EXPECT_FLOAT_EQ(decal.opacityAt(21), 0.5f);
    decal.splat({0, 0, 0}, {0, 0, 1, 1}, 0, 2);
    EXPECT_FLOAT_EQ(decal.opacityAt(30), 1) << "splat restarts the fade too";
    EXPECT_FLOAT_EQ(decal.opacityAt(31), 0.5f);
}

// The bar's fill follows the local x scale the hp bar controller sets, within [0, 1].
TEST(WorldBarTest, FillFollowsTheScaleOverAFullBar) {
    struct Case {
        const char* name;
        float fullScale, scaleX, ratio;
    };
    const Case cases[] = {
        {"full", 0.96f, 0.96f, 1},  {"half", 0.96f, 0.48f, 0.5f}, {"empty", 0.96f, 0, 0},
        {"over full", 0.96f, 2, 1}, {"negative", 0.96f, -1, 0},   {"no full scale", 0, 0.5f, 0},
    };
    testkit::HeadlessEngine h;
    eng::GameObject& object = h.create("HpBar");
    auto& bar = object.addComponent<WorldBar>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.fullScale = c.fullScale;
        object.transform().setLocalScale({c.scaleX, 0.8f, 1});
        EXPECT_NEAR(bar.ratio(), c.ratio, 1e-5f);
    }
}

// A pooled bullet's trail starts empty, never streaking from where its last flight ended.
TEST(TrailTest, RestartsEmptyWhenEnabled) {
    testkit::HeadlessEngine h;
    eng::GameObject& bullet = h.create("Bullet");
    auto& trail = bullet.addComponent<Trail>();
    trail.count = Trail::POINTS;
    trail.head = 3;
    bullet.setActive(false);
    bullet.setActive(true);
    EXPECT_EQ(trail.count, 0);
    EXPECT_EQ(trail.head, 0);
}

} // namespace
