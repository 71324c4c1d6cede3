// The game harness: a small view tree worked by paths (clicks that land, and clicks refused with the
// reason), views switched by the UI events a click sends, Escape, typing and reading back; and the real
// game booted to its game scene and rebooted on the same data folder.
#include "tests/testkit/GameHarness.h"
#include "data/GameData.h"
#include "data/InfoGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BackService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/ViewSwitcher.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A type of its own, so no event raised by other code can end up in the recorded list.
struct TestBusEvent : GameEvent {};

using eng::GameObject;
using eng::Vec2;
using testkit::GameHarness;

// An empty engine for a test's own tree.
GameHarness::Options treeOptions() {
    GameHarness::Options o;
    o.bootGame = false;
    return o;
}

// Anchors and pivot sit at the bottom left, so pAt is the box's lower left corner measured from
// the parent's, with y upwards. A null pSprite leaves out the Image, and the box then takes no
// pointer by itself; the full-screen menus rely on this so as not to catch clicks meant for
// others.
GameObject& box(GameHarness& pH, const char* pName, GameObject& pParent, Vec2 pAt, Vec2 pSize,
                const char* pSprite = "ui_white") {
    GameObject& o = pH.headless().create(pName, &pParent);
    auto& r = o.addComponent<eng::ui::RectTransform>();
    r.setAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.anchoredPosition = pAt;
    r.sizeDelta = pSize;
    if (pSprite) o.addComponent<eng::ui::Image>(pSprite);
    return o;
}

// Canvas/MenuHome (btnFight, btnShop, lblGold, barXp, name field) and Canvas/MenuShop (btnBack), views
// switched by "GoTo ..." events, and a popup layer.
class HarnessTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& canvas = h.headless().create("Canvas");
        canvas.addComponent<eng::ui::Canvas>();
        GameObject& home = box(h, "MenuHome", canvas, {0, 0}, {1280, 720}, nullptr);
        GameObject& shop = box(h, "MenuShop", canvas, {0, 0}, {1280, 720}, nullptr);
        auto& views = canvas.addComponent<eng::ui::ViewSwitcher>();
        views.addView("GoTo MenuHome", home);
        views.addView("GoTo MenuShop", shop);
        // Shows the first view directly and not through an event, so uiEvents() starts out empty
        // for the tests.
        views.show("GoTo MenuHome");

        GameObject& fight = box(h, "btnFight", home, {540, 100}, {200, 80}, "b_play_1");
        fight.addComponent<eng::ui::Button>().onClick.addForever([this] { ++fights; });
        GameObject& toShop = box(h, "btnShop", home, {1100, 600}, {120, 100}, "b_shop_1");
        // Sends the event instead of calling the switcher, so a click exercises the whole path:
        // pointer, button, event, view change and the harness's recorder.
        toShop.addComponent<eng::ui::Button>().onClick.addForever(
            [this] { eng::ui::UiEvents::of(h.engine()).send("GoTo MenuShop"); });
        GameObject& gold = box(h, "lblGold", home, {20, 660}, {200, 40}, nullptr);
        // The markup is there to show that text() returns what a player reads, \"3500\", and not
        // the raw string.
        gold.addComponent<eng::ui::Text>("<color=#FFC928>3500</color>");
        GameObject& bar = box(h, "barXp", home, {20, 600}, {300, 30}, "ui_bar_fill");
        // 0.25 has an exact float value, which lets the test compare it with plain equality.
        bar.getComponent<eng::ui::Image>()->setFillAmount(0.25f);
        GameObject& field = box(h, "name", home, {400, 400}, {300, 60}, "ui_input");
        GameObject& label = box(h, "label", field, {0, 0}, {300, 60}, nullptr);
        auto& fieldWidget = field.addComponent<eng::ui::InputField>();
        // The field shows its text through this child label, which is where text() finds it when
        // given the field's path.
        fieldWidget.textComponent = &label.addComponent<eng::ui::Text>();
        GameObject& list = box(h, "list", home, {800, 100}, {300, 300}, nullptr);
        // Keeps the default sprite, since a drag needs a raycast target to press on and neither
        // the list nor the content has an Image.
        GameObject& viewport = box(h, "viewport", list, {0, 0}, {300, 300});
        viewport.addComponent<eng::ui::RectMask>();
        // The content is 1000 tall in a 300 tall viewport. At y = -700 it spans -700 to 300, so
        // its top edge meets the viewport's top and the list starts fully scrolled up with 700
        // units left to travel.
        GameObject& content = box(h, "content", viewport, {0, -700}, {300, 1000}, nullptr);
        list.addComponent<eng::ui::ScrollRect>().setContent(content.getComponent<eng::ui::RectTransform>());
        GameObject& back = box(h, "btnBack", shop, {20, 600}, {100, 100}, "b_close_1");
        back.addComponent<eng::ui::Button>().onClick.addForever(
            [this] { eng::ui::BackService::of(h.engine()).back(); });
        h.runFrames(1);
    }

    GameHarness h{treeOptions()};
    int fights = 0;
};

TEST_F(HarnessTreeTest, ClicksByPathWorkTheTreeAndReadBackWhatChanged) {
    // Kept in a variable so that a failed assertion can print the harness's reason.
    const testkit::UiResult fight = h.click("Canvas/MenuHome/btnFight");
    ASSERT_TRUE(fight) << fight.error;
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(h.text("Canvas/MenuHome/lblGold"), "3500");
    EXPECT_EQ(h.fill("Canvas/MenuHome/barXp"), 0.25f);
    EXPECT_EQ(h.sprite("Canvas/MenuHome/btnFight"), "b_play_1");

    const testkit::UiResult toShop = h.click("Canvas/MenuHome/btnShop");
    ASSERT_TRUE(toShop) << toShop.error;
    // The old view has to disappear as well as the new one appear, so a switcher that merely
    // opened views would fail here.
    EXPECT_FALSE(h.visible("Canvas/MenuHome/btnFight"));
    EXPECT_TRUE(h.visible("Canvas/MenuShop/btnBack"));
    EXPECT_EQ(h.uiEvents(), (std::vector<std::string>{"GoTo MenuShop"}));

    h.recordBusEvent<TestBusEvent>("TestBusEvent");
    // No frame is stepped before the check, so the event must reach the recorder within Raise
    // itself.
    Events::instance().Raise(TestBusEvent{});
    EXPECT_EQ(h.busEvents(), (std::vector<std::string>{"TestBusEvent"}));

    h.pressEscape(); // the back key returns to the previous view
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
    // Goes to the shop a second time to leave it by its button, which calls the same back service,
    // so both ways back are covered.
    ASSERT_TRUE(h.click("Canvas/MenuHome/btnShop"));
    ASSERT_TRUE(h.click("Canvas/MenuShop/btnBack"));
    EXPECT_TRUE(h.visible("Canvas/MenuHome"));
}

// Each case changes one thing in an otherwise clickable tree and expects the exact message, which
// pins down the order of the checks in clickPoint as well as the wording.
TEST(GameHarnessTest, ClicksThatAPlayerCouldNotMakeFailWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> setup;
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"a missing widget", [](GameHarness&) {}, "Canvas/MenuHome/btnNope",
         "no object at \"Canvas/MenuHome/btnNope\""},
        {"a hidden widget", [](GameHarness& g) { g.find("Canvas/MenuHome/btnFight")->setActive(false); },
         "Canvas/MenuHome/btnFight", "\"Canvas/MenuHome/btnFight\" is hidden (inactive)"},
        {"a widget of a hidden view", [](GameHarness&) {}, "Canvas/MenuShop/btnBack",
         "\"Canvas/MenuShop/btnBack\" is hidden (inactive)"},
        {"a covered widget",
         [](GameHarness& g) {
             // Added last under the canvas, so it is drawn over the menus, and its full-screen
             // Image catches the ray. The error names this object and not the button.
             box(g, "PopupInfo", *g.find("Canvas"), {0, 0}, {1280, 720}, "ui_overlay");
         },
         "Canvas/MenuHome/btnFight", "\"Canvas/MenuHome/btnFight\" is covered by \"Canvas/PopupInfo\""},
        {"a button that is not interactable",
         [](GameHarness& g) {
             // The button stays active and still catches the ray, so the refusal comes from the
             // last check and not from an earlier one.
             g.find("Canvas/MenuHome/btnFight")->getComponent<eng::ui::Button>()->setInteractable(false);
         },
         "Canvas/MenuHome/btnFight", "\"Canvas/MenuHome/btnFight\" is not interactable"},
        {"a widget off the screen",
         [](GameHarness& g) {
             // The centre moves to x = 2000 + 200 / 2 = 2100, well past the 1280 wide screen.
             g.find("Canvas/MenuHome/btnFight")->getComponent<eng::ui::RectTransform>()->anchoredPosition = {
                 2000, 100};
         },
         "Canvas/MenuHome/btnFight", "\"Canvas/MenuHome/btnFight\" is outside the screen"},
        {"a label that takes no clicks", [](GameHarness&) {}, "Canvas/MenuHome/lblGold",
         "\"Canvas/MenuHome/lblGold\" takes no clicks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps one setup, such as a hidden button or a popup, from
        // leaking into the next.
        GameHarness g{treeOptions()};
        // A small tree of its own for each case.
        GameObject& canvas = g.headless().create("Canvas");
        canvas.addComponent<eng::ui::Canvas>();
        GameObject& home = box(g, "MenuHome", canvas, {0, 0}, {1280, 720}, nullptr);
        GameObject& shop = box(g, "MenuShop", canvas, {0, 0}, {1280, 720}, nullptr);
        // Only the parent is switched off; btnBack itself stays active, so its case proves that
        // the whole hierarchy is considered.
        shop.setActive(false);
        int clicks = 0;
        box(g, "btnFight", home, {540, 100}, {200, 80})
            .addComponent<eng::ui::Button>()
            .onClick.addForever([&] { ++clicks; });
        box(g, "lblGold", home, {20, 660}, {200, 40}, nullptr).addComponent<eng::ui::Text>("3500");
        box(g, "btnBack", shop, {20, 600}, {100, 100}).addComponent<eng::ui::Button>();
        g.runFrames(1);
        // Runs after the frame and no other frame follows, so the click has to bring the layout up
        // to date by itself for the moved and added widgets.
        c.setup(g);
        const testkit::UiResult r = g.click(c.path);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
        // A refusal must send no input at all, so the button's counter stays at zero in each case.
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(HarnessTreeTest, DraggingAListScrollsItAndStopsAtItsEnd) {
    auto* scroll = h.find("Canvas/MenuHome/list")->getComponent<eng::ui::ScrollRect>();
    h.runFrames(1);
    // A vertical position of 1 is the top of the list and 0 its end.
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);
    // Dragging up by 350 covers half of the 700 units of travel, hence 0.5. The tolerance allows
    // for float error over the five steps.
    ASSERT_TRUE(h.drag("Canvas/MenuHome/list/viewport", {0, 350}));
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
    // Far more than the 350 units left, in steps of 1000 that leave the screen; the list must stop
    // at its end and not run past it.
    ASSERT_TRUE(h.drag("Canvas/MenuHome/list/viewport", {0, 5000}));
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
    EXPECT_EQ(fights, 0);
}

TEST_F(HarnessTreeTest, TypingGoesIntoTheFieldAndNamesStayPlain) {
    // Typed markup must show as typed, in contrast to lblGold, whose tags are interpreted.
    // Otherwise a player could style a name by typing tags.
    ASSERT_TRUE(h.type("Canvas/MenuHome/name", "<color=red>x</color>"));
    h.pressReturn();
    EXPECT_EQ(h.text("Canvas/MenuHome/name"), "<color=red>x</color>");
    EXPECT_FALSE(h.find("Canvas/MenuHome/name")->getComponent<eng::ui::InputField>()->isFocused());
    // Refused for its type before any click, so the button is not pressed on the way.
    const testkit::UiResult notAField = h.type("Canvas/MenuHome/btnFight", "x");
    EXPECT_EQ(notAField.error, "\"Canvas/MenuHome/btnFight\" is not an input field");
}

TEST(GameHarnessTest, TheGameBootsToItsSceneAndARebootKeepsTheDataFolder) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    ASSERT_NE(GameData::instance(), nullptr);
    EXPECT_EQ(GameData::instance()->info().currentGold(), 3500);
    // Spends 1000 of the 3500 gold, which is why 2500 is expected after the reboot.
    ASSERT_TRUE(GameData::instance()->purchase(1000, 25));
    GameData::instance()->onWin();
    h.runFrames(3);
    // A copy, because dataDir() returns a reference into the harness and comparing that with
    // itself later would prove nothing.
    const std::filesystem::path folder = h.dataDir();
    h.reboot();
    ASSERT_EQ(h.bootError(), "");
    EXPECT_EQ(h.dataDir(), folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json"));
    // stop() destroyed the earlier instance, so the gold and level read below come from what was
    // saved in the folder and not from memory.
    ASSERT_NE(GameData::instance(), nullptr);
    EXPECT_EQ(GameData::instance()->info().currentGold(), 2500);
    EXPECT_EQ(GameData::instance()->levelToPlay(), 2);
}

} // namespace
