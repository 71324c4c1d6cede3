/*
 * Checks how events reach their listeners, first through the process-wide Events bus and then
 * through a separate EventDispatcher. Listeners subscribe for one event class and get a token that
 * ends the subscription when it is reset or destroyed. That keeps the shared bus free of
 * leftovers, since the tokens go out of scope with each test. Calls are written to gCalls or
 * counted, so the tests can compare order and number, including when listeners join, leave, die or
 * throw in the middle of a raise.
 */
#include "framework/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct EventGold : GameEvent {
    int amount = 0;
};
struct EventGoldBonus : EventGold {};
struct EventOther : GameEvent {};

std::vector<std::string> gCalls;

// A listener that owns its token, so destroying the screen also ends its subscription.
struct Screen {
    explicit Screen(std::string pName) : name(std::move(pName)) {}
    void onGold(const EventGold& pEvent) { gCalls.push_back(name + ":" + std::to_string(pEvent.amount)); }
    void onOther(const EventOther&) { gCalls.push_back(name + ":other"); }
    void onAny(const GameEvent&) { gCalls.push_back(name + ":any"); }
    std::string name;
    // Declared last and so destroyed first: the subscription ends while the name is still there.
    EventSubscription sub;
};

class EventsBus : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    // The one shared bus, so subscriptions would carry over from test to test if their tokens
    // lived on.
    Events& bus = Events::instance();
};

TEST_F(EventsBus, ListenersOfTheExactClassRunInSubscriptionOrder) {
    Screen a("a"), b("b"), c("c");
    b.sub = bus.AddListener(&b, &Screen::onGold);
    a.sub = bus.AddListener(&a, &Screen::onGold);
    c.sub = bus.AddListener(&c, &Screen::onAny);
    EventGold gold;
    gold.amount = 5;
    bus.Raise(gold);
    bus.Raise(EventGoldBonus{}); // a derived class reaches nobody subscribed to its base
    bus.Raise(EventOther{});     // no subscribers: dropped
    bus.Raise(GameEvent{});
    // b subscribed before a and is called first. c listens for GameEvent itself, so it hears only
    // the last raise and not the events derived from it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:5", "a:5", "c:any"}));
}

TEST_F(EventsBus, SubscribingTwiceDeliversOnceAndOneRemoveEndsIt) {
    Screen a("a");
    a.sub = bus.AddListener(&a, &Screen::onGold);
    EventSubscription again = bus.AddListener(&a, &Screen::onGold);
    // The same object and method give one subscription, now held by two tokens.
    EXPECT_EQ(bus.listenerCount<EventGold>(), 1u);
    bus.Raise(EventGold{});
    again.reset(); // the first token still holds the subscription
    bus.Raise(EventGold{});
    // Removing by object and method ends the subscription at once, even though a.sub still holds
    // its token.
    bus.RemoveListener(&a, &Screen::onGold);
    bus.Raise(EventGold{});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:0", "a:0"}));
    EXPECT_EQ(bus.listenerCount<EventGold>(), 0u);

    Screen never("n");
    bus.RemoveListener(&never, &Screen::onGold); // never subscribed: nothing happens
    // Re-subscribing by assigning over the live token keeps the subscription.
    a.sub = bus.AddListener(&a, &Screen::onGold);
    a.sub = bus.AddListener(&a, &Screen::onGold);
    bus.Raise(EventGold{});
    // Two calls from before the removal and one from the raise after subscribing again.
    EXPECT_EQ(gCalls.size(), 3u);
}

// A raise works on the listeners present when it began: b is removed and a is added during it, yet
// b is still called and a is not. The change shows in the next raise.
TEST_F(EventsBus, RemovedDuringARaiseIsStillCalledInThatRaise) {
    Screen a("a"), b("b");
    auto first = bus.AddListener<EventGold>([&](const EventGold&) {
        gCalls.push_back("first");
        bus.RemoveListener(&b, &Screen::onGold);
        a.sub = bus.AddListener(&a, &Screen::onGold); // joins from the next raise
    });
    b.sub = bus.AddListener(&b, &Screen::onGold);
    bus.Raise(EventGold{});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "b:0"}));
    gCalls.clear();
    bus.Raise(EventGold{});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "a:0"}));
}

// Unlike a listener removed by hand, one whose owner has died must be skipped within the same
// raise, or the call would go to a destroyed object.
TEST_F(EventsBus, AListenerWhoseOwnerDiesDuringARaiseIsSkipped) {
    auto doomed = std::make_unique<Screen>("doomed");
    auto killer = bus.AddListener<EventGold>([&](const EventGold&) {
        gCalls.push_back("killer");
        doomed.reset();
    });
    doomed->sub = bus.AddListener(doomed.get(), &Screen::onGold);
    bus.Raise(EventGold{});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(bus.listenerCount<EventGold>(), 1u);
}

// The exception is not caught on the way, so listeners later in the order miss the event.
TEST_F(EventsBus, AThrowingListenerStopsTheRaiseAndReachesTheRaiser) {
    Screen after("after");
    auto thrower = bus.AddListener<EventGold>([](const EventGold&) { throw std::runtime_error("boom"); });
    after.sub = bus.AddListener(&after, &Screen::onGold);
    EXPECT_THROW(bus.Raise(EventGold{}), std::runtime_error);
    EXPECT_TRUE(gCalls.empty());
}

// A callback has no object and method to compare, so adding the same one twice makes two
// subscriptions. The first raise calls both and the second only the remaining one, which gives 3.
TEST_F(EventsBus, CallbacksAreIdentifiedByTheirTokens) {
    int calls = 0;
    auto f = [&](const EventOther&) { ++calls; };
    auto one = bus.AddListener<EventOther>(f);
    auto two = bus.AddListener<EventOther>(f);
    bus.Raise(EventOther{});
    bus.RemoveListener(one);
    bus.Raise(EventOther{});
    EXPECT_TRUE(two.isSubscribed());
    EXPECT_FALSE(one.isSubscribed());
    EXPECT_EQ(calls, 3);
}

TEST(EventDispatcherBus, OwnDispatcherIsSeparateAndClearAllDropsEverything) {
    // This test does not use the fixture, so it has to empty the log itself.
    gCalls.clear();
    struct Boot : kestrix::GameEvent {};
    struct Listener {
        void onBoot(const Boot&) { gCalls.push_back("boot"); }
    } listener;
    // Declared outside the block so that the token is still there after its dispatcher has been
    // destroyed.
    EventSubscription outlives;
    {
        EventDispatcher own;
        outlives = own.addListener(&listener, &Listener::onBoot);
        auto global = EventDispatcher::JustAdd(&listener, &Listener::onBoot);
        own.raise(Boot{});
        EventDispatcher::Raise(Boot{});
        // Each raise reached one listener: own and the shared dispatcher do not pass events to
        // each other.
        EXPECT_EQ(gCalls.size(), 2u);
        own.clearAll();
        own.raise(Boot{});
        EventDispatcher::JustRemove(&listener, &Listener::onBoot);
        EventDispatcher::Raise(Boot{});
        EXPECT_EQ(gCalls.size(), 2u);
        // clearAll drops the subscriptions but leaves the dispatcher usable, so the listener can
        // join again.
        outlives = own.addListener(&listener, &Listener::onBoot);
    }
    outlives.reset(); // the dispatcher is gone; releasing the token is still safe
    EXPECT_FALSE(outlives.isSubscribed());
}

} // namespace
