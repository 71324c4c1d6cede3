/*
 * Adds views and popups by name: a view is one object that gets switched on, a popup a fresh clone
 * of its template.
 */
#include "scenes/ScreenBuilder.h"

#include "engine/ui/Popups.h"

#include <string>

namespace screen_layout {

GameObject& ScreenContext::addView(const char* pName) {
    GameObject& view = b.stretched(pName, canvas);
    view.setActive(false);
    views.addView(std::string("GoTo ") + pName, view);
    return view;
}

void ScreenContext::registerPopup(const char* pName, GameObject& pTemplate) {
    // The factory runs later than this call, so it keeps checked references and returns null once
    // either object is gone.
    eng::Ref<GameObject> source = &pTemplate;
    eng::Ref<GameObject> layer = &popupLayer;
    ui::Popups::of(b.scene.engine()).registerPopup(pName, [source, layer]() -> GameObject* {
        if (!source || !layer) return nullptr;
        return eng::instantiate(*source, &layer->transform());
    });
}

} // namespace screen_layout
