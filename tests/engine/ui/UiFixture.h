// A canvas on a headless engine and a helper that adds boxes to it, for the widget tests.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/testkit/HeadlessEngine.h"

#include <string>

namespace uitest {

// Puts a canvas on a headless engine of its own and adds boxes with given anchors, pivot, position
// and size, so a test can state its geometry in one line. A default Box is 100 by 100 in the
// middle of its parent. Adding a box does not run the layout: a test calls layout before it reads
// rectangles, or uses hitAt, which does so itself.
struct Box {
    eng::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{}, size{100, 100};
};

class UiFixture {
public:
    explicit UiFixture(eng::Vec2 pScreen = {1280, 720}) {
        h.engine().input().setScreenSize(pScreen);
        canvasObject = &h.create("Canvas");
        canvas = &canvasObject->addComponent<eng::ui::Canvas>();
    }

    eng::GameObject& add(std::string pName, const Box& pBox, eng::GameObject* pParent = nullptr) {
        eng::GameObject& o = h.create(std::move(pName), pParent ? pParent : canvasObject);
        auto& r = o.addComponent<eng::ui::RectTransform>();
        r.setAnchors(pBox.anchorMin, pBox.anchorMax);
        r.pivot = pBox.pivot;
        r.anchoredPosition = pBox.position;
        r.sizeDelta = pBox.size;
        return o;
    }
    // A box with a white image.
    eng::GameObject& addImage(std::string pName, const Box& pBox, eng::GameObject* pParent = nullptr) {
        eng::GameObject& o = add(std::move(pName), pBox, pParent);
        o.addComponent<eng::ui::Image>("ui_white");
        return o;
    }
    // For objects made by add or addImage; one without a RectTransform would be a null
    // dereference.
    static eng::ui::RectTransform& rect(eng::GameObject& pObject) {
        return *pObject.getComponent<eng::ui::RectTransform>();
    }
    eng::ui::UiSystem& ui() { return eng::ui::UiSystem::of(h.engine()); }
    // The object the pointer would reach at pPixels, or null.
    eng::GameObject* hitAt(eng::Vec2 pPixels) {
        // Without this the raycast would work on the boxes as they stood at the last layout.
        ui().layout();
        const eng::ui::DrawItem* hit = ui().raycast(pPixels);
        return hit ? &hit->rect->gameObject() : nullptr;
    }

    // Declared first, so it is destroyed last; the two pointers below only borrow from it.
    testkit::HeadlessEngine h;
    eng::GameObject* canvasObject = nullptr;
    eng::ui::Canvas* canvas = nullptr;
};

} // namespace uitest
