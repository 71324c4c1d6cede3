// The stopped start-up, shown in the window: a full-screen navy panel over every other canvas with the
// one message in white, so a player sees why the game cannot go on (the message is on stderr as well).
// watchStartupError puts it up at the end of the frame in which GameInit reports the stop; the game
// then stays open until the window is closed. Windowed runs only (headless runs end with the message).
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"

#include <string>

namespace eng {
class GameObject;
}

// Builds the panel with pMessage now (in the persistent scene, so no scene load removes it).
eng::GameObject& showStartupError(eng::Engine& pEngine, const std::string& pMessage);

// Shows GameInit::startupError() once it is set; keep the result for as long as the watch should last.
[[nodiscard]] eng::Disposable watchStartupError(eng::Engine& pEngine);
