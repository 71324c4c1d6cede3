// Where the game's code sends named UI events ("EVENT_DEPLOY_TROOP", ...).
// One process-wide sender function; until one is installed, sending does
// nothing. The UI layer installs its named-event bus here at start-up, tests
// install a recorder. Main thread only.
#pragma once

#include <functional>
#include <string_view>

class UiEventSender {
public:
    using Sender = std::function<void(std::string_view)>;

    // Replaces the sender (an empty function removes it).
    static void install(Sender pSender) { sender() = std::move(pSender); }
    static void send(std::string_view pEventName) {
        // A copy, so a sender that reinstalls itself while it runs stays alive.
        if (const Sender s = sender()) s(pEventName);
    }

private:
    static Sender& sender() {
        static Sender instance;
        return instance;
    }
};
