// The battle's presentation pieces in the scene the game builds: the camera's field of view and the
// canvas match by window shape (and what a minimised window leaves), the home and battle poses by
// mission, the rig's drag and spring back, the death splatters and the road cover.
#include "battle/CamController.h"
#include "battle/DecalPainter.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "data/GameEvents.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"
#include "screens/CanvasController.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

using testkit::BattleHarness;

namespace {
eng::GameObject* roadCoverOf(eng::GameObject& pMap) {
    for (int i = 0; i < pMap.transform().childCount(); ++i)
        if (pMap.transform().child(i).gameObject().name() == "RoadCover")
            return &pMap.transform().child(i).gameObject();
    return nullptr;
}

void expectNear(eng::Vec3 pA, eng::Vec3 pB) {
    EXPECT_NEAR(pA.x, pB.x, 1e-4f);
    EXPECT_NEAR(pA.y, pB.y, 1e-4f);
    EXPECT_NEAR(pA.z, pB.z, 1e-4f);
}
} // namespace

TEST(BattleCamera, FieldOfViewAndCanvasMatchFollowTheWindowShape) {
    BattleHarness h;
    eng::Engine& engine = h.headless().engine();
    eng::GameObject& canvasObject = *engine.scenes().createObject("Canvas");
    auto& canvas = canvasObject.addComponent<eng::ui::Canvas>();
    canvasObject.addComponent<CanvasController>();
    // Between two shapes the fit is linear: 1.625 gives a field of view of 42 and match 0, 2.1667
    // gives 32 and match 1. 16:9 is 1.7778, so (1.7778 - 1.625) / 0.5417 = 0.282, hence 42 - 2.82
    // = 39.18 and match 0.28. The 4:3 row lies off that line with values of its own.
    struct Case {
        const char* name;
        eng::Vec2 screen;
        float fov, match;
    } cases[] = {
        {"16:9", {1280, 720}, 39.18f, 0.28f},
        {"2:1", {1440, 720}, 35.08f, 0.69f},
        {"4:3 and narrower", {960, 720}, 40.0f, 0.35f},
        {"1.625", {1170, 720}, 42.0f, 0.0f},
        {"wider than 2.1667", {1800, 720}, 32.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.input().setScreenSize(c.screen);
        h.headless().runFrames(1);
        // The table is rounded to two decimals, so up to 0.005 off; the tolerance sits just above
        // that.
        EXPECT_NEAR(h.scene().camera->fieldOfView, c.fov, 0.006f);
        EXPECT_NEAR(h.scene().camera->aspect, c.screen.x / c.screen.y, 1e-5f);
        EXPECT_NEAR(canvas.matchWidthOrHeight, c.match, 0.006f);
    }
    // A minimised window has no height: the last fit stays, nothing divides by zero.
    engine.input().setScreenSize({1800, 0});
    h.headless().runFrames(1);
    EXPECT_FLOAT_EQ(h.scene().camera->fieldOfView, 32.0f);
    EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, 1.0f);
    engine.input().setScreenSize({1280, 720});
    h.headless().runFrames(1);
    EXPECT_NEAR(h.scene().camera->fieldOfView, 39.18f, 0.006f);
}

// The levels stand on either side of each step, 39 and 40, then 74 and 75, so a limit that is off
// by one mission fails here.
TEST(BattleCamera, PosesPullBackAsDeploymentRowsUnlock) {
    struct Case {
        int level;
        eng::Vec3 home, game;
    } cases[] = {
        {39, {10, 6.6f, 0.8f}, {13, 7, 0}},
        {40, {11, 7.3f, 0.4f}, {14, 7.5f, 0}},
        {74, {11, 7.3f, 0.4f}, {14, 7.5f, 0}},
        {75, {12, 8, 0}, {15, 8, 0}},
    };
    BattleHarness h;
    CamController& cam = *h.scene().camController;
    const eng::Transform& t = cam.transform();
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.level));
        // The level is set before the switch because the pose is chosen from it. No frame runs
        // before the checks, so the switch must place the camera at once.
        h.context().level = c.level;
        cam.switchToHome();
        expectNear(t.localPosition(), c.home);
        // Rotations are compared by where they turn the forward axis, since a quaternion and its
        // negative are the same rotation with different parts.
        expectNear(t.localRotation() * eng::Vec3{0, 0, 1},
                   eng::Quat::euler(30, -115, 0) * eng::Vec3{0, 0, 1});
        cam.switchToGame();
        expectNear(t.localPosition(), c.game);
        expectNear(t.localRotation() * eng::Vec3{0, 0, 1}, eng::Quat::euler(25, -90, 0) * eng::Vec3{0, 0, 1});
    }
    // The controller takes the battle pose at the battle's set-up and the home pose when it quits.
    h.context().level = 1;
    // The loop ends in the battle pose of mission 75; going home first makes the {13, 7, 0} below
    // the work of prepare().
    cam.switchToHome();
    h.prepare();
    expectNear(t.localPosition(), {13, 7, 0});
    h.context().sendUiEvent("EVENT_QUIT_GAME");
    expectNear(t.localPosition(), {10, 6.6f, 0.8f});
}

TEST(BattleCamera, TheRigDragsWithinOneUnitAndSpringsBackAfterThePause) {
    BattleHarness h;
    h.headless().runFrames(1);
    CamRootController* rig = CamRootController::instance();
    ASSERT_EQ(rig, h.scene().camRoot);
    // Drags add up and are clamped. The -50 moves z by +0.5, so 100 of drag make one unit; 250
    // would reach -2.5 but stops at -1. The clamped value is the one kept, or the second drag
    // would end at -2 instead of -0.5.
    rig->drag(250);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().z, -1.0f);
    rig->drag(-50);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().z, -0.5f);
    rig->drag(250);
    rig->enDrag();
    h.headless().runFor(0.28);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().z, -1.0f) << "still waiting";
    // The return waits 0.3 s, then takes about 1/7 s for the unit. This run ends halfway, at 0.371
    // s in all, and the next at 0.463 s, past the expected arrival at 0.443 s.
    h.headless().runFor(0.3 + 0.5 / 7.0 - 0.28);
    EXPECT_GT(rig->transform().localPosition().z, -0.99f) << "on its way";
    EXPECT_LT(rig->transform().localPosition().z, -0.01f) << "on its way";
    h.headless().runFor(0.5 / 7.0 + 0.02);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().z, 0.0f);
    // A new drag stops the return where it is.
    rig->drag(100);
    rig->enDrag();
    h.headless().runFor(0.35);
    const float z = rig->transform().localPosition().z;
    // A drag of zero moves nothing but still cancels the return. The 0.5 s after it would be
    // enough for a whole new wait and return, so an unchanged z shows that none is pending.
    rig->drag(0);
    h.headless().runFor(0.5);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().z, z);
}

TEST(DeathSplatter, ADeathPaintsOneSplatterOfItsSideThatFadesBackToItsPool) {
    BattleHarness h;
    h.context().roster = {{8, 1, 1}};
    h.standBlueArmy();
    h.headless().runFrames(1);
    DecalPainter* painter = DecalPainter::Instance();
    ASSERT_EQ(painter, h.scene().decals);
    // A pool can hold empty references, and a finished decal stays in it inactive, so only active
    // ones count as visible.
    auto live = [&] {
        std::vector<eng::render::Decal*> out;
        for (const auto& pool : painter->pools())
            for (const eng::Ref<eng::render::Decal>& d : pool->pool())
                if (d && d->gameObject().activeSelf()) out.push_back(d.get());
        return out;
    };
    Soldier& s = *h.manager().blueSoldiers().front();
    const eng::Vec3 at = s.transform().position();
    ASSERT_TRUE(s.getHit(s.curHp() + 100));
    (void)s.getHit(10); // a dead soldier hit again paints nothing more
    const std::vector<eng::render::Decal*> splats = live();
    ASSERT_EQ(splats.size(), 1u);
    eng::render::Decal& d = *splats[0];
    EXPECT_NEAR(d.transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(d.transform().position().z, at.z, 1e-4f);
    EXPECT_NEAR(d.transform().position().y, painter->transform().position().y, 1e-4f);
    const float scale = d.transform().localScale().x;
    EXPECT_GE(scale, painter->MinScale * 0.6f - 1e-4f);
    EXPECT_LE(scale, painter->MaxScale * 0.6f + 1e-4f);
    const GameColor blue = VantrelGameLayer::BLUE_TEAM_COLOR;
    EXPECT_EQ(d.color, (eng::Color{blue.r, blue.g, blue.b, blue.a}));
    // Presentation only: painting draws nothing from the battle's stream.
    eng::Random logicCopy = eng::logicRandom();
    // The copy and the live generator start in the same state; had paint() taken a number from the
    // battle's stream, their next draws would differ.
    painter->paint({0, 0, 0}, eng::Color::red(), 3, 1.0f);
    EXPECT_EQ(eng::logicRandom().range(0, 1 << 30), logicCopy.range(0, 1 << 30));
    // The soldier's one splatter plus the three asked for above.
    EXPECT_EQ(live().size(), 4u);

    h.headless().runFor(0.45);
    EXPECT_FLOAT_EQ(d.color.a, blue.a) << "the fade waits at least 0.5 s";
    // Time adds up over the runs: 2.45 s here, when the splatter is fading but still out, and 4.65
    // s after the next run, past the longest life.
    h.headless().runFor(2.0);
    EXPECT_LT(d.color.a, blue.a);
    EXPECT_TRUE(d.gameObject().activeSelf());
    h.headless().runFor(2.2);
    EXPECT_FALSE(d.gameObject().activeSelf()) << "back in its pool after at most 4.5 s";
}

TEST(RoadCover, HiddenForTheBattleAndShownAgainAtHome) {
    BattleHarness h;
    eng::GameObject* cover = roadCoverOf(*h.scene().map1);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeSelf());
    h.context().sendUiEvent("GoTo GamePlay");
    EXPECT_FALSE(cover->activeSelf());
    Events::instance().Raise(EventHomeAppear{});
    EXPECT_TRUE(cover->activeSelf());
    Events::instance().Raise(EventStartNormalGame{});
    EXPECT_FALSE(cover->activeSelf());
    // The hidden map listens to nothing.
    eng::GameObject* other = roadCoverOf(*h.scene().map2);
    ASSERT_NE(other, nullptr);
    // Switched off by hand first, so that a map which did hear the event would show its cover
    // again and fail the check.
    other->setActive(false);
    Events::instance().Raise(EventHomeAppear{});
    EXPECT_FALSE(other->activeSelf());
}
