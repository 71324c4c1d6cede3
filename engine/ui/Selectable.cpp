/*
 * Tracks whether a widget is pressed, hovered and usable, and turns that into one shown state. The
 * pointer handlers update the flags, notify listeners if the widget is interactable, then call
 * refreshState, which picks the state and tints the graphic or swaps its sprite. Since pointer
 * listeners run before that refresh, state() can still give the previous state inside them. Button
 * and Toggle put their clicks through the same isInteractable check.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

// Listeners, press and hover flags and the shown state are not copied, so a copy starts idle and
// paints itself on its first refresh.
Selectable::Selectable(const Selectable& pOther)
    : PointerTarget(pOther), transition(pOther.transition), colors(pOther.colors),
      spriteState(pOther.spriteState), targetGraphic(pOther.targetGraphic),
      mInteractable(pOther.mInteractable) {}

void Selectable::remapRefs(const RefRemap& pMap) {
    pMap.apply(targetGraphic);
}

void Selectable::setInteractable(bool pInteractable) {
    if (mInteractable == pInteractable) return;
    mInteractable = pInteractable;
    refreshState();
}

bool Selectable::isInteractable() const {
    if (!mInteractable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const CanvasGroup* g = o->getComponent<CanvasGroup>();
            g && g->isActiveAndEnabled() && !g->interactable)
            return false;
    return true;
}

void Selectable::pointerDown(const PointerEvent& pEvent) {
    if (!isInteractable()) return;
    mPressed = true;
    onPointerDown.invoke(pEvent);
    refreshState();
}

void Selectable::pointerUp(const PointerEvent& pEvent) {
    // Saved before clearing: listeners hear of a release only if the press was accepted and the
    // widget is still interactable.
    const bool was = mPressed;
    mPressed = false;
    if (was && isInteractable()) onPointerUp.invoke(pEvent);
    refreshState();
}

void Selectable::pointerEnter(const PointerEvent& pEvent) {
    mHovered = true;
    if (isInteractable()) onPointerEnter.invoke(pEvent);
    refreshState();
}

void Selectable::pointerExit(const PointerEvent& pEvent) {
    mHovered = false;
    if (isInteractable()) onPointerExit.invoke(pEvent);
    refreshState();
}

void Selectable::onEnable() {
    // Makes refreshState repaint even if the state equals the one shown before disabling.
    mStateShown = false;
    refreshState();
}

void Selectable::onDisable() {
    mPressed = false;
    mHovered = false;
}

Graphic* Selectable::shownGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

// Disabled wins over the flags. Pressed also needs hover, so sliding off a held button shows
// Normal and sliding back shows Pressed again.
void Selectable::refreshState() {
    SelectionState s = SelectionState::Normal;
    if (!isInteractable())
        s = SelectionState::Disabled;
    else if (mPressed && mHovered)
        s = SelectionState::Pressed;
    else if (mHovered)
        s = SelectionState::Highlighted;
    // Colours or a transition assigned while the state stays the same therefore wait for the next
    // state change or enable.
    if (s == mState && mStateShown) return;
    mState = s;
    mStateShown = true;
    if (Graphic* g = shownGraphic()) {
        if (transition == Transition::ColorTint) {
            // Indexed by SelectionState, so the order here and in the sprite names must follow the
            // enum.
            const Color* c[] = {&colors.normal, &colors.highlighted, &colors.pressed, &colors.selected,
                                &colors.disabled};
            g->tint = *c[static_cast<int>(s)];
        } else if (transition == Transition::SpriteSwap) {
            if (auto* image = dynamic_cast<Image*>(g)) {
                const std::string* names[] = {nullptr, &spriteState.highlighted, &spriteState.pressed,
                                              &spriteState.selected, &spriteState.disabled};
                const std::string* name = names[static_cast<int>(s)];
                image->overrideSprite = name ? *name : std::string();
            }
        }
    }
    onStateChanged.invoke(s);
}

void Button::pointerClick(const PointerEvent&) {
    press();
}

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Toggle::setIsOn(bool pOn, bool pNotify) {
    if (mIsOn == pOn) return;
    mIsOn = pOn;
    // Runs before the listeners, which thus see the new value and the matching checkmark.
    showGraphic();
    if (pNotify) onValueChanged.invoke(mIsOn);
}

void Toggle::pointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!mIsOn);
}

void Toggle::remapRefs(const RefRemap& pMap) {
    Selectable::remapRefs(pMap);
    pMap.apply(graphic);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(mIsOn);
}

} // namespace eng::ui
