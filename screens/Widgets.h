// Small widgets shared by the screens: a tab strip with a sliding highlight bar over its pages
// (TabBars, TabContents), buttons whose caption or child sinks while pressed (KButton,
// ButtonChildPressState), a two-state look of a button (ButtonToggleState) and a button look driven by
// a skeletal figure (BtnSpineController). Their references are scene data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Subscription.h"
#include "screens/NotCopied.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class LayoutElement;
class RectTransform;
class SkeletonGraphic;
class Text;
} // namespace ui
} // namespace eng

class ButtonToggleState final : public eng::Cloneable<ButtonToggleState> {
public:
    bool isOn = true;
    // Found on the object when not set.
    eng::Ref<eng::ui::Button> button;
    // Found among the children when not set.
    eng::Ref<eng::ui::Text> captain;
    std::string spriteOn;
    eng::ui::SpriteState stateOn;
    std::string textOn;
    int textOnSize = -1;
    eng::Color textOnColor = eng::Color::white();
    std::string spriteOff;
    eng::ui::SpriteState stateOff;
    std::string textOff;
    int textOffSize = -1;
    eng::Color textOffColor = eng::Color::white();

    // The on or off look: the button's sprite set and its image's sprite at native size; the caption's
    // text when not empty, its size when above 0, its colour.
    void updateState(bool pOn);
    void toggleState() { updateState(!isOn); }

    void remapRefs(const eng::RefRemap& pMap) override;
};

class TabContents final : public eng::Cloneable<TabContents> {
public:
    std::vector<eng::Ref<eng::GameObject>> contents;

    // Page i is active exactly when i == pIdx.
    void showTab(int pIdx);
    void remapRefs(const eng::RefRemap& pMap) override;
};

class TabBars final : public eng::Cloneable<TabBars> {
public:
    std::vector<eng::Ref<ButtonToggleState>> buttons;
    eng::Ref<TabContents> tabContents;
    eng::Ref<eng::ui::LayoutElement> leftBar;
    eng::Ref<eng::ui::LayoutElement> midBar;
    eng::Ref<eng::ui::LayoutElement> rightBar;
    float btnRtWidth = 330;
    float firstSpace = 234;

    // Button i on exactly when i == pIdx, the page shown, and (with a left bar) the highlight moved under
    // tab pIdx by the three bars' flexible widths.
    void showTab(int pIdx);
    void remapRefs(const eng::RefRemap& pMap) override;
};

// Adds its (empty) click handler to the button on the object when it starts.
class KButtonSound : public eng::Component {
public:
    void onClick() {}

protected:
    KButtonSound() = default;
    KButtonSound(const KButtonSound&) = default;
    void start() override;

private:
    NotCopied<eng::ui::Subscription> mClick;
};

class KButton final : public eng::Cloneable<KButton, KButtonSound> {
public:
    // The art a button was given; a stored choice only.
    enum class Style {
        b_chest_1 = 0,
        b_close_1 = 1,
        b_daily_1 = 2,
        b_gem_1 = 3,
        b_long_1 = 4,
        b_long_3 = 5,
        b_next_1 = 6,
        b_normal_1 = 7,
        b_normal_3 = 8,
        b_play_1 = 9,
        b_setting_1 = 10,
        b_shop_1 = 11,
        b_spin_1 = 12,
        b_tab_1 = 13,
        b_unit_1 = 14,
        b_tab1_1 = 15,
        b_tab2_1 = 16,
        b_tab3_1 = 17,
        b_tab3_1_1 = 18
    };

    eng::Ref<eng::ui::Button> button;
    eng::Ref<eng::GameObject> captain;
    eng::Ref<eng::ui::Text> captainDisplay;
    eng::Vec3 normalPosition{};
    Style buttonStyle = Style::b_normal_1;
    bool mDown = false;

    void updateStyle(Style pStyle, bool pDisableMode) {
        (void)pStyle;
        (void)pDisableMode;
    }
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    // The sound step, then remembers the caption's local position and follows the button's pointer.
    void start() override;

private:
    [[nodiscard]] bool interactable() const;
    void captionDown();
    void captionUp();
    // Pointer down, enter, exit and up.
    NotCopied<std::vector<eng::ui::Subscription>> mPointer;
};

// Plays a skeletal button look on track 0: normal, hold and active animations.
class BtnSpineController final : public eng::Cloneable<BtnSpineController> {
public:
    std::string normalState = "normal";
    std::string holdState = "hold";
    std::string activeState = "active";
    eng::Ref<eng::ui::SkeletonGraphic> skeletonGraphic;
    std::string animationLastHold;

    void setNormal();
    void onClick();
    void onActive();
    void onActiveLoop();
    void onHold();
    void onNormal();
    void remapRefs(const eng::RefRemap& pMap) override;
};

class ButtonChildPressState final : public eng::Cloneable<ButtonChildPressState> {
public:
    eng::Ref<eng::ui::Button> button;
    eng::Ref<eng::ui::RectTransform> childView;
    eng::Vec2 childViewOriginalPosition{};
    float pressedSpace = -5;
    float disabledSpace = -2.5f;

    void onButtonPressed();
    void onButtonReleased();
    void onButtonDisabled();
    void onInteractableChanged(bool pInteractable);
    void remapRefs(const eng::RefRemap& pMap) override;
};
