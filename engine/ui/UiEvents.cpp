/*
 * Keeps subscribers in a staged list and sends an event by walking that list from Game to Views,
 * one guarded call at a time.
 */
#include "engine/ui/UiEvents.h"

#include "engine/core/internal/Guarded.h"

namespace eng::ui {

Subscription UiEvents::subscribe(UiListener pListener, UiStage pStage) {
    return mListeners.add(std::move(pListener), static_cast<int>(pStage));
}

void UiEvents::send(std::string_view pName, GameObject* pSource) {
    const UiEvent event{pName, pSource};
    mListeners.walk(static_cast<int>(UiStage::Game), static_cast<int>(UiStage::Views), false,
                    [&](const UiListener& pListener) {
                        // One faulty subscriber must not keep the event from the others.
                        eng::detail::guarded("UI event listener", [&] { pListener(event); });
                        // The walk stops at the first true, so false is what lets later
                        // subscribers run.
                        return false;
                    });
}

} // namespace eng::ui
