/*
 * Holds the start, close and quit steps behind the screen types. PopupInfo runs the BasePopup wake
 * first, because its close handler copies myPopup, which that wake fills in. CommonView builds its
 * screen by cloning a template under itself and passes its sceneView on to the clone.
 */
#include "screens/BaseView.h"

#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/ui/Popups.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void BasePopup::awake() {
    if (myPopup.isNull()) myPopup = &gameObject();
}

void PopupPanel::Back() {
    eng::destroy(&gameObject());
}

void CommonView::start() {
    eng::GameObject* prefab = viewPrefab.get();
    if (prefab == nullptr) return;
    eng::GameObject* clone = eng::instantiate(*prefab, &transform());
    if (clone == nullptr) return;
    // Needed when the template is kept inactive.
    clone->setActive(true);
    BaseView* view = clone->getComponent<BaseView>();
    // A template without a BaseView is still shown; only view() stays null.
    if (view != nullptr) view->sceneView = sceneView;
    mView = view;
}

void CommonView::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(sceneView);
    pMap.apply(viewPrefab);
}

void ConfirmQuitView::onClickQuit() {
    eng::Engine& engine = gameObject().engine();
    // The save comes before the quit request; without GameData the application still quits.
    if (GameData* data = GameData::instance()) data->save();
    engine.app().quit();
}

void PopupInfo::awake() {
    BasePopup::awake();
    eng::ui::Button* close = btnClose.get();
    if (close == nullptr) return;
    eng::Ref<eng::GameObject> popup = myPopup;
    close->onClick.addForever([popup] {
        // The Popups service gets the first try; a popup it does not close is destroyed directly.
        if (eng::GameObject* p = popup.get())
            if (!eng::ui::Popups::current().close(*p)) eng::destroy(p);
    });
}

void PopupInfo::setData(const std::string& pHeader, const std::string& pMessage) {
    if (eng::ui::Text* t = header.get()) t->setText(pHeader);
    if (eng::ui::Text* t = message.get()) t->setText(pMessage);
}

void PopupInfo::remapRefs(const eng::RefRemap& pMap) {
    BasePopup::remapRefs(pMap);
    pMap.apply(header);
    pMap.apply(message);
    pMap.apply(btnClose);
}
