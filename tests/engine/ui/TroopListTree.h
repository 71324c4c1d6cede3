// A barrack-like screen for allocation checks and benchmarks: a header and a scrolling grid of 60 troop
// cards (frame button, rarity plate, icon, level and name texts, count badge, info button), about 500
// widgets; and 200 looping tweens on them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "tests/testkit/HeadlessEngine.h"

#include <string>

namespace uitest {

// Builds a large widget tree in its constructor and starts endless tweens on it, which gives
// callers a steady load to measure. Each widget goes through box, which sets the rectangle, adds
// an image if asked and counts the object: 9 for the frame of the screen and 8 for each of the 60
// cards make 489, the Canvas not included. The engine is borrowed and must outlive this object.
// Nothing is torn down here, so widgets and tweens stay with the engine.
struct TroopListTree {
    static constexpr int CARDS = 60;

    explicit TroopListTree(testkit::HeadlessEngine& pH) : h(pH) {
        h.engine().input().setScreenSize({1280, 720});
        eng::GameObject& canvasObject = h.create("Canvas");
        // A match of 1 scales by the window's height alone, so a wider window adds canvas width
        // instead of enlarging the cards.
        canvasObject.addComponent<eng::ui::Canvas>().matchWidthOrHeight = 1;
        eng::GameObject& view = box("MenuBarrack", canvasObject, {0, 0}, {1, 1}, {}, {}, "ui_panel");
        eng::GameObject& header = box("header", view, {0, 1}, {1, 1}, {0, -50}, {0, 100}, "ui_overlay");
        box("title", header, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 60}, nullptr)
            .addComponent<eng::ui::Text>("BARRACK");
        box("gold", header, {0, 0.5f}, {0, 0.5f}, {150, 0}, {200, 50}, nullptr)
            .addComponent<eng::ui::Text>("<color=#FFC928>3500</color>");
        box("gem", header, {0, 0.5f}, {0, 0.5f}, {400, 0}, {200, 50}, nullptr)
            .addComponent<eng::ui::Text>("<color=#B9339E>50</color>");
        box("btnClose", header, {1, 0.5f}, {1, 0.5f}, {-60, 0}, {80, 80}, "b_close_1")
            .addComponent<eng::ui::Button>();
        // The anchors stretch over the parent, so the size is a difference: 1280 - 40 = 1240 wide
        // and 720 - 120 = 600 high, which leaves room for the header.
        eng::GameObject& scrollView = box("scroll", view, {0, 0}, {1, 1}, {0, -50}, {-40, -120}, nullptr);
        eng::GameObject& viewport = box("viewport", scrollView, {0, 0}, {1, 1}, {}, {}, "ui_white");
        viewport.addComponent<eng::ui::RectMask>();
        eng::GameObject& content = box("content", viewport, {0, 1}, {1, 1}, {}, {0, 0}, nullptr);
        // With anchors and pivot on the viewport's top edge, the content grows downwards when its
        // height is fitted, and the first row stays where it is.
        content.getComponent<eng::ui::RectTransform>()->pivot = {0.5f, 1};
        auto& grid = content.addComponent<eng::ui::LayoutGroup>(eng::ui::LayoutKind::Grid);
        // The content is 1240 wide, 1220 inside the padding. Six cards take 6 * 190 + 5 * 12 =
        // 1200 and a seventh does not fit, so 60 cards make ten rows.
        grid.cellSize = {190, 240};
        grid.gridSpacing = {12, 12};
        grid.padding = {10, 10, 10, 10};
        // The content was created with height 0; its real height comes from the rows.
        grid.fitContent = true;
        auto& scroll = scrollView.addComponent<eng::ui::ScrollRect>();
        scroll.setContent(content.getComponent<eng::ui::RectTransform>());
        auto& tweens = eng::ui::TweenSystem::of(h.engine());
        // Room for more than the 200 tweens started below.
        tweens.reserve(256);
        for (int i = 0; i < CARDS; ++i) {
            eng::GameObject& card =
                box("card" + std::to_string(i), content, {0, 1}, {0, 1}, {}, {190, 240}, "ui_frame");
            card.addComponent<eng::ui::Button>();
            box("rarity", card, {0, 0}, {1, 1}, {}, {-12, -12}, "ui_bar_track");
            eng::GameObject& icon =
                box("icon", card, {0.5f, 0.6f}, {0.5f, 0.6f}, {}, {128, 128}, "icon_rifleman_1");
            // Levels repeat from 1 to 9: card 8 shows LV 9 and card 9 shows LV 1 again.
            box("level", card, {0, 0}, {0, 0}, {40, 24}, {70, 36}, nullptr)
                .addComponent<eng::ui::Text>("LV " + std::to_string(i % 9 + 1));
            box("name", card, {0.5f, 0}, {0.5f, 0}, {0, 60}, {170, 36}, nullptr)
                .addComponent<eng::ui::Text>("RIFLEMAN");
            eng::GameObject& badge = box("badge", card, {1, 1}, {1, 1}, {-20, -20}, {40, 40}, "ui_badge");
            box("count", badge, {0, 0}, {1, 1}, {}, {}, nullptr).addComponent<eng::ui::Text>("x3");
            box("btnInfo", card, {0, 1}, {0, 1}, {24, -24}, {40, 40}, "b_setting_1")
                .addComponent<eng::ui::Button>();
            // Three or four tweens a card: 200 in all.
            tweens.scale(icon.transform(), {1.1f, 1.1f, 1}, 0.6f).setLoops(-1, eng::ui::LoopType::Yoyo);
            // The image is used unchecked, which holds because badge, card and icon were all given
            // a sprite name and so have one. A loop count of -1 keeps the tween running, so the
            // number of tweens stays constant during a measurement.
            tweens.fade(*badge.getComponent<eng::ui::Image>(), 0.4f, 0.8f)
                .setLoops(-1, eng::ui::LoopType::Yoyo);
            tweens.color(*card.getComponent<eng::ui::Image>(), {1, 0.9f, 0.6f, 1}, 1.2f)
                .setLoops(-1, eng::ui::LoopType::Yoyo);
            // 60 * 3 + 20 = 200. The allocation test asserts this number, so a change here or to
            // CARDS has to be matched there.
            if (i < 20)
                tweens.fill(*icon.getComponent<eng::ui::Image>(), 0.5f, 1.5f)
                    .setLoops(-1, eng::ui::LoopType::Restart);
        }
    }

    // A box under pParent; pSprite null for none.
    eng::GameObject& box(std::string pName, eng::GameObject& pParent, eng::Vec2 pMin, eng::Vec2 pMax,
                         eng::Vec2 pAt, eng::Vec2 pSize, const char* pSprite) {
        eng::GameObject& o = h.create(std::move(pName), &pParent);
        auto& r = o.addComponent<eng::ui::RectTransform>();
        // Anchors are fractions of the parent. Where both are equal the size is absolute; where
        // they differ it is added to the stretched span.
        r.setAnchors(pMin, pMax);
        r.anchoredPosition = pAt;
        r.sizeDelta = pSize;
        if (pSprite) o.addComponent<eng::ui::Image>(pSprite);
        ++widgets;
        return o;
    }

    testkit::HeadlessEngine& h;
    int widgets = 0;
};

} // namespace uitest
