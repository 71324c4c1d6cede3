// UiEvents: named UI events ("GoTo GamePlay", "EVENT_QUIT_GAME"), delivered synchronously by send()
// to every subscriber in subscription order. Subscribers of the Views stage (the view switch) run
// after every Game subscriber of the same send, whenever they subscribed. A subscriber added during a
// send is first called by the next send; one removed during a send is skipped. A send from inside a
// subscriber is delivered in full before the outer send goes on.
// One per Engine (Engine::system). Cost: a send walks the subscribers; it allocates nothing.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Subscription.h"
#include "engine/ui/internal/Listeners.h"

#include <functional>
#include <string_view>

namespace eng {
class GameObject;
}

namespace eng::ui {

struct UiEvent {
    std::string_view name;        // valid during the call
    GameObject* source = nullptr; // optional sender object (a tapped cell, say); valid during the call
};

using UiListener = std::function<void(const UiEvent&)>;

enum class UiStage {
    Game,  // the game's own subscribers
    Views, // the view switch, after every Game subscriber
};

class UiEvents final : public EngineSystem {
public:
    explicit UiEvents(Engine&) {}
    [[nodiscard]] static UiEvents& of(Engine& pEngine) { return pEngine.system<UiEvents>(); }
    [[nodiscard]] static UiEvents& current() { return of(Engine::current()); }

    // The listener stays subscribed while the returned token lives.
    [[nodiscard]] Subscription subscribe(UiListener pListener, UiStage pStage = UiStage::Game);
    void send(std::string_view pName, GameObject* pSource = nullptr);
    [[nodiscard]] size_t subscriberCount() const { return mListeners.size(); }

private:
    detail::Listeners<UiListener> mListeners;
};

} // namespace eng::ui
