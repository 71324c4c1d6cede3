// The shared widgets on objects of a booted game: the tab strip's sliding bar, the two-state button
// look, the caption that sinks while pressed and the skeletal button look's return after a hold.
#include "screens/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "tests/testkit/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testkit::GameHarness;

namespace {

// Boots a whole game for a test, so the widgets run in a real scene with sprites and skeletons to
// look up. SetUp stops at a boot error, since the objects below need that engine.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<GameHarness>();
        ASSERT_EQ(h->bootError(), "");
    }
    // Creates a named object at the scene's root, or under pParent when one is given. The result
    // of rectOf is dropped: the call is made for its effect on the object, before a widget is
    // added.
    eng::GameObject& object(const char* pName, eng::GameObject* pParent = nullptr) {
        eng::GameObject* o =
            h->engine().scenes().createObject(pName, pParent != nullptr ? &pParent->transform() : nullptr);
        eng::ui::rectOf(*o);
        return *o;
    }
    // A button with an image and a caption child, and its two-state look.
    ButtonToggleState& toggle(const char* pName) {
        eng::GameObject& o = object(pName);
        o.addComponent<eng::ui::Image>("ui_button_green");
        o.addComponent<eng::ui::Button>();
        eng::ui::Text& caption = object("label", &o).addComponent<eng::ui::Text>("TAB");
        caption.fontSize = 30;
        // Only the on look gets a pressed sprite, and no caption text or size is set for either
        // look. The toggle test relies on both gaps, so filling them in here would change what it
        // checks.
        ButtonToggleState& t = o.addComponent<ButtonToggleState>();
        t.spriteOn = "ui_button_green";
        t.spriteOff = "ui_button_blue";
        t.stateOn.pressed = "ui_button_red";
        t.textOnColor = eng::Color{1, 1, 0, 1};
        t.textOffColor = eng::Color{0, 0, 1, 1};
        return t;
    }

    std::unique_ptr<GameHarness> h;
};

TEST_F(WidgetsTest, ShowTabMovesTheBarUnderTheTabAndShowsItsPage) {
    TabBars& bars = object("tabs").addComponent<TabBars>();
    TabContents& pages = object("pages").addComponent<TabContents>();
    // The strip switches pages through this link; buttons and contents are matched by index, so
    // both lists are filled in the same loop.
    bars.tabContents = &pages;
    for (int i = 0; i < 3; ++i) {
        bars.buttons.emplace_back(&toggle(("tab" + std::to_string(i)).c_str()));
        pages.contents.emplace_back(&object(("page" + std::to_string(i)).c_str()));
    }
    eng::ui::LayoutElement* parts[3];
    for (int i = 0; i < 3; ++i)
        parts[i] = &object(("bar" + std::to_string(i)).c_str()).addComponent<eng::ui::LayoutElement>();
    bars.leftBar = parts[0];
    bars.midBar = parts[1];
    bars.rightBar = parts[2];

    // The flexible widths are shares of a strip 1720 wide. The middle bar takes 330 / 1720 =
    // 0.1919, the left one 855 / 1720 = 0.4971 and the right one the remaining 535 / 1720 =
    // 0.3110, so the three add up to 1.
    bars.showTab(2);
    EXPECT_NEAR(parts[1]->flexibleWidth, 0.1919f, 1e-4);
    EXPECT_NEAR(parts[0]->flexibleWidth, 0.4971f, 1e-4);
    EXPECT_NEAR(parts[2]->flexibleWidth, 0.3110f, 1e-4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bars.buttons[i]->isOn, i == 2) << i;
        EXPECT_EQ(pages.contents[i]->activeSelf(), i == 2) << i;
    }
    bars.showTab(0);
    // The left share ends where the middle bar begins: the tab's centre at 234 + 170 = 404, less
    // half the bar's width, 330 / 2 = 165. That leaves 239 of 1720, about 0.139.
    EXPECT_NEAR(parts[0]->flexibleWidth, (234.0f + 170) / 1720 - 330.0f / 3440, 1e-5);
    EXPECT_TRUE(pages.contents[0]->activeSelf());
    EXPECT_FALSE(pages.contents[2]->activeSelf());

    // Without a left bar the strip's bars are left as they are.
    bars.leftBar = nullptr;
    // Computed shares lie below 1, so a 7 that survives proves that showTab did not touch the bar.
    // The page must change all the same.
    parts[1]->flexibleWidth = 7;
    bars.showTab(1);
    EXPECT_EQ(parts[1]->flexibleWidth, 7);
    EXPECT_TRUE(pages.contents[1]->activeSelf());
}

TEST_F(WidgetsTest, ToggleLookKeepsCaptionAndSizeWhereNoneIsGiven) {
    ButtonToggleState& t = toggle("switch");
    t.textOn = "ON";
    t.textOnSize = 40;
    eng::ui::Text& caption = *t.gameObject().getComponentInChildren<eng::ui::Text>();
    eng::ui::Image& image = *t.gameObject().getComponent<eng::ui::Image>();
    eng::ui::Button& button = *t.gameObject().getComponent<eng::ui::Button>();

    t.updateState(true);
    EXPECT_EQ(caption.text(), "ON");
    EXPECT_EQ(caption.fontSize, 40);
    // The on colour has green 1 and blue 0, the off colour the reverse, so these channels tell
    // which look was applied.
    EXPECT_EQ(caption.color.g, 1);
    EXPECT_EQ(image.sprite, "ui_button_green");
    EXPECT_EQ(button.spriteState.pressed, "ui_button_red");

    // toggleState flips isOn, true since the updateState above, and applies the look that belongs
    // to the new value.
    t.toggleState(); // empty textOff, size -1: caption and size stay
    EXPECT_FALSE(t.isOn);
    EXPECT_EQ(caption.text(), "ON");
    EXPECT_EQ(caption.fontSize, 40);
    EXPECT_EQ(caption.color.b, 1);
    EXPECT_EQ(caption.color.g, 0);
    EXPECT_EQ(image.sprite, "ui_button_blue");
    // The off look has no pressed sprite, and its empty value must replace the red one. Unlike the
    // caption and the size, an empty entry here is applied, not skipped.
    EXPECT_EQ(button.spriteState.pressed, "");
    // The sprite's native size (the green and blue buttons are described alike).
    EXPECT_GT(eng::ui::rectOf(t.gameObject()).sizeDelta.x, 0);
}

TEST_F(WidgetsTest, CaptionSinksWhilePressedAndNotWhenDisabled) {
    eng::GameObject& o = object("btn");
    o.addComponent<eng::ui::Image>("ui_button_green");
    eng::ui::Button& button = o.addComponent<eng::ui::Button>();
    eng::GameObject& caption = object("caption", &o);
    // The height of 10 is the caption's rest position: pressed it sits 2 lower, at 8, and a
    // release must bring back exactly 10, with no drift over repeated presses.
    caption.transform().setLocalPosition({3, 10, 0});
    KButton& k = o.addComponent<KButton>();
    k.button = &button;
    k.captain = &caption;
    // A frame passes before the first event so that the new component has gone through its
    // start-up with button and captain already set.
    h->runFrames(1);
    const eng::ui::PointerEvent e{};
    button.onPointerDown.invoke(e);
    EXPECT_TRUE(k.mDown);
    EXPECT_EQ(caption.transform().localPosition().y, 8);
    // Leaving the button lifts the caption but does not end the hold, which is why entering again,
    // with no new press, sinks it once more. Only the release clears mDown.
    button.onPointerExit.invoke(e);
    EXPECT_EQ(caption.transform().localPosition().y, 10);
    button.onPointerEnter.invoke(e); // back over it while held
    EXPECT_EQ(caption.transform().localPosition().y, 8);
    button.onPointerUp.invoke(e);
    EXPECT_FALSE(k.mDown);
    EXPECT_EQ(caption.transform().localPosition().y, 10);

    button.setInteractable(false);
    // The event is invoked directly, past the button's own input handling, so KButton itself has
    // to look at the interactable state before it sinks the caption.
    button.onPointerDown.invoke(e);
    EXPECT_FALSE(k.mDown);
    EXPECT_EQ(caption.transform().localPosition().y, 10);
}

TEST_F(WidgetsTest, NormalAfterAHoldReturnsToTheLoopThatWasPlaying) {
    eng::GameObject& o = object("spine");
    eng::ui::SkeletonGraphic& figure = o.addComponent<eng::ui::SkeletonGraphic>("button");
    BtnSpineController& c = o.addComponent<BtnSpineController>();
    c.skeletonGraphic = &figure;
    h->runFrames(1);

    c.onActiveLoop();
    // onHold stores the name of the playing animation in animationLastHold before it starts the
    // hold. onNormal needs that name to know what to return to.
    c.onHold();
    EXPECT_EQ(c.animationLastHold, "active");
    EXPECT_EQ(figure.currentAnimation(0), "hold");
    c.onNormal();
    EXPECT_EQ(figure.currentAnimation(0), "normal");
    // onNormal first plays the normal animation, then goes on to the stored one. The 1.5 s must
    // outlast that run, or the check would still find "normal".
    h->runFor(1.5); // the normal run ends; the active loop follows
    EXPECT_EQ(figure.currentAnimation(0), "active");
    // A further 3 s tells a loop from a single run that would have ended by then.
    h->runFor(3);
    EXPECT_EQ(figure.currentAnimation(0), "active") << "looping";

    // Here the stored name is "normal" itself, so the way back must not bring up the active loop
    // from the earlier hold.
    c.setNormal();
    c.onHold();
    c.onNormal();
    h->runFor(3);
    EXPECT_EQ(figure.currentAnimation(0), "normal") << "a hold over the normal look returns to it";
}

} // namespace
