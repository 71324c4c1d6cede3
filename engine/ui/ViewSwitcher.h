// ViewSwitcher: the named views of a screen root. Each view object is registered under the event
// that shows it ("GoTo MenuHome"); when that event is sent, the view is activated and every other
// registered view deactivated. It listens in the Views stage of UiEvents, so the game's own
// subscribers of a send have all run before the views change. It also takes the back action (after
// any open popup): back shows the previous view, or, for a view given a back target, the target view
// (as its event would). Listens while enabled; names it does not know are ignored. Views are held by
// Ref: a destroyed view is skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Subscription.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
}

namespace eng::ui {

class ViewSwitcher final : public Cloneable<ViewSwitcher> {
public:
    ViewSwitcher() = default;
    ViewSwitcher(const ViewSwitcher& pOther);

    // pEvent is the whole event name. A second view under the same name replaces the first.
    void addView(std::string pEvent, GameObject& pView);
    // Back on the view of pEvent shows the view of pTargetEvent instead of the previous one; an empty
    // target restores going back in history. False for an unknown pEvent.
    bool setBackTarget(std::string_view pEvent, std::string pTargetEvent);
    // Shows the view of pEvent as that event would; false (nothing changes) for an unknown name.
    bool show(std::string_view pEvent);
    // The current view's back target, else the previous view; false when there is none.
    bool back();

    [[nodiscard]] GameObject* currentView() const;
    // "" before the first switch.
    [[nodiscard]] std::string_view currentEvent() const;
    [[nodiscard]] size_t historyDepth() const { return mHistory.size(); }

    void remapRefs(const RefRemap& pMap) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct View {
        std::string event;
        Ref<GameObject> object;
        std::string backTarget; // "" : back in history
    };
    [[nodiscard]] int find(std::string_view pEvent) const;
    void activate(int pIndex);

    std::vector<View> mViews;
    int mCurrent = -1;
    std::vector<int> mHistory; // views shown before the current one, oldest first, each at most once
    Subscription mEvents;
    Subscription mBack;
};

} // namespace eng::ui
