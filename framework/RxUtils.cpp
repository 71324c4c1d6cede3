/*
 * Adapts a one-argument callback to the engine's delay queue, skipping an empty function.
 */
#include "framework/RxUtils.h"

#include "engine/core/Delays.h"

eng::Disposable RxUtils::actionDelay(float pSeconds, std::function<void(int64_t)> pAction) {
    return eng::delay(pSeconds, [action = std::move(pAction)] {
        if (action) action(0);
    });
}
