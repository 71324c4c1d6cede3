/*
 * Routes the back key to registered handlers through a frame hook. The hook and outside callers
 * share back(), which checks the disable counter before it walks the staged handler list.
 */
#include "engine/ui/BackService.h"

#include "engine/core/internal/Guarded.h"

namespace eng::ui {

BackService::BackService(Engine& pEngine) {
    mKeyHook = pEngine.addFrameHook(FrameStage::PreUpdate, [this, &pEngine](float) {
        if (pEngine.input().backPressed()) back();
    });
}

BackService::~BackService() {
    // The hook's callback captures this, so it is dropped before the handlers and counter go.
    mKeyHook.dispose();
}

void BackService::setBackEnable(bool pEnable) {
    if (!pEnable)
        ++mDisables;
    else if (mDisables > 0)
        --mDisables;
}

bool BackService::back() {
    if (!isBackEnabled()) return false;
    return mHandlers.walk(static_cast<int>(BackStage::Popups), static_cast<int>(BackStage::Views), true,
                          [](const BackHandler& pHandler) {
                              // A handler that ends without giving a result counts as not taking
                              // the action.
                              bool handled = false;
                              eng::detail::guarded("back handler", [&] { handled = pHandler(); });
                              return handled;
                          });
}

Subscription BackService::addHandler(BackHandler pHandler, BackStage pStage) {
    return mHandlers.add(std::move(pHandler), static_cast<int>(pStage));
}

} // namespace eng::ui
