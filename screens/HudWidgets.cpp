/*
 * Draws booster cool-downs and the remaining soldiers of both sides. A BoosterView is covered,
 * cooling or ready: its public calls start from cover(), and startLoading alone leads on to ready.
 * The two soldier views keep no numbers and redraw from the values of each call. Unset parts are
 * skipped throughout.
 */
#include "screens/HudWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

void BoosterView::stopTween() {
    if (mTween.empty()) return;
    // The tween system may be absent, as this also runs from onDestroy; the handle is cleared
    // either way, so a repeated call returns at once.
    if (eng::ui::TweenSystem* tweens = gameObject().engine().findSystem<eng::ui::TweenSystem>())
        (void)tweens->kill(mTween);
    mTween = {};
}

bool BoosterView::isReady() const {
    // A check scheduled for the same moment (a delayed action runs before the tweens of its frame)
    // finds the button ready.
    constexpr double SAME_MOMENT = 1e-4;
    // With mReadyAt at 11.0, a check at 10.99995 already passes. mCooling has to be tested too,
    // because mReadyAt keeps its old value after cover().
    return mIsReady || (mCooling && gameObject().engine().time().time() + SAME_MOMENT >= mReadyAt);
}

// The common base state. It stops the running tween, which would otherwise go on uncovering the
// button and mark it ready.
void BoosterView::cover() {
    mIsReady = false;
    mCooling = false;
    stopTween();
    if (eng::ui::Image* image = loadingView.get()) image->setFillAmount(1);
}

void BoosterView::setUpForStart() {
    cover();
}

void BoosterView::startLoading(float pDuration) {
    cover();
    eng::ui::Image* image = loadingView.get();
    // Without a cover image there is nothing to animate, so the button is ready at once and has no
    // cool-down.
    if (image == nullptr) {
        mIsReady = true;
        return;
    }
    mCooling = true;
    // The deadline and the tween use the same duration, so isReady and the visible cover agree.
    mReadyAt = gameObject().engine().time().time() + pDuration;
    eng::Ref<BoosterView> self = this;
    mTween = eng::ui::TweenSystem::of(gameObject().engine())
                 .fill(*image, 0, pDuration)
                 .from({1})
                 .setEase(eng::ui::Ease::Linear)
                 .onComplete([self] {
                     if (BoosterView* v = self.get()) {
                         v->mIsReady = true;
                         v->mCooling = false;
                         v->mTween = {};
                     }
                 });
}

void BoosterView::outOfStock() {
    // With mCooling off, no passing of time makes it ready; another startLoading would.
    cover();
}

void BoosterView::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(iconView);
    pMap.apply(quantityView);
    pMap.apply(button);
    pMap.apply(loadingView);
}

// The right part keeps weight 1 and the left gets left / right: 30 against 10 gives 3 to 1, so the
// left fills 3/4.
void BattleInfoView::updateHp(int pLeft, int pRight) {
    if (eng::ui::Text* t = leftQuantityView.get()) t->setText(std::to_string(pLeft));
    if (eng::ui::Text* t = rightQuantityView.get()) t->setText(std::to_string(pRight));
    eng::ui::LayoutElement* left = leftProgress.get();
    eng::ui::LayoutElement* right = rightProgress.get();
    // Both sides are reset first, since an earlier call may have set a width to 0 and switched an
    // image off.
    if (left != nullptr) left->flexibleWidth = 1;
    if (right != nullptr) right->flexibleWidth = 1;
    if (eng::ui::Image* i = leftProgressImage.get()) i->setEnabled(true);
    if (eng::ui::Image* i = rightProgressImage.get()) i->setEnabled(true);
    // Tested first, so with both counts at 0 the right side fills the bar. It also leaves the
    // division below to a positive right count.
    if (pLeft <= 0) {
        if (left != nullptr) left->flexibleWidth = 0;
        if (eng::ui::Image* i = leftProgressImage.get()) i->setEnabled(false);
    } else if (pRight > 0) {
        if (left != nullptr) left->flexibleWidth = static_cast<float>(pLeft) / static_cast<float>(pRight);
    } else {
        if (right != nullptr) right->flexibleWidth = 0;
        if (eng::ui::Image* i = rightProgressImage.get()) i->setEnabled(false);
    }
}

void BattleInfoView::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(leftQuantityView);
    pMap.apply(rightQuantityView);
    pMap.apply(leftProgress);
    pMap.apply(rightProgress);
    pMap.apply(leftProgressImage);
    pMap.apply(rightProgressImage);
}

void HpInfoView::updateHp(int pCurrent, int pMaxValue) {
    if (eng::ui::Text* t = hpView.get()) t->setText(std::to_string(pCurrent));
    // The cast keeps the fraction: 45 of 60 fills 0.75, where integer division would give 0.
    if (eng::ui::Image* bar = hpProgress.get())
        bar->setFillAmount(pMaxValue > 0 ? static_cast<float>(pCurrent) / static_cast<float>(pMaxValue)
                                         : 0.0f);
}

void HpInfoView::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(nameView);
    pMap.apply(hpProgress);
    pMap.apply(hpView);
}
