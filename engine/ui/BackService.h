// BackService: the back action (the Escape key, or a button that stands for it) and its switch.
// The switch is a counter of disables: setBackEnable(false) adds one, setBackEnable(true) takes one
// away (never below 0), forceEnable() clears it; back is enabled while it is 0. back() offers the
// action to the handlers, popups before views and the newest first in each stage, until one takes it
// (closes its popup, goes back a view). One per Engine (Engine::system); while it exists, Escape
// pressed in a frame calls back() before the components' update.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/ui/Subscription.h"
#include "engine/ui/internal/Listeners.h"

#include <functional>

namespace eng::ui {

enum class BackStage {
    Views,  // tried last
    Popups, // tried first
};

// Returns true when it handled the back action.
using BackHandler = std::function<bool()>;

class BackService final : public EngineSystem {
public:
    explicit BackService(Engine& pEngine);
    ~BackService() override;
    [[nodiscard]] static BackService& of(Engine& pEngine) { return pEngine.system<BackService>(); }
    [[nodiscard]] static BackService& current() { return of(Engine::current()); }

    // false: one more disable; true: one disable fewer.
    void setBackEnable(bool pEnable);
    void forceEnable() { mDisables = 0; }
    [[nodiscard]] bool isBackEnabled() const { return mDisables == 0; }
    [[nodiscard]] int disableCount() const { return mDisables; }

    // The back action: false when disabled or when no handler took it.
    bool back();
    [[nodiscard]] Subscription addHandler(BackHandler pHandler, BackStage pStage);

private:
    detail::Listeners<BackHandler> mHandlers;
    int mDisables = 0;
    Disposable mKeyHook;
};

} // namespace eng::ui
