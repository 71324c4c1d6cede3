// Popups: popups opened by registered name. Each show() runs the name's builder, which makes a new
// popup object (usually by cloning a template under the canvas); open popups are kept in opening
// order, and the back action closes the newest one (before any view goes back). Closing destroys the
// popup object; a popup that was destroyed or deactivated by other means no longer counts as open.
// One per Engine (Engine::system). Not here: a popup queue, opening animations.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Subscription.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {

// Makes one new popup object; null when it cannot.
using PopupBuilder = std::function<GameObject*()>;

class Popups final : public EngineSystem {
public:
    explicit Popups(Engine& pEngine);
    [[nodiscard]] static Popups& of(Engine& pEngine) { return pEngine.system<Popups>(); }
    [[nodiscard]] static Popups& current() { return of(Engine::current()); }

    // A second builder under the same name replaces the first.
    void registerPopup(std::string pName, PopupBuilder pBuilder);
    [[nodiscard]] bool isRegistered(std::string_view pName) const;

    // A new, active instance of the named popup, or null (logged) for an unknown name or a builder
    // that made nothing.
    GameObject* show(std::string_view pName);
    // The same, then its component T (null when the popup has none: a fault of the popup's data).
    template <class T> T* show(std::string_view pName) {
        GameObject* popup = show(pName);
        return popup ? popup->getComponent<T>() : nullptr;
    }

    // Destroys an open popup; false when pPopup is not one.
    bool close(GameObject& pPopup);
    // Closes the newest open popup; false when none is open.
    bool closeTop();
    [[nodiscard]] GameObject* top();
    [[nodiscard]] size_t openCount();

private:
    void prune();

    std::map<std::string, PopupBuilder, std::less<>> mBuilders;
    std::vector<Ref<GameObject>> mOpen; // opening order
    Subscription mBack;
};

} // namespace eng::ui
