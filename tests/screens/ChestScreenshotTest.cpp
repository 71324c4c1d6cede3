// The chest popup and the recruit camp drawn: the chest during its opening and at its result, and the
// camp's three packs, written to build/screenshots and checked for what a player must see.
#include "data/GameReward.h"
#include "data/PlayerGroups.h"
#include "data/ShopGroup.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "screens/ChestPopups.h"
#include "screens/GameUI.h"
#include "screens/RewardViewer.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/ShotFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace screens_test;
using testkit::GameHarness;
using testkit::ScreenshotWindow;

namespace {

// Pixels near pColour inside the canvas box of pObject (the window is the reference size).
int pixelsIn(const eng::render::Image& pImage, const eng::GameObject& pObject, int pR, int pG, int pB,
             int pTolerance) {
    // rectOf takes a mutable object, so the const is cast away here; the box is only read.
    return testkit::pixelsNear(pImage, eng::ui::rectOf(const_cast<eng::GameObject&>(pObject)).canvasRect(),
                               pR, pG, pB, pTolerance);
}

// Fixture for the chest and camp pictures: the base starts the game, then the player is moved to
// level 30 with one more unit and the game is rebooted, so the screens come up with that state.
class ChestShot : public GameShot {
protected:
    void SetUp() override {
        GameShot::SetUp();
        // Returning from the base SetUp does not end this one, so without this check the lines
        // below would work on a game that is not ready.
        if (!ready()) return;
        data().setLevelToPlay(30);
        data().slotManager()->acquireUnit(2, 1, true);
        // Comes last: level and roster have to be in the data before the game boots from it.
        rebootAndAttach();
    }
};

} // namespace

TEST_F(ChestShot, AChestPopupDuringItsOpeningAndAtItsResult) {
    auto chest = GameReward::createUnitChest({0, 0, 1000, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 2});
    chest->setChestThemeId(1);
    PopupChestReward* popup = GameUI::showPopupChestReward(*chest, false, {});
    ASSERT_NE(popup, nullptr);
    // Short enough to catch the popup while the chest is still on view; the result is waited for
    // separately below.
    h->runFor(0.3);
    const eng::render::Image opening = shot("chest_popup_opening");
    EXPECT_LT(testkit::missingSpritePixels(opening), 100);
    // The golden figure fills its box with gold.
    EXPECT_GT(pixelsIn(opening, popup->chestAnimation->gameObject(), 0xFF, 0xC9, 0x28, 60), 2000);

    // The opening has no fixed length here, so the wait is on the result hub becoming active. The
    // limit makes a popup that never gets there fail instead of hanging the test.
    ASSERT_TRUE(h->runUntil([&] { return popup->chesttHub->activeInHierarchy(); }, 120));
    // The cell is still growing when the hub appears. Without this pause the scale check below,
    // which allows only 0.001 off 1, could read a value from the middle of the pop.
    h->runFor(0.5);
    const eng::render::Image result = shot("chest_popup_result");
    EXPECT_LT(testkit::missingSpritePixels(result), 100);
    EXPECT_FALSE(popup->chestView->activeInHierarchy());
    // The cell pops in at full size with its unit's card.
    EXPECT_NEAR(popup->rewardViewer->transform().localScale().x, 1, 1e-3);
    // Counts over the whole picture, not just the popup. All three channels must pass 200, so the
    // chest's gold (255, 201, 40) does not count, as its blue is too low.
    EXPECT_GT(testkit::countPixels(result, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }),
              500)
        << "the white header and captions";
}

TEST_F(ChestShot, TheRecruitCampWithItsPacksAndBar) {
    data().info().setCurrentGold(20000);
    // This 30 is the first number of the "RECRUIT 30/50 UNITS" checked at the end; it is set
    // before the camp opens.
    data().shop().recruitPackTotalUnits().setValue(30);
    eng::ui::UiEvents::of(h->engine()).send("GoTo MenuRecruitCamp");
    h->runFor(0.5);
    const eng::render::Image camp = shot("recruit_camp");
    EXPECT_LT(testkit::missingSpritePixels(camp), 100);
    for (const char* pack : {"pack0", "pack1", "pack2"}) {
        SCOPED_TRACE(pack);
        const eng::GameObject* card = h->find(std::string("Canvas/MenuRecruitCamp/") + pack);
        ASSERT_NE(card, nullptr);
        const eng::Rect& box = eng::ui::rectOf(const_cast<eng::GameObject&>(*card)).canvasRect();
        // Only the sides are checked, against the reference width of 1280: a card reaching from
        // 1100 to 1300 would fail.
        EXPECT_GE(box.xMin(), 0);
        EXPECT_LE(box.xMax(), 1280);
    }
    EXPECT_EQ(h->text("Canvas/MenuRecruitCamp/bonus/bonusStatus"), "RECRUIT 30/50 UNITS");
}

TEST_F(ChestShot, ACrateAtItsResultOffersTheReopening) {
    data().info().setCurrentGem(1000);
    data().chest().setGoldChestOpenCountToGetLegend(1);
    PopupChestShopReward* popup = GameUI::showPopupChestShopReward();
    ASSERT_NE(popup, nullptr);
    popup->setData(GameReward::GOLDEN, *GameReward::createUnit(3, 1));
    // The buy button turning active marks the result stage; until then there is no re-open offer
    // to draw.
    ASSERT_TRUE(h->runUntil([&] { return popup->btnBuy->activeInHierarchy(); }, 120));
    h->runFor(0.5);
    const eng::render::Image result = shot("crate_popup_result");
    EXPECT_LT(testkit::missingSpritePixels(result), 100);
    // The re-open and cancel buttons stand apart, the message above both.
    const eng::Rect& buy = eng::ui::rectOf(*popup->btnBuy).canvasRect();
    const eng::Rect& cancel = eng::ui::rectOf(*popup->btnCancel).canvasRect();
    // Cancel is on the left and buy on the right. Touching edges still pass: cancel may end at 600
    // where buy begins.
    EXPECT_LE(cancel.xMax(), buy.xMin());
    const eng::Rect& message = eng::ui::rectOf(popup->messageView->gameObject()).canvasRect();
    // Canvas y grows upwards, so the message is above the buttons when its lower edge is higher
    // than the buy button's upper edge.
    EXPECT_GT(message.yMin(), buy.yMax());
    EXPECT_GE(message.xMin(), 0);
    EXPECT_LE(message.xMax(), 1280);
}

TEST_F(ChestShot, ARecruitPackPopupOffersThePackAgain) {
    data().info().setCurrentGold(50000);
    eng::ui::UiEvents::of(h->engine()).send("GoTo MenuRecruitCamp");
    h->runFor(0.2);
    ASSERT_TRUE(clicked(*h, "Canvas/MenuRecruitCamp/pack0/button"));
    // The popup was opened by the click, so the test holds no pointer to it and takes the topmost
    // one. If another kind of popup lay on top, getComponent would find no PopupChestReward and
    // the next assertion would stop the test.
    eng::GameObject* top = eng::ui::Popups::of(h->engine()).top();
    ASSERT_NE(top, nullptr);
    PopupChestReward* popup = top->getComponent<PopupChestReward>();
    ASSERT_NE(popup, nullptr);
    // The second purchase is offered at the fixture's level 30; at mission 3 the same popup shows
    // only its continue button.
    ASSERT_TRUE(h->runUntil([&] { return popup->btnPurchaseRecruitPack->activeInHierarchy(); }, 60));
    h->runFor(0.3);
    const eng::render::Image image = shot("recruit_popup_rebuy");
    EXPECT_LT(testkit::missingSpritePixels(image), 100);
    const eng::Rect& buy = eng::ui::rectOf(*popup->btnPurchaseRecruitPack).canvasRect();
    const eng::Rect& cancel = eng::ui::rectOf(*popup->btnRecruitCancel).canvasRect();
    const eng::Rect& gold = eng::ui::rectOf(*popup->hubCurrency).canvasRect();
    EXPECT_LE(cancel.xMax(), buy.xMin());
    EXPECT_GE(gold.xMin(), 0);
    EXPECT_LE(gold.xMax(), 1280);
    EXPECT_LE(gold.yMax(), 720);
}
