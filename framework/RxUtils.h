// A one-shot delayed action in game (scaled) time, on the engine's delay
// queue: it waits while the game is paused at time scale 0. Disposing the
// handle cancels it if it has not run. The callback must not capture raw
// pointers to objects that may die first: capture Refs.
#pragma once

#include "engine/core/Disposable.h"

#include <cstdint>
#include <functional>

class RxUtils {
public:
    // Runs pAction once with 0, pSeconds of game time from now, on the main thread.
    static eng::Disposable actionDelay(float pSeconds, std::function<void(int64_t)> pAction);
};
