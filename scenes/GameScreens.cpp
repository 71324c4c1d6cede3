/*
 * Creates the game scene's screens as object trees in code. The helpers for single screens add a
 * view component, make its children through the Builder, store pointers to those children in the
 * view's fields and bind button clicks to the view's methods. buildGameScreens calls them in a
 * fixed order over four canvases with sorting orders 0, 10, 20 and 30: views, popups, tutorial,
 * loading. Within a canvas, later children lie over earlier ones, so the order of creation is also
 * the order of drawing and of taking taps.
 */
#include "scenes/GameScreens.h"

#include "scenes/HomeLayout.h"
#include "scenes/PopupLayouts.h"
#include "scenes/RecruitCampLayout.h"
#include "scenes/ScreenBuilder.h"
#include "scenes/SettingsLayout.h"
#include "scenes/ShopLayout.h"
#include "scenes/TopBarLayout.h"

#include "data/GameData.h"
#include "data/GameInit.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/BackService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewSwitcher.h"
#include "online/AdManager.h"
#include "online/ArenaBattleRoad.h"
#include "online/FBManager.h"
#include "online/KFirebaseManager.h"
#include "online/PvpBattleGroup.h"
#include "screens/BaseView.h"
#include "screens/CanvasController.h"
#include "screens/GamePlayView.h"
#include "screens/HudWidgets.h"
#include "screens/LoadingView.h"
#include "screens/ResultViews.h"
#include "screens/TutorialView.h"
#include "screens/UnitQuickCommand.h"

#include <functional>
#include <string>

namespace {

using namespace screen_layout;

// The native size of the booster icons "b2" to "b4".
constexpr Vec2 BOOSTER_SIZE{128, 128};
constexpr float BOOSTER_SPACING = 24;

// Builds one health plate: a track, a fill stretched over it, the number on the bar and the name
// above it. The name is centred at y 44 and is 28 high, so it covers 30 to 58 and clears the 28
// high bar by 2.
HpInfoView& hpInfo(Builder& b, GameObject& pParent, const char* pName, Vec2 pAt, const char* pFill) {
    GameObject& o = b.box(pName, pParent, pAt, {260, 28});
    b.image(o, "ui_bar_track").type = ui::ImageType::Sliced;
    HpInfoView& v = o.addComponent<HpInfoView>();
    GameObject& bar = b.stretched("hpProgress", o);
    ui::Image& fill = b.image(bar, pFill);
    // A filled image is cut off at its fill amount instead of being squeezed, so the bar can
    // shorten while its box keeps the full 260 width.
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    v.hpProgress = &fill;
    v.hpView = &b.label(o, "hpView", {130, 14}, {260, 28}, "0", 20);
    v.nameView = &b.label(o, "nameView", {130, 44}, {260, 28}, "", 20);
    return v;
}

// Builds the bar that shows the two sides against each other. Two images share one horizontal row,
// and the view gets their LayoutElements because the flexibleWidth weights decide where blue ends
// and red begins. Both start at 1, an even share; a larger weight on one side pushes the border
// towards the other.
BattleInfoView& battleInfo(Builder& b, GameObject& pParent) {
    GameObject& o = b.box("BattleInfoView", pParent, {0, -82}, {640, 40}, {0.5f, 1});
    BattleInfoView& v = o.addComponent<BattleInfoView>();
    GameObject& bar = b.box("bar", o, {320, 20}, {560, 32});
    b.image(bar, "ui_bar_track").type = ui::ImageType::Sliced;
    ui::LayoutGroup& row = bar.addComponent<ui::LayoutGroup>(ui::LayoutKind::Horizontal);
    // The row has to size its children itself, otherwise the weights given to the two parts below
    // would have no effect on their widths.
    row.childControlWidth = true;
    row.childControlHeight = true;
    const char* names[2] = {"leftProgress", "rightProgress"};
    const char* fills[2] = {"ui_bar_fill_blue", "ui_bar_fill_red"};
    for (int i = 0; i < 2; ++i) {
        GameObject& part = b.object(names[i], bar);
        ui::rectOf(part);
        ui::Image& image = b.image(part, fills[i]);
        image.type = ui::ImageType::Sliced;
        ui::LayoutElement& element = part.addComponent<ui::LayoutElement>();
        element.flexibleWidth = 1;
        element.flexibleHeight = 1; // the bar's full height; else the row gives it none
        (i == 0 ? v.leftProgress : v.rightProgress) = &element;
        (i == 0 ? v.leftProgressImage : v.rightProgressImage) = &image;
    }
    // The counts stand just outside the bar. The bar is centred at 320 and 560 wide, so it covers
    // 40 to 600; the labels cover -42 to 38 and 602 to 682, a gap of 2 on both sides. They
    // therefore reach 42 past the 640 wide parent.
    v.leftQuantityView = &b.label(o, "leftQuantity", {-2, 20}, {80, 40}, "0", 30);
    v.rightQuantityView = &b.label(o, "rightQuantity", {642, 20}, {80, 40}, "0", 30);
    return v;
}

// Builds one booster: the icon with its button, a cover over the icon and a quantity badge over
// both. It is returned inactive, so the row shows nothing until a booster is switched on.
BoosterView& boosterTemplate(Builder& b, GameObject& pRow) {
    GameObject& o = b.box("Booster", pRow, {0, 0}, BOOSTER_SIZE);
    BoosterView& v = o.addComponent<BoosterView>();
    // Centred, not stretched: the icon is set at its native size, which would otherwise add to the box.
    GameObject& icon = b.box("icon", o, {0, 0}, BOOSTER_SIZE, {0.5f, 0.5f});
    ui::Image& iconImage = b.image(icon, "b2", true);
    iconImage.preserveAspect = true;
    v.iconView = &iconImage;
    v.button = &icon.addComponent<ui::Button>();
    GameObject& cover = b.stretched("loading", o);
    ui::Image& coverImage = b.image(cover, "ui_overlay");
    // With a radial fill the cover can be opened like a clock face through its fill amount,
    // without changing its box.
    coverImage.type = ui::ImageType::Filled;
    coverImage.fillMethod = ui::FillMethod::Radial360;
    coverImage.fillOrigin = 2;
    v.loadingView = &coverImage;
    // Centred at 116 and 44 wide, the badge reaches 138 on both axes, 10 past the icon's upper
    // right corner.
    GameObject& badge = b.box("badge", o, {BOOSTER_SIZE.x - 12, BOOSTER_SIZE.y - 12}, {44, 44});
    b.image(badge, "ui_badge");
    v.quantityView = &b.label(badge, "quantity", {22, 22}, {44, 44}, "0", 24);
    o.setActive(false);
    return v;
}

// Adds the controls from back to front. The start button covers the whole screen, so a new control
// that should get its own taps must be created after it. The normal and arena labels sit in two
// separate hubs, so one object switches a whole set.
void buildGamePlay(Builder& b, GameObject& pView) {
    GamePlayView& v = pView.addComponent<GamePlayView>();
    v.sceneView = &pView;
    // Drags anywhere on the screen move the camera: a clear surface under every control, the start
    // button over it; both pass their drags up to the view's object.
    pView.addComponent<GamePlayDragSurface>().view = &v;
    b.stretched("dragSurface", pView).addComponent<ui::Image>("ui_white").color = CLEAR;
    // The whole screen takes the start tap; the other controls lie above it.
    v.btnStart = &b.button(pView, "btnStart", {640, 360}, REFERENCE, "ui_white", "",
                           call(v, &GamePlayView::onClickStart));
    // The colour is cleared after the button is made: the image is invisible but remains as the
    // surface that takes the tap.
    v.btnStart->gameObject().getComponent<ui::Image>()->color = CLEAR;
    v.normalHub = &b.stretched("normalHub", pView);
    v.pvpHub = &b.stretched("pvpHub", pView);
    v.levelViewer =
        &b.label(*v.normalHub, "levelViewer", {0, -36}, {600, 56}, "LEVEL 1", 44, eng::Color::white());
    // Moves the anchor to the middle of the top edge, from which {0, -36} is then measured.
    // Measured from the lower left corner, as for the controls without anchors of their own, the
    // label would lie below the screen.
    ui::rectOf(v.levelViewer->gameObject()).setAnchors({0.5f, 1}, {0.5f, 1});
    v.leftName = &b.label(*v.pvpHub, "leftName", {310, -36}, {360, 48}, "", 32);
    ui::rectOf(v.leftName->gameObject()).setAnchors({0, 1}, {0, 1});
    v.rightName = &b.label(*v.pvpHub, "rightName", {-310, -36}, {360, 48}, "", 32);
    // Anchored to the right edge, so -310 mirrors the left name's 310 whatever the canvas width.
    ui::rectOf(v.rightName->gameObject()).setAnchors({1, 1}, {1, 1});
    // The player's account and the opponent of the arena battle in progress.
    v.arenaPlayers = [] {
        // Filled in when the view asks, not when the screen is built, so the names follow the
        // account and opponent of that moment. The two sides are looked up independently: without
        // user data, or without an arena group or opponent, that side keeps its default value.
        GamePlayView::ArenaPlayers players;
        GameData* data = GameData::instance();
        if (data != nullptr && data->hasUserData()) {
            const UserData& user = data->userData();
            players.own = {user.getUserName(), std::to_string(user.getAccountId())};
        }
        if (const PvpBattleGroup* arena = ArenaBattleRoad::group())
            if (const BattleInfo* opponent = arena->getBattleOpponent())
                players.opponent = {opponent->OpponentName, std::to_string(opponent->Id)};
        return players;
    };
    v.battleInfoView = &battleInfo(b, pView);
    // The plates are 260 wide and mirror each other on the 1280 wide layout: the left covers 40 to
    // 300 and the right 980 to 1240, both 40 from the edge.
    v.leftHp = &hpInfo(b, pView, "leftHp", {170, 590}, "ui_bar_fill");
    v.rightHp = &hpInfo(b, pView, "rightHp", {1110, 590}, "ui_bar_fill_red");
    v.tTapToStart =
        &b.label(pView, "tTapToStart", {640, 250}, {700, 60}, "TAP TO START", 48, GOLD_TEXT).gameObject();
    v.btnBackToHome = &b.button(pView, "btnBackToHome", {60, -60}, {90, 90}, "b_home_1", "",
                                call(v, &GamePlayView::onClickBackToHome));
    ui::rectOf(v.btnBackToHome->gameObject()).setAnchors({0, 1}, {0, 1});
    v.btnPause = &b.button(pView, "btnPause", {-60, -60}, {90, 90}, "b_pause_1", "",
                           call(v, &GamePlayView::onClickPause));
    ui::rectOf(v.btnPause->gameObject()).setAnchors({1, 1}, {1, 1});

    // The row has room for three boosters: 3 * 128 + 2 * 24 = 432 wide. One inactive booster is
    // made here and put into the view's pool; changing the number that should fit means changing
    // both factors.
    GameObject& row = b.box("boosters", pView, {0, 90},
                            {3 * BOOSTER_SIZE.x + 2 * BOOSTER_SPACING, BOOSTER_SIZE.y}, {0.5f, 0});
    ui::LayoutGroup& layout = row.addComponent<ui::LayoutGroup>(ui::LayoutKind::Horizontal);
    layout.spacing = BOOSTER_SPACING;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    v.poolBooster.emplace_back(&boosterTemplate(b, row));
    GameObject& cheat = b.stretched("gamePlayCheatView", pView);
    cheat.setActive(false);
    v.gamePlayCheatView = &cheat;
}

// Builds the pause panel. Resume goes through the back action and not through a method of this
// view, so it takes the same route as the back target set for "GoTo GamePause" in
// buildGameScreens.
void buildPause(Builder& b, GameObject& pView) {
    GamePauseView& v = pView.addComponent<GamePauseView>();
    v.sceneView = &pView;
    GameObject& p = panel(b, pView, {560, 540});
    b.label(p, "title", {280, 470}, {500, 70}, "PAUSED", 56, DARK_TEXT);
    v.levelView = &b.label(p, "levelView", {280, 405}, {500, 50}, "", 36, DARK_TEXT);
    // Resume closes the view by the back action; the battle resumes as it closes.
    b.button(p, "btnResume", {280, 315}, {360, 90}, "b_long_1", "RESUME",
             [] { (void)ui::BackService::current().back(); });
    // The view gets the button's object rather than the button, so the whole control can be
    // switched off. The buttons are 90 high and 110 apart (315, 205, 95), which leaves 20 between
    // them.
    v.btnRetry = &b.button(p, "btnRetry", {280, 205}, {360, 90}, "b_long_3", "RETRY",
                           call(v, &GamePauseView::onClickRetry))
                      .gameObject();
    b.button(p, "btnQuit", {280, 95}, {360, 90}, "b_long_2", "QUIT", call(v, &GamePauseView::onClickQuit));
    GameObject& cheats = b.stretched("btnHubCheat", p);
    cheats.setActive(false);
    v.btnHubCheat = &cheats;
}

// The title ribbon over the panel's top edge: the skin picks its colour, the caption names the result.
ui::SkeletonGraphic& header(Builder& b, GameObject& pPanel, const char* pSkin, const char* pCaption) {
    // The position fits a 640 by 560 panel, the size both callers use: x 320 is its middle, and a
    // ribbon 120 high centred at y 550 covers 490 to 610, so 50 of it rises above the top edge. A
    // panel of another size needs another position.
    GameObject& o = b.box("headerAnimation", pPanel, {320, 550}, {480, 120});
    ui::SkeletonGraphic& s = o.addComponent<ui::SkeletonGraphic>("header");
    // The ribbon is decoration and must not catch the pointer in place of what lies under it.
    s.raycastTarget = false;
    (void)s.setSkin(pSkin);
    b.label(o, "title", {240, 60}, {440, 100}, pCaption, 60);
    return s;
}

// Builds the victory panel. Rewards are grouped in hubs, each with its icon and number, and the
// view holds both the hub, to show or hide the group, and the label, to set the amount.
void buildVictory(Builder& b, GameObject& pView) {
    GameVictoryView& v = pView.addComponent<GameVictoryView>();
    v.sceneView = &pView;
    GameObject& p = panel(b, pView, {640, 560});
    v.headerAnimation = &header(b, p, "victory", "VICTORY!");
    v.levelView = &b.label(p, "levelView", {320, 450}, {600, 60}, "", 40, DARK_TEXT);
    GameObject& gold = b.box("rewardGoldHub", p, {200, 330}, {240, 80});
    b.image(b.box("icon", gold, {40, 40}, {72, 72}), "i_coin_1");
    v.rewardGoldView = &b.label(gold, "rewardGoldView", {150, 40}, {170, 60}, "", 38, GOLD_TEXT);
    v.rewardGoldHub = &gold;
    // The flag is a child of the gold hub, so it disappears with the gold reward and needs no
    // switching of its own in that case.
    GameObject& x2 = b.box("x2Flag", gold, {232, 64}, {60, 60});
    b.image(x2, "ui_badge");
    b.label(x2, "label", {30, 30}, {60, 60}, "x2", 26);
    v.x2Flag = &x2;
    GameObject& gem = b.box("rewardGemHub", p, {440, 330}, {200, 80});
    b.image(b.box("icon", gem, {40, 40}, {72, 72}), "i_gem_1");
    v.rewardGemView = &b.label(gem, "rewardGemView", {130, 40}, {130, 60}, "", 38, GOLD_TEXT);
    v.rewardGemHub = &gem;
    // The chest shares its centre {440, 330} with the gem reward, so the two overlap if both are
    // on. Gold covers x 80 to 320 and gems 340 to 540, so those two fit side by side.
    GameObject& chest = b.box("rewardMilestoneChestHub", p, {440, 330}, {120, 120});
    v.rewardMilestoneView = &b.image(b.stretched("rewardMilestoneView", chest), "i_chest_1");
    v.rewardMilestoneChestHub = &chest;
    v.btnClaim = &b.button(p, "btnClaim", {320, 200}, {400, 100}, "b_long_1", "CLAIM X3",
                           call(v, &GameVictoryView::onClickClaim))
                      .gameObject();
    b.button(p, "btnQuit", {320, 80}, {300, 90}, "b_normal_3", "CONTINUE",
             call(v, &GameVictoryView::onClickQuit));
    v.btnRetry = &b.button(p, "btnRetry", {560, 80}, {140, 90}, "b_normal_1", "RETRY",
                           call(v, &GameVictoryView::onClickRetry))
                      .gameObject();
    // Retry starts switched off, but its place is kept free: Continue covers x 170 to 470 and
    // Retry 490 to 630.
    v.btnRetry->setActive(false);
}

// Builds the defeat panel at the same size as the victory panel, because header() places the
// ribbon for that size. Retry takes the large middle button here and is active from the start, and
// the single gold reward is centred at x 320.
void buildDefeat(Builder& b, GameObject& pView) {
    GameDefeatView& v = pView.addComponent<GameDefeatView>();
    v.sceneView = &pView;
    GameObject& p = panel(b, pView, {640, 560});
    v.headerAnimation = &header(b, p, "defeat", "DEFEAT");
    v.levelView = &b.label(p, "levelView", {320, 450}, {600, 60}, "", 40, DARK_TEXT);
    GameObject& gold = b.box("goldRewardHub", p, {320, 330}, {260, 80});
    b.image(b.box("icon", gold, {40, 40}, {72, 72}), "i_coin_1");
    v.goldRewardView = &b.label(gold, "goldRewardView", {160, 40}, {180, 60}, "", 38, GOLD_TEXT);
    v.goldRewardHub = &gold;
    v.btnRetry = &b.button(p, "btnRetry", {320, 200}, {400, 100}, "b_long_1", "RETRY",
                           call(v, &GameDefeatView::onClickRetry))
                      .gameObject();
    b.button(p, "btnQuit", {320, 80}, {300, 90}, "b_normal_3", "HOME", call(v, &GameDefeatView::onClickQuit));
}

// The view component goes on the canvas object and not on viewContainer, so switching the
// container off hides the screen without switching off the component. pLoader is stored unchecked
// and may be null when the caller's search finds no loader.
void buildLoading(Builder& b, GameObject& pCanvas, BackgroundLoader* pLoader) {
    LoadingView& v = pCanvas.addComponent<LoadingView>();
    GameObject& container = b.stretched("viewContainer", pCanvas);
    // The alpha is 1, so the dark fill hides the scene behind it completely.
    b.image(container, "ui_overlay", true).color = {0.12f, 0.16f, 0.29f, 1};
    GameObject& loading = b.stretched("loadingHub", container);
    v.icon = &b.box("icon", loading, {640, 400}, {96, 96});
    b.image(*v.icon, "i_loading");
    v.messageView = &b.label(loading, "message", {640, 280}, {1100, 60}, "", 40);
    GameObject& processing = b.stretched("processingHub", container);
    v.iconProcess = &b.box("icon", processing, {640, 400}, {96, 96});
    b.image(*v.iconProcess, "i_loading");
    v.processMessageView = &b.label(processing, "message", {640, 280}, {1100, 60}, "", 36);
    // Both hubs fill the same container, with their icons and messages in the same places, so one
    // must be off while the other shows. Loading is the one that starts on.
    processing.setActive(false);
    v.viewContainer = &container;
    v.loadingHub = &loading;
    v.processingHub = &processing;
    v.backgroundLoader = pLoader;
}

// Builds the tutorial overlay. The dimming image is created before the layer with the message and
// the hand, so both stay bright above it. The component sits on the canvas object, outside the
// container that is switched off at the end.
void buildTutorial(Builder& b, GameObject& pCanvas, ui::Canvas& pCanvasComponent) {
    TutorialView& v = pCanvas.addComponent<TutorialView>();
    GameObject& container = b.stretched("container", pCanvas);
    GameObject& dim = b.stretched("overlay", container);
    ui::Image& overlay = b.image(dim, "ui_overlay", true);
    // The image component is disabled while its object stays active, so the dimming is turned on
    // through the component and apart from the rest of the container.
    overlay.setEnabled(false);
    GameObject& layer = b.stretched("layer", container);
    v.message = &b.label(layer, "message", {0, 0}, {1000, 80}, "", 36, GOLD_TEXT);
    // Anchored to the middle, the label's {0, 0} means the centre of the screen.
    ui::rectOf(v.message->gameObject()).setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    GameObject& hand = b.box("effHand", layer, {640, 300}, {120, 120});
    ui::SkeletonGraphic& figure = hand.addComponent<ui::SkeletonGraphic>("hand");
    // The hand lies over the control it points at, so it must let the tap through.
    figure.raycastTarget = false;
    // The start-game step shows the hand as it is left here: tapping the middle of the field.
    (void)figure.setAnimation(0, "tap", true);
    v.container = &container;
    v.overlay = &overlay;
    v.effHand = &figure;
    v.effHandRt = &ui::rectOf(hand);
    // Animation names in the "hand" skeleton: merging plays "drag", and the other three gestures
    // share "tap".
    v.anim_hold = "tap";
    v.anim_merge = "drag";
    v.anim_tap_1 = "tap";
    v.anim_tap_2 = "tap";
    v.canvas = &pCanvasComponent;
    container.setActive(false);
}

// The popup is left active itself; it stays hidden because its parent, the Templates object, is
// off.
GameObject& popupInfoTemplate(Builder& b, GameObject& pTemplates) {
    GameObject& o = b.stretched("PopupInfo", pTemplates);
    PopupInfo& popup = o.addComponent<PopupInfo>();
    GameObject& p = panel(b, o, {600, 360});
    popup.header = &b.label(p, "header", {300, 290}, {540, 60}, "", 44, DARK_TEXT);
    ui::Text& message = b.label(p, "message", {300, 170}, {540, 160}, "", 28, DARK_TEXT, ui::FontFace::Body);
    popup.message = &message;
    // The click given to the builder is empty; the popup receives the button itself through
    // btnClose.
    popup.btnClose = &b.button(p, "btnClose", {300, 50}, {260, 80}, "b_normal_1", "OK", [] {});
    return o;
}

// Gives an object a canvas laid out for the reference resolution. The match value of 0.5 weighs
// width and height equally when the screen has another shape, and a canvas with a higher pOrder
// lies over those with lower ones.
ui::Canvas& canvas(GameObject& pObject, int pOrder) {
    ui::Canvas& c = pObject.addComponent<ui::Canvas>();
    c.referenceResolution = REFERENCE;
    c.matchWidthOrHeight = 0.5f;
    c.sortingOrder = pOrder;
    return c;
}

} // namespace

// Runs once per game scene, after the battle is built. Views must be added before the top bar,
// which lies over them, and "GoTo MenuHome" is shown after the views, their back targets and the
// popups are registered, so the first screen opens on a complete switcher.
void buildGameScreens(eng::Scene& pScene, BackgroundLoader* pLoader) {
    Builder b{pScene};
    GameObject& services = *pScene.createObject("Services");
    services.addComponent<KFirebaseManager>();
    services.addComponent<FBManager>();
    // Its own object: the manager keeps it across scene changes.
    pScene.createObject(AdManager::OBJECT_NAME)->addComponent<AdManager>();

    GameObject& root = *pScene.createObject("Canvas");
    canvas(root, 0);
    root.addComponent<CanvasController>();
    GameObject& popupLayer = *pScene.createObject("PopupCanvas");
    canvas(popupLayer, 10);
    ui::rectOf(popupLayer);
    GameObject& templates = b.stretched("Templates", popupLayer);
    // Switched off before anything is built under it, so no template appears on the popup canvas.
    templates.setActive(false);
    ScreenContext screens{b, root, root.addComponent<ui::ViewSwitcher>(), popupLayer, templates};

    buildHome(screens);
    buildGamePlay(b, screens.addView("GamePlay"));
    buildPause(b, screens.addView("GamePause"));
    buildVictory(b, screens.addView("GameVictory"));
    buildDefeat(b, screens.addView("GameDefeat"));
    buildSettings(screens);
    buildRecruitCamp(screens);
    buildShop(screens);
    // Needs buildHome to have run: wireHomeTopBar looks the "MenuHome" view up by name and returns
    // without wiring the counters if it finds none.
    wireHomeTopBar(screens, buildTopBar(screens)); // over the views
    (void)screens.views.setBackTarget("GoTo GamePlay", "GoTo GamePause");
    (void)screens.views.setBackTarget("GoTo GamePause", "GoTo GamePlay");
    screens.registerPopup("PopupInfo", popupInfoTemplate(b, templates));
    buildRewardPopups(screens);
    (void)screens.views.show("GoTo MenuHome");

    GameObject& tutorial = *pScene.createObject("TutorialCanvas");
    // The canvas is created as the argument is evaluated, so it exists before buildTutorial adds
    // the view that keeps a pointer to it.
    buildTutorial(b, tutorial, canvas(tutorial, 20));
    GameObject& loading = *pScene.createObject("LoadingCanvas");
    canvas(loading, 30);
    buildLoading(b, loading, pLoader);
}
