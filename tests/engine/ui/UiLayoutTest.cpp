// Boxes on the canvas: anchoring and the reference-resolution scaler at several window shapes, layout
// groups (flexible widths, fitting lists, grids), scroll content held in its viewport, and which target
// the raycast picks.
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using eng::Rect;
using eng::Vec2;
using uitest::Box;
using uitest::UiFixture;

// Checks the numbers that come out of a layout pass: canvas rectangles, scale factors, scroll
// positions, raycast hits and the draw list. Each test builds a small tree with UiFixture, runs
// the layout and then reads the results; after a change to the tree it has to run again.
// Rectangles are in canvas units with x and y at the lower left corner and y growing upwards, so
// on a canvas 720 high a box hung from the top has y = 720 minus its offset minus its height.
void expectRect(const Rect& pActual, const Rect& pExpected, const char* pWhat) {
    SCOPED_TRACE(pWhat);
    EXPECT_NEAR(pActual.x, pExpected.x, 0.01f);
    EXPECT_NEAR(pActual.y, pExpected.y, 0.01f);
    EXPECT_NEAR(pActual.width, pExpected.width, 0.01f);
    EXPECT_NEAR(pActual.height, pExpected.height, 0.01f);
}

TEST(UiLayoutTest, AnchorsAndTheScalerPlaceBoxesAtEveryWindowShape) {
    struct Case {
        const char* name;
        Vec2 screen;
        // 0 follows the window's width, 1 its height, and values between blend the two.
        float match;
        float scale;
        Rect corner, bar, panel; // canvas units
    };
    // The portrait case: 720 / 1280 = 0.5625, so the canvas is 1280 / 0.5625 = 2275.556 high and
    // the corner box sits at 2275.556 - 20 - 80 = 2175.556. The half-way case: the width ratio is
    // 2 and the height ratio 1, which blend to the square root of 2, not to 1.5, and the canvas is
    // 2560 / 1.414214 = 1810.193 wide.
    const Case cases[] = {
        {"reference 1280x720",
         {1280, 720},
         0,
         1,
         {1060, 620, 200, 80},
         {20, 10, 1240, 100},
         {340, 160, 600, 400}},
        {"same shape, larger",
         {1920, 1080},
         0,
         1.5f,
         {1060, 620, 200, 80},
         {20, 10, 1240, 100},
         {340, 160, 600, 400}},
        {"wide, matching height",
         {2560, 720},
         1,
         1,
         {2340, 620, 200, 80},
         {20, 10, 2520, 100},
         {980, 160, 600, 400}},
        {"portrait, matching width",
         {720, 1280},
         0,
         0.5625f,
         {1060, 2175.556f, 200, 80},
         {20, 10, 1240, 100},
         {340, 937.778f, 600, 400}},
        {"wide, half way",
         {2560, 720},
         0.5f,
         1.414214f,
         {1590.193f, 409.117f, 200, 80},
         {20, 10, 1770.193f, 100},
         {605.097f, 54.558f, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f(c.screen);
        f.canvas->matchWidthOrHeight = c.match;
        // Anchor and pivot share the top right corner, so the offset is a margin of 20: x = 1280 -
        // 20 - 200 = 1060 at the reference size.
        auto& corner = f.add("corner", Box{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}});
        // Stretched across the width, so -40 means 40 less than the canvas: 1240, with 20 free at
        // each side.
        auto& bar = f.add("bar", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 100}});
        auto& panel = f.add("panel", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 400}});
        f.ui().layout();
        EXPECT_NEAR(f.canvas->scaleFactor(), c.scale, 1e-4f);
        expectRect(UiFixture::rect(corner).canvasRect(), c.corner, "corner");
        expectRect(UiFixture::rect(bar).canvasRect(), c.bar, "bar");
        expectRect(UiFixture::rect(panel).canvasRect(), c.panel, "panel");
    }
}

TEST(UiLayoutTest, ScaleAndNestingComposeAboutThePivot) {
    UiFixture f;
    auto& parent = f.add("parent", Box{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    // The pivot is the lower left corner, so doubling leaves that corner at 100, 100 and moves the
    // upper right one to 900, 500. The child hangs from there and doubles as well, to 100 by 100,
    // which puts it at 800, 400.
    parent.transform().setLocalScale({2, 2, 1});
    auto& child = f.add("child", Box{{1, 1}, {1, 1}, {1, 1}, {}, {50, 50}}, &parent);
    f.ui().layout();
    expectRect(UiFixture::rect(parent).canvasRect(), {100, 100, 800, 400}, "parent");
    expectRect(UiFixture::rect(child).canvasRect(), {800, 400, 100, 100}, "child");
}

TEST(UiLayoutTest, FlexibleWidthsShareARowAsTheTabStripUsesThem) {
    UiFixture f;
    auto& strip = f.add("strip", Box{{0, 0}, {0, 0}, {0, 0}, {}, {1720, 20}});
    auto& group = strip.addComponent<eng::ui::LayoutGroup>(eng::ui::LayoutKind::Horizontal);
    // With both sizes under the group's control, the bars take their share of the width and the
    // strip's height of 20 instead of the 100 by 100 of their Box.
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandHeight = true;
    const float x = 330.0f / 1720;
    // The middle bar is centred on (234 + 616 + 170) / 1720 = 0.5930, so the left one ends half a
    // bar earlier: 0.5930 - 0.0959 = 0.4971. The three fractions add up to 1, so each is directly
    // that bar's share of the row.
    const float left = (234.0f + 2 * 308 + 170) / 1720 - x / 2;
    const float widths[] = {left, x, 1 - x - left};
    eng::GameObject* bars[3];
    for (int i = 0; i < 3; ++i) {
        bars[i] = &f.add("bar" + std::to_string(i), Box{}, &strip);
        bars[i]->addComponent<eng::ui::LayoutElement>().flexibleWidth = widths[i];
    }
    f.ui().layout();
    EXPECT_NEAR(UiFixture::rect(*bars[0]).canvasRect().width / 1720, 0.4971f, 1e-4f);
    EXPECT_NEAR(UiFixture::rect(*bars[1]).canvasRect().width / 1720, 0.1919f, 1e-4f);
    EXPECT_NEAR(UiFixture::rect(*bars[2]).canvasRect().width / 1720, 0.3110f, 1e-4f);
    // The looser tolerance allows for the rounded 0.4971: an error of 0.00005 is already 0.086
    // over 1720 units.
    EXPECT_NEAR(UiFixture::rect(*bars[1]).canvasRect().x, 0.4971f * 1720, 0.2f);
    EXPECT_FLOAT_EQ(UiFixture::rect(*bars[2]).canvasRect().height, 20);
}

TEST(UiLayoutTest, AFittingListGrowsWithItsRowsAndSkipsHiddenOnes) {
    UiFixture f;
    // The height starts at 0, so whatever height the list ends up with comes from its rows.
    auto& list = f.add("list", Box{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0}});
    auto& group = list.addComponent<eng::ui::LayoutGroup>(eng::ui::LayoutKind::Vertical);
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    group.fitContent = true;
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    for (int i = 0; i < 5; ++i)
        f.add("row" + std::to_string(i), Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 30}}, &list);
    // A hidden row gives up its gap as well as its height, so row3 moves up into third place.
    list.transform().child(2).gameObject().setActive(false);
    f.ui().layout();
    // 4 rows of 30, 3 gaps of 4, padding 5 + 5.
    expectRect(UiFixture::rect(list).canvasRect(), {0, 720 - 142, 1280, 142}, "list");
    // As third visible row it lies below the padding of 5 and two steps of 30 + 4. Its width is
    // the list's 1280 less 10 of padding at each side.
    expectRect(UiFixture::rect(list.transform().child(3).gameObject()).canvasRect(),
               {10, 720 - 5 - 2 * 34 - 30, 1260, 30}, "row3");
}

TEST(UiLayoutTest, AGridFillsRowsAcrossAndFitsItsHeight) {
    UiFixture f;
    // 330 holds three cells of 100 with gaps of 10, which take 320; a fourth would need 430. Seven
    // cells therefore fill three rows.
    auto& grid = f.add("grid", Box{{0, 1}, {0, 1}, {0, 1}, {}, {330, 0}});
    auto& group = grid.addComponent<eng::ui::LayoutGroup>(eng::ui::LayoutKind::Grid);
    group.cellSize = {100, 50};
    group.gridSpacing = {10, 10};
    group.fitContent = true;
    for (int i = 0; i < 7; ++i)
        f.add("cell" + std::to_string(i), Box{}, &grid);
    f.ui().layout();
    EXPECT_FLOAT_EQ(UiFixture::rect(grid).canvasRect().height, 3 * 50 + 2 * 10);
    // Index 4 is the second cell of the second row: x = 100 + 10, and its lower edge is 50 + 10 +
    // 50 = 110 below the top.
    expectRect(UiFixture::rect(grid.transform().child(4).gameObject()).canvasRect(),
               {110, 720 - 110, 100, 50}, "cell4");
}

// A viewport 300 high over content of pContentHeight, the ScrollRect on the viewport's parent.
struct ScrollTree {
    // The content hangs from the viewport's top edge by its own top, at canvas height 100 + 300 =
    // 400. Raising anchoredPosition.y therefore scrolls towards the end of the content.
    explicit ScrollTree(UiFixture& f, float pContentHeight) {
        view = &f.add("view", Box{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 300}});
        viewport = &f.addImage("viewport", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}, view);
        viewport->addComponent<eng::ui::RectMask>();
        content = &f.add("content", Box{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, pContentHeight}}, viewport);
        scroll = &view->addComponent<eng::ui::ScrollRect>();
        scroll->setContent(content->getComponent<eng::ui::RectTransform>());
    }
    [[nodiscard]] float top() const {
        return content->getComponent<eng::ui::RectTransform>()->canvasRect().yMax();
    }
    // Borrowed from the fixture, which must outlive this tree.
    eng::GameObject *view, *viewport, *content;
    eng::ui::ScrollRect* scroll;
};

TEST(UiLayoutTest, ScrollContentIsHeldInsideItsViewport) {
    struct Case {
        const char* name;
        float contentHeight;
        std::function<void(ScrollTree&)> act;
        float top; // canvas y of the content's top edge; the viewport's top is at 400
        float normalizedY;
    };
    // Content of 1000 in a viewport of 300 can travel 700, so its top moves between 400 and 1100.
    // Normalized 1 is the top and 0 the bottom: a drag of 350 is half the way, giving 750 and 0.5.
    // Content of 200 has no travel, so it stays at 400 and reports 1.
    const Case cases[] = {
        {"at rest it shows the top", 1000, [](ScrollTree&) {}, 400, 1},
        {"dragged up within range", 1000,
         [](ScrollTree& t) { t.content->getComponent<eng::ui::RectTransform>()->anchoredPosition.y += 350; },
         750, 0.5f},
        {"dragged past the end stops at the bottom", 1000,
         [](ScrollTree& t) { t.content->getComponent<eng::ui::RectTransform>()->anchoredPosition.y += 5000; },
         1100, 0},
        {"dragged down past the top stops at the top", 1000,
         [](ScrollTree& t) { t.content->getComponent<eng::ui::RectTransform>()->anchoredPosition.y -= 80; },
         400, 1},
        {"normalized position 0 shows the bottom", 1000,
         [](ScrollTree& t) { t.scroll->setVerticalNormalizedPosition(0); }, 1100, 0},
        {"normalized position out of range is held", 1000,
         [](ScrollTree& t) { t.scroll->setVerticalNormalizedPosition(7); }, 400, 1},
        {"short content stays at the top", 200,
         [](ScrollTree& t) { t.content->getComponent<eng::ui::RectTransform>()->anchoredPosition.y += 90; },
         400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        ScrollTree tree(f, c.contentHeight);
        // The heights must be settled before act runs, since a normalized position only means
        // something relative to them.
        f.ui().layout();
        c.act(tree);
        // A drag in these cases writes the position without any limit; the held position is read
        // after this second pass.
        f.ui().layout();
        EXPECT_NEAR(tree.top(), c.top, 0.01f);
        EXPECT_NEAR(tree.scroll->normalizedPosition().y, c.normalizedY, 1e-4f);
    }
}

TEST(UiLayoutTest, TheRaycastPicksTheTopmostTargetThatTakesThePointer) {
    struct Case {
        const char* name;
        std::function<void(UiFixture&, eng::GameObject& pBack, eng::GameObject& pFront)> setup;
        const char* expected; // "" for none
    };
    const Case cases[] = {
        {"the later sibling draws over the earlier", [](UiFixture&, eng::GameObject&, eng::GameObject&) {},
         "front"},
        {"a group that does not block lets it through",
         [](UiFixture&, eng::GameObject&, eng::GameObject& front) {
             front.addComponent<eng::ui::CanvasGroup>().blocksRaycasts = false;
         },
         "back"},
        {"a graphic that is no raycast target lets it through",
         [](UiFixture&, eng::GameObject&, eng::GameObject& front) {
             front.getComponent<eng::ui::Image>()->raycastTarget = false;
         },
         "back"},
        {"a disabled graphic lets it through",
         [](UiFixture&, eng::GameObject&, eng::GameObject& front) {
             front.getComponent<eng::ui::Image>()->setEnabled(false);
         },
         "back"},
        {"an inactive object lets it through",
         [](UiFixture&, eng::GameObject&, eng::GameObject& front) { front.setActive(false); }, "back"},
        {"a transparent group still blocks",
         [](UiFixture&, eng::GameObject&, eng::GameObject& front) {
             // Alpha changes what is seen, not what takes the pointer; blocksRaycasts is the
             // switch for that.
             front.addComponent<eng::ui::CanvasGroup>().alpha = 0;
         },
         "front"},
        {"a canvas sorted above wins whatever its order",
         [](UiFixture& f, eng::GameObject&, eng::GameObject&) {
             auto& top = f.h.create("Overlay");
             // Overlay is a separate root beside the fixture's canvas, so the sorting order
             // decides between the two, not their place in a tree.
             top.addComponent<eng::ui::Canvas>().sortingOrder = 5;
             auto& cover = f.h.create("cover", &top);
             cover.addComponent<eng::ui::RectTransform>().stretch();
             cover.addComponent<eng::ui::Image>();
         },
         "cover"},
        {"a mask clips where its children take the pointer",
         [](UiFixture& f, eng::GameObject& back, eng::GameObject& front) {
             // With back out of the way, front is the only one that could answer, and an empty
             // result shows that the mask stopped it.
             back.getComponent<eng::ui::Image>()->raycastTarget = false;
             // The mask covers 0 to 50 in both directions, so the pointer at 200, 200 is outside
             // it.
             auto& mask = f.add("mask", Box{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}});
             mask.addComponent<eng::ui::RectMask>();
             front.transform().setParent(&mask.transform(), true);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        // back covers 100 to 300 and front 150 to 350 in both directions, so the point 200, 200
        // lies in both and the outcome depends on the setup alone.
        auto& back = f.addImage("back", Box{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
        auto& front = f.addImage("front", Box{{0, 0}, {0, 0}, {0, 0}, {150, 150}, {200, 200}});
        c.setup(f, back, front);
        eng::GameObject* hit = f.hitAt({200, 200});
        EXPECT_EQ(hit ? hit->name() : "", c.expected);
    }
}

TEST(UiLayoutTest, TheDrawListFollowsTreeOrderWithGroupAlphaAndMasks) {
    UiFixture f;
    auto& panel = f.addImage("panel", Box{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}});
    // Group alphas multiply down the tree: the panel is drawn at 0.5 and inner at 0.5 * 0.5 =
    // 0.25, while after stands outside both groups and keeps 1.
    panel.addComponent<eng::ui::CanvasGroup>().alpha = 0.5f;
    // The mask clips what is below it, not the graphic on its own object, so panel is unclipped
    // and inner carries the panel's rectangle as its clip.
    panel.addComponent<eng::ui::RectMask>();
    auto& inner = f.addImage("inner", Box{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}}, &panel);
    inner.addComponent<eng::ui::CanvasGroup>().alpha = 0.5f;
    f.addImage("after", Box{});
    f.ui().layout();
    const auto list = f.ui().drawList();
    // Asserted, because the entries are indexed below. The canvas has no graphic and so adds no
    // entry.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rect->gameObject().name(), "panel");
    EXPECT_FALSE(list[0].clipped);
    EXPECT_FLOAT_EQ(list[0].alpha, 0.5f);
    EXPECT_EQ(list[1].rect->gameObject().name(), "inner");
    EXPECT_TRUE(list[1].clipped);
    EXPECT_EQ(list[1].clip, (Rect{0, 0, 400, 400}));
    EXPECT_FLOAT_EQ(list[1].alpha, 0.25f);
    EXPECT_EQ(list[2].rect->gameObject().name(), "after");
    EXPECT_FLOAT_EQ(list[2].alpha, 1);
}

} // namespace

namespace {

TEST(UiLayoutTest, ACanvasBelowAnotherIsDrawnOnceInItsOwnSortingPlace) {
    UiFixture f;
    // The default Box is 100 by 100, but with a Canvas on it the layer spans the window, which is
    // why the stretched popup measures 1280 by 720.
    auto& popupLayer = f.add("PopupLayer", Box{});
    // PopupLayer is added before hud, so tree order alone would draw popup first; the higher
    // sorting order puts it last.
    popupLayer.addComponent<eng::ui::Canvas>().sortingOrder = 1;
    f.addImage("popup", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}, &popupLayer);
    f.addImage("hud", Box{});
    f.ui().layout();
    const auto list = f.ui().drawList();
    // A nested canvas visited both as a child and as a canvas of its own would list popup twice
    // and give three entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].rect->gameObject().name(), "hud");
    EXPECT_EQ(list[1].rect->gameObject().name(), "popup");
    EXPECT_EQ(list[1].rect->canvasRect(), (eng::Rect{0, 0, 1280, 720})); // the whole window
}

} // namespace
