// The home screen's part of the board: the pointer reaches the board through the home view, a tap on a
// troop opens its popup above the cell, and the popup's info and barrack actions, with the full barrack's
// message; the star widget.
#include "battle/UnitEquippment.h"
#include "battle/UnitSlotPlacement.h"
#include "data/SlotData.h"
#include "engine/core/Input.h"
#include "engine/ui/Popups.h"
#include "engine/ui/UiEvents.h"
#include "screens/BaseView.h"
#include "screens/TutorialView.h"
#include "screens/UnitQuickCommand.h"
#include "screens/UnitWidgets.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/GameHarness.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr const char* POPUP = "Canvas/MenuHome/UnitQuickCommand";

// Fixture for a player waiting at home with no tutorial running. It keeps the booted game and its
// board, and tap() plays a click on a cell through the real input path. A failed assertion in
// SetUp makes gtest skip the test body, so the tests can use the board without checking it.
class HomeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.bootError(), "");
        // Past the first three levels (no tutorial on the home view), with a troop of level 2: the game
        // waits at home.
        data().setLevelToPlay(4);
        // The level 2 troop goes to the barrack, not to a cell, so the troop that the tests tap on
        // cell 4 is still the level 1 one.
        ASSERT_NE(data().slotManager()->addUnitToBarrack(1, 2, true), nullptr);
        h.reboot();
        ASSERT_TRUE(h.visible("Canvas/MenuHome"));
        // Fetched after the reboot, because the reboot builds the game anew and an earlier pointer
        // would belong to the old board.
        board = UnitEquippment::instance();
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->runningTutMerge());
    }

    // Press and release are pushed in separate frames, so the game sees the button go down before
    // it comes up. The pointer stays put in between, which keeps this a tap and not a drag.
    void tap(int pCell) {
        eng::Engine& e = h.engine();
        e.input().pushPointer(testkit::screenPixelOf(e, board->placement(pCell)->position()));
        e.input().pushButton(eng::MouseButton::Left, true);
        h.runFrames(2);
        e.input().pushButton(eng::MouseButton::Left, false);
        h.runFrames(1);
    }

    GameHarness h;
    // Not owned: it belongs to the running game, and a test that reboots must fetch it again.
    UnitEquippment* board = nullptr;
};

} // namespace

TEST_F(HomeScreen, ATapOpensTheTroopPopupAndItsInfoButtonOpensTheTroopInfo) {
    EXPECT_FALSE(h.visible(POPUP));
    tap(4);
    ASSERT_TRUE(h.visible(POPUP));
    EXPECT_EQ(h.text(std::string(POPUP) + "/level"), "1");
    EXPECT_EQ(h.text(std::string(POPUP) + "/name"), data().unitManager().find(1)->name);
    ASSERT_TRUE(clicked(h, std::string(POPUP) + "/btnInfo"));
    EXPECT_FALSE(h.visible(POPUP));
    // Exactly one: a click that sent the event twice would fail here too.
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo MenuTroopInfo"), 1);
    // The choice is handed to the troop info screen through these static fields, so they must hold
    // the tapped troop's unit and level.
    EXPECT_EQ(TroopInfoView::selectedUnit, 1);
    EXPECT_EQ(TroopInfoView::selectLevel, 1);
}

TEST_F(HomeScreen, ThePopupIgnoresAnEventWithoutACell) {
    eng::ui::UiEvents& events = eng::ui::UiEvents::of(h.engine());
    events.send("EVENT_SHOW_TROPP_OPTION");
    EXPECT_FALSE(h.visible(POPUP));
    // The canvas is a real object but not a cell, unlike the first event, which carries no object
    // at all.
    events.send("EVENT_SHOW_TROPP_OPTION", h.find("Canvas"));
    EXPECT_FALSE(h.visible(POPUP));
    // An empty cell opens nothing either.
    events.send("EVENT_SHOW_TROPP_OPTION", &board->placement(3)->gameObject());
    EXPECT_FALSE(h.visible(POPUP));
}

TEST_F(HomeScreen, MovingToTheBarrackEmptiesTheCellOrSaysTheBarrackIsFull) {
    SlotManager& roster = *data().slotManager();
    tap(4);
    ASSERT_TRUE(clicked(h, std::string(POPUP) + "/btnBarrack"));
    EXPECT_FALSE(h.visible(POPUP));
    // The roster holds the saved slots and the board the troops standing on cells; a move must
    // clear both or they would disagree.
    EXPECT_EQ(roster.getSlotById(4), nullptr);
    EXPECT_TRUE(board->placement(4)->units().empty());

    // The troop just moved already takes one place, so the loop counts up from there. The
    // assertion also ends the loop: an add that failed without raising the total would otherwise
    // repeat forever.
    while (roster.totalSlotInBarrack() < SlotManager::MAX_STORE)
        ASSERT_NE(roster.addUnitToBarrack(2, 1, true), nullptr);
    tap(2);
    ASSERT_TRUE(clicked(h, std::string(POPUP) + "/btnBarrack"));
    ASSERT_NE(roster.getSlotById(2), nullptr) << "the troop stays on its cell";
    EXPECT_FALSE(board->placement(2)->units().empty());
    // The popup stays open after a refused move, while a successful one closed it above.
    EXPECT_TRUE(h.visible(POPUP));
    PopupInfo* info = h.engine().scenes().findObjectOfType<PopupInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->header->text(), "NOT ENOUGH SPACE!");
    EXPECT_EQ(info->message->text(), "PLEASE MAKE SURE YOU HAVE ENOUGH SPACE\nIN THE BARRACK");
}

TEST(UnitWidgets, StarsAreTakenFromThePoolAndGivenBack) {
    GameHarness h;
    eng::GameObject& root = *h.engine().scenes().createObject("Widgets");
    eng::GameObject& starObject = *h.engine().scenes().createObject("star", &root.transform());
    UnitStarView& stars = root.addComponent<UnitStarView>();
    stars.pool.emplace_back(&starObject.addComponent<eng::ui::Image>());
    auto shown = [&] {
        int n = 0;
        for (const auto& s : stars.pool)
            n += s && s->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    // The pool starts with one star. Setting 3 makes it grow, 1 and 0 only hide stars, and 5 shows
    // the hidden ones again and adds what is still missing, so it ends at 5, the largest count
    // asked for.
    for (int star : {3, 1, 0, 5}) {
        stars.setStar(star);
        EXPECT_EQ(shown(), star) << star;
    }
    EXPECT_EQ(stars.pool.size(), 5u) << "stars are reused";
}

// Does not use the HomeScreen fixture, which starts past the merge tutorial; this one needs level
// 2, where it runs.
TEST(HomeScreenTutorial, TheMergeTutorialIsPlayedThroughTheHomeView) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    data().setLevelToPlay(2);
    h.reboot();
    UnitEquippment* board = UnitEquippment::instance();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->runningTutMerge());
    ASSERT_NE(TutorialView::getInstance(), nullptr);
    EXPECT_TRUE(TutorialView::getInstance()->isShown());
    eng::Engine& e = h.engine();
    auto pixel = [&](int pCell) { return testkit::screenPixelOf(e, board->placement(pCell)->position()); };
    e.input().pushPointer(pixel(8));
    e.input().pushButton(eng::MouseButton::Left, true);
    h.runFrames(1);
    // Were the tutorial's overlay to take the press, no cell would be selected and the drag below
    // would move nothing.
    ASSERT_EQ(board->currentSelected(), board->placement(8)) << "the tutorial's hand leaves the cell free";
    h.runFor(0.6);
    // The button is still down, so this is a drag from cell 8 to cell 2. The frames before the
    // release let the board follow the pointer; the drop then counts for cell 2.
    e.input().pushPointer(pixel(2));
    h.runFrames(2);
    e.input().pushButton(eng::MouseButton::Left, false);
    h.runFrames(1);
    EXPECT_FALSE(board->runningTutMerge());
    // The merge hand is gone; the next step's hand points at Fight.
    EXPECT_TRUE(TutorialView::getInstance()->isShown());
    EXPECT_TRUE(h.visible("Canvas/MenuHome/btnFight"));
    ASSERT_NE(data().slotManager()->getSlotById(2), nullptr);
    // The merged troop stands on the cell it was dropped on, one level above the two level 1
    // troops.
    EXPECT_EQ(data().slotManager()->getSlotById(2)->unitLevel(), 2);
}
