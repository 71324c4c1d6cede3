#include "framework/Events.h"

Events& Events::instance() {
    // Never destroyed, so tokens released during static destruction stay safe.
    static Events* bus = new Events();
    return *bus;
}

EventDispatcher& EventDispatcher::Instance() {
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}
