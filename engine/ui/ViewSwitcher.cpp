/*
 * Switches between registered views and remembers earlier ones as indexes into mViews, so entries
 * must keep their places. Events arrive through show and back actions through back; both end in
 * activate, which sets mCurrent and toggles the objects. The two subscriptions last from onEnable
 * to onDisable, while the current view and the history outlive a disable.
 */
#include "engine/ui/ViewSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BackService.h"
#include "engine/ui/UiEvents.h"

#include <algorithm>

namespace eng::ui {

// Current view, history and subscriptions start empty in the copy: the subscriptions' callbacks
// capture this, so the copy's own onEnable must make them.
ViewSwitcher::ViewSwitcher(const ViewSwitcher& pOther) : Cloneable(pOther), mViews(pOther.mViews) {}

void ViewSwitcher::addView(std::string pEvent, GameObject& pView) {
    const int at = find(pEvent);
    if (at >= 0) {
        // The index and the back target stay, so history entries remain valid.
        mViews[static_cast<size_t>(at)].object = &pView;
        return;
    }
    mViews.push_back({std::move(pEvent), Ref<GameObject>(&pView), {}});
}

bool ViewSwitcher::setBackTarget(std::string_view pEvent, std::string pTargetEvent) {
    const int at = find(pEvent);
    if (at < 0) return false;
    mViews[static_cast<size_t>(at)].backTarget = std::move(pTargetEvent);
    return true;
}

int ViewSwitcher::find(std::string_view pEvent) const {
    for (size_t i = 0; i < mViews.size(); ++i)
        if (mViews[i].event == pEvent) return static_cast<int>(i);
    return -1;
}

bool ViewSwitcher::show(std::string_view pEvent) {
    const int target = find(pEvent);
    if (target < 0 || !mViews[static_cast<size_t>(target)].object) return false;
    if (mCurrent >= 0 && mCurrent != target) {
        // Going to a view already in the history goes back to it: the history never loops.
        auto again = std::find(mHistory.begin(), mHistory.end(), target);
        // With history [A, B] and C current, going to A leaves [] and going to B leaves [A]; a new
        // D gives [A, B, C].
        if (again != mHistory.end())
            mHistory.erase(again, mHistory.end());
        else
            mHistory.push_back(mCurrent);
    }
    activate(target);
    return true;
}

bool ViewSwitcher::back() {
    if (mCurrent >= 0) {
        const std::string& target = mViews[static_cast<size_t>(mCurrent)].backTarget;
        // Goes through show, so the view being left enters the history unless the target is
        // already in it.
        if (!target.empty()) return show(target);
    }
    // Destroyed views are dropped until a live one is found; the view being left is not recorded.
    while (!mHistory.empty()) {
        const int previous = mHistory.back();
        mHistory.pop_back();
        if (mViews[static_cast<size_t>(previous)].object) {
            activate(previous);
            return true;
        }
    }
    return false;
}

void ViewSwitcher::activate(int pIndex) {
    // Set before any setActive, so code run by those calls sees the new view as current.
    mCurrent = pIndex;
    // Hide first, so that the shown view's onEnable sees the others gone.
    for (size_t i = 0; i < mViews.size(); ++i)
        if (static_cast<int>(i) != pIndex)
            if (GameObject* o = mViews[i].object.get()) o->setActive(false);
    if (GameObject* o = mViews[static_cast<size_t>(pIndex)].object.get()) o->setActive(true);
}

GameObject* ViewSwitcher::currentView() const {
    return mCurrent >= 0 ? mViews[static_cast<size_t>(mCurrent)].object.get() : nullptr;
}

std::string_view ViewSwitcher::currentEvent() const {
    return mCurrent >= 0 ? std::string_view(mViews[static_cast<size_t>(mCurrent)].event) : std::string_view();
}

void ViewSwitcher::remapRefs(const RefRemap& pMap) {
    for (View& v : mViews)
        pMap.apply(v.object);
}

void ViewSwitcher::onEnable() {
    Engine& engine = gameObject().engine();
    mEvents =
        UiEvents::of(engine).subscribe([this](const UiEvent& pEvent) { show(pEvent.name); }, UiStage::Views);
    mBack = BackService::of(engine).addHandler([this] { return back(); }, BackStage::Views);
}

void ViewSwitcher::onDisable() {
    mEvents.reset();
    mBack.reset();
}

} // namespace eng::ui
