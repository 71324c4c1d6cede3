// The building blocks of the game's screen layouts: boxes, images, labels and buttons under a parent,
// laid out in the 1280x720 reference resolution of the screens' canvases. Each screen's layout lives in
// its own file of scenes/ and uses these.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewSwitcher.h"

#include <functional>
#include <string>
#include <utility>

namespace screen_layout {

using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;

inline constexpr Vec2 REFERENCE{1280, 720};
inline const eng::Color GOLD_TEXT{1.0f, 0.79f, 0.16f, 1};
inline const eng::Color DARK_TEXT{0.25f, 0.16f, 0.08f, 1};
inline const eng::Color CLEAR{1, 1, 1, 0};

// Builds boxes under a parent: stretched over it, or a point-anchored box whose centre sits at pAt
// from the parent's bottom-left corner (or from pAnchor).
struct Builder {
    eng::Scene& scene;

    GameObject& object(const char* pName, GameObject& pParent) {
        return *scene.createObject(pName, &pParent.transform());
    }
    GameObject& stretched(const char* pName, GameObject& pParent) {
        GameObject& o = object(pName, pParent);
        ui::rectOf(o).stretch();
        return o;
    }
    GameObject& box(const char* pName, GameObject& pParent, Vec2 pAt, Vec2 pSize, Vec2 pAnchor = {0, 0}) {
        GameObject& o = object(pName, pParent);
        ui::RectTransform& r = ui::rectOf(o);
        r.setAnchors(pAnchor, pAnchor);
        r.anchoredPosition = pAt;
        r.sizeDelta = pSize;
        return o;
    }
    ui::Image& image(GameObject& pObject, const char* pSprite, bool pRaycast = false) {
        ui::Image& i = pObject.addComponent<ui::Image>(pSprite);
        i.raycastTarget = pRaycast;
        return i;
    }
    ui::Text& label(GameObject& pParent, const char* pName, Vec2 pAt, Vec2 pSize, std::string pText,
                    int pFont, eng::Color pColor = eng::Color::white(),
                    ui::FontFace pFace = ui::FontFace::Display) {
        GameObject& o = box(pName, pParent, pAt, pSize);
        ui::Text& t = o.addComponent<ui::Text>(std::move(pText));
        t.fontSize = pFont;
        t.face = pFace;
        t.color = pColor;
        t.raycastTarget = false;
        return t;
    }
    ui::Button& button(GameObject& pParent, const char* pName, Vec2 pAt, Vec2 pSize, const char* pSprite,
                       const char* pCaption, std::function<void()> pClick) {
        GameObject& o = box(pName, pParent, pAt, pSize);
        image(o, pSprite, true).type = ui::ImageType::Sliced;
        ui::Button& b = o.addComponent<ui::Button>();
        if (pCaption != nullptr && *pCaption != '\0') {
            GameObject& caption = stretched("label", o);
            ui::Text& t = caption.addComponent<ui::Text>(pCaption);
            t.fontSize = 34;
            t.face = ui::FontFace::Display;
            t.raycastTarget = false;
        }
        b.onClick.addForever(std::move(pClick));
        return b;
    }
};

// Calls pMethod on the component while it lives.
template <class T> std::function<void()> call(T& pView, void (T::*pMethod)()) {
    eng::Ref<T> ref = &pView;
    return [ref, pMethod] {
        if (T* v = ref.get()) (v->*pMethod)();
    };
}

// A dimmed full-screen backdrop and a centred panel over it.
inline GameObject& panel(Builder& b, GameObject& pView, Vec2 pSize) {
    GameObject& dim = b.stretched("dim", pView);
    b.image(dim, "ui_overlay", true);
    GameObject& p = b.box("panel", pView, {640, 360}, pSize);
    b.image(p, "ui_panel").type = ui::ImageType::Sliced;
    return p;
}

// What a screen's layout adds itself to: the scene, the screens' canvas and its view switch (a view is
// a stretched child of the canvas, registered under its "GoTo ..." event), and the popup layer with its
// inactive templates (a popup is registered by name and cloned from its template under the layer).
struct ScreenContext {
    Builder& b;
    GameObject& canvas;
    ui::ViewSwitcher& views;
    GameObject& popupLayer;
    GameObject& templates;

    // An inactive view under the canvas, shown by "GoTo " + pName.
    GameObject& addView(const char* pName);
    // Opens a clone of pTemplate (a child of templates) under the popup layer.
    void registerPopup(const char* pName, GameObject& pTemplate);
};

} // namespace screen_layout
