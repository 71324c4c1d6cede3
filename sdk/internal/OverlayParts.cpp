/*
 * Creates the scene objects that overlays are put together from; label() is itself a box()
 * stretched over its parent with a Text on it.
 */
#include "sdk/internal/OverlayParts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace overlay_parts {

eng::GameObject& box(eng::Engine& pEngine, std::string pName, eng::GameObject* pParent, eng::Vec2 pMin,
                     eng::Vec2 pMax, eng::Vec2 pPosition, eng::Vec2 pSize) {
    eng::GameObject& o =
        *pEngine.scenes().createObject(std::move(pName), pParent ? &pParent->transform() : nullptr);
    auto& r = o.addComponent<eng::ui::RectTransform>();
    r.setAnchors(pMin, pMax);
    r.anchoredPosition = pPosition;
    r.sizeDelta = pSize;
    return o;
}

eng::ui::Text& label(eng::Engine& pEngine, eng::GameObject& pParent, std::string pText, int pSize,
                     eng::ui::FontFace pFace) {
    eng::GameObject& o = box(pEngine, "Text", &pParent, {0, 0}, {1, 1}, {}, {});
    auto& text = o.addComponent<eng::ui::Text>(std::move(pText));
    // With rich text off, markup characters in a product id are shown as they are.
    text.setRichText(false);
    text.fontSize = pSize;
    text.face = pFace;
    // The label covers its whole parent, so as a raycast target it would take the presses meant
    // for a button beneath it.
    text.raycastTarget = false;
    return text;
}

} // namespace overlay_parts
