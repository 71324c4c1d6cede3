/*
 * Builds the recruit camp view: three pack cards in a row, with a progress bar and its chest
 * button below. Control comes back through the click handlers: a card's button calls its own
 * ShopRecruitItem, the chest calls RecruitCamp, and the close button goes through GameUI::back.
 * Each card also points back to the camp, which lists the cards in its pool.
 */
#include "scenes/RecruitCampLayout.h"

#include "screens/GameUI.h"
#include "screens/RecruitCamp.h"

namespace {

using namespace screen_layout;

constexpr Vec2 CARD{340, 400};
// CONTENT and CARD_ICON are indexed by card number and must have an entry for each card that
// buildRecruitCamp makes; a fourth card would read past their ends.
const char* const CONTENT[] = {"1 TROOP, MOSTLY COMMON", "1 TROOP, OFTEN RARE", "1 TROOP, EPIC POSSIBLE"};
const char* const CARD_ICON[] = {"icon_rifleman_1", "icon_bazooka_1", "icon_general_1"};

ShopRecruitItem& packCard(Builder& b, GameObject& pView, RecruitCamp& pCamp, int pIdx, Vec2 pAt) {
    GameObject& card = b.box("ShopRecruitItem", pView, pAt, CARD);
    // Replaces the shared box name, so the cards are called pack0, pack1 and pack2.
    card.setName("pack" + std::to_string(pIdx));
    b.image(card, "ui_panel").type = ui::ImageType::Sliced;
    ShopRecruitItem& item = card.addComponent<ShopRecruitItem>();
    item.recruitCamp = &pCamp;
    GameObject& ribbon = b.box("ribbon", card, {CARD.x / 2, CARD.y - 44}, {CARD.x - 40, 60});
    b.image(ribbon, "ui_button_blue").type = ui::ImageType::Sliced;
    item.headerView = &b.label(ribbon, "headerView", {(CARD.x - 40) / 2, 30}, {CARD.x - 60, 50}, "", 32);
    GameObject& icon = b.box("icon", card, {CARD.x / 2, 225}, {150, 150});
    b.image(icon, CARD_ICON[pIdx]).preserveAspect = true;
    item.contentNoteViewer = &b.label(card, "contentNoteViewer", {CARD.x / 2, 122}, {CARD.x - 20, 40},
                                      CONTENT[pIdx], 22, DARK_TEXT, ui::FontFace::Body);
    // The component has to exist before this button, because the handler is bound to it.
    ui::Button& button = b.button(card, "button", {CARD.x / 2, 52}, {CARD.x - 40, 84}, "b_long_1", "",
                                  call<ShopRecruitItem>(item, &ShopRecruitItem::onClickBuy));
    item.button = &button;
    // coinHub, freeHub and noteHub are three faces of the one button, stretched over its 300x84
    // area with their middle at y 42. None is switched off here; shown together they would
    // overlap.
    GameObject& coin = b.stretched("coinHub", button.gameObject());
    b.image(b.box("icon", coin, {58, 42}, {52, 52}), "i_coin_1");
    item.coinViewer = &b.label(coin, "coinViewer", {175, 42}, {190, 60}, "", 36);
    item.coinHub = &coin;
    GameObject& free = b.stretched("freeHub", button.gameObject());
    b.label(free, "label", {(CARD.x - 40) / 2, 42}, {CARD.x - 60, 60}, "FREE", 38);
    item.freeHub = &free;
    GameObject& note = b.stretched("noteHub", button.gameObject());
    b.image(b.box("lock", note, {44, 42}, {44, 44}), "ui_lock");
    item.noteViewer = &b.label(note, "noteViewer", {170, 42}, {220, 60}, "", 30);
    item.noteHub = &note;
    return item;
}

} // namespace

void buildRecruitCamp(ScreenContext& pScreens) {
    Builder& b = pScreens.b;
    GameObject& view = pScreens.addView("MenuRecruitCamp");
    b.image(view, "ui_overlay", true).color = {0.13f, 0.2f, 0.16f, 1};
    RecruitCamp& camp = view.addComponent<RecruitCamp>();
    camp.sceneView = &view;
    b.label(view, "title", {640, 615}, {800, 70}, "RECRUIT CAMP", 56, GOLD_TEXT);
    // The centres are x 280, 640 and 1000. With cards 340 wide this leaves gaps of 20 and keeps
    // the row centred on the screen.
    for (int i = 0; i < 3; ++i)
        camp.pool.emplace_back(&packCard(b, view, camp, i, {280.0f + 360.0f * static_cast<float>(i), 365}));

    GameObject& bonus = b.box("bonus", view, {600, 85}, {760, 90});
    GameObject& track = b.box("track", bonus, {360, 30}, {620, 34});
    b.image(track, "ui_bar_track").type = ui::ImageType::Sliced;
    ui::Image& fill = b.image(b.stretched("bonusProgress", track), "ui_bar_fill");
    // A filled image shows progress by how much of it is drawn, so its rectangle can stay
    // stretched over the track.
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    camp.bonusProgress = &fill;
    camp.bonusProgressNormal = "ui_bar_fill";
    camp.bonusProgressReached = "ui_bar_fill_blue";
    camp.bonusStatus = &b.label(bonus, "bonusStatus", {360, 72}, {620, 40}, "", 28);
    // Created before the chest button at the same centre, so the 150 wide badge lies behind the
    // 120x100 chest and shows around it.
    GameObject& fx = b.box("bonusFx", bonus, {700, 45}, {150, 150});
    b.image(fx, "ui_badge");
    camp.bonusFx = &fx;
    b.button(bonus, "btnChest", {700, 45}, {120, 100}, "b_chest_1", "",
             call(camp, &RecruitCamp::onClickChest));
    // Sits above the 90 high bonus box, from y 120 to 180, and clears the chest button, whose top
    // is at 95.
    GameObject& tip = b.box("bonusToolTip", bonus, {700, 150}, {320, 60});
    b.image(tip, "ui_panel").type = ui::ImageType::Sliced;
    camp.bonusValueViewer = &b.label(tip, "bonusValueViewer", {160, 30}, {300, 50}, "", 26, DARK_TEXT);
    camp.bonusToolTip = &tip;
    tip.setActive(false);

    // The y of -60 counts down from the top edge and fits only with the anchor set below; from the
    // box's default bottom anchor the button would be off the screen.
    ui::Button& close =
        b.button(view, "btnClose", {60, -60}, {90, 90}, "b_close_1", "", [] { GameUI::back(); });
    // Top left, as the shop's: the counters hold the top right.
    ui::rectOf(close.gameObject()).setAnchors({0, 1}, {0, 1});
    camp.btnClose = &close.gameObject();
    close.gameObject().setActive(false);
}
