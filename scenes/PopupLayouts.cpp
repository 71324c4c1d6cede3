/*
 * Builds the templates of three reward popups as object trees and fills in the pointers that their
 * view components work with. The two chest popups share a stage with the closed chest and a result
 * stage, and each adds its own buttons to the result stage; the reward list is a panel with a row
 * of cells. The cells on all of them come from buildRewardCell. buildRewardPopups registers each
 * finished root under its name, so what opens later is a clone of what is built here.
 */
#include "scenes/PopupLayouts.h"

#include "engine/ui/Layout.h"
#include "engine/ui/SkeletonGraphic.h"
#include "screens/ChestPopups.h"
#include "screens/PopupReward.h"
#include "screens/RewardViewer.h"
#include "screens/UnitWidgets.h"

namespace {

using namespace screen_layout;

// The row of the reward list takes its height from CELL.y, but the 480 high panel around it is
// fixed and does not grow with it.
constexpr Vec2 CELL{200, 200};
constexpr Vec2 CHEST_FIGURE{420, 340};

ui::Text& centred(ui::Text& pText) {
    ui::rectOf(pText.gameObject()).setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    return pText;
}

// A centred row whose pool starts with a single hidden star. Five stars of 32 with gaps of 4 take
// 176 of the row's 200 units; a sixth would need 212.
UnitStarView& stars(Builder& b, GameObject& pParent, Vec2 pAt) {
    GameObject& row = b.box("unitStarView", pParent, pAt, {200, 36});
    ui::LayoutGroup& layout = row.addComponent<ui::LayoutGroup>(ui::LayoutKind::Horizontal);
    layout.spacing = 4;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    UnitStarView& view = row.addComponent<UnitStarView>();
    GameObject& star = b.box("star", row, {0, 0}, {32, 32});
    view.pool.emplace_back(&b.image(star, "ui_badge"));
    star.setActive(false);
    return view;
}

// The closed chest: the figure that opens, centred.
ui::SkeletonGraphic& chestStage(Builder& b, GameObject& pPopup, GameObject*& pStage) {
    GameObject& stage = b.stretched("chestView", pPopup);
    GameObject& figure = b.box("chestAnimation", stage, {640, 330}, CHEST_FIGURE);
    ui::SkeletonGraphic& s = figure.addComponent<ui::SkeletonGraphic>("chest");
    // The figure takes no pointer input, so a tap on the chest falls through to the dim backdrop,
    // which does.
    s.raycastTarget = false;
    (void)s.setSkin("1");
    b.label(stage, "tapHint", {640, 110}, {800, 50}, "OPENING...", 36, GOLD_TEXT);
    // Callers need two objects: the skeleton, which is returned, and the whole stage, which goes
    // out through pStage and is stored as chestView.
    pStage = &stage;
    return s;
}

// The result stage's common part: header, rarity under the unit hub, the cell.
GameObject& resultStage(Builder& b, GameObject& pPopup, ChestOpeningPopup& pView) {
    GameObject& stage = b.stretched("resultView", pPopup);
    pView.resultView = &stage;
    pView.headerView = &b.label(stage, "headerView", {640, 620}, {1100, 70}, "YOU'VE GOT:", 52, GOLD_TEXT);
    // The hub is stretched over the stage, so positions inside it are the stage's own, and the
    // rarity text can be switched off without touching the header or the cell.
    GameObject& unitHub = b.stretched("unitInfoHub", stage);
    pView.unitInfoHub = &unitHub;
    pView.rarityView = &b.label(unitHub, "rarityView", {640, 560}, {600, 50}, "", 38);
    pView.rewardViewer = &buildRewardCell(b, stage, "rewardViewer", {640, 390}, CELL, true);
    // The result starts hidden behind the chest stage. Buttons that the callers add to it
    // afterwards stay hidden with it until it is switched on.
    stage.setActive(false);
    return stage;
}

// Makes a button that does nothing by itself and lists it in closeButtons, where the popup's view
// finds it. The object is returned so that the caller can also keep it for showing and hiding.
GameObject& closeButton(Builder& b, ChestOpeningPopup& pView, GameObject& pParent, const char* pName,
                        Vec2 pAt, const char* pSprite, const char* pCaption) {
    ui::Button& button = b.button(pParent, pName, pAt, {300, 96}, pSprite, pCaption, [] {});
    pView.closeButtons.emplace_back(&button);
    return button.gameObject();
}

GameObject& chestRewardTemplate(Builder& b, GameObject& pTemplates) {
    GameObject& o = b.stretched("PopupChestReward", pTemplates);
    b.image(b.stretched("dim", o), "ui_overlay", true);
    PopupChestReward& v = o.addComponent<PopupChestReward>();
    GameObject* stage = nullptr;
    v.chestAnimation = &chestStage(b, o, stage);
    v.chestView = stage;
    GameObject& result = resultStage(b, o, v);

    // chestHub and recruitHub lie over each other on the result stage, each with a continue button
    // at {640, 120}. Neither is switched off here, so the view has to choose between them.
    GameObject& chestHub = b.stretched("chesttHub", result);
    closeButton(b, v, chestHub, "btnContinue", {640, 120}, "b_long_1", "CONTINUE");
    v.chesttHub = &chestHub;

    GameObject& recruit = b.stretched("recruitHub", result);
    v.recruitHub = &recruit;
    v.recruitMessage =
        &b.label(recruit, "recruitMessage", {640, 230}, {900, 50}, "RECRUIT ANOTHER ONE?", 34).gameObject();
    // Cancel covers x 320 to 620 and purchase 660 to 960. Continue covers 490 to 790 and would
    // overlap both, so it is an alternative to the pair and not a third button beside them.
    v.btnRecruitCancel =
        &closeButton(b, v, recruit, "btnRecruitCancel", {470, 120}, "b_normal_3", "NO, THANKS");
    v.btnRecruitContinue =
        &closeButton(b, v, recruit, "btnRecruitContinue", {640, 120}, "b_long_1", "CONTINUE");
    // Made with b.button and not closeButton, so the purchase button stays out of closeButtons.
    ui::Button& buy =
        b.button(recruit, "btnPurchaseRecruitPack", {810, 120}, {300, 96}, "b_long_3", "", [] {});
    v.btnPurchaseRecruitPack = &buy.gameObject();
    // The gold cost and the FREE label are two faces of the same button, each in a hub stretched
    // over it, so that one can be swapped for the other.
    GameObject& goldHub = b.stretched("btnRecruitGoldCostHub", buy.gameObject());
    b.image(b.box("icon", goldHub, {60, 48}, {56, 56}), "i_coin_1");
    v.btnRecruitGoldCostViewer = &b.label(goldHub, "btnRecruitGoldCostViewer", {175, 48}, {180, 60}, "", 36);
    v.btnRecruitGoldCostHub = &goldHub;
    GameObject& freeHub = b.stretched("btnRecruitFreeHub", buy.gameObject());
    b.label(freeHub, "label", {150, 48}, {280, 60}, "FREE", 38);
    v.btnRecruitFreeHub = &freeHub;
    // Anchored to the top right corner: on the 1280x720 screen its centre is at {1130, 670}. It
    // starts hidden.
    GameObject& currency = b.box("hubCurrency", result, {-150, -50}, {260, 70}, {1, 1});
    v.hubCurrency = &currency;
    currency.setActive(false);
    return o;
}

GameObject& chestShopTemplate(Builder& b, GameObject& pTemplates) {
    GameObject& o = b.stretched("PopupChestShopReward", pTemplates);
    b.image(b.stretched("dim", o), "ui_overlay", true);
    PopupChestShopReward& v = o.addComponent<PopupChestShopReward>();
    GameObject* stage = nullptr;
    v.chestAnimation = &chestStage(b, o, stage);
    v.chestView = stage;
    GameObject& result = resultStage(b, o, v);
    // The note belongs to the result stage and not to navView, so hiding the buttons leaves it
    // alone.
    v.noteView = &b.label(result, "noteView", {640, 505}, {1000, 40},
                          "YOUR NEXT GOLDEN CRATE BRINGS A LEGENDARY!", 28, GOLD_TEXT, ui::FontFace::Body)
                      .gameObject();
    GameObject& nav = b.stretched("navView", result);
    v.navView = &nav;
    v.messageView = &centred(b.label(nav, "messageView", {640, 235}, {1100, 50}, "", 32));
    v.btnCancel = &closeButton(b, v, nav, "btnCancel", {470, 120}, "b_normal_3", "NO, THANKS");
    ui::Button& buy = b.button(nav, "btnBuy", {810, 120}, {300, 96}, "b_long_3", "", [] {});
    v.btnBuy = &buy.gameObject();
    b.image(b.box("icon", buy.gameObject(), {70, 48}, {56, 56}), "i_gem_1");
    v.priceView = &b.label(buy.gameObject(), "priceView", {180, 48}, {160, 60}, "", 38);
    // As in the recruit hub, this button overlaps both the cancel and the buy button and takes
    // their place.
    v.btnContinue = &closeButton(b, v, nav, "btnContinue", {640, 120}, "b_long_1", "CONTINUE");
    return o;
}

GameObject& rewardListTemplate(Builder& b, GameObject& pTemplates) {
    GameObject& o = b.stretched("PopupReward", pTemplates);
    PopupReward& v = o.addComponent<PopupReward>();
    GameObject& p = panel(b, o, {820, 480});
    b.label(p, "header", {410, 420}, {700, 70}, "YOU GOT", 52, DARK_TEXT);
    // Positions here are inside the 820x480 panel, so x 410 is its middle. Three cells with gaps
    // of 20 take 640 of the row's 760 units; four would need 860.
    GameObject& row = b.box("rewards", p, {410, 250}, {760, CELL.y});
    ui::LayoutGroup& layout = row.addComponent<ui::LayoutGroup>(ui::LayoutKind::Horizontal);
    layout.spacing = 20;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    // The position {0, 0} does not matter, because the layout group places the cells. This one is
    // hidden and is the first entry of rewardViewers.
    RewardViewer& cell = buildRewardCell(b, row, "RewardViewer", {0, 0}, CELL, true);
    cell.gameObject().setActive(false);
    v.rewardViewers.emplace_back(&cell);
    v.btnClose = &b.button(p, "btnClaim", {410, 70}, {300, 96}, "b_long_1", "CLAIM", [] {});
    return o;
}

} // namespace

RewardViewer& buildRewardCell(Builder& b, GameObject& pParent, const char* pName, Vec2 pAt, Vec2 pSize,
                              bool pCommonIcon) {
    GameObject& o = b.box(pName, pParent, pAt, pSize);
    RewardViewer& v = o.addComponent<RewardViewer>();
    // Children lie over those created before them, so the background comes first, then the border,
    // the icon and the stars. Created last, the background would cover the rest.
    GameObject& frame = b.stretched("frameHub", o);
    v.frameHub = &frame;
    v.rarirtyBackground = &b.image(b.stretched("rarirtyBackground", frame), "ui_white");
    ui::Image& border = b.image(b.stretched("rarirtyFrame", frame), "ui_frame");
    border.type = ui::ImageType::Sliced;
    v.rarirtyFrame = &border;
    // Raised 12 above the middle to leave room for the stars. In a cell of 200 the icon spans y 48
    // to 176, and the star row 6 to 42.
    GameObject& big = b.box("bigIcon", frame, {0, 12}, {128, 128}, {0.5f, 0.5f});
    ui::Image& bigImage = b.image(big, "icon_unit_unknown");
    bigImage.preserveAspect = true;
    v.bigIcon = &bigImage;
    v.unitStarView = &stars(b, frame, {pSize.x / 2, 24});
    if (pCommonIcon) {
        // A child of the cell and not of frameHub, so it can be shown while the frame is hidden.
        // Without pCommonIcon this function leaves commonRewardIconView unset.
        GameObject& common = b.box("commonRewardIconView", o, {0, 16}, {128, 128}, {0.5f, 0.5f});
        ui::Image& image = b.image(common, "i_coin2");
        image.preserveAspect = true;
        v.commonRewardIconView = &image;
        common.setActive(false);
    }
    // Hangs below the cell, from y -48 to 0, and is 40 wider than it. Whoever places cells must
    // leave this space free beneath them.
    GameObject& quantity = b.box("quantityHub", o, {pSize.x / 2, -24}, {pSize.x + 40, 48});
    v.smallIcon = &b.image(b.box("smallIcon", quantity, {24, 24}, {40, 40}), "i_coin_1");
    // Shifted 20 right to clear the icon: for a cell of 200 the strip is 240 wide and the text
    // spans x 40 to 240.
    v.quantityView = &b.label(quantity, "quantityView", {(pSize.x + 40) / 2 + 20, 24}, {pSize.x, 48}, "", 36);
    v.quantityHub = &quantity;
    quantity.setActive(false);
    return v;
}

void buildRewardPopups(ScreenContext& pScreens) {
    Builder& b = pScreens.b;
    pScreens.registerPopup("PopupReward", rewardListTemplate(b, pScreens.templates));
    pScreens.registerPopup("PopupChestReward", chestRewardTemplate(b, pScreens.templates));
    pScreens.registerPopup("PopupChestShopReward", chestShopTemplate(b, pScreens.templates));
}
