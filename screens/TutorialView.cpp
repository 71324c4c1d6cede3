/*
 * Stages the tutorial steps on one shared overlay. A step calls showTut for the container, dimming
 * and message, and most then use playHand and placeHand for the pointer; the two troop steps also
 * lift a control above the dimming. Targets are first found as canvas points, which anchoredFor
 * turns into anchored positions under a parent. lift records the control's old parent, index and
 * layout, and putBack restores them on hideTut or before the next lift.
 */
#include "screens/TutorialView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "framework/CanvasPlacement.h"

namespace {
// The anchored position that puts pRect's pivot on pCanvasPoint inside its parent's box.
eng::Vec2 anchoredFor(const eng::ui::RectTransform& pRect, const eng::ui::RectTransform& pParent,
                      eng::Vec2 pCanvasPoint) {
    // Only anchorMin is read, so the result is exact when both anchors coincide, as lift makes
    // them. With a parent box starting at x = -960 and 1920 wide, an anchor of 0.5 lies at 0 and a
    // local x of 100 stays 100; an anchor of 0 gives 100 + 960 = 1060.
    const eng::Vec2 local = pParent.fromCanvas(pCanvasPoint);
    const eng::Rect& box = pParent.localRect();
    const eng::Vec2 anchor{box.x + box.width * pRect.anchorMin.x, box.y + box.height * pRect.anchorMin.y};
    return {local.x - anchor.x, local.y - anchor.y};
}

eng::ui::RectTransform* parentRect(const eng::GameObject& pObject) {
    const eng::GameObject* parent = pObject.parent();
    return parent != nullptr ? eng::ui::findRect(*parent) : nullptr;
}
} // namespace

TutorialView* TutorialView::getInstance() {
    return instance != nullptr && &instance->gameObject().engine() == &eng::Engine::current() ? instance
                                                                                              : nullptr;
}

void TutorialView::start() {
    instance = this;
}

void TutorialView::onDestroy() {
    // A newer overlay may already have taken instance in its start; destroying the old one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

bool TutorialView::isShown() const {
    const eng::GameObject* c = container.get();
    return c != nullptr && c->activeInHierarchy();
}

void TutorialView::showTut(const std::string& pMessageText, bool pHasOverlay) {
    if (eng::GameObject* c = container.get()) c->setActive(true);
    if (eng::ui::Image* o = overlay.get()) o->setEnabled(pHasOverlay);
    if (eng::ui::Text* m = message.get()) m->setText(pMessageText);
}

void TutorialView::playHand(const std::string& pAnimation) {
    eng::ui::SkeletonGraphic* hand = effHand.get();
    if (hand == nullptr) return;
    hand->gameObject().setActive(true);
    if (eng::ui::TweenSystem* tweens = gameObject().engine().findSystem<eng::ui::TweenSystem>())
        (void)tweens->killTarget(&hand->gameObject());
    (void)hand->setAnimation(0, pAnimation, true);
}

void TutorialView::placeHand(eng::Vec2 pCanvasPoint) {
    eng::ui::RectTransform* hand = effHandRt.get();
    eng::ui::RectTransform* parent = hand != nullptr ? parentRect(hand->gameObject()) : nullptr;
    if (parent == nullptr) return;
    hand->anchoredPosition = anchoredFor(*hand, *parent, pCanvasPoint);
}

eng::Vec2 TutorialView::centerOf(eng::GameObject& pObject) {
    const eng::ui::RectTransform* rect = eng::ui::findRect(pObject);
    return rect != nullptr ? rect->canvasRect().center() : eng::Vec2{};
}

void TutorialView::showTutStartGame() {
    showTut("", false);
    if (eng::ui::SkeletonGraphic* hand = effHand.get()) hand->gameObject().setActive(true);
}

void TutorialView::showTutMerge(const eng::Transform& pCell1, const eng::Transform& pCell2) {
    (void)pCell1;
    showTut(MSG_MERGE, false);
    playHand(anim_merge);
    const eng::ui::Canvas* c = canvas.get();
    if (c == nullptr) return;
    const eng::Vec2 size = c->canvasSize();
    // The offset counts from the canvas centre while placeHand takes a point from the corner: on a
    // 1920 by 1080 canvas an offset of (100, -50) becomes (1060, 490). With no result the hand
    // stays where it was.
    if (const auto fromCentre = CanvasPlacement::WorldToCanvas(size, pCell2.position()))
        placeHand({size.x * 0.5f + fromCentre->x, size.y * 0.5f + fromCentre->y});
}

void TutorialView::layoutNow() {
    eng::ui::UiSystem::of(gameObject().engine()).layout();
}

void TutorialView::showTutNextLevel(eng::GameObject& pBtnFight) {
    showTut("", false);
    layoutNow();
    playHand(anim_tap_1);
    placeHand(centerOf(pBtnFight));
}

void TutorialView::showTutUseBooster(eng::GameObject* pBtnBooster) {
    showTut(MSG_USE_BOOSTER, false);
    if (eng::ui::Text* m = message.get())
        if (eng::ui::RectTransform* r = eng::ui::findRect(m->gameObject()))
            r->anchoredPosition = BOOSTER_MESSAGE_POSITION;
    playHand(anim_tap_1);
    if (pBtnBooster == nullptr) return;
    layoutNow();
    placeHand(centerOf(*pBtnBooster));
}

void TutorialView::showTutGetTroop(eng::GameObject& pBtnRecruit) {
    showTut(MSG_GET_TROOP, true);
    layoutNow();
    playHand(anim_tap_1);
    placeHand(centerOf(pBtnRecruit));
    lift(pBtnRecruit);
}

void TutorialView::showTutGetTroopPurchase(eng::GameObject& pCard, eng::GameObject& pBtn) {
    showTut("", true);
    layoutNow();
    playHand(anim_tap_1);
    const eng::Vec2 at = centerOf(pBtn);
    placeHand({at.x, at.y + PURCHASE_HAND_RAISE});
    lift(pCard);
}

void TutorialView::hideTut() {
    if (eng::GameObject* c = container.get()) c->setActive(false);
    putBack();
}

void TutorialView::lift(eng::GameObject& pControl) {
    // There is one set of saved fields, so the earlier control goes back first; lifting the same
    // control twice would otherwise record its lifted place as the old one.
    putBack();
    eng::ui::Text* m = message.get();
    eng::GameObject* layer = m != nullptr ? m->gameObject().parent() : nullptr;
    eng::ui::RectTransform* rect = eng::ui::findRect(pControl);
    eng::ui::RectTransform* layerRect = layer != nullptr ? eng::ui::findRect(*layer) : nullptr;
    // Nothing is recorded until every needed part is found, so a lift that stops here leaves
    // putBack with nothing to do.
    if (pControl.parent() == nullptr || rect == nullptr || layerRect == nullptr) return;
    oldParent = pControl.parent();
    target = &pControl;
    oldIndex = pControl.transform().siblingIndex();
    oldPos = rect->anchoredPosition;
    mOldAnchorMin = rect->anchorMin;
    mOldAnchorMax = rect->anchorMax;
    mOldSize = rect->sizeDelta;

    // It keeps its place and size on the screen under the new parent.
    const eng::Rect box = rect->canvasRect();
    // The canvas box and pivot point must be taken before setParent, which changes what the rect
    // is measured against.
    const eng::Vec2 pivotPoint{box.x + box.width * rect->pivot.x, box.y + box.height * rect->pivot.y};
    const eng::Vec2 scale = layerRect->canvasScale();
    pControl.transform().setParent(&layer->transform(), false);
    rect->setAnchors({0, 0}, {0, 0});
    // With both anchors on one point sizeDelta is the whole size, in the layer's own units: a box
    // 300 wide under a scale of 1.5 needs 200. A zero scale skips the division.
    rect->sizeDelta = {scale.x != 0 ? box.width / scale.x : box.width,
                       scale.y != 0 ? box.height / scale.y : box.height};
    rect->anchoredPosition = anchoredFor(*rect, *layerRect, pivotPoint);
}

void TutorialView::putBack() {
    eng::GameObject* control = target.get();
    eng::GameObject* parent = oldParent.get();
    // Cleared before the early return, so a second call does nothing even when one of the two
    // objects was gone.
    target = nullptr;
    oldParent = nullptr;
    if (control == nullptr || parent == nullptr) return;
    control->transform().setParent(&parent->transform(), false);
    // The index counts among the old parent's children, so it is set after the move.
    control->transform().setSiblingIndex(oldIndex);
    control->transform().setLocalScale({1, 1, 1});
    if (eng::ui::RectTransform* rect = eng::ui::findRect(*control)) {
        rect->setAnchors(mOldAnchorMin, mOldAnchorMax);
        rect->sizeDelta = mOldSize;
        rect->anchoredPosition = oldPos;
    }
}
