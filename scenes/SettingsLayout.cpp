/*
 * Builds the settings panel with three switches, a policy button and a close button. Each switch
 * is a button with a ButtonToggleState that holds its two looks, and SettingView gets a pointer to
 * each and receives the clicks.
 */
#include "scenes/SettingsLayout.h"

#include "scenes/ScreenBuilder.h"

#include "screens/SettingView.h"
#include "screens/Widgets.h"

namespace screen_layout {
namespace {

constexpr Vec2 PANEL{620, 560};
constexpr Vec2 SWITCH{160, 64};

ButtonToggleState& toggleRow(Builder& b, GameObject& pPanel, const char* pName, const char* pCaption,
                             float pY, std::function<void()> pClick) {
    b.label(pPanel, (std::string(pName) + "Label").c_str(), {200, pY}, {280, 60}, pCaption, 36, DARK_TEXT);
    // The caption must not be empty: Builder::button makes a text child only for a non-empty one,
    // and the toggle's captain is looked up from that child below.
    ui::Button& button = b.button(pPanel, pName, {440, pY}, SWITCH, "ui_switch_on", "ON", std::move(pClick));
    // Builder::button sets its image to sliced; a switch is a whole picture, so it goes back to
    // simple.
    button.gameObject().getComponent<ui::Image>()->type = ui::ImageType::Simple;
    ButtonToggleState& toggle = button.gameObject().addComponent<ButtonToggleState>();
    toggle.button = &button;
    toggle.captain = button.gameObject().getComponentInChildren<ui::Text>();
    toggle.spriteOn = "ui_switch_on";
    toggle.textOn = "ON";
    toggle.spriteOff = "ui_switch_off";
    toggle.textOff = "OFF";
    return toggle;
}

} // namespace

void buildSettings(ScreenContext& pScreens) {
    Builder& b = pScreens.b;
    GameObject& view = pScreens.addView("MenuSetting");
    SettingView& v = view.addComponent<SettingView>();
    v.sceneView = &view;
    GameObject& p = panel(b, view, PANEL);
    b.label(p, "title", {PANEL.x / 2, PANEL.y - 56}, {500, 70}, "SETTINGS", 52, DARK_TEXT);
    v.btnMusic = &toggleRow(b, p, "btnMusic", "MUSIC", 400, call(v, &SettingView::onClickMusic));
    v.btnSound = &toggleRow(b, p, "btnSound", "SOUND", 310, call(v, &SettingView::onClickSound));
    v.btnVibration =
        &toggleRow(b, p, "btnVibration", "VIBRATION", 220, call(v, &SettingView::onClickVibration));
    b.button(p, "btnPrivacy", {PANEL.x / 2, 100}, {360, 80}, "b_long_1", "PRIVACY POLICY",
             call(v, &SettingView::onClickTermOfUse));
    eng::Ref<ui::ViewSwitcher> views = &pScreens.views;
    // Centred 20 inside the panel's top right corner and 80 wide, so it sticks out by 20 on both
    // sides.
    b.button(p, "btnClose", {PANEL.x - 20, PANEL.y - 20}, {80, 80}, "b_close_1", "", [views] {
        if (ui::ViewSwitcher* switcher = views.get()) (void)switcher->back();
    });
}

} // namespace screen_layout
