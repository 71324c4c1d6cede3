// The recruit camp through the real screens: pack prices and required missions, the daily milestone bar,
// and the chest popup's re-buy offer by mission.
#include "screens/RecruitCamp.h"
#include "data/GameReward.h"
#include "data/ShopGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Popups.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiEvents.h"
#include "online/AdManager.h"
#include "screens/ChestPopups.h"
#include "screens/GameUI.h"
#include "screens/TutorialView.h"
#include "sdk/AdNetworkStandIn.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace screens_test;
using testkit::GameHarness;

namespace {

// Drives the recruit camp through UI events and button clicks, then reads back texts, visibility,
// gold and the shop's counters. A test boots the game at a mission, sets its gold, opens the camp
// and clicks a pack; the pack is paid with gold or, while gold is short, with a rewarded video,
// and the result comes up as a PopupChestReward on top of the popup stack. The daily unit total,
// the claimed milestones and the video count all live in ShopGroup, so a step in one part of a
// test is seen by the next. Gold is set after the boot and before the pack is clicked.
constexpr const char* CAMP = "Canvas/MenuRecruitCamp";

// One harness lasts for a whole test, and boot can run on it again to move the same game to
// another mission.
class RecruitCampScreen : public ::testing::Test {
protected:
    // The mission and the unit go in before the reboot, so the new start already finds them. An
    // ASSERT in a helper ends only the helper: when boot fails inside a test body, the body still
    // goes on.
    void boot(int pMission) {
        ASSERT_EQ(h.bootError(), "");
        data().setLevelToPlay(pMission);
        // Unit 2 owned: no tutorial.
        data().slotManager()->acquireUnit(2, 1, true);
        h.reboot();
    }
    // Also serves to open the camp again after "GoTo MenuHome", which makes the packs and the bar
    // show the current data.
    void open() {
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuRecruitCamp");
        h.runFrames(2);
    }
    // pack(1, "button") gives "Canvas/MenuRecruitCamp/pack1/button"; the index counts from 0.
    std::string pack(int pIdx, const std::string& pChild) {
        return std::string(CAMP) + "/pack" + std::to_string(pIdx) + "/" + pChild;
    }
    GameHarness h;
};

} // namespace

// At mission 3 the first pack costs 4 x (56 x 3 + 560) = 2,912, which the 10,000 gold covers. The
// other two packs need missions 25 and 75, so they show a note in place of the price.
TEST_F(RecruitCampScreen, PacksShowTheirGoldPriceOrTheirRequiredMission) {
    boot(3);
    data().info().setCurrentGold(10000);
    open();
    ASSERT_TRUE(h.visible(CAMP));
    EXPECT_EQ(h.text(pack(0, "headerView")), "PRIVATE PACK");
    EXPECT_EQ(h.text(pack(0, "button/coinHub/coinViewer")), "2,912");
    EXPECT_EQ(h.text(pack(1, "headerView")), "SERGEANT PACK");
    EXPECT_EQ(h.text(pack(1, "button/noteHub/noteViewer")), "REQ. LEVEL 25");
    EXPECT_EQ(h.text(pack(2, "headerView")), "GENERAL PACK");
    EXPECT_EQ(h.text(pack(2, "button/noteHub/noteViewer")), "REQ. LEVEL 75");
    EXPECT_FALSE(h.visible(pack(1, "button/coinHub")));
    // A locked pack must refuse the click as well as hide its price.
    EXPECT_FALSE(clicked(h, pack(1, "button")));
    EXPECT_TRUE(h.visible(CAMP + std::string("/btnClose")));
}

// The bar counts from the last claimed step, not from zero. The steps are 50, 75 and 100 units
// long, so they end at totals of 50, 125 and 225. A total of 230 with three claims leaves 230 -
// 225 = 5 of the next 100. A total of 130 with one claim leaves 80, which is shown capped as
// 75/75.
TEST_F(RecruitCampScreen, TheMilestoneBarWalksItsCumulativeSteps) {
    boot(5);
    struct Case {
        int total;
        int claimed;
        const char* text;
        float fill;
        bool reached;
    } cases[] = {
        {49, 0, "RECRUIT 49/50 UNITS", 49.0f / 50, false}, {50, 0, "RECRUIT 50/50 UNITS", 1, true},
        {50, 1, "RECRUIT 0/75 UNITS", 0, false},           {130, 1, "RECRUIT 75/75 UNITS", 1, true},
        {230, 3, "RECRUIT 5/100 UNITS", 0.05f, false},
    };
    ShopGroup& shop = data().shop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts each case without claims. Otherwise the claim of the third case would still count
        // in the fourth, which expects exactly one.
        shop.onNewDay();
        // The total is set before the claims, so every claim made below is for a step already
        // reached.
        shop.recruitPackTotalUnits().setValue(c.total);
        for (int i = 0; i < c.claimed; ++i)
            shop.claimRecruitMilestone();
        open();
        EXPECT_EQ(h.text(CAMP + std::string("/bonus/bonusStatus")), c.text);
        EXPECT_NEAR(*h.fill(CAMP + std::string("/bonus/track/bonusProgress")), c.fill, 1e-4);
        EXPECT_EQ(h.visible(CAMP + std::string("/bonus/bonusFx")), c.reached);
        // Leaves the camp, so that the next case's open shows it anew with its own numbers.
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(1);
    }
}

// Exactly 50 units reach the first step. Claiming it uses them up, so the bar moves to 0 of the
// next 75 instead of staying full.
TEST_F(RecruitCampScreen, ClaimingTheMilestoneOpensItsChestAndMovesTheBar) {
    boot(5);
    data().shop().recruitPackTotalUnits().setValue(50);
    open();
    ASSERT_TRUE(clicked(h, CAMP + std::string("/bonus/btnChest")));
    PopupChestReward* popup = eng::ui::Popups::of(h.engine()).top()->getComponent<PopupChestReward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->chestAnimation->skin(), "2");
    EXPECT_EQ(h.text(CAMP + std::string("/bonus/bonusStatus")), "RECRUIT 0/75 UNITS");
    EXPECT_TRUE(data().shop().isRecruitMilestoneClaimed(0));
}

// The same purchase runs on both sides of the limit: mission 3 ends with a plain continue button,
// mission 4 with the offer to buy again.
TEST_F(RecruitCampScreen, TheChestPopupOffersTheRebuyFromMissionFour) {
    for (int mission : {3, 4}) {
        SCOPED_TRACE(mission);
        boot(mission);
        // Enough for two packs at either mission; at mission 4 one costs 4 x (56 x 4 + 560) =
        // 3,136.
        data().info().setCurrentGold(100000);
        open();
        const int gold0 = gold();
        const int total0 = data().shop().recruitPackTotalUnitsValue();
        ASSERT_TRUE(clicked(h, pack(0, "button")));
        PopupChestReward* popup = eng::ui::Popups::of(h.engine()).top()->getComponent<PopupChestReward>();
        ASSERT_NE(popup, nullptr);
        // The price is measured from the gold that left. It must be above zero, or the later check
        // for twice the price would also pass with nothing paid.
        const int price = gold0 - gold();
        EXPECT_GT(price, 0);
        const std::string at = eng::ui::UiSystem::pathOf(popup->gameObject()) + "/resultView/recruitHub/";
        // Waits for either button, so a wrong one fails in the checks below and not as a timeout.
        ASSERT_TRUE(h.runUntil(
            [&] { return h.visible(at + "btnRecruitContinue") || h.visible(at + "btnPurchaseRecruitPack"); },
            60));
        EXPECT_EQ(h.visible(at + "btnPurchaseRecruitPack"), mission > 3);
        EXPECT_EQ(h.visible(at + "btnRecruitContinue"), mission <= 3);
        if (mission > 3) {
            EXPECT_EQ(h.text(at + "btnPurchaseRecruitPack/btnRecruitGoldCostHub/btnRecruitGoldCostViewer"),
                      popup->shopRecruitItem->getGoldCost());
            ASSERT_TRUE(clicked(h, at + "btnPurchaseRecruitPack"));
            // The second pack costs the same as the first and opens in the same popup, so the
            // stack still holds one. Each pack adds one unit to the daily total.
            EXPECT_EQ(gold0 - gold(), 2 * price);
            EXPECT_EQ(eng::ui::Popups::of(h.engine()).openCount(), 1u);
            EXPECT_EQ(data().shop().recruitPackTotalUnitsValue(), total0 + 2);
        }
        // Clears the popup and the camp before the next mission boots on the same harness.
        eng::ui::Popups::of(h.engine()).closeTop();
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(1);
    }
}

namespace {

// The key under which both video tests script the outcome of the next show.
constexpr const char* HIGH = "standin/rewarded/high";

// Adds a loaded rewarded video and an empty purse to the camp, the state in which the first pack
// is offered free.
class RecruitVideo : public RecruitCampScreen {
protected:
    void SetUp() override {
        boot(12);
        data().info().setCurrentGold(0);
        h.runFor(3); // the ad tiers load
        // The instance is tested first because it can be null. A failure here stops the test body
        // from running.
        ASSERT_TRUE(AdManager::existingInstance() != nullptr &&
                    AdManager::existingInstance()->hasRewardVideo());
    }
    // Clicks the free PRIVATE pack and lets the paid video's grant arrive.
    void takeVideo() {
        // The outcome is scripted before the click, since the click starts the show.
        AdNetworkStandIn::of(h.engine()).scriptShow(HIGH, AdShowOutcome::OpeningEarnedClosed);
        ASSERT_TRUE(clicked(h, pack(0, "button")));
        h.runFrames(10);
    }
    // Null when no popup is open, so callers check the result before using it.
    PopupChestReward* topChest() {
        eng::GameObject* top = eng::ui::Popups::of(h.engine()).top();
        return top != nullptr ? top->getComponent<PopupChestReward>() : nullptr;
    }
    // closeTop reports whether it closed something, so the condition does the work and the loop
    // ends on an empty stack.
    void closePopups() {
        while (eng::ui::Popups::of(h.engine()).closeTop()) {
        }
        h.runFrames(1);
    }
};

} // namespace

// Three conditions are checked in turn: short gold, one video per mission, five a day. Mission 12
// takes the first video and missions 13 to 16 the other four. Mission 17 has had none of its own,
// so only the daily limit can hide the offer there.
TEST_F(RecruitVideo, TheFreePackShowsOnlyWhileTheGoldIsShortOncePerMissionFiveADay) {
    data().info().setCurrentGold(100000);
    open();
    EXPECT_FALSE(h.visible(pack(0, "button/freeHub")));
    EXPECT_TRUE(h.visible(pack(0, "button/coinHub")));
    // The gold event re-runs the item: short of gold, the pack is free.
    data().info().setCurrentGold(10);
    EXPECT_TRUE(h.visible(pack(0, "button/freeHub")));
    EXPECT_FALSE(h.visible(pack(0, "button/coinHub")));
    EXPECT_EQ(h.text(pack(0, "button/coinHub/coinViewer")).value_or(""),
              "4,928"); // 4 x (56 x 12 + 560), set while it cost gold

    takeVideo();
    PopupChestReward* popup = topChest();
    ASSERT_NE(popup, nullptr);
    // The popup keeps the very item that was clicked, which is what its re-buy works from.
    EXPECT_EQ(popup->shopRecruitItem.get(),
              h.find(std::string(CAMP) + "/pack0")->getComponent<ShopRecruitItem>());
    EXPECT_EQ(data().shop().getRecruitPackAdCount(0), 1);
    EXPECT_EQ(data().shop().recruitPackTotalUnitsValue(), 1);
    // The video paid for the pack, so the 10 gold stay.
    EXPECT_EQ(gold(), 10);
    closePopups();
    // Not twice at one mission.
    EXPECT_FALSE(h.visible(pack(0, "button/freeHub")));
    EXPECT_TRUE(h.visible(pack(0, "button/coinHub")));

    for (int mission = 13; mission <= 17; ++mission) {
        SCOPED_TRACE(mission);
        // The mission changes without a reboot, so the day's video count runs on.
        data().setLevelToPlay(mission);
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(1);
        open();
        const bool free = mission <= 16; // takes 2 to 5 of the day
        EXPECT_EQ(h.visible(pack(0, "button/freeHub")), free);
        if (free) {
            takeVideo();
            closePopups();
        }
    }
    EXPECT_EQ(data().shop().getRecruitPackAdCount(0), 5);
}

// takeVideo can't be used here, because the camp has to be left between the click and the grant.
TEST_F(RecruitVideo, AGrantWhoseCampIsGoneStillGivesThePackWithoutTheRebuy) {
    open();
    ASSERT_TRUE(h.visible(pack(0, "button/freeHub")));
    AdNetworkStandIn::of(h.engine()).scriptShow(HIGH, AdShowOutcome::OpeningEarnedClosed);
    ASSERT_TRUE(clicked(h, pack(0, "button")));
    eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome"); // the camp is left before the grant
    h.runFrames(10);
    PopupChestReward* popup = topChest();
    ASSERT_NE(popup, nullptr);
    // Without the camp's item there is nothing to buy again from, so the popup ends on its
    // ordinary continue button.
    EXPECT_EQ(popup->shopRecruitItem.get(), nullptr);
    ASSERT_NE(popup->grantedReward(), nullptr);
    EXPECT_EQ(popup->grantedReward()->rewardType(), GameReward::UNIT);
    EXPECT_EQ(data().shop().getRecruitPackAdCount(0), 1);
    EXPECT_EQ(data().shop().recruitPackTotalUnitsValue(), 1);
    const std::string at = eng::ui::UiSystem::pathOf(popup->gameObject()) + "/resultView/";
    ASSERT_TRUE(h.runUntil([&] { return h.visible(at + "chesttHub/btnContinue"); }, 60));
    EXPECT_FALSE(h.visible(at + "recruitHub"));
}

// Boots by hand because the fixture's boot grants unit 2, and owning it means no tutorial.
TEST_F(RecruitCampScreen, TheTutorialPurchaseGivesUnitTwoAndClosesTheCamp) {
    ASSERT_EQ(h.bootError(), "");
    data().setLevelToPlay(3);
    h.reboot();
    ASSERT_FALSE(data().slotManager()->hasUnit(2));
    // Pays for one pack at mission 3: 5,516 - 2,912 = 2,604.
    data().info().setCurrentGold(5516);
    eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
    open();
    EXPECT_FALSE(h.visible(CAMP + std::string("/btnClose")));
    EXPECT_FALSE(GameUI::isBackBtnEnable());
    // The first card is lifted over the tutorial's overlay.
    TutorialView* tutorial = TutorialView::getInstance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->liftedControl(), nullptr);
    EXPECT_EQ(tutorial->liftedControl()->name(), "pack0");
    // The path is asked of the lifted card itself, so it holds wherever the card hangs while the
    // overlay is up.
    ASSERT_TRUE(clicked(h, eng::ui::UiSystem::pathOf(*tutorial->liftedControl()) + "/button"));
    EXPECT_EQ(gold(), 2604);
    EXPECT_TRUE(data().slotManager()->hasUnit(2));
    EXPECT_FALSE(h.visible(CAMP));
    EXPECT_TRUE(GameUI::isBackBtnEnable());
    eng::GameObject* top = eng::ui::Popups::of(h.engine()).top();
    ASSERT_NE(top, nullptr);
    PopupChestReward* popup = top->getComponent<PopupChestReward>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->grantedReward(), nullptr);
    // The granted reward is unit 2 at level 1, the same unit the slot manager now owns.
    EXPECT_EQ(popup->grantedReward()->rewardId(), 2);
    EXPECT_EQ(popup->grantedReward()->unitLevel(), 1);
}
