/*
 * Ties an event record to its cooldown timer, so that the timer's finish closes the event and runs
 * a one-time callback.
 */
#include "data/SaleEvent.h"

#include "framework/TimerTask.h"

EventInfo::EventInfo() : mEventCooldown(TimerTask::createTask(0)) {
    mEventCooldown->setTaskFinishListener([this](TimerTask&, int64_t) {
        hasEvent = false;
        eventJustEnd = true;
        // Moved out and cleared before the call, so that a new callback set from inside it is
        // kept.
        std::function<void()> once = std::move(callback);
        callback = nullptr;
        if (once) once();
    });
}

EventInfo::~EventInfo() = default;

void EventInfo::reset() {
    hasEvent = false;
    eventJustEnd = false;
}
