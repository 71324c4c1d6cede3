// The recruit camp through the real screens: pack prices and required missions, the daily milestone bar,
// and the chest popup's re-buy offer by mission.
#include "screens/RecruitCamp.h"
#include "data/GameReward.h"
#include "data/ShopGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Popups.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiEvents.h"
#include "screens/ChestPopups.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr const char* CAMP = "Canvas/MenuRecruitCamp";

class RecruitCampScreen : public ::testing::Test {
protected:
    void boot(int pMission) {
        ASSERT_EQ(h.bootError(), "");
        data().setLevelToPlay(pMission);
        // Unit 2 owned: no tutorial.
        data().slotManager()->acquireUnit(2, 1, true);
        h.reboot();
    }
    void open() {
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuRecruitCamp");
        h.runFrames(2);
    }
    std::string pack(int pIdx, const std::string& pChild) {
        return std::string(CAMP) + "/pack" + std::to_string(pIdx) + "/" + pChild;
    }
    GameHarness h;
};

} // namespace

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
    EXPECT_FALSE(clicked(h, pack(1, "button")));
    EXPECT_TRUE(h.visible(CAMP + std::string("/btnClose")));
}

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
        shop.onNewDay();
        shop.recruitPackTotalUnits().setValue(c.total);
        for (int i = 0; i < c.claimed; ++i)
            shop.claimRecruitMilestone();
        open();
        EXPECT_EQ(h.text(CAMP + std::string("/bonus/bonusStatus")), c.text);
        EXPECT_NEAR(*h.fill(CAMP + std::string("/bonus/track/bonusProgress")), c.fill, 1e-4);
        EXPECT_EQ(h.visible(CAMP + std::string("/bonus/bonusFx")), c.reached);
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(1);
    }
}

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

TEST_F(RecruitCampScreen, TheChestPopupOffersTheRebuyFromMissionFour) {
    for (int mission : {3, 4}) {
        SCOPED_TRACE(mission);
        boot(mission);
        data().info().setCurrentGold(100000);
        open();
        const int gold0 = gold();
        const int total0 = data().shop().recruitPackTotalUnitsValue();
        ASSERT_TRUE(clicked(h, pack(0, "button")));
        PopupChestReward* popup = eng::ui::Popups::of(h.engine()).top()->getComponent<PopupChestReward>();
        ASSERT_NE(popup, nullptr);
        const int price = gold0 - gold();
        EXPECT_GT(price, 0);
        const std::string at = eng::ui::UiSystem::pathOf(popup->gameObject()) + "/resultView/recruitHub/";
        ASSERT_TRUE(h.runUntil(
            [&] { return h.visible(at + "btnRecruitContinue") || h.visible(at + "btnPurchaseRecruitPack"); },
            60));
        EXPECT_EQ(h.visible(at + "btnPurchaseRecruitPack"), mission > 3);
        EXPECT_EQ(h.visible(at + "btnRecruitContinue"), mission <= 3);
        if (mission > 3) {
            EXPECT_EQ(h.text(at + "btnPurchaseRecruitPack/btnRecruitGoldCostHub/btnRecruitGoldCostViewer"),
                      popup->shopRecruitItem->getGoldCost());
            ASSERT_TRUE(clicked(h, at + "btnPurchaseRecruitPack"));
            EXPECT_EQ(gold0 - gold(), 2 * price);
            EXPECT_EQ(eng::ui::Popups::of(h.engine()).openCount(), 1u);
            EXPECT_EQ(data().shop().recruitPackTotalUnitsValue(), total0 + 2);
        }
        eng::ui::Popups::of(h.engine()).closeTop();
        eng::ui::UiEvents::of(h.engine()).send("GoTo MenuHome");
        h.runFrames(1);
    }
}
