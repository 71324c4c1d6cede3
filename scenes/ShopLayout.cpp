/*
 * Builds the shop view: a strip of three tab buttons above three stretched pages, with crate cards
 * on one page and offer cards on another. A tab button passes its index to TabBars::showTab, and
 * TabBars holds the TabContents with the pages. Names, captions and pages must therefore keep one
 * order, the one ShopView's tab constants count in. Crates and troop offers each start from one
 * hidden card in a pool, while the gold offer is a single fixed card.
 */
#include "scenes/ShopLayout.h"

#include "scenes/ScreenBuilder.h"

#include "engine/ui/Layout.h"
#include "engine/ui/SkeletonGraphic.h"
#include "screens/GameUI.h"
#include "screens/ShopChest.h"
#include "screens/ShopOffer.h"
#include "screens/ShopOfferCoin.h"
#include "screens/ShopView.h"
#include "screens/Widgets.h"

namespace screen_layout {

namespace {

const eng::Color NAVY{0.118f, 0.165f, 0.290f, 1};
const eng::Color GEM_TEXT{0.725f, 0.2f, 0.62f, 1};
const eng::Color HIGHLIGHT{1.0f, 0.79f, 0.16f, 1};

// The page area under the tab strip.
constexpr Vec2 PAGE_CENTRE{640, 290};
// Centred at y 290, a crate card spans 55 to 525 and stays below the tab strip, whose lower edge
// is at 547.
constexpr Vec2 CHEST_SIZE{400, 470};
constexpr Vec2 CARD_SIZE{270, 420};

// A buy button: the price beside a currency icon, the icon kept for the views to hide.
struct PriceButton {
    ui::Button* button;
    ui::Text* price;
    GameObject* icon;
};

// Icon and price are placed from the button's height, so they scale with it. At 260x90 the icon is
// 54 square with its centre at x 40.5, and the price is centred at 148, 18 right of the middle, to
// make room for it. The click handler is empty, so the caller or the view has to add the real one.
PriceButton priceButton(Builder& b, GameObject& pParent, const char* pName, Vec2 pAt, Vec2 pSize,
                        const char* pSprite, const char* pIcon) {
    ui::Button& button = b.button(pParent, pName, pAt, pSize, pSprite, "", [] {});
    GameObject& o = button.gameObject();
    GameObject& icon =
        b.box("priceIcon", o, {pSize.y * 0.45f, pSize.y / 2}, {pSize.y * 0.6f, pSize.y * 0.6f});
    b.image(icon, pIcon).preserveAspect = true;
    ui::Text& price = b.label(o, "priceView", {pSize.x / 2 + pSize.y * 0.2f, pSize.y / 2},
                              {pSize.x - pSize.y, pSize.y}, "", 34);
    return {&button, &price, &icon};
}

// A card's title: white on a blue ribbon across the card's top. Answers the text.
ui::Text& ribbon(Builder& b, GameObject& pCard, const char* pName, Vec2 pAt, Vec2 pSize, const char* pText,
                 int pFont) {
    // The strip and the text are siblings under the card, which is why both take pAt and pSize.
    // The strip comes first so that the text lies over it.
    GameObject& strip = b.box("ribbon", pCard, pAt, pSize);
    b.image(strip, "b_tab_1").type = ui::ImageType::Sliced;
    return b.label(pCard, pName, pAt, pSize, pText, pFont);
}

ShopItemChest& chestTemplate(Builder& b, GameObject& pRow) {
    GameObject& o = b.box("ShopItemChest", pRow, {0, 0}, CHEST_SIZE);
    b.image(o, "ui_panel").type = ui::ImageType::Sliced;
    ShopItemChest& item = o.addComponent<ShopItemChest>();
    // Horizontal positions and most widths follow from the card's width; the heights are fixed for
    // a card 470 high.
    const float w = CHEST_SIZE.x;
    item.headerView = &ribbon(b, o, "headerView", {w / 2, 425}, {w - 60, 64}, "", 36);
    GameObject& figure = b.box("chestIcon", o, {w / 2, 308}, {200, 160});
    ui::SkeletonGraphic& chest = figure.addComponent<ui::SkeletonGraphic>("chest");
    chest.raycastTarget = false;
    (void)chest.setAnimation(0, "idleClose", true);
    item.chestIcon = &chest;
    item.contentView =
        &b.label(o, "contentView", {w / 2, 205}, {w - 40, 40}, "", 22, DARK_TEXT, ui::FontFace::Body);
    // The status line has a hub of its own, so it can be hidden as a whole. The text's position is
    // the middle of that 360x40 hub, not a point on the card.
    GameObject& hub = b.box("statusHub", o, {w / 2, 160}, {w - 40, 40});
    item.statusView =
        &b.label(hub, "statusView", {(w - 40) / 2, 20}, {w - 40, 40}, "", 22, DARK_TEXT, ui::FontFace::Body);
    item.statusHub = &hub;
    // Only the button and the price are kept from the result; unlike on the offer cards, the item
    // gets no pointer to the currency icon.
    const PriceButton buy = priceButton(b, o, "button", {w / 2, 70}, {260, 90}, "b_normal_1", "i_gem_1");
    item.button = buy.button;
    item.priceView = buy.price;
    // Hidden because it is the pool's starting card and has no crate's texts or price yet.
    o.setActive(false);
    return item;
}

void buildChestTab(Builder& b, GameObject& pPage) {
    ShopViewChest& view = pPage.addComponent<ShopViewChest>();
    // Room for two cards and the gap between them: 2 * 400 + 80 = 880. The gap must match the
    // layout's spacing.
    GameObject& row = b.box("items", pPage, PAGE_CENTRE, {2 * CHEST_SIZE.x + 80, CHEST_SIZE.y});
    ui::LayoutGroup& layout = row.addComponent<ui::LayoutGroup>(ui::LayoutKind::Horizontal);
    layout.spacing = 80;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    view.pool.emplace_back(&chestTemplate(b, row));
}

// A card with a coloured back, a frame and a highlight around it while the offer is free.
GameObject& card(Builder& b, GameObject& pRow, const char* pName, GameObject*& pHighlight) {
    GameObject& o = b.box(pName, pRow, {0, 0}, CARD_SIZE);
    // The glow is 16 larger than the card each way, 286x436, so a rim of 8 shows around it. It has
    // to be created before the panel, and the panel's image sits on a child and not on the card
    // itself, as the card's own image would lie under the glow.
    GameObject& glow = b.box("freeHighlight", o, CARD_SIZE / 2, CARD_SIZE + Vec2{16, 16});
    ui::Image& glowImage = b.image(glow, "ui_frame");
    glowImage.type = ui::ImageType::Sliced;
    glowImage.color = HIGHLIGHT;
    pHighlight = &glow;
    b.image(b.stretched("panel", o), "ui_panel").type = ui::ImageType::Sliced;
    return o;
}

// The view gets the card hidden, with its texts empty and a placeholder icon. No purchase handler
// is added here, in contrast to the gold offer.
ShopOfferItem& offerTemplate(Builder& b, GameObject& pRow) {
    GameObject* glow = nullptr;
    GameObject& o = card(b, pRow, "ShopOfferItem", glow);
    ShopOfferItem& item = o.addComponent<ShopOfferItem>();
    item.freeHighlight = glow;
    const float w = CARD_SIZE.x;
    GameObject& frame = b.box("rarityFrame", o, {w / 2, 255}, {200, 200});
    ui::Image& frameImage = b.image(frame, "ui_frame");
    frameImage.type = ui::ImageType::Sliced;
    item.rarityFrame = &frameImage;
    // Frame, background and icon share one centre at sizes 200, 180 and 170. The background covers
    // the inside of the frame and leaves a rim of 10 visible.
    GameObject& back = b.box("rarityBackground", o, {w / 2, 255}, {180, 180});
    item.rarityBackground = &b.image(back, "ui_white");
    GameObject& icon = b.box("iconView", o, {w / 2, 255}, {170, 170});
    ui::Image& iconImage = b.image(icon, "icon_unit_unknown");
    iconImage.preserveAspect = true;
    item.iconView = &iconImage;
    item.headerView = &ribbon(b, o, "headerView", {w / 2, 382}, {w - 40, 54}, "", 30);
    item.purchaseChance =
        &b.label(o, "purchaseChance", {w / 2, 130}, {w - 30, 34}, "", 22, DARK_TEXT, ui::FontFace::Body);
    const PriceButton buy = priceButton(b, o, "button", {w / 2, 60}, {220, 80}, "b_normal_1", "i_gem_1");
    item.button = buy.button;
    item.priceView = buy.price;
    item.priceIcon = buy.icon;
    o.setActive(false);
    return item;
}

// Needs no pool: there is one gold card, it is active from the start, and its title and icon are
// set here.
void coinOffer(Builder& b, GameObject& pRow) {
    GameObject* glow = nullptr;
    GameObject& o = card(b, pRow, "ShopOfferCoin", glow);
    ShopOfferCoin& coin = o.addComponent<ShopOfferCoin>();
    coin.highlightView = glow;
    const float w = CARD_SIZE.x;
    (void)ribbon(b, o, "header", {w / 2, 382}, {w - 40, 54}, "GOLD", 30);
    GameObject& icon = b.box("iconView", o, {w / 2, 255}, {170, 170});
    ui::Image& iconImage = b.image(icon, "i_coin3");
    iconImage.preserveAspect = true;
    coin.iconView = &iconImage;
    coin.valueView = &b.label(o, "valueView", {w / 2, 130}, {w - 30, 44}, "", 34, GOLD_TEXT);
    const PriceButton buy = priceButton(b, o, "button", {w / 2, 60}, {220, 80}, "b_normal_1", "i_gem_1");
    // Added next to the empty handler from priceButton. The call wrapper makes a click do nothing
    // once the component is gone.
    buy.button->onClick.addForever(call(coin, &ShopOfferCoin::doPurchase));
    coin.priceView = buy.price;
    coin.priceIcon = buy.icon;
}

void buildOfferTab(Builder& b, GameObject& pPage) {
    ShopViewOffer& view = pPage.addComponent<ShopViewOffer>();
    view.timerView = &b.label(pPage, "timerView", {640, 515}, {600, 44}, "", 30);
    // The width holds four cards: 4 * 270 + 3 * 24 = 1152. The row is centred at y 268 and ends at
    // 478, below the timer, which starts at 493; at the crate page's 290 it would reach 500 and
    // run into it.
    GameObject& row = b.box("items", pPage, {640, 268}, {4 * CARD_SIZE.x + 3 * 24, CARD_SIZE.y});
    ui::LayoutGroup& layout = row.addComponent<ui::LayoutGroup>(ui::LayoutKind::Horizontal);
    layout.spacing = 24;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    // Created before the pool's card, so the gold offer takes the first place in the row.
    coinOffer(b, row);
    view.pool.emplace_back(&offerTemplate(b, row));
}

ButtonToggleState& tabButton(Builder& b, GameObject& pStrip, const char* pName, float pX,
                             const char* pCaption, TabBars& pTabs, int pIdx) {
    // The handler outlives this call, so it keeps a checked reference to the tabs and its own copy
    // of the index.
    eng::Ref<TabBars> tabs = &pTabs;
    ui::Button& button = b.button(pStrip, pName, {pX, 45}, {300, 90}, "b_tab_1", pCaption, [tabs, pIdx] {
        if (TabBars* t = tabs.get()) t->showTab(pIdx);
    });
    // The two states differ only in their sprites. No text is tied to the toggle, so the caption
    // stays the same in both.
    ButtonToggleState& toggle = button.gameObject().addComponent<ButtonToggleState>();
    toggle.button = &button;
    toggle.spriteOn = "b_tab_1";
    toggle.spriteOff = "b_tab3_1_1";
    return toggle;
}

} // namespace

void buildShop(ScreenContext& pScreens) {
    Builder& b = pScreens.b;
    GameObject& root = pScreens.addView("MenuShop");
    ShopView& view = root.addComponent<ShopView>();
    view.sceneView = &root;
    // Created first to lie behind everything else, and it takes pointer input, so taps between the
    // cards stop here and do not reach what is under the shop.
    b.image(b.stretched("background", root), "ui_white", true).color = NAVY;

    GameObject& pages = b.stretched("pages", root);
    TabContents& contents = pages.addComponent<TabContents>();
    const char* pageNames[3] = {"tabChest", "tabOffer", "tabGem"};
    for (const char* name : pageNames) {
        GameObject& page = b.stretched(name, pages);
        // The pages cover the same area, so they all start hidden and one is to be shown at a
        // time.
        page.setActive(false);
        contents.contents.emplace_back(&page);
    }
    // The pages are looked up by ShopView's constants, so the loop above must have run and the
    // constants must stay within its three entries.
    buildChestTab(b, *contents.contents[ShopView::SHOP_TAB_CHEST]);
    buildOfferTab(b, *contents.contents[ShopView::SHOP_TAB_OFFER]);

    GameObject& strip = b.box("tabs", root, {640, 592}, {960, 90});
    TabBars& tabs = strip.addComponent<TabBars>();
    tabs.tabContents = &contents;
    const char* names[3] = {"btnTabChest", "btnTabOffer", "btnTabGem"};
    const char* captions[3] = {"CRATES", "OFFERS", "GEMS"};
    GameObject* offerTab = nullptr;
    // Tabs of 300 with gaps of 30 have their centres at x 150, 480 and 810 and fill the 960 wide
    // strip exactly.
    for (int i = 0; i < 3; ++i) {
        ButtonToggleState& toggle =
            tabButton(b, strip, names[i], 150 + 330.0f * static_cast<float>(i), captions[i], tabs, i);
        tabs.buttons.emplace_back(&toggle);
        // The badge below dereferences offerTab without a check, so SHOP_TAB_OFFER has to be one
        // of the indices 0 to 2.
        if (i == ShopView::SHOP_TAB_OFFER) offerTab = &toggle.gameObject();
    }
    // A child of the offer tab, so it moves with it. At 44 wide it sticks out by 10 over the tab's
    // top and right edges.
    GameObject& badge = b.box("tabNotification", *offerTab, {288, 78}, {44, 44});
    b.image(badge, "ui_badge");
    view.tabNotification = &badge;
    view.tabBars = &tabs;

    // The offset of -60 is measured from the top edge, and the anchor change on the next line is
    // what makes it so; the centre ends up at {60, 660}.
    ui::Button& back = b.button(root, "btnBack", {60, -60}, {90, 90}, "b_home_1", "", [] { GameUI::back(); });
    ui::rectOf(back.gameObject()).setAnchors({0, 1}, {0, 1});
}

} // namespace screen_layout
