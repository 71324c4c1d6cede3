// The settings view: the music, sound and vibration switches over the player's options (which save
// themselves), and the privacy-policy link opened in the desktop's browser.
#pragma once

#include "screens/BaseView.h"

namespace eng::ui {
class Button;
}
class ButtonToggleState;

class SettingView final : public eng::Cloneable<SettingView, BaseView> {
public:
    eng::Ref<ButtonToggleState> btnMusic;
    eng::Ref<ButtonToggleState> btnSound;
    eng::Ref<ButtonToggleState> btnVibration;
    eng::Ref<eng::ui::Button> btnDev;

    void onClickMusic();
    void onClickSound();
    void onClickVibration();
    // Opens the "privacyUrl" setting's address: http and https only, nothing when empty.
    void onClickTermOfUse();
    void onClickRestore() {}
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void onEnable() override;
};
