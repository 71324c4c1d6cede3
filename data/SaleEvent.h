// The seasonal event records the pack grant and the shop read: EventInfo
// (running, its year, a cooldown timer kept outside the saved tree, a callback
// run once when it ends) and SaleEvent, which adds the sale kind. The clock
// resets both and sets the sale kind by the service's month on each reply;
// no step of the game opens a sale window, so hasEvent stays false in play.
#pragma once

#include <functional>
#include <memory>

class TimerTask;

class EventInfo {
public:
    EventInfo();
    virtual ~EventInfo();
    EventInfo(const EventInfo&) = delete;
    EventInfo& operator=(const EventInfo&) = delete;

    bool hasEvent = false;
    int eventYear = 0;
    bool showEvent = false; // the promotion was shown this run
    bool eventJustEnd = false;
    // Run once when the cooldown finishes, then cleared.
    std::function<void()> callback;

    [[nodiscard]] TimerTask& eventCooldown() { return *mEventCooldown; }
    // hasEvent and eventJustEnd false.
    void reset();

private:
    std::unique_ptr<TimerTask> mEventCooldown;
};

class SaleEvent : public EventInfo {
public:
    enum SALE { BLACK_FRIDAY = 0, X_MAS = 1, NEW_YEAR = 2, LUNAR_NEW_YEAR = 3 };
    int eventType = BLACK_FRIDAY;

    // Whether a sale window is open now: none ever is.
    [[nodiscard]] static bool checkSaleEvent() { return false; }
};
