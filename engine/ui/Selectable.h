// Pointer input and the pressable widgets. The UiSystem sends pointer events to the topmost raycast
// target's object, or to the nearest ancestor that takes that kind of event (a press, a drag).
// Selectable: interactable (its own flag and every canvas group above it), a press state (normal,
// highlighted, pressed, selected, disabled) shown on its target graphic by a colour tint or a sprite swap,
// and listeners of pointer down, up, enter and exit and of state changes. Button adds click listeners;
// Toggle a boolean flipped by a click, with a checkmark graphic shown while it is on.
// A canvas group's interactable flag counts at once for input; the shown state catches up with it at the
// widget's next pointer event or setInteractable call.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/ui/Signal.h"

#include <string>

namespace eng::ui {

class Graphic;

struct PointerEvent {
    Vec2 position{};       // window pixels
    Vec2 delta{};          // window pixels since the last drag event
    float canvasScale = 1; // pixels per canvas unit of the pressed canvas
};

// A component that takes pointer events; override the kinds it handles.
class PointerTarget : public Component {
public:
    [[nodiscard]] virtual bool handlesPress() const { return false; }
    [[nodiscard]] virtual bool handlesDrag() const { return false; }
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    virtual void pointerEnter(const PointerEvent&) {}
    virtual void pointerExit(const PointerEvent&) {}
    virtual void pointerClick(const PointerEvent&) {}
    virtual void beginDrag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void endDrag(const PointerEvent&) {}

protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget& pOther) = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint, SpriteSwap };

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Sprites of the states other than normal (the image's own sprite); "" keeps the image's sprite.
struct SpriteState {
    std::string highlighted, pressed, selected, disabled;
};

class Selectable : public PointerTarget {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // The graphic that shows the state; the object's own graphic when null.
    Ref<Graphic> targetGraphic;

    [[nodiscard]] bool interactable() const { return mInteractable; }
    void setInteractable(bool pInteractable);
    // Its own flag, every canvas group above it, and live.
    [[nodiscard]] bool isInteractable() const;
    [[nodiscard]] SelectionState state() const { return mState; }

    UiSignal<const PointerEvent&> onPointerDown, onPointerUp, onPointerEnter, onPointerExit;
    UiSignal<SelectionState> onStateChanged;

    [[nodiscard]] bool handlesPress() const override { return true; }
    void pointerDown(const PointerEvent& pEvent) override;
    void pointerUp(const PointerEvent& pEvent) override;
    void pointerEnter(const PointerEvent& pEvent) override;
    void pointerExit(const PointerEvent& pEvent) override;

    void remapRefs(const RefRemap& pMap) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& pOther);
    void onEnable() override;
    void onDisable() override;
    // Works out the state and shows it.
    void refreshState();

private:
    [[nodiscard]] Graphic* shownGraphic() const;

    bool mInteractable = true;
    bool mPressed = false;
    bool mHovered = false;
    SelectionState mState = SelectionState::Normal;
    bool mStateShown = false;
};

class Button : public Cloneable<Button, Selectable> {
public:
    UiSignal<> onClick;
    void pointerClick(const PointerEvent& pEvent) override;
    // What a click does, from code (nothing when not interactable).
    void press();
};

class Toggle final : public Cloneable<Toggle, Selectable> {
public:
    // Shown while on.
    Ref<Graphic> graphic;
    UiSignal<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return mIsOn; }
    // pNotify: call the value listeners when it changes.
    void setIsOn(bool pOn, bool pNotify = true);
    void pointerClick(const PointerEvent& pEvent) override;
    void remapRefs(const RefRemap& pMap) override;

protected:
    void onEnable() override;

private:
    void showGraphic();
    bool mIsOn = true;
};

} // namespace eng::ui
