/*
 * Builds popups by name and tracks the open ones by reference, newest last. Nothing reports a
 * popup that was destroyed or deactivated elsewhere, so prune() drops such entries, and close(),
 * top() and openCount() run it before they look at the list. The back action reaches closeTop()
 * through the handler kept in mBack.
 */
#include "engine/ui/Popups.h"

#include "engine/core/Log.h"
#include "engine/ui/BackService.h"

#include <algorithm>

namespace eng::ui {

Popups::Popups(Engine& pEngine) {
    mBack = BackService::of(pEngine).addHandler([this] { return closeTop(); }, BackStage::Popups);
}

void Popups::registerPopup(std::string pName, PopupBuilder pBuilder) {
    mBuilders[std::move(pName)] = std::move(pBuilder);
}

bool Popups::isRegistered(std::string_view pName) const {
    return mBuilders.find(pName) != mBuilders.end();
}

GameObject* Popups::show(std::string_view pName) {
    auto it = mBuilders.find(pName);
    if (it == mBuilders.end()) {
        logError("Popups: no popup registered as \"" + std::string(pName) + "\"");
        return nullptr;
    }
    const PopupBuilder builder = it->second; // a builder may register others
    // Calling an empty std::function would throw, so an empty builder counts as one that made
    // nothing.
    GameObject* popup = builder ? builder() : nullptr;
    if (!popup) {
        logError("Popups: the builder of \"" + std::string(pName) + "\" made no popup");
        return nullptr;
    }
    // Needed for popups built from an inactive template: prune() would drop an inactive one as
    // closed.
    popup->setActive(true);
    mOpen.emplace_back(popup);
    return popup;
}

void Popups::prune() {
    std::erase_if(mOpen, [](const Ref<GameObject>& pRef) {
        const GameObject* o = pRef.get();
        return !o || o->isDestroyQueued() || !o->activeSelf();
    });
}

bool Popups::close(GameObject& pPopup) {
    prune();
    auto it = std::find_if(mOpen.begin(), mOpen.end(),
                           [&](const Ref<GameObject>& r) { return r.get() == &pPopup; });
    if (it == mOpen.end()) return false;
    // Taken off the list before destroy(), so the list no longer holds it whatever the destruction
    // sets off.
    mOpen.erase(it);
    destroy(&pPopup);
    return true;
}

bool Popups::closeTop() {
    GameObject* popup = top();
    return popup && close(*popup);
}

GameObject* Popups::top() {
    prune();
    return mOpen.empty() ? nullptr : mOpen.back().get();
}

size_t Popups::openCount() {
    prune();
    return mOpen.size();
}

} // namespace eng::ui
