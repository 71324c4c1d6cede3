// A shop-like screen of about 60 widgets for the UI renderer's screenshots, benchmark and allocation
// checks: a header with counters, a 9-sliced cream panel, buttons with icons (one disabled and grey), a
// radial cool-down, a half-full bar, a portrait, and a scroll view whose content overflows its viewport.
// Named boxes let tests find where things are drawn.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "tests/testkit/HeadlessEngine.h"

#include <string>

namespace rendertest {

// The constructor builds the whole tree inside the engine it is given. The struct keeps only a
// reference and plain pointers into that tree, so the engine must outlive it, and destroying the
// struct removes no objects.
struct DemoScreen {
    // The bars' fill amounts depend on this count: the sixth row gets 0.2 + 0.15 * 5 = 0.95, while
    // a seventh would ask for 1.1, more than a full bar.
    static constexpr int ROWS = 6;

    explicit DemoScreen(testkit::HeadlessEngine& pH) : h(pH) {
        eng::GameObject& canvasObject = h.create("Canvas");
        canvasObject.addComponent<eng::ui::Canvas>().matchWidthOrHeight = 1;
        root = &canvasObject;
        eng::GameObject& header =
            box("header", canvasObject, {0, 1}, {1, 1}, {0, -40}, {0, 80}, "ui_overlay");
        text(box("title", header, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 60}, nullptr), "SHOP", 44, true);
        for (int i = 0; i < 2; ++i) {
            // The counters are 230 apart and 200 wide, which leaves 30 between gold at x = 130 and
            // gems at x = 360.
            eng::GameObject& counter = box(i == 0 ? "gold" : "gems", header, {0, 0.5f}, {0, 0.5f},
                                           {130.0f + 230 * i, 0}, {200, 50}, "ui_bar_track");
            box("icon", counter, {0, 0.5f}, {0, 0.5f}, {10, 0}, {56, 56}, i == 0 ? "i_coin_1" : "i_gem_1");
            text(box("value", counter, {0, 0}, {1, 1}, {20, 0}, {-40, 0}, nullptr),
                 i == 0 ? "<color=#FFC928>12 500</color>" : "<color=#E040FB>340</color>", 28, true);
        }
        box("close", header, {1, 0.5f}, {1, 0.5f}, {-50, 0}, {70, 70}, "b_close_1")
            .addComponent<eng::ui::Button>();

        panel = &box("panel", canvasObject, {0, 0}, {0, 0}, {320, 330}, {580, 460}, "ui_panel");
        // getComponent finds an Image here only because box() was given a sprite name. Changing
        // that argument to nullptr would make this a null dereference, and the same goes for the
        // other boxes styled this way below.
        panel->getComponent<eng::ui::Image>()->type = eng::ui::ImageType::Sliced;
        text(box("caption", *panel, {0.5f, 1}, {0.5f, 1}, {0, -45}, {500, 50}, nullptr), "DAILY OFFERS", 36,
             true);
        eng::ui::Text& body = text(box("body", *panel, {0.5f, 1}, {0.5f, 1}, {0, -110}, {520, 70}, nullptr),
                                   "Fresh offers every day. Buy now before the timer runs out!", 19, false);
        body.color = {0.23f, 0.16f, 0.10f, 1};
        const char* sprites[3] = {"ui_button_green", "ui_button_blue", "ui_button_green"};
        const char* captions[3] = {"BUY", "INFO", "SOLD"};
        for (int i = 0; i < 3; ++i) {
            // Buttons stand at x = 105, 290 and 475, so a width of 165 leaves 20 between them. The
            // slots above use the same x positions, which keeps each slot over its button.
            eng::GameObject& b = box("button" + std::to_string(i), *panel, {0, 0}, {0, 0},
                                     {105.0f + 185 * i, 60}, {165, 70}, sprites[i]);
            b.getComponent<eng::ui::Image>()->type = eng::ui::ImageType::Sliced;
            b.addComponent<eng::ui::Button>();
            text(box("label", b, {0, 0}, {1, 1}, {0, 2}, {}, nullptr), captions[i], 30, true);
            buttons[i] = &b;
        }
        // Being disabled and looking grey are set separately here, one on the Button and one on
        // its Image.
        buttons[2]->getComponent<eng::ui::Button>()->setInteractable(false);
        buttons[2]->getComponent<eng::ui::Image>()->material = eng::ui::UiMaterial::Grey;
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& slot = box("slot" + std::to_string(i), *panel, {0, 0}, {0, 0},
                                        {105.0f + 185 * i, 250}, {150, 150}, "ui_frame");
            // The middle slot holds a skeleton in place of an icon. Its box gets no sprite, so the
            // object carries no Image beside the SkeletonGraphic, and the continue skips the icon
            // below.
            if (i == 1) { // an animated chest figure
                chest = &box("chest", slot, {0, 0}, {1, 1}, {}, {-20, -20}, nullptr)
                             .addComponent<eng::ui::SkeletonGraphic>("chest");
                chest->setAnimation(0, "idleClose", true);
                continue;
            }
            box("icon", slot, {0, 0}, {1, 1}, {}, {-20, -20}, i == 0 ? "icon_rifleman_1" : "b4")
                .getComponent<eng::ui::Image>()
                ->preserveAspect = true;
        }

        eng::GameObject& side =
            box("side", canvasObject, {1, 0}, {1, 0}, {-300, 330}, {520, 460}, "ui_frame");
        side.getComponent<eng::ui::Image>()->type = eng::ui::ImageType::Sliced;
        eng::GameObject& search = box("search", side, {0, 1}, {1, 1}, {0, -30}, {-40, 40}, "ui_white");
        search.getComponent<eng::ui::Image>()->color = {0.93f, 0.93f, 0.93f, 1};
        field = &search.addComponent<eng::ui::InputField>();
        eng::ui::Text& typed =
            text(box("text", search, {0, 0}, {1, 1}, {0, 0}, {-20, 0}, nullptr), "", 22, false);
        typed.color = {0.23f, 0.16f, 0.10f, 1};
        typed.alignment = eng::ui::TextAnchor::MiddleLeft;
        // The label is linked before setText, so the field already has a Text to show "gem" in.
        field->textComponent = &typed;
        field->setText("gem");
        eng::GameObject& viewport = box("viewport", side, {0, 0}, {1, 1}, {0, -30}, {-40, -100}, "ui_white");
        viewport.getComponent<eng::ui::Image>()->color = {0.85f, 0.78f, 0.64f, 1};
        viewport.addComponent<eng::ui::RectMask>();
        eng::GameObject& content = box("content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, nullptr);
        // box() leaves the pivot at its default, so it is set here to the top edge, matching the
        // top anchors: the content hangs down from the top of the viewport.
        content.getComponent<eng::ui::RectTransform>()->pivot = {0.5f, 1};
        // The side box is 460 high and the viewport 100 less, so a content height of 600 exceeds
        // the 360 visible by 240 and there is something to scroll.
        content.getComponent<eng::ui::RectTransform>()->sizeDelta = {0, 600};
        // The scroll component sits on the side box, while the mask that clips the rows sits on
        // the viewport inside it.
        auto& scroll = side.addComponent<eng::ui::ScrollRect>();
        scroll.setContent(content.getComponent<eng::ui::RectTransform>());
        for (int i = 0; i < ROWS; ++i) {
            // Rows are 115 apart and 105 high, leaving 10 between them: y runs -60, -175, -290 and
            // so on down to -635.
            eng::GameObject& row = box("row" + std::to_string(i), content, {0, 1}, {1, 1},
                                       {0, -60.0f - 115 * i}, {-20, 105}, "ui_button_blue");
            row.getComponent<eng::ui::Image>()->type = eng::ui::ImageType::Sliced;
            box("icon", row, {0, 0.5f}, {0, 0.5f}, {55, 0}, {80, 80}, "i_gem_1");
            text(box("name", row, {0, 0}, {1, 0}, {60, 52}, {-160, 60}, nullptr),
                 "GEM PACK " + std::to_string(i + 1), 28, true);
            eng::GameObject& bar = box("bar", row, {0, 0}, {1, 0}, {60, 22}, {-160, 22}, "ui_bar_track");
            bar.getComponent<eng::ui::Image>()->type = eng::ui::ImageType::Sliced;
            eng::GameObject& fill = box("fill", bar, {0, 0}, {1, 1}, {}, {}, "ui_bar_fill");
            auto* f = fill.getComponent<eng::ui::Image>();
            f->type = eng::ui::ImageType::Filled;
            // Each row shows a different amount, from 0.2 in steps of 0.15, so fills[2] is the
            // half-full bar.
            f->setFillAmount(0.2f + 0.15f * static_cast<float>(i));
            fills[i] = f;
        }

        cooldown = &box("cooldown", canvasObject, {0.5f, 0}, {0.5f, 0}, {15, 150}, {90, 90}, "ui_white");
        auto* c = cooldown->getComponent<eng::ui::Image>();
        c->color = {1, 0.32f, 0.34f, 1};
        c->type = eng::ui::ImageType::Filled;
        c->fillMethod = eng::ui::FillMethod::Radial360;
        c->fillOrigin = 0;
        // A quarter of the radial fill, so the cool-down is neither empty nor whole.
        c->setFillAmount(0.25f);
        box("setting", canvasObject, {0.5f, 0}, {0.5f, 0}, {15, 290}, {90, 90}, "b_setting_1");
        box("missing", canvasObject, {0.5f, 0}, {0.5f, 0}, {15, 430}, {90, 90}, "no_such_sprite");
    }

    // Creates a child of pParent with a RectTransform, and an Image only when pSprite is not null.
    // pMin and pMax are the anchors, and pSize goes to sizeDelta as it is; callers whose anchors
    // span the parent on an axis pass zero or a negative size there, such as -40 for a margin.
    eng::GameObject& box(std::string pName, eng::GameObject& pParent, eng::Vec2 pMin, eng::Vec2 pMax,
                         eng::Vec2 pAt, eng::Vec2 pSize, const char* pSprite) {
        eng::GameObject& o = h.create(std::move(pName), &pParent);
        auto& r = o.addComponent<eng::ui::RectTransform>();
        r.setAnchors(pMin, pMax);
        r.anchoredPosition = pAt;
        r.sizeDelta = pSize;
        if (pSprite) o.addComponent<eng::ui::Image>(pSprite);
        // Counts box() calls only, so the canvas object is left out. The constructor ends with 62.
        ++widgets;
        return o;
    }
    // Adds a Text to an object that already exists, usually a fresh box() without a sprite. Labels
    // are no raycast targets, so a caption does not come between the pointer and its button.
    eng::ui::Text& text(eng::GameObject& pObject, std::string pText, int pSize, bool pDisplay) {
        auto& t = pObject.addComponent<eng::ui::Text>(std::move(pText));
        t.fontSize = pSize;
        t.face = pDisplay ? eng::ui::FontFace::Display : eng::ui::FontFace::Body;
        t.raycastTarget = false;
        return t;
    }
    // pObject's box on the canvas.
    static eng::Rect rectOf(eng::GameObject& pObject) {
        // pObject must have a RectTransform, as everything made by box() does; the result of
        // getComponent is used without a null check.
        return pObject.getComponent<eng::ui::RectTransform>()->canvasRect();
    }

    testkit::HeadlessEngine& h;
    eng::GameObject* root = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* cooldown = nullptr;
    // In order BUY, INFO and the disabled SOLD.
    eng::GameObject* buttons[3] = {};
    eng::ui::Image* fills[ROWS] = {};
    eng::ui::SkeletonGraphic* chest = nullptr;
    eng::ui::InputField* field = nullptr;
    int widgets = 0;
};

} // namespace rendertest
