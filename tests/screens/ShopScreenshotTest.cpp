// The shop drawn: the crate tab and the offers tab at a mission with three offers, each written to
// build/screenshots and checked for what a player must see: every card on the screen, apart from the
// others, the crates in their wood and gold, and the price buttons in their green.
#include "data/ShopGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "screens/ShopView.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/ShotFixture.h"
#include "tests/testkit/ScreenshotWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace screens_test;
using testkit::GameHarness;
using testkit::ScreenshotWindow;

namespace {

const eng::Rect& boxOf(eng::GameObject& pObject) {
    return eng::ui::rectOf(pObject).canvasRect();
}

// Pixels near pColour inside a canvas box (canvas y grows upwards; the window is the reference size).
int pixelsIn(const eng::render::Image& pImage, const eng::Rect& pBox, int pR, int pG, int pB) {
    return testkit::pixelsNear(pImage, pBox, pR, pG, pB);
}

// The shown children of pRow: each inside the screen and apart from the others.
std::vector<eng::GameObject*> expectCards(eng::GameObject& pRow, int pShown) {
    const eng::Rect screen{0, 0, 1280, 720};
    std::vector<eng::GameObject*> cards;
    for (int i = 0; i < pRow.transform().childCount(); ++i) {
        eng::GameObject& card = pRow.transform().child(i).gameObject();
        if (!card.activeInHierarchy()) continue;
        const eng::Rect& box = boxOf(card);
        SCOPED_TRACE(card.name());
        EXPECT_TRUE(testkit::insideRect(box, screen))
            << box.x << "," << box.y << " " << box.width << "x" << box.height;
        for (const eng::GameObject* other : cards)
            EXPECT_FALSE(testkit::overlapRect(box, boxOf(*const_cast<eng::GameObject*>(other))))
                << "cards overlap";
        cards.push_back(&card);
    }
    EXPECT_EQ(static_cast<int>(cards.size()), pShown);
    return cards;
}

class ShopShot : public GameShot {
protected:
    void SetUp() override {
        GameShot::SetUp();
        if (!ready()) return;
        data().setLevelToPlay(20);
        ASSERT_NE(data().slotManager()->addUnitToBarrack(1, 2, true), nullptr);
        rebootAndAttach();
        data().shop().onShopRefresh();
        data().info().setCurrentGem(1000);
    }

    void open(int pTab) {
        ShopView::currentTab = pTab;
        eng::ui::UiEvents::of(h->engine()).send("GoTo MenuShop");
        h->runFor(0.5);
    }
    // Drawn, saved, and without the missing-sprite look.
    eng::render::Image checkedShot(const std::string& pName) {
        eng::render::Image image = shot(pName);
        EXPECT_LT(testkit::missingSpritePixels(image), 100) << "a missing sprite";
        return image;
    }
};

TEST_F(ShopShot, CrateTab) {
    open(ShopView::SHOP_TAB_CHEST);
    const eng::render::Image image = checkedShot("shop_crates");
    eng::GameObject* row = h->find("Canvas/MenuShop/pages/tabChest/items");
    ASSERT_NE(row, nullptr);
    const std::vector<eng::GameObject*> crates = expectCards(*row, 2);
    ASSERT_EQ(crates.size(), 2u);
    // The wooden crate's brown and the golden crate's gold, each in its own card; both buy buttons green.
    EXPECT_GT(pixelsIn(image, boxOf(*crates[0]), 0xA0, 0x70, 0x3C), 500) << "wooden crate";
    EXPECT_GT(pixelsIn(image, boxOf(*crates[1]), 0xFF, 0xC9, 0x28), 500) << "golden crate";
    for (eng::GameObject* crate : crates)
        EXPECT_GT(pixelsIn(image, boxOf(crate->transform().find("button")->gameObject()), 0x52, 0xC4, 0x1A),
                  500)
            << crate->name() << " buy button";
}

TEST_F(ShopShot, OffersTab) {
    data().shop().shopFreeState().setValue(ShopGroup::FREE_COMMON);
    open(ShopView::SHOP_TAB_OFFER);
    const eng::render::Image image = checkedShot("shop_offers");
    eng::GameObject* row = h->find("Canvas/MenuShop/pages/tabOffer/items");
    ASSERT_NE(row, nullptr);
    // The coin offer and three unit offers.
    const std::vector<eng::GameObject*> cards = expectCards(*row, 4);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_GT(pixelsIn(image, boxOf(*cards[0]), 0xFF, 0xC9, 0x28), 800) << "the coin offer's gold";
    // The free first offer glows in gold around its card.
    EXPECT_GT(pixelsIn(image,
                       boxOf(*h->find("Canvas/MenuShop/pages/tabOffer/items/ShopOfferItem/freeHighlight")),
                       0xFF, 0xC9, 0x28),
              300);
    eng::GameObject* timer = h->find("Canvas/MenuShop/pages/tabOffer/timerView");
    ASSERT_NE(timer, nullptr);
    EXPECT_GT(pixelsIn(image, boxOf(*timer), 0xFF, 0xFF, 0xFF), 200) << "the countdown's text";
}

} // namespace
