// Named UI events, the view switch, popups by name and the back service, on a headless engine.
#include "engine/core/GameObject.h"
#include "engine/ui/BackService.h"
#include "engine/ui/Popups.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/ViewSwitcher.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace eng;
using namespace eng::ui;

// Drives named UI events, the view switch, popups and the back service on a headless engine that
// gtest builds afresh for a test. An event sent by name reaches its subscribers at once; a
// ViewSwitcher treats some names as views to show, and the back service undoes those steps or
// closes popups first. The fixture takes both services from the engine, so the engine member has
// to be declared before them. Subscribers made with note() append "tag:event" to the shared log,
// and comparing that log checks who was called and in what order.
struct UiNavigation : ::testing::Test {
    testkit::HeadlessEngine headless;
    UiEvents& events = UiEvents::of(headless.engine());
    BackService& backs = BackService::of(headless.engine());
    std::vector<std::string> log;

    // The returned token holds the subscription, so a caller that drops it hears nothing more. The
    // event name is copied into the log entry, which therefore outlives the send.
    Subscription note(const std::string& pTag) {
        return events.subscribe(
            [this, pTag](const UiEvent& e) { log.push_back(pTag + ":" + std::string(e.name)); });
    }
};

TEST_F(UiNavigation, EverySubscriberHearsEachSendInSubscriptionOrder) {
    Subscription a = note("a");
    Subscription b = note("b");
    GameObject& cell = headless.create("cell");
    GameObject* source = nullptr;
    // Records the source without logging, so the log below holds entries from a and b alone.
    Subscription c = events.subscribe([&](const UiEvent& e) { source = e.source; });
    events.send("GoTo GamePlay", &cell);
    events.send("EVENT_QUIT_GAME");
    EXPECT_EQ(log, (std::vector<std::string>{"a:GoTo GamePlay", "b:GoTo GamePlay", "a:EVENT_QUIT_GAME",
                                             "b:EVENT_QUIT_GAME"}));
    // The first send set this to the cell; the second named no source, and its null overwrote the
    // pointer.
    EXPECT_EQ(source, nullptr);
    events.send("EVENT_SHOW_TROPP_OPTION", &cell);
    EXPECT_EQ(source, &cell);

    log.clear();
    a.reset();
    { Subscription gone = std::move(b); } // a token dropped unsubscribes
    events.send("x");
    EXPECT_TRUE(log.empty());
    // With a reset and b moved into a scope that ended, c is the one subscriber left.
    EXPECT_EQ(events.subscriberCount(), 1u);
}

TEST_F(UiNavigation, ChangesDuringASendTakeEffectAsTheyShould) {
    // Optional, so the handler below can create or drop these tokens in the middle of a send.
    std::optional<Subscription> late, second;
    // The handler refers to its own token, which works because it first runs in a send, after the
    // token has been initialised.
    Subscription first = events.subscribe([&](const UiEvent& e) {
        log.push_back("first:" + std::string(e.name));
        if (e.name == "add") late = note("late");   // not called in this send
        if (e.name == "remove") second.reset();     // skipped in this send
        if (e.name == "nest") events.send("inner"); // delivered in full at once
        if (e.name == "self") first.reset();        // removing itself is safe
    });
    // Subscribed after first, so first's handler runs before second's turn and can still remove
    // it.
    second = note("second");

    events.send("add");
    EXPECT_EQ(log, (std::vector<std::string>{"first:add", "second:add"}));
    log.clear();
    events.send("nest");
    // The inner send reaches first, second and late before the outer one moves on to second.
    // "inner" matches none of the handler's names, so the nesting stops at one level.
    EXPECT_EQ(log, (std::vector<std::string>{"first:nest", "first:inner", "second:inner", "late:inner",
                                             "second:nest", "late:nest"}));
    log.clear();
    events.send("remove");
    // second was subscribed when this send began, yet it is left out because its token went before
    // its turn came.
    EXPECT_EQ(log, (std::vector<std::string>{"first:remove", "late:remove"}));
    log.clear();
    events.send("self");
    events.send("after");
    // Removing first does not cut the running send short: late still gets "self", and then "after"
    // on its own.
    EXPECT_EQ(log, (std::vector<std::string>{"first:self", "late:self", "late:after"}));
}

TEST_F(UiNavigation, TheViewSwitchActsAfterEveryGameSubscriberOfTheSend) {
    GameObject& root = headless.create("Canvas");
    GameObject& home = headless.create("MenuHome", &root);
    GameObject& play = headless.create("GamePlay", &root);
    auto& views = root.addComponent<ViewSwitcher>();
    views.addView("GoTo MenuHome", home);
    views.addView("GoTo GamePlay", play);
    ASSERT_TRUE(views.show("GoTo MenuHome"));
    EXPECT_FALSE(play.activeSelf());

    // Subscribed after the switch, like the battle controller, yet it sees the old view still up.
    bool homeUpDuringSend = false;
    // Had the switch acted at its own place in the subscription order, home would already be
    // hidden here and the flag would stay false.
    Subscription battle = events.subscribe([&](const UiEvent& e) {
        if (e.name == "GoTo GamePlay") homeUpDuringSend = home.activeSelf() && !play.activeSelf();
    });
    events.send("GoTo GamePlay");
    EXPECT_TRUE(homeUpDuringSend);
    EXPECT_TRUE(play.activeSelf());
    EXPECT_FALSE(home.activeSelf());
    EXPECT_EQ(views.currentEvent(), "GoTo GamePlay");

    events.send("EVENT_RETRY_GAME"); // not a view's name: nothing changes
    EXPECT_EQ(views.currentView(), &play);

    // Back goes to the previous view; going to a view in the history does not grow it.
    EXPECT_TRUE(backs.back());
    EXPECT_EQ(views.currentView(), &home);
    // The first back used up the single history entry, so there is nowhere left to go.
    EXPECT_FALSE(backs.back());
    events.send("GoTo GamePlay");
    events.send("GoTo MenuHome");
    // Going to the battle stores home, depth 1. Going home then unwinds to that entry instead of
    // storing the battle, so the depth is 0 and not 2.
    EXPECT_EQ(views.historyDepth(), 0u);

    // A disabled switch does not listen.
    views.setEnabled(false);
    events.send("GoTo GamePlay");
    EXPECT_EQ(views.currentView(), &home);
}

TEST_F(UiNavigation, AViewsBackTargetReplacesGoingBackInHistory) {
    GameObject& root = headless.create("Canvas");
    GameObject& home = headless.create("MenuHome", &root);
    GameObject& play = headless.create("GamePlay", &root);
    GameObject& pause = headless.create("GamePause", &root);
    auto& views = root.addComponent<ViewSwitcher>();
    views.addView("GoTo MenuHome", home);
    views.addView("GoTo GamePlay", play);
    views.addView("GoTo GamePause", pause);
    // The two targets point at each other, so back alternates between battle and pause.
    ASSERT_TRUE(views.setBackTarget("GoTo GamePlay", "GoTo GamePause"));
    ASSERT_TRUE(views.setBackTarget("GoTo GamePause", "GoTo GamePlay"));
    // A view that was not added cannot be given a target, and the call reports it.
    EXPECT_FALSE(views.setBackTarget("GoTo Nowhere", "GoTo GamePlay"));
    views.show("GoTo MenuHome");
    events.send("GoTo GamePlay");

    // Back on the battle opens the pause view, back on the pause view returns, and again, without
    // the history growing; the home view stays the one before the battle.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(backs.back());
        EXPECT_EQ(views.currentView(), &pause);
        EXPECT_FALSE(play.activeSelf());
        EXPECT_TRUE(backs.back());
        EXPECT_EQ(views.currentView(), &play);
        EXPECT_FALSE(pause.activeSelf());
        // The one entry is home, stored when the battle view opened.
        EXPECT_EQ(views.historyDepth(), 1u);
    }
    // Without its target the battle view goes back in history again.
    ASSERT_TRUE(views.setBackTarget("GoTo GamePlay", ""));
    EXPECT_TRUE(backs.back());
    EXPECT_EQ(views.currentView(), &home);
}

TEST_F(UiNavigation, TheBackSwitchCountsDisables) {
    struct Case {
        const char* name;
        std::vector<int> ops; // 0 disable, 1 enable, 2 force-enable
        bool enabled;
    };
    const Case cases[] = {
        {"fresh", {}, true},
        {"one disable", {0}, false},
        {"two disables, one enable", {0, 0, 1}, false},
        {"two disables, two enables", {0, 0, 1, 1}, true},
        {"two disables, force-enable", {0, 0, 2}, true},
        {"enables first do not bank", {1, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one service, so the count left by the previous case has to be cleared.
        backs.forceEnable();
        for (int op : c.ops) {
            if (op == 2)
                backs.forceEnable();
            else
                backs.setBackEnable(op == 1);
        }
        // For 0, 0, 1 the count goes 2, then 1, so back stays disabled. For 1, 1, 0 it stays at 0
        // through the enables, and the single disable still takes effect.
        EXPECT_EQ(backs.isBackEnabled(), c.enabled);
        EXPECT_GE(backs.disableCount(), 0);
    }
}

TEST_F(UiNavigation, EscapeClosesTheNewestPopupThenGoesBackAViewUnlessDisabled) {
    GameObject& root = headless.create("Canvas");
    GameObject& home = headless.create("MenuHome", &root);
    GameObject& shop = headless.create("MenuShop", &root);
    auto& views = root.addComponent<ViewSwitcher>();
    views.addView("GoTo MenuHome", home);
    views.addView("GoTo MenuShop", shop);
    views.show("GoTo MenuHome");
    views.show("GoTo MenuShop");

    Popups& popups = Popups::of(headless.engine());
    int built = 0;
    popups.registerPopup("PopupInfo", [&]() -> GameObject* {
        ++built;
        return &headless.create("PopupInfo" + std::to_string(built), &root);
    });
    GameObject* first = popups.show("PopupInfo");
    GameObject* second = popups.show("PopupInfo");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second); // a new instance each time
    EXPECT_EQ(popups.show("PopupNobodyKnows"), nullptr);
    // The null result does not mean nothing opened: this popup is the third in the count below,
    // while the unknown name added none.
    EXPECT_EQ(popups.show<ViewSwitcher>("PopupInfo"), nullptr); // the popup has no such component
    EXPECT_EQ(popups.openCount(), 3u);
    popups.closeTop();
    // Taken while the popup is alive; the raw pointer could not be used to tell that it was
    // destroyed.
    const Ref<GameObject> secondRef(second);

    // Press and release go into the same frame, so the key is up again before the next call.
    auto escape = [&] {
        headless.engine().input().pushKey(Key::Escape, true);
        headless.engine().input().pushKey(Key::Escape, false);
        headless.runFrames(1);
    };
    backs.setBackEnable(false);
    escape();
    EXPECT_EQ(popups.openCount(), 2u);
    backs.setBackEnable(true);
    escape();
    EXPECT_EQ(popups.top(), first);
    EXPECT_TRUE(secondRef.isNull()); // closed popups are destroyed
    // One press takes one step: the last popup closes and the shop view stays up.
    escape();
    EXPECT_EQ(popups.openCount(), 0u);
    EXPECT_EQ(views.currentView(), &shop);
    escape();
    EXPECT_EQ(views.currentView(), &home);
    escape(); // nothing left to go back to
    EXPECT_EQ(views.currentView(), &home);
}

} // namespace
