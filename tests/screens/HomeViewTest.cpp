// The home view: which buttons show by level and roster, the badges and countdown texts redrawn on their
// events, the level-progress bar's flags, and a new player's first three battles played by clicks, with the
// merge and recruit tutorials between them.
#include "data/CasinoGroup.h"
#include "data/DailyGroup.h"
#include "data/GameEvents.h"
#include "data/InfoGroup.h"
#include "data/PlayerGroups.h"
#include "data/ShopGroup.h"
#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/TimerTask.h"
#include "screens/MenuHome.h"
#include "screens/ShopView.h"
#include "screens/TutorialView.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/GameHarness.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr const char* HOME = "Canvas/MenuHome";
constexpr const char* CAMP = "Canvas/MenuRecruitCamp";
const std::vector<std::string> BUTTONS = {"btnCasino",      "btnDailyGift", "btnShop",
                                          "btnRecruitCamp", "btnSetting",   "btnFight",
                                          "btnArena",       "btnBarrack",   "missionProgress"};

std::string home(const std::string& pPath) {
    return at(HOME, pPath);
}

// The names of BUTTONS shown, in their order.
std::vector<std::string> shown(GameHarness& pH) {
    std::vector<std::string> out;
    for (const std::string& name : BUTTONS)
        if (pH.visible(home(name))) out.push_back(name);
    return out;
}

bool interactable(GameHarness& pH, const std::string& pPath) {
    eng::GameObject* o = pH.find(pPath);
    return o != nullptr && o->getComponent<eng::ui::Button>()->interactable();
}

eng::GameObject* recruitButton(GameHarness& pH) {
    MenuHome* menu = pH.find(HOME)->getComponent<MenuHome>();
    return &menu->btnRecruitCamp.get()->gameObject();
}

// A new player at pLevel whose cells hold pUnits (unit id, level), booted afresh.
void bootAt(GameHarness& pH, int pLevel, const std::vector<std::pair<int, int>>& pUnits = {}) {
    data().setLevelToPlay(pLevel);
    for (auto [unit, level] : pUnits)
        ASSERT_NE(data().slotManager()->acquireUnit(unit, level, true), nullptr);
    pH.reboot();
    ASSERT_EQ(pH.bootError(), "");
    ASSERT_TRUE(pH.visible(HOME));
    pH.runFrames(2);
}

} // namespace

TEST(HomeView, ButtonsShowByLevelAndRoster) {
    const std::vector<std::string> normal = {"btnRecruitCamp", "btnSetting", "btnFight", "missionProgress"};
    struct Case {
        const char* name;
        int level;
        std::vector<std::pair<int, int>> units;
        std::vector<std::string> expected;
        bool fightInteractable;
        int counters; // the top bar's gold and gem: 0 hidden, 1 shown but inert, 2 open the shop
    };
    const std::vector<Case> cases = {
        {"level 2, unit 1 only at level 1: the board's merge tutorial", 2, {}, {}, false, 0},
        {"level 2 after the first merge", 2, {{1, 2}}, {"btnSetting", "btnFight"}, true, 1},
        {"level 3 without unit 2", 3, {{1, 2}}, {"btnSetting", "btnFight"}, false, 1},
        {"level 3 owning unit 2", 3, {{2, 1}}, normal, true, 1},
        {"level 4",
         4,
         {},
         {"btnCasino", "btnRecruitCamp", "btnSetting", "btnFight", "missionProgress"},
         true,
         1},
        {"level 6",
         6,
         {},
         {"btnCasino", "btnShop", "btnRecruitCamp", "btnSetting", "btnFight", "missionProgress"},
         true,
         2},
        {"level 8",
         8,
         {},
         {"btnCasino", "btnDailyGift", "btnShop", "btnRecruitCamp", "btnSetting", "btnFight",
          "missionProgress"},
         true,
         2},
        {"level 16",
         16,
         {},
         {"btnCasino", "btnDailyGift", "btnShop", "btnRecruitCamp", "btnSetting", "btnFight", "btnArena",
          "missionProgress"},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        ASSERT_EQ(h.bootError(), "");
        bootAt(h, c.level, c.units);
        EXPECT_EQ(shown(h), c.expected);
        if (c.level == 3 && c.units[0].first == 1) {
            // The recruit button is lifted above the tutorial's dimming, with its hand.
            EXPECT_EQ(TutorialView::getInstance()->liftedControl(), recruitButton(h));
            EXPECT_TRUE(recruitButton(h)->activeInHierarchy());
        }
        if (h.visible(home("btnFight"))) {
            EXPECT_EQ(interactable(h, home("btnFight")), c.fightInteractable);
        }
        EXPECT_EQ(h.text(home("levelView")), "LEVEL " + std::to_string(c.level));
        for (const char* counter : {"Canvas/TopBar/Bar/btnGold", "Canvas/TopBar/Bar/btnGem"}) {
            SCOPED_TRACE(counter);
            EXPECT_EQ(h.visible(counter), c.counters > 0);
            if (c.counters > 0) {
                EXPECT_EQ(interactable(h, counter), c.counters == 2);
            }
        }
    }
    // The counters open the shop on its coin and gem tabs, the shop button on its crates.
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    bootAt(h, 6);
    for (auto [button, tab] : {std::pair{"Canvas/TopBar/Bar/btnGem", 2},
                               {"Canvas/TopBar/Bar/btnGold", 1},
                               {"Canvas/MenuHome/btnShop", 0}}) {
        SCOPED_TRACE(button);
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(1);
        ShopView::currentTab = -1;
        ASSERT_TRUE(clicked(h, button));
        h.runFrames(1);
        EXPECT_EQ(ShopView::currentTab, tab);
        EXPECT_TRUE(h.visible("Canvas/MenuShop"));
    }
}

TEST(HomeView, TheNextLevelHandPointsAtFightOnceUnitOneReachesLevelTwo) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    bootAt(h, 2, {{1, 2}});
    ASSERT_NE(TutorialView::getInstance(), nullptr);
    EXPECT_TRUE(TutorialView::getInstance()->isShown());
    EXPECT_EQ(TutorialView::getInstance()->liftedControl(), nullptr);
    ASSERT_TRUE(clicked(h, home("btnFight")));
    EXPECT_FALSE(h.visible(HOME));
    h.runFor(2.6);
    EXPECT_TRUE(h.visible(PLAY));
}

TEST(HomeView, AJustWonLevelThreeShowsNoRecruitHandUntilTheUnlockStepEnds) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    bootAt(h, 3, {{1, 2}});
    TutorialView::getInstance()->hideTut();
    MenuHome& menu = *h.find(HOME)->getComponent<MenuHome>();
    data().justWin() = true;
    menu.checkButtonShow();
    EXPECT_EQ(TutorialView::getInstance()->liftedControl(), nullptr);
    EXPECT_TRUE(h.visible(home("btnRecruitCamp")));
    EXPECT_FALSE(interactable(h, home("btnFight")));
    // The home sequence clears the flag; the unlock popup's closing step then starts the recruit hand.
    data().justWin() = false;
    Events::instance().Raise(EventTutComplete(TutGroup::TUT_UNIT_UNLOCK));
    EXPECT_EQ(TutorialView::getInstance()->liftedControl(), recruitButton(h));
    // Other steps do not run the check.
    TutorialView::getInstance()->hideTut();
    Events::instance().Raise(EventTutComplete(TutGroup::TUT_RECRUIT));
    EXPECT_EQ(TutorialView::getInstance()->liftedControl(), nullptr);
}

TEST(HomeView, TheBarrackButtonAppearsWhenTheFirstTroopEntersWithItsBadge) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    bootAt(h, 5);
    EXPECT_FALSE(h.visible(home("btnBarrack")));
    ASSERT_NE(data().slotManager()->addUnitToBarrack(4, 1, true), nullptr);
    EXPECT_TRUE(h.visible(home("btnBarrack")));
    EXPECT_FALSE(h.visible(home("btnBarrack/notif")));
    // A second troop of the same unit and level can merge with it: the badge shows.
    ASSERT_NE(data().slotManager()->addUnitToBarrack(4, 1, true), nullptr);
    EXPECT_TRUE(h.visible(home("btnBarrack/notif")));
    ASSERT_TRUE(clicked(h, home("btnBarrack")));
    EXPECT_EQ(countOf(h.uiEvents(), "GoTo MenuBarrack"), 1);
}

TEST(HomeView, BadgesAndTheSpinCountdownRedrawOnTheirEvents) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    bootAt(h, 8);
    CasinoGroup& casino = data().casino();
    ASSERT_TRUE(casino.hasFreeSpin());
    EXPECT_TRUE(h.visible(home("btnCasino/notif")));
    EXPECT_EQ(h.text(home("btnCasino/freeSpinCountDown")), "FREE SPIN");

    // A used free spin: 15 minutes to the next, counted down each second of game time.
    casino.StartFreeSpinCountdown();
    Events::instance().Raise(EventSpinNoti{});
    EXPECT_EQ(h.text(home("btnCasino/freeSpinCountDown")), "00:15:00");
    EXPECT_EQ(h.visible(home("btnCasino/notif")), casino.checkToShowNotification());
    h.runFor(2.05);
    EXPECT_EQ(h.text(home("btnCasino/freeSpinCountDown")), "00:14:58");

    // Recruit: a pack the player can pay for.
    data().info().setCurrentGold(0);
    EXPECT_EQ(h.visible(home("btnRecruitCamp/notif")), data().shop().checkToShowRecruitCampNotification());
    EXPECT_FALSE(h.visible(home("btnRecruitCamp/notif")));
    data().info().setCurrentGold(1'000'000);
    EXPECT_TRUE(h.visible(home("btnRecruitCamp/notif")));

    // Shop: a free item or unseen offers.
    ShopGroup& shop = data().shop();
    if (shop.isShopCoinFree() || shop.isShopCommonFree()) shop.onAcquireShopFreeItem();
    EXPECT_TRUE(h.visible(home("btnShop/notif"))) << "the offers are unseen since the refresh";
    shop.onClickShopOffer();
    Events::instance().Raise(EventShopNoti{});
    EXPECT_FALSE(h.visible(home("btnShop/notif")));

    // Daily: today's gift until it is claimed.
    DailyGroup& daily = data().dailyGroup();
    EXPECT_TRUE(daily.hasRewardToClaim());
    EXPECT_TRUE(h.visible(home("btnDailyGift/notif")));
    (void)daily.claimTodayReward();
    Events::instance().Raise(EventHomeNotification{});
    EXPECT_FALSE(h.visible(home("btnDailyGift/notif")));

    // The bundle offer shows while its timer runs, with the time left.
    EXPECT_FALSE(h.visible(home("btnBundlePack")));
    (void)data().info().bundlePackTimer().start(90);
    Events::instance().Raise(EventUpdatePromotionState{});
    EXPECT_TRUE(h.visible(home("btnBundlePack")));
    EXPECT_EQ(h.text(home("btnBundlePack/bundlePackDescription")), "00:01:30");
}

TEST(HomeView, HidingTheDeployViewCancelsTheDeploy) {
    GameHarness h;
    ASSERT_EQ(h.bootError(), "");
    bootAt(h, 5);
    int cancels = 0;
    EventSubscription deploy = Events::instance().AddListener<EventDeployUnit>([&](const EventDeployUnit& e) {
        if (e.slotData == nullptr) ++cancels;
    });
    eng::ui::UiEvents& events = eng::ui::UiEvents::of(h.engine());
    events.send("GoTo MenuDeploy");
    EXPECT_TRUE(h.visible("Canvas/MenuDeploy"));
    EXPECT_EQ(cancels, 0);
    events.send("GoTo MenuHome");
    EXPECT_EQ(cancels, 1);
    Events::instance().RemoveListener(deploy);
}

TEST(HomeView, TheProgressBarFlagsTheMilestonesLeftInTheBlock) {
    struct Case {
        int level;
        std::vector<std::pair<int, std::string>> flags; // step, sprite
    };
    const std::vector<Case> cases = {
        {47, {{9, "mission_milestone_4"}}},
        {41, {{4, "mission_milestone_1"}, {9, "mission_milestone_4"}}},
        {52, {{4, "mission_milestone_2"}, {9, "mission_milestone_3"}}},
        {60, {{9, "mission_milestone_3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h;
        ASSERT_EQ(h.bootError(), "");
        bootAt(h, c.level);
        MissionProgress& bar = *h.find(home("missionProgress"))->getComponent<MissionProgress>();
        const int step = (c.level - 1) % 10;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(bar._Toggles[static_cast<size_t>(i)].get()->isOn(), i <= step) << "toggle " << i;
        std::vector<std::pair<int, std::string>> flags;
        for (const eng::Ref<eng::GameObject>& f : bar.mBonusFlag) {
            if (!f.get()->activeSelf()) continue;
            const float x = eng::ui::rectOf(*f.get()).anchoredPosition.x;
            int at = -1;
            for (int i = 0; i < 10; ++i)
                if (eng::ui::rectOf(bar._Toggles[static_cast<size_t>(i)].get()->gameObject())
                        .anchoredPosition.x == x)
                    at = i;
            flags.emplace_back(at, f.get()->getComponent<MissionBonusFlag>()->iconDisplay.get()->sprite);
        }
        EXPECT_EQ(flags, c.flags);
    }
}

namespace {

// From the overlay before the battle: the start tap, the battle won, the victory's continue, home.
void winTheBattleAndGoHome(GameHarness& h) {
    h.runFor(2.6);
    ASSERT_TRUE(clicked(h, at(PLAY, "btnStart")));
    ASSERT_TRUE(runToResult(h));
    ASSERT_TRUE(h.visible(VICTORY));
    ASSERT_TRUE(clicked(h, at(VICTORY, "panel/btnQuit")));
    h.runFor(2.6);
    ASSERT_TRUE(h.visible(HOME));
}

// From a fresh profile: mission 1, the merge tutorial and mission 2, each won by clicks; ends at home
// before mission 3.
void winTheFirstTwoBattles(GameHarness& h) {
    ASSERT_EQ(h.bootError(), "");
    EXPECT_EQ(gold(), 3500);
    // Mission 1 starts by itself; every home button stays hidden.
    EXPECT_EQ(shown(h), std::vector<std::string>{});
    winTheBattleAndGoHome(h);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(gold(), 3500 + 616);

    // Mission 2: only the merge tutorial, then Fight with its hand.
    UnitEquippment* board = UnitEquippment::instance();
    ASSERT_TRUE(board->runningTutMerge());
    EXPECT_EQ(shown(h), std::vector<std::string>{});
    eng::Engine& e = h.engine();
    auto pixel = [&](int pCell) { return testkit::screenPixelOf(e, board->placement(pCell)->position()); };
    e.input().pushPointer(pixel(8));
    e.input().pushButton(eng::MouseButton::Left, true);
    h.runFrames(1);
    h.runFor(0.6);
    e.input().pushPointer(pixel(2));
    h.runFrames(2);
    e.input().pushButton(eng::MouseButton::Left, false);
    h.runFrames(1);
    ASSERT_FALSE(board->runningTutMerge());
    EXPECT_EQ(shown(h), (std::vector<std::string>{"btnSetting", "btnFight"}));
    ASSERT_TRUE(clicked(h, home("btnFight")));
    winTheBattleAndGoHome(h);
    if (::testing::Test::HasFatalFailure()) return;

    // Mission 3 needs unit 2 from the recruit camp: Fight shows but does nothing.
    EXPECT_EQ(data().levelToPlay(), 3);
    EXPECT_EQ(gold(), 4788);
    EXPECT_EQ(shown(h), (std::vector<std::string>{"btnRecruitCamp", "btnSetting", "btnFight"}));
    EXPECT_FALSE(interactable(h, home("btnFight")));
    EXPECT_FALSE(h.click(home("btnFight")));
    EXPECT_TRUE(h.visible(HOME));
}

} // namespace

TEST(HomeView, ANewPlayerWinsTheFirstThreeBattlesByClicks) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restarted before mission 3" : "in one session");
        GameHarness h;
        winTheFirstTwoBattles(h);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Just won: the recruit hand waits for the home sequence; a new session starts it at once.
        TutorialView* tutorial = TutorialView::getInstance();
        EXPECT_EQ(tutorial->liftedControl(), nullptr);
        if (restart) {
            h.reboot();
            h.runFrames(2);
            tutorial = TutorialView::getInstance();
            EXPECT_EQ(tutorial->liftedControl(), recruitButton(h));
            EXPECT_EQ(gold(), 4788);
        }

        // The recruit tutorial: the lifted button opens the camp, whose first pack is lifted in turn and
        // bought for 2,912 gold; it gives unit 2 and closes the camp behind its reward popup.
        ASSERT_TRUE(clicked(h, eng::ui::UiSystem::pathOf(*recruitButton(h))));
        h.runFrames(2);
        ASSERT_TRUE(h.visible(CAMP));
        ASSERT_NE(tutorial->liftedControl(), nullptr);
        EXPECT_EQ(tutorial->liftedControl()->name(), "pack0");
        const std::string pack = eng::ui::UiSystem::pathOf(*tutorial->liftedControl());
        EXPECT_EQ(h.text(pack + "/button/coinHub/coinViewer"), "2,912");
        ASSERT_TRUE(clicked(h, pack + "/button"));
        EXPECT_EQ(gold(), 4788 - 2912);
        EXPECT_TRUE(data().slotManager()->hasUnit(2));
        EXPECT_FALSE(h.visible(CAMP));
        eng::GameObject* popup = eng::ui::Popups::of(h.engine()).top();
        ASSERT_NE(popup, nullptr);
        const std::string result = eng::ui::UiSystem::pathOf(*popup) + "/resultView/";
        // At mission 3 the recruit popup offers no second pack, only continue.
        ASSERT_TRUE(h.runUntil([&] { return h.visible(result + "recruitHub/btnRecruitContinue"); }, 600));
        EXPECT_FALSE(h.visible(result + "recruitHub/btnPurchaseRecruitPack"));
        ASSERT_TRUE(clicked(h, result + "recruitHub/btnRecruitContinue"));
        h.runFrames(2);
        EXPECT_EQ(eng::ui::Popups::of(h.engine()).openCount(), 0u);

        // Home again with unit 2, no overlay left: Fight plays mission 3.
        ASSERT_TRUE(h.visible(HOME));
        EXPECT_FALSE(tutorial->isShown());
        EXPECT_EQ(tutorial->liftedControl(), nullptr);
        EXPECT_TRUE(interactable(h, home("btnFight")));
        ASSERT_TRUE(clicked(h, home("btnFight")));
        winTheBattleAndGoHome(h);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(data().levelToPlay(), 4);
        EXPECT_TRUE(data().slotManager()->hasUnit(2));
        EXPECT_EQ(gold(), 4788 - 2912 + 728);
        EXPECT_EQ(gold(), 2604);
    }
}
