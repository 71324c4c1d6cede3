// An arena battle drawn: the battle screen with the player's and the opponent's
// names at the top instead of the mission, and the arena's victory screen.
// Written to build/screenshots.
#include "engine/render/Image.h"
#include "online/ArenaBattleRoad.h"
#include "tests/online/ArenaFixture.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

using namespace arena_test;
using namespace screens_test;
using testkit::ScreenshotWindow;

namespace {

// Pixels brighter than pLevel in every channel inside the rectangle (window pixels, top-left origin).
int brightPixels(const eng::render::Image& pImage, int pX0, int pY0, int pX1, int pY1, int pLevel) {
    int n = 0;
    for (int y = pY0; y < pY1; ++y)
        for (int x = pX0; x < pX1; ++x) {
            const uint8_t* p = pImage.pixel(x, y);
            if (p[0] > pLevel && p[1] > pLevel && p[2] > pLevel) ++n;
        }
    return n;
}

TEST(ArenaShot, TheBattleScreenNamesBothPlayers) {
    std::string error;
    std::unique_ptr<ScreenshotWindow> window = ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::ArenaServer server;
    ASSERT_TRUE(server.start());
    auto h = std::make_unique<testkit::GameHarness>();
    ASSERT_EQ(h->bootError(), "");
    PvpBattleGroup& a = testkit::makeArenaProfile(*h, server.base(), {.userName = "COMMANDER"});
    ASSERT_TRUE(window->attach(h->engine(), error)) << error;
    server.answer("get_event", seasonReply(3, 0, 86400));
    server.answer("find_opponent", opponentReply(77, "<color=red>Rex</color>", "1,1,13"));
    a.requestEventNow();
    ASSERT_TRUE(testkit::pumpUntil(*h, [&] { return a.getCurrentBattleInfo() != nullptr; }));
    standArmy(*h);
    ASSERT_EQ(ArenaBattleRoad::fight(a, *GameData::instance()), ArenaBattleRoad::Fight::STARTED);
    h->runFor(2.6);
    ASSERT_TRUE(h->visible(PLAY));
    ASSERT_TRUE(clicked(*h, at(PLAY, "btnStart")));
    h->runFor(2);

    const eng::render::Image battle = window->captureFrame();
    EXPECT_FALSE(ScreenshotWindow::save(battle, "arena_battle_names").empty());
    // Both name labels hold text (light glyphs) at the top corners; the middle of the top edge, where a
    // normal battle names its mission, holds none.
    const int w = battle.width, hgt = battle.height;
    const int top = hgt * 12 / 720, bottom = hgt * 62 / 720;
    EXPECT_GT(brightPixels(battle, w * 130 / 1280, top, w * 490 / 1280, bottom, 200), 150);
    EXPECT_GT(brightPixels(battle, w * 790 / 1280, top, w * 1150 / 1280, bottom, 200), 150);
    EXPECT_LT(brightPixels(battle, w * 540 / 1280, top, w * 740 / 1280, bottom, 200), 30);

    ASSERT_TRUE(runToResult(*h));
    h->runFor(1.5);
    const eng::render::Image result = window->captureFrame();
    EXPECT_TRUE(h->visible(VICTORY)) << "one knifeman troop against the starting army";
    EXPECT_FALSE(ScreenshotWindow::save(result, "arena_victory").empty());
    h.reset();
    KConfig::setServerBase("");
}

} // namespace
