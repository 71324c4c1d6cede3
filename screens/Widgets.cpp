/*
 * Switches tabs and gives buttons their pressed, held and active looks. TabBars::showTab passes
 * one index to its toggle buttons and to TabContents, then sets the layout weights of three bars
 * so that the middle one moves with the index. KButton lowers its caption while pressed,
 * ButtonChildPressState shifts a child view, and BtnSpineController switches a skeleton's
 * animations. Both kinds of shift start from a stored rest position, so repeated calls do not add
 * up.
 */
#include "screens/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"

void ButtonToggleState::updateState(bool pOn) {
    isOn = pOn;
    // Looked up on first use, so updateState does not depend on an earlier start call.
    if (button.isNull()) button = eng::Ref<eng::ui::Button>(gameObject().getComponent<eng::ui::Button>());
    if (eng::ui::Button* b = button.get()) {
        b->spriteState = pOn ? stateOn : stateOff;
        if (auto* image = b->gameObject().getComponent<eng::ui::Image>())
            image->setSprite(pOn ? spriteOn : spriteOff, true);
    }
    if (captain.isNull())
        captain = eng::Ref<eng::ui::Text>(gameObject().getComponentInChildren<eng::ui::Text>(true));
    if (eng::ui::Text* text = captain.get()) {
        const std::string& caption = pOn ? textOn : textOff;
        const int size = pOn ? textOnSize : textOffSize;
        // An empty caption or a size of 0 leaves the text's own value in place, while the colour
        // is set each time.
        if (!caption.empty()) text->setText(caption);
        if (size > 0) text->fontSize = size;
        text->color = pOn ? textOnColor : textOffColor;
    }
}

void ButtonToggleState::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(button);
    pMap.apply(captain);
}

void TabContents::showTab(int pIdx) {
    for (size_t i = 0; i < contents.size(); ++i) {
        // An index outside the list, such as -1, matches no page and hides them all.
        if (eng::GameObject* page = contents[i].get()) page->setActive(static_cast<int>(i) == pIdx);
    }
}

void TabContents::remapRefs(const eng::RefRemap& pMap) {
    pMap.applyAll(contents);
}

void TabBars::showTab(int pIdx) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (ButtonToggleState* b = buttons[i].get()) b->updateState(static_cast<int>(i) == pIdx);
    }
    if (TabContents* pages = tabContents.get()) pages->showTab(pIdx);
    eng::ui::LayoutElement* left = leftBar.get();
    // A strip without the left bar has still switched its buttons and pages above.
    if (left == nullptr) return;
    const float x = btnRtWidth / 1720;
    if (eng::ui::LayoutElement* mid = midBar.get()) mid->flexibleWidth = x;
    // The middle bar's centre lies at firstSpace + 308 * pIdx + 170 of 1720 units, and taking off
    // x / 2 turns that into its left edge. With firstSpace 0, pIdx 1 and x = 0.2 the left weight
    // is 478 / 1720 - 0.1 = 0.178 and the right one gets 0.622, so the three sum to 1.
    left->flexibleWidth = (firstSpace + static_cast<float>(pIdx) * 308 + 170) / 1720 - x / 2;
    if (eng::ui::LayoutElement* right = rightBar.get()) right->flexibleWidth = 1 - x - left->flexibleWidth;
}

void TabBars::remapRefs(const eng::RefRemap& pMap) {
    pMap.applyAll(buttons);
    pMap.apply(tabContents);
    pMap.apply(leftBar);
    pMap.apply(midBar);
    pMap.apply(rightBar);
}

void KButtonSound::start() {
    if (auto* b = gameObject().getComponent<eng::ui::Button>())
        mClick.value = b->onClick.add([this] { onClick(); });
}

void KButton::start() {
    KButtonSound::start();
    if (button.isNull()) button = eng::Ref<eng::ui::Button>(gameObject().getComponent<eng::ui::Button>());
    // The rest position is taken once here, so the caption must stand at rest when start runs.
    if (eng::GameObject* c = captain.get()) normalPosition = c->transform().localPosition();
    eng::ui::Button* b = button.get();
    if (b == nullptr) return;
    std::vector<eng::ui::Subscription>& subs = mPointer.value;
    subs.push_back(b->onPointerDown.add([this](const eng::ui::PointerEvent&) {
        if (!interactable()) return;
        mDown = true;
        captionDown();
    }));
    // mDown outlives an exit, so a press dragged off the button and back lowers the caption again.
    subs.push_back(b->onPointerEnter.add([this](const eng::ui::PointerEvent&) {
        if (interactable() && mDown) captionDown();
    }));
    subs.push_back(b->onPointerExit.add([this](const eng::ui::PointerEvent&) {
        if (interactable()) captionUp();
    }));
    subs.push_back(b->onPointerUp.add([this](const eng::ui::PointerEvent&) {
        if (!interactable()) return;
        mDown = false;
        captionUp();
    }));
}

bool KButton::interactable() const {
    const eng::ui::Button* b = button.get();
    return b != nullptr && b->interactable();
}

void KButton::captionDown() {
    if (eng::GameObject* c = captain.get())
        c->transform().setLocalPosition(normalPosition + eng::Vec3{0, -2, 0});
}

void KButton::captionUp() {
    if (eng::GameObject* c = captain.get()) c->transform().setLocalPosition(normalPosition);
}

void KButton::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(button);
    pMap.apply(captain);
    pMap.apply(captainDisplay);
}

void BtnSpineController::setNormal() {
    if (auto* s = skeletonGraphic.get()) s->setAnimation(0, normalState, true);
}

void BtnSpineController::onClick() {
    setNormal();
}

void BtnSpineController::onActive() {
    if (auto* s = skeletonGraphic.get()) s->setAnimation(0, activeState, false);
}

void BtnSpineController::onActiveLoop() {
    if (auto* s = skeletonGraphic.get()) s->setAnimation(0, activeState, true);
}

void BtnSpineController::onHold() {
    auto* s = skeletonGraphic.get();
    if (s == nullptr) return;
    // Read before the hold animation replaces it on track 0; onNormal needs it to choose what
    // follows.
    animationLastHold = std::string(s->currentAnimation(0));
    s->setAnimation(0, holdState, false);
}

void BtnSpineController::onNormal() {
    auto* s = skeletonGraphic.get();
    if (s == nullptr) return;
    // A button held while active plays normal once and then loops active again; after other
    // animations it just loops normal.
    if (animationLastHold == activeState) {
        s->setAnimation(0, normalState, false);
        s->addAnimation(0, activeState, true);
    } else {
        s->setAnimation(0, normalState, true);
    }
}

void BtnSpineController::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(skeletonGraphic);
}

void ButtonChildPressState::onButtonPressed() {
    // Measured from the original position: with a y of 10 and a pressedSpace of -4, a repeated
    // press still gives 6.
    if (auto* c = childView.get())
        c->anchoredPosition = childViewOriginalPosition + eng::Vec2{0, pressedSpace};
}

void ButtonChildPressState::onButtonReleased() {
    if (auto* c = childView.get()) c->anchoredPosition = childViewOriginalPosition;
}

void ButtonChildPressState::onButtonDisabled() {
    if (auto* c = childView.get())
        c->anchoredPosition = childViewOriginalPosition + eng::Vec2{0, disabledSpace};
}

void ButtonChildPressState::onInteractableChanged(bool pInteractable) {
    if (pInteractable)
        onButtonReleased();
    else
        onButtonDisabled();
}

void ButtonChildPressState::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(button);
    pMap.apply(childView);
}
