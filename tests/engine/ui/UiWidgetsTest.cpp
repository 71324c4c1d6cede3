// Widget behaviour: text markup and plain mode, wrapping, image fills, and buttons, toggles, drags and
// input fields worked through the pointer and keyboard as the platform feeds them.
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::Vec2;
using uitest::Box;
using uitest::UiFixture;

// Checks widgets in two ways: text, image and content-type tests call them directly and read the
// result back, while the pointer tests queue input on a headless engine and run frames so that the
// widgets react. PointerTest shares one button whose callbacks append to a log, so a test can
// compare the exact order of events. Its helpers queue one change and run one frame, which means
// the state can be checked between a press and its release. Tests that queue several changes
// before a frame do so to check that none is lost.
TEST(UiTextTest, RichTextRunsAndThePlainModeShowMarkupAsItStands) {
    struct Case {
        const char* text;
        bool rich;
        const char* shown;
        std::vector<Color> colored; // colours of the coloured runs, in order
    };
    // Hex pairs become fractions of 255: B9 is 185, 33 is 51 and 9E is 158. The named green is 128
    // of 255, not full green.
    const Color red{1, 0, 0, 1}, green{0, 128.0f / 255, 0, 1},
        gem{185.0f / 255, 51.0f / 255, 158.0f / 255, 1};
    // Rich text removes the tags it understands and leaves the rest as typed: an unknown colour, a
    // stray closing tag and <b> stay visible. An inner colour gives way to the outer one when it
    // closes, hence red, green, red, and an unclosed tag colours to the end. The optional fourth
    // hex pair is alpha, 80 being 128 of 255.
    const Case cases[] = {
        {"<color=red>x</color>", false, "<color=red>x</color>", {}},
        {"<color=red>x</color>", true, "x", {red}},
        {"(<color=green>12</color>/60)", true, "(12/60)", {green}},
        {"<color=#B9339E>80</color> GEMS", true, "80 GEMS", {gem}},
        {"<color=#B9339E80>a</color>", true, "a", {{gem.r, gem.g, gem.b, 128.0f / 255}}},
        {"<color=red>a<color=green>b</color>c</color>", true, "abc", {red, green, red}},
        {"<color=red>unclosed", true, "unclosed", {red}},
        {"<color=nocolour>a</color>", true, "<color=nocolour>a</color>", {}},
        {"a</color> <b>b</b> 1 < 2", true, "a</color> <b>b</b> 1 < 2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::ui::Text t;
        t.setRichText(c.rich);
        t.setText(c.text);
        EXPECT_EQ(t.shownText(), c.shown);
        std::vector<Color> colored;
        // Joining the runs, coloured or not, must rebuild the shown text, which proves they leave
        // no gap and do not overlap.
        std::string joined;
        for (const eng::ui::TextRun& run : t.runs()) {
            joined += t.shownText().substr(run.begin, run.end - run.begin);
            if (run.colored) colored.push_back(run.color);
        }
        EXPECT_EQ(joined, c.shown);
        // Stops the test on a mismatch, because the loop below indexes both lists by the same
        // counter.
        ASSERT_EQ(colored.size(), c.colored.size());
        for (size_t i = 0; i < colored.size(); ++i) {
            EXPECT_NEAR(colored[i].r, c.colored[i].r, 1e-3f);
            EXPECT_NEAR(colored[i].g, c.colored[i].g, 1e-3f);
            EXPECT_NEAR(colored[i].b, c.colored[i].b, 1e-3f);
            EXPECT_NEAR(colored[i].a, c.colored[i].a, 1e-3f);
        }
    }
}

TEST(UiTextTest, LinesWrapAtWordsAndAreCutToTheBox) {
    eng::ui::Text t("GET A LEGEND IN 5 TIMES");
    t.fontSize = 20; // 10 units a character headless
    // Holds the text by reference, so later changes to its overflow mode and content show in the
    // next call.
    auto lineTexts = [&](float pWidth, float pHeight) {
        std::vector<std::string> out;
        for (const auto& line : t.lines(pWidth, pHeight))
            out.push_back(t.shownText().substr(line.begin, line.end - line.begin));
        return out;
    };
    EXPECT_EQ(lineTexts(1000, 100), (std::vector<std::string>{"GET A LEGEND IN 5 TIMES"}));
    // A width of 110 holds 11 characters. "GET A LEGEND" is 12 and breaks before the last word,
    // while "LEGEND IN 5" is exactly 11 and fits.
    EXPECT_EQ(lineTexts(110, 100), (std::vector<std::string>{"GET A", "LEGEND IN 5", "TIMES"}));
    // The third line does not fit into a height of 48 and is dropped whole.
    EXPECT_EQ(lineTexts(110, 48), (std::vector<std::string>{"GET A", "LEGEND IN 5"}));
    // At four characters a line, words that are too long are split: LEGEND into LEGE and ND, TIMES
    // into TIME and S. "ND IN" would be five, so IN starts a new line.
    EXPECT_EQ(lineTexts(40, 1000), (std::vector<std::string>{"GET", "A", "LEGE", "ND", "IN 5", "TIME", "S"}));
    t.horizontalOverflow = eng::ui::HorizontalOverflow::Overflow;
    EXPECT_EQ(lineTexts(40, 1000).size(), 1u);
    t.setText("one\ntwo");
    // A line break in the text still counts in overflow mode; only wrapping by width is off.
    EXPECT_EQ(lineTexts(1000, 1000), (std::vector<std::string>{"one", "two"}));
}

TEST(UiImageTest, FillIsHeldToItsRangeAndNativeSizeComesFromTheSprite) {
    UiFixture f;
    auto& o = f.addImage("icon", Box{});
    auto* image = o.getComponent<eng::ui::Image>();
    // Values below 0 become 0 and values above 1 become 1; those between are kept.
    for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        image->setFillAmount(in);
        EXPECT_FLOAT_EQ(image->fillAmount(), out);
    }
    // The true asks for the rect to take the sprite's own size, here 128 by 128.
    image->setSprite("b2", true);
    EXPECT_EQ(UiFixture::rect(o).sizeDelta, (Vec2{128, 128}));
    image->setSprite("no_such_sprite", true); // unknown: the size stays
    EXPECT_EQ(UiFixture::rect(o).sizeDelta, (Vec2{128, 128}));
}

// A button in the middle of the screen and the pointer worked frame by frame.
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        buttonObject = &f.addImage("button", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
        button = &buttonObject->addComponent<eng::ui::Button>();
        // The tokens are kept in subs because a dropped one would silence its callback.
        subs.push_back(button->onClick.add([this] { log.push_back("click"); }));
        subs.push_back(
            button->onPointerDown.add([this](const eng::ui::PointerEvent&) { log.push_back("down"); }));
        subs.push_back(
            button->onPointerUp.add([this](const eng::ui::PointerEvent&) { log.push_back("up"); }));
        subs.push_back(
            button->onPointerEnter.add([this](const eng::ui::PointerEvent&) { log.push_back("enter"); }));
        subs.push_back(
            button->onPointerExit.add([this](const eng::ui::PointerEvent&) { log.push_back("exit"); }));
    }
    // Queued input is handled when a frame runs, so the move has taken effect by the time this
    // returns.
    void moveTo(Vec2 p) {
        f.h.engine().input().pushPointer(p);
        f.h.runFrames(1);
    }
    // Acts wherever the last moveTo left the pointer.
    void press(bool pDown) {
        f.h.engine().input().pushButton(eng::MouseButton::Left, pDown);
        f.h.runFrames(1);
    }

    // Declared first and so destroyed last: the tokens in subs go before the log they write to and
    // the engine that owns the button.
    UiFixture f;
    eng::GameObject* buttonObject = nullptr;
    eng::ui::Button* button = nullptr;
    std::vector<std::string> log;
    std::vector<eng::ui::Subscription> subs;
    const Vec2 inside{640, 360}, outside{10, 10};
};

TEST_F(PointerTest, AClickIsAPressAndReleaseOverTheButton) {
    moveTo(inside);
    press(true);
    EXPECT_EQ(button->state(), eng::ui::SelectionState::Pressed);
    // The pressed tint darkens the image, so its red drops below 1.
    EXPECT_LT(buttonObject->getComponent<eng::ui::Image>()->shownColor().r, 1);
    press(false);
    // The release is reported before the click it completes.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    // The pointer is still over the button, so it returns to the highlighted state and not to
    // normal.
    EXPECT_EQ(button->state(), eng::ui::SelectionState::Highlighted);
}

TEST_F(PointerTest, ReleasingAwayFromTheButtonIsNoClick) {
    moveTo(inside);
    press(true);
    moveTo(outside);
    press(false);
    // The button that took the press also gets the release, even though the pointer has left it by
    // then.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    EXPECT_EQ(button->state(), eng::ui::SelectionState::Normal);
}

TEST_F(PointerTest, PressAndReleaseInOneFrameStillClick) {
    eng::Input& input = f.h.engine().input();
    input.pushPointer(inside);
    // Both changes are queued before the one frame. Looking only at whether the button is down at
    // the end of the frame would miss the press.
    input.pushButton(eng::MouseButton::Left, true);
    input.pushButton(eng::MouseButton::Left, false);
    f.h.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(PointerTest, ANonInteractableButtonTakesThePointerButDoesNothing) {
    // With a sprite swap the disabled state shows its own sprite, and the image's usual one
    // returns once the button is interactable again.
    button->transition = eng::ui::Transition::SpriteSwap;
    button->spriteState.disabled = "b_tab3_1_1";
    button->setInteractable(false);
    EXPECT_EQ(buttonObject->getComponent<eng::ui::Image>()->shownSprite(), "b_tab3_1_1");
    auto& behind = f.addImage("behind", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400}});
    // Puts the larger button underneath, so the pointer meets the disabled one first.
    behind.transform().setAsFirstSibling();
    int behindClicks = 0;
    auto& other = behind.addComponent<eng::ui::Button>();
    subs.push_back(other.onClick.add([&] { ++behindClicks; }));
    moveTo(inside);
    press(true);
    press(false);
    EXPECT_TRUE(log.empty());
    // The disabled button still blocks the pointer, so the click does not fall through.
    EXPECT_EQ(behindClicks, 0);
    button->setInteractable(true);
    EXPECT_EQ(buttonObject->getComponent<eng::ui::Image>()->shownSprite(), "ui_white");
}

TEST_F(PointerTest, AGroupThatIsNotInteractableDisablesTheButtonsUnderIt) {
    // The button's own flag is not touched; the group alone makes isInteractable() false.
    buttonObject->addComponent<eng::ui::CanvasGroup>().interactable = false;
    moveTo(inside);
    press(true);
    press(false);
    EXPECT_FALSE(button->isInteractable());
    // Counts clicks alone, leaving open which other pointer events a disabled group lets through.
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
}

TEST_F(PointerTest, DraggingAListScrollsItAndCancelsTheClickOfTheRowUnderThePointer) {
    // The button becomes a row of scrolled content.
    auto& view = f.add("view", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300}});
    auto& viewport = f.addImage("viewport", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}, &view);
    viewport.addComponent<eng::ui::RectMask>();
    // Content 1000 high in a viewport 300 high leaves 700 units to scroll.
    auto& content = f.add("content", Box{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 1000}}, &viewport);
    buttonObject->transform().setParent(&content.transform());
    UiFixture::rect(*buttonObject).setAnchors({0.5f, 1}, {0.5f, 1});
    // 150 below the content's top is the middle of the 300 high viewport, so the row lies under
    // the inside point.
    UiFixture::rect(*buttonObject).anchoredPosition = {0, -150};
    auto& scroll = view.addComponent<eng::ui::ScrollRect>();
    scroll.setContent(content.getComponent<eng::ui::RectTransform>());
    moveTo(inside);
    press(true);
    for (int i = 1; i <= 4; ++i)
        moveTo(inside + Vec2{0, 25.0f * static_cast<float>(i)});
    // The row has moved up with the pointer, so the release is still over it and would click if
    // the drag had not cancelled that.
    press(false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
    // Four steps of 25 move the content by the full 100; no part of the drag is lost at its start.
    EXPECT_NEAR(UiFixture::rect(content).anchoredPosition.y, 100, 0.01f);
    // The position is 1 at the top and falls as the content scrolls: 1 - 100/700 is about 0.857.
    EXPECT_NEAR(scroll.normalizedPosition().y, 1 - 100.0f / 700, 1e-4f);
}

TEST_F(PointerTest, AToggleFlipsOnClickAndShowsItsCheckmarkWhileOn) {
    auto& toggleObject = f.addImage("toggle", Box{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    auto& check = f.addImage("check", Box{}, &toggleObject);
    // Keeps the checkmark from taking the pointer in place of the toggle it covers.
    check.getComponent<eng::ui::Image>()->raycastTarget = false;
    auto& toggle = toggleObject.addComponent<eng::ui::Toggle>();
    toggle.graphic = check.getComponent<eng::ui::Graphic>();
    std::vector<bool> values;
    subs.push_back(toggle.onValueChanged.add([&](bool pOn) { values.push_back(pOn); }));
    // Sets the starting value; values must later hold the click's true alone, so nothing may be
    // reported here.
    toggle.setIsOn(false, false);
    EXPECT_FALSE(check.getComponent<eng::ui::Image>()->enabled());
    moveTo({50, 50});
    press(true);
    press(false);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.getComponent<eng::ui::Image>()->enabled());
    EXPECT_EQ(values, (std::vector<bool>{true}));
}

TEST_F(PointerTest, AnInputFieldTakesTypedTextWhileFocusedAndShowsItPlain) {
    auto& fieldObject = f.addImage("field", Box{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 60}});
    auto& label = f.add("label", Box{}, &fieldObject);
    auto& text = label.addComponent<eng::ui::Text>();
    auto& field = fieldObject.addComponent<eng::ui::InputField>();
    field.textComponent = &text;
    field.characterLimit = 12;
    std::vector<std::string> ended;
    subs.push_back(field.onEndEdit.add([&](const std::string& pText) { ended.push_back(pText); }));
    eng::Input& input = f.h.engine().input();
    // Typed before the field has focus, so it is dropped and does not turn up later.
    input.pushText("ignored");
    f.h.runFrames(1);
    EXPECT_EQ(field.text(), "");
    moveTo({150, 30});
    press(true);
    press(false);
    ASSERT_TRUE(field.isFocused());
    input.pushText("<color=red>é");
    f.h.runFrames(1);
    // The tag is 11 characters and é is the twelfth. In UTF-8 é takes two bytes, so a limit
    // counted in bytes would have refused it.
    EXPECT_EQ(field.text(), "<color=red>é"); // 12 characters, the limit
    // The label shows the typed tag as it stands instead of reading it as a colour.
    EXPECT_EQ(text.shownText(), "<color=red>é");
    // The field is full, so none of this gets in. Backspace in the same frame then removes é
    // whole; had it been handled before the text, the "m" would have fitted.
    input.pushText("more");
    input.pushKey(eng::Key::Backspace, true);
    f.h.runFrames(1);
    EXPECT_EQ(field.text(), "<color=red>");
    // Backspace is let go before Return, so the text handed to onEndEdit is still the one checked
    // above.
    input.pushKey(eng::Key::Backspace, false);
    input.pushKey(eng::Key::Return, true);
    f.h.runFrames(1);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"<color=red>"}));
}

TEST(UiInputFieldTest, ContentTypesDropWhatTheyDoNotTake) {
    struct Case {
        eng::ui::ContentType type;
        const char* typed;
        const char* kept;
    };
    // An integer keeps a minus at the front but drops a later one, so -12a-3 gives -123. A decimal
    // keeps the first point only, and alphanumeric drops é along with spaces and signs.
    const Case cases[] = {
        {eng::ui::ContentType::Standard, "Ab 1-", "Ab 1-"},
        {eng::ui::ContentType::IntegerNumber, "-12a-3", "-123"},
        {eng::ui::ContentType::DecimalNumber, "1.5.2x", "1.52"},
        {eng::ui::ContentType::Alphanumeric, "a b_9!é", "ab9"},
    };
    UiFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& field = f.add("field", Box{}).addComponent<eng::ui::InputField>();
        // The type is set before the text because the filter works on the text as it comes in.
        field.contentType = c.type;
        field.setText(c.typed);
        EXPECT_EQ(field.text(), c.kept);
    }
}

} // namespace
