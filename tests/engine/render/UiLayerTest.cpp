// Screenshots of the UI renderer: text in both faces, and a screen of panels, buttons, fills and a mask.
#include "engine/render/UiLayer.h"
#include "engine/core/GameObject.h"
#include "engine/render/ModelLayer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/DemoScreen.h"
#include "tests/testkit/HeadlessEngine.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using eng::render::Image;

// The pixel at window coordinates (origin bottom left).
const uint8_t* at(const Image& pShot, int pX, int pY) {
    return pShot.pixel(pX, pShot.height - 1 - pY);
}

int luma(const uint8_t* p) {
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

bool differs(const uint8_t* p, eng::Color pSky) {
    return std::abs(p[0] - pSky.r * 255) + std::abs(p[1] - pSky.g * 255) + std::abs(p[2] - pSky.b * 255) > 60;
}

struct Counts {
    int dark = 0, light = 0, red = 0, any = 0;
};

Counts countIn(const Image& pShot, eng::Rect pBox, eng::Color pSky) {
    Counts c;
    for (int y = std::max(0, static_cast<int>(pBox.yMin()));
         y < std::min(pShot.height, static_cast<int>(pBox.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(pBox.xMin()));
             x < std::min(pShot.width, static_cast<int>(pBox.xMax())); ++x) {
            const uint8_t* p = at(pShot, x, y);
            if (!differs(p, pSky)) continue;
            ++c.any;
            if (luma(p) < 70) ++c.dark;
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++c.light;
            if (p[0] > 200 && p[1] < 120 && p[2] < 120) ++c.red;
        }
    return c;
}

eng::Rect grow(eng::Rect pR, float pBy) {
    return {pR.xMin() - pBy, pR.yMin() - pBy, pR.width + 2 * pBy, pR.height + 2 * pBy};
}

// Captions outline dark around a light fill; body and display lines put ink inside their boxes and
// nowhere else; a colour run shows its colour; a single line ends where the measure says.
TEST(UiLayerScreenshotTest, TextInBothFacesStaysInItsBoxes) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    rendertest::DemoScreen s(h); // only its helpers: the screen itself is hidden below
    s.root->setActive(false);

    eng::GameObject& canvas = h.create("TextCanvas");
    canvas.addComponent<eng::ui::Canvas>();
    struct Case {
        const char* name;
        const char* text;
        int size;
        bool display;
        eng::Rect box; // canvas units, x y from the bottom left
    };
    const Case cases[] = {
        {"caption", "VICTORY!", 96, true, {80, 560, 700, 120}},
        {"run", "<color=#FF5157>RED</color> TEAM WINS", 40, true, {80, 460, 700, 60}},
        {"body18",
         "Body text at eighteen pixels wraps onto several lines inside its box.",
         18,
         false,
         {80, 340, 300, 70}},
        {"body24", "DejaVu Sans at twenty-four, left aligned.", 24, false, {80, 220, 520, 60}},
        {"body32", "Thirty-two 0123456789", 32, false, {80, 100, 700, 60}},
        {"display28", "ENEMY BASE 12/25", 28, true, {840, 100, 360, 60}},
    };
    std::vector<eng::ui::Text*> texts;
    for (const Case& c : cases) {
        eng::GameObject& o =
            s.box(c.name, canvas, {0, 0}, {0, 0}, {c.box.x + c.box.width / 2, c.box.y + c.box.height / 2},
                  {c.box.width, c.box.height}, nullptr);
        eng::ui::Text& t = s.text(o, c.text, c.size, c.display);
        t.alignment = eng::ui::TextAnchor::UpperLeft;
        texts.push_back(&t);
    }
    (void)window->captureFrame();
    const Image shot = window->captureFrame();
    ASSERT_EQ(shot.width, 1280);
    testkit::ScreenshotWindow::save(shot, "ui_text");
    const eng::Color sky = window->renderer().clearColor;

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Counts in = countIn(shot, c.box, sky);
        EXPECT_GT(in.any, 50);
        // Ink within a few pixels of the box (outline and shadow), none far outside it.
        const Counts near = countIn(shot, grow(c.box, 8), sky);
        const Counts wide = countIn(shot, grow(c.box, 30), sky);
        EXPECT_EQ(wide.any, near.any);
        EXPECT_LE(near.any - in.any, in.any / 20);
        if (c.display) {
            EXPECT_GT(in.dark, in.any / 8) << "the outline is dark";
            EXPECT_GT(in.light, in.any / 8) << "the fill is light";
        }
        // Every laid-out line has ink in its band.
        const eng::ui::Text& t = *texts[i];
        const auto lines = t.lines(c.box.width, c.box.height);
        ASSERT_FALSE(lines.empty());
        const float lh = static_cast<float>(t.fontSize) * t.lineSpacing;
        for (size_t l = 0; l < lines.size(); ++l) {
            const eng::Rect band{c.box.x, c.box.yMax() - lh * static_cast<float>(l + 1), lines[l].width, lh};
            EXPECT_GT(countIn(shot, band, sky).any, 20) << "line " << l;
        }
        if (lines.size() == 1 && !c.display) {
            // The drawn line ends where the measure says it does.
            int right = 0;
            for (int y = static_cast<int>(c.box.yMin()); y < static_cast<int>(c.box.yMax()); ++y)
                for (int x = static_cast<int>(c.box.xMin()); x < static_cast<int>(c.box.xMax()); ++x)
                    if (differs(at(shot, x, y), sky)) right = std::max(right, x);
            EXPECT_NEAR(static_cast<float>(right), c.box.x + lines[0].width,
                        0.06f * static_cast<float>(t.fontSize) + 2);
        }
    }
    EXPECT_GT(texts[2]->lines(cases[2].box.width, cases[2].box.height).size(), 1u);
    const eng::Rect red{cases[1].box.x, cases[1].box.y, 110, cases[1].box.height};
    EXPECT_GT(countIn(shot, red, sky).red, 100) << "the colour run";
    EXPECT_EQ(countIn(shot, {red.xMax() + 30, red.y, 400, red.height}, sky).red, 0);
}

// A screen of widgets: the 9-slice keeps its 3 px frame at any size, the mask cuts the scroll content,
// the radial fill covers only its quarter, the disabled button is grey, a missing sprite is loud.
TEST(UiLayerScreenshotTest, PanelsButtonsFillsAndMasks) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    rendertest::DemoScreen s(h);
    (void)window->captureFrame();
    const Image shot = window->captureFrame();
    testkit::ScreenshotWindow::save(shot, "ui_screen");
    const eng::Color sky = window->renderer().clearColor;
    EXPECT_LE(window->renderer().stats().drawCalls, 6);

    // Sliced panel: sky at the rounded corner, frame at the edge, cream 6 px in.
    const eng::Rect panel = rendertest::DemoScreen::rectOf(*s.panel);
    const int midY = static_cast<int>(panel.center().y);
    const int x0 = static_cast<int>(panel.xMin());
    EXPECT_FALSE(differs(at(shot, x0 + 1, static_cast<int>(panel.yMax()) - 2), sky)) << "rounded corner";
    EXPECT_LT(luma(at(shot, x0 + 1, midY)), 150) << "the frame";
    const uint8_t* cream = at(shot, x0 + 7, midY);
    EXPECT_GT(cream[0], 225);
    EXPECT_GT(cream[1], 210);
    EXPECT_GT(cream[0] - cream[2], 10);

    // Radial 360 from the bottom, clockwise, a quarter: the bottom-left quadrant only.
    const eng::Rect cd = rendertest::DemoScreen::rectOf(*s.cooldown);
    const auto isRed = [](const uint8_t* p) { return p[0] > 200 && p[1] < 120; };
    EXPECT_TRUE(isRed(
        at(shot, static_cast<int>(cd.x + cd.width * 0.25f), static_cast<int>(cd.y + cd.height * 0.25f))));
    for (auto [fx, fy] : {std::pair{0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}})
        EXPECT_FALSE(
            isRed(at(shot, static_cast<int>(cd.x + cd.width * fx), static_cast<int>(cd.y + cd.height * fy))))
            << fx << "," << fy;

    // Disabled button: grey at its fill (only the cream behind its 50% alpha tints it).
    const eng::Rect sold = rendertest::DemoScreen::rectOf(*s.buttons[2]);
    const uint8_t* g = at(shot, static_cast<int>(sold.x + 12), static_cast<int>(sold.center().y));
    EXPECT_LT(std::max({g[0], g[1], g[2]}) - std::min({g[0], g[1], g[2]}), 30);
    const eng::Rect buy = rendertest::DemoScreen::rectOf(*s.buttons[0]);
    const uint8_t* green = at(shot, static_cast<int>(buy.x + 12), static_cast<int>(buy.center().y));
    EXPECT_GT(green[1], green[0] + 60);

    // The mask: scroll rows reach below the viewport, but nothing of them shows there.
    eng::GameObject* viewport = nullptr;
    for (const eng::ui::DrawItem& item : eng::ui::UiSystem::of(h.engine()).drawList())
        if (item.rect->gameObject().name() == "viewport") viewport = &item.rect->gameObject();
    ASSERT_NE(viewport, nullptr);
    const eng::Rect vp = rendertest::DemoScreen::rectOf(*viewport);
    const uint8_t* below = at(shot, static_cast<int>(vp.center().x), static_cast<int>(vp.yMin()) - 6);
    EXPECT_FALSE(below[2] > 200 && below[0] < 120) << "no blue row under the viewport";
    int rowBlue = 0;
    for (int y = static_cast<int>(vp.yMin()); y < static_cast<int>(vp.yMax()); ++y) {
        const uint8_t* p = at(shot, static_cast<int>(vp.xMin()) + 20, y);
        rowBlue += p[2] > 180 && p[0] < 120;
    }
    EXPECT_GT(rowBlue, 50);

    // The first row's bar is a fifth full: green near its start, the dark track near its end.
    for (const eng::ui::DrawItem& item : eng::ui::UiSystem::of(h.engine()).drawList())
        if (item.rect->gameObject().name() == "fill" &&
            item.rect->gameObject().parent()->parent()->name() == "row0") {
            const eng::Rect f = item.rect->canvasRect();
            const uint8_t* start =
                at(shot, static_cast<int>(f.x + f.width * 0.1f), static_cast<int>(f.center().y));
            const uint8_t* end =
                at(shot, static_cast<int>(f.x + f.width * 0.8f), static_cast<int>(f.center().y));
            EXPECT_GT(start[1], start[0] + 50);
            EXPECT_LT(luma(end), 80);
        }

    // The focused field shows its caret after the text in one of two blinks, and the chest moves.
    const eng::Rect field = rendertest::DemoScreen::rectOf(s.field->gameObject());
    const auto darkColumns = [&](const Image& pShot) {
        int n = 0;
        for (int x = static_cast<int>(field.x); x < static_cast<int>(field.xMax()); ++x)
            n += luma(at(pShot, x, static_cast<int>(field.center().y))) < 100;
        return n;
    };
    const eng::Rect chest = rendertest::DemoScreen::rectOf(s.chest->gameObject());
    const auto chestInk = [&](const Image& pShot) {
        long sum = 0;
        for (int y = static_cast<int>(chest.y); y < static_cast<int>(chest.yMax()); ++y)
            sum += at(pShot, static_cast<int>(chest.center().x), y)[0];
        return sum;
    };
    s.field->focus();
    int withCaret = 0, without = 1 << 20;
    long chestLow = 1L << 40, chestHigh = 0;
    for (int i = 0; i < 40; ++i) {
        const Image frame = window->captureFrame();
        withCaret = std::max(withCaret, darkColumns(frame));
        without = std::min(without, darkColumns(frame));
        chestLow = std::min(chestLow, chestInk(frame));
        chestHigh = std::max(chestHigh, chestInk(frame));
        if (i == 10) testkit::ScreenshotWindow::save(frame, "ui_screen_focused");
    }
    EXPECT_GE(withCaret, without + 2) << "the caret blinks";
    EXPECT_GT(chestHigh, chestLow) << "the chest figure moves";

    // The missing sprite is magenta.
    bool magenta = false;
    for (const eng::ui::DrawItem& item : eng::ui::UiSystem::of(h.engine()).drawList())
        if (item.rect->gameObject().name() == "missing") {
            const eng::Rect m = item.rect->canvasRect();
            const uint8_t* p = at(shot, static_cast<int>(m.x + 12), static_cast<int>(m.center().y));
            magenta = p[0] > 150 && p[2] > 150 && p[1] < 80;
        }
    EXPECT_TRUE(magenta);

    // Once a source answers for "unit:2", the portrait shows in place of the written id (the models' own
    // portraits are taken away for this).
    struct RedPortraits final : eng::render::PictureSource {
        eng::render::GlTexture texture = eng::render::makeTexture();
        RedPortraits() {
            const uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
            glBindTexture(GL_TEXTURE_2D, texture.get());
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        bool picture(std::string_view pName, eng::render::TextureRegion& pOut) override {
            if (pName != "unit:2") return false;
            pOut = {texture.get(), 0, 0, 1, 1};
            return true;
        }
    } portraits;
    eng::GameObject* portrait = nullptr;
    for (const eng::ui::DrawItem& item : eng::ui::UiSystem::of(h.engine()).drawList())
        if (item.rect->gameObject().name() == "icon" && item.rect->gameObject().parent()->name() == "slot0")
            portrait = &item.rect->gameObject();
    ASSERT_NE(portrait, nullptr);
    const eng::Rect p = rendertest::DemoScreen::rectOf(*portrait);
    eng::render::ModelLayer* models = window->renderer().layer<eng::render::ModelLayer>();
    if (models != nullptr) window->renderer().removePictureSource(models);
    const Image withId = window->captureFrame();
    EXPECT_FALSE(isRed(at(withId, static_cast<int>(p.center().x), static_cast<int>(p.center().y))));
    window->renderer().addPictureSource(&portraits);
    const Image withPortrait = window->captureFrame();
    window->renderer().removePictureSource(&portraits);
    if (models != nullptr) window->renderer().addPictureSource(models);
    EXPECT_TRUE(isRed(at(withPortrait, static_cast<int>(p.center().x), static_cast<int>(p.center().y))));
}

// A sprite's icon keeps its aspect whatever the box: a wide 9-sliced and a tall stretched "close" button
// each show a square X about 60% of the box's short side, centred, instead of one smeared with the body.
TEST(UiLayerScreenshotTest, IconsKeepTheirAspectInAnyBox) {
    std::string error;
    auto window = testkit::ScreenshotWindow::open(1280, 720, error);
    if (!window) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    ASSERT_TRUE(window->attach(h.engine(), error)) << error;
    rendertest::DemoScreen s(h);
    s.root->setActive(false);
    eng::GameObject& canvas = h.create("IconCanvas");
    canvas.addComponent<eng::ui::Canvas>().matchWidthOrHeight = 1;
    struct Case {
        eng::Vec2 at, size;
        eng::ui::ImageType type;
    };
    const Case cases[] = {{{400, 560}, {600, 90}, eng::ui::ImageType::Sliced},
                          {{1000, 300}, {90, 300}, eng::ui::ImageType::Simple},
                          {{400, 250}, {200, 200}, eng::ui::ImageType::Sliced}};
    std::vector<eng::GameObject*> boxes;
    for (const Case& c : cases) {
        eng::GameObject& b = s.box("wide", canvas, {0, 0}, {0, 0}, c.at, c.size, "b_close_1");
        b.getComponent<eng::ui::Image>()->type = c.type;
        boxes.push_back(&b);
    }
    (void)window->captureFrame();
    const Image shot = window->captureFrame();
    testkit::ScreenshotWindow::save(shot, "ui_icon_aspect");
    for (size_t i = 0; i < boxes.size(); ++i) {
        const eng::Rect r = rendertest::DemoScreen::rectOf(*boxes[i]);
        int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                const uint8_t* p = at(shot, x, y);
                if (p[0] < 235 || p[1] < 235 || p[2] < 235) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, x0) << "case " << i << ": no white icon";
        const float w = static_cast<float>(x1 - x0 + 1), hgt = static_cast<float>(y1 - y0 + 1);
        const float shortSide = std::min(r.width, r.height);
        EXPECT_NEAR(w / hgt, 1.0f, 0.2f) << "case " << i << ": the X is " << w << " x " << hgt;
        EXPECT_GE(hgt, 0.4f * shortSide) << "case " << i;
        EXPECT_LE(hgt, 0.75f * shortSide) << "case " << i;
        EXPECT_NEAR((x0 + x1) / 2.0f, r.center().x, 4) << "case " << i;
    }
}

} // namespace
