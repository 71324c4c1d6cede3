// The base types of the game's screens. A view (BaseView) is a full-screen object that the scene's view
// switch shows on its "GoTo ..." event; a popup (BasePopup, PopupPanel) is an object the Popups service
// makes by name. CommonView clones a view template under itself when it starts. ConfirmQuitView saves
// and quits; PopupInfo shows a header and a message. None of them draws anything of its own: their
// widgets are scene data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

class BaseView : public eng::Component {
public:
    // The view object of the view switch that shows this screen.
    eng::Ref<eng::GameObject> sceneView;

    void remapRefs(const eng::RefRemap& pMap) override { pMap.apply(sceneView); }

protected:
    BaseView() = default;
    BaseView(const BaseView&) = default;
};

class BasePopup : public eng::Component {
public:
    // The popup object the Popups service opened (the component's own object unless scene data says).
    eng::Ref<eng::GameObject> myPopup;

    void remapRefs(const eng::RefRemap& pMap) override { pMap.apply(myPopup); }

protected:
    BasePopup() = default;
    BasePopup(const BasePopup&) = default;
    void awake() override;
};

class PopupPanel : public eng::Component {
public:
    bool canCloseByHardButton = true;
    // Destroys the popup's object.
    virtual void Back();

protected:
    PopupPanel() = default;
    PopupPanel(const PopupPanel&) = default;
};

class CommonView final : public eng::Cloneable<CommonView> {
public:
    eng::Ref<eng::GameObject> sceneView;
    // A template object holding a BaseView; cloned once, when the component starts.
    eng::Ref<eng::GameObject> viewPrefab;

    // The clone's view, null before the start (or when the template holds no BaseView).
    [[nodiscard]] BaseView* view() const { return mView.get(); }
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void start() override;

private:
    eng::Ref<BaseView> mView;
};

class ConfirmQuitView final : public eng::Cloneable<ConfirmQuitView, BaseView> {
public:
    // Saves the player data, then quits the application.
    void onClickQuit();
};

class PopupInfo final : public eng::Cloneable<PopupInfo, BasePopup> {
public:
    eng::Ref<eng::ui::Text> header;
    eng::Ref<eng::ui::Text> message;
    // Closes the popup (wired when the popup wakes: a cloned button starts without listeners).
    eng::Ref<eng::ui::Button> btnClose;

    void setData(const std::string& pHeader, const std::string& pMessage);
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void awake() override;
};
