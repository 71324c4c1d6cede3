/*
 * Lays out the home screen and the deploy view, and connects the top bar's counters to the home
 * view. Small helpers build the repeated parts, and buildHome places them and stores them in
 * MenuHome's fields, through which the view reaches them later. Clicks either call a MenuHome
 * method or send a "GoTo ..." event directly. The main buttons start hidden and wait for the
 * view's gate check. wireHomeTopBar runs later, once the top bar exists.
 */
#include "scenes/HomeLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiEvents.h"
#include "screens/MenuHome.h"
#include "screens/UnitQuickCommand.h"
#include "screens/Widgets.h"

#include <string>

namespace {

using namespace screen_layout;

// The side buttons' captions, badges and sale flag are placed from this size, so they move with
// it.
constexpr Vec2 SIDE_BUTTON{120, 120};
constexpr int STEPS = 10;
constexpr float STEP_SPACING = 54;

// A red "!" badge over the button's top-right corner, hidden until its check shows it.
GameObject& badge(Builder& b, ui::Button& pButton, Vec2 pSize) {
    // On a 120 by 120 button the centre is at 106, so the badge covers 84 to 128 and stands 8 past
    // the corner.
    GameObject& o = b.box("notif", pButton.gameObject(), {pSize.x - 14, pSize.y - 14}, {44, 44});
    b.image(o, "ui_badge");
    b.label(o, "label", {22, 22}, {44, 44}, "!", 30);
    o.setActive(false);
    return o;
}

// A skeletal look drawn as the button's art (the button's own image only takes the pointer), driven by
// the home view.
BtnSpineController& look(Builder& b, ui::Button& pButton, const char* pSkeleton, const char* pSkin) {
    // The button's object must already carry an Image, since the result is used unchecked.
    // Clearing its colour hides the sprite but keeps the surface that takes the pointer.
    GameObject& o = pButton.gameObject();
    o.getComponent<ui::Image>()->color = CLEAR;
    GameObject& art = b.stretched("look", o);
    ui::SkeletonGraphic& figure = art.addComponent<ui::SkeletonGraphic>(pSkeleton);
    // Keeps the figure from taking the pointer in place of the button's own image.
    figure.raycastTarget = false;
    (void)figure.setSkin(pSkin);
    (void)figure.setAnimation(0, "normal", true);
    BtnSpineController& c = o.addComponent<BtnSpineController>();
    c.skeletonGraphic = &figure;
    return c;
}

// A square side button: its art (or its skeletal look), a caption along its bottom edge.
ui::Button& sideButton(Builder& b, GameObject& pView, const char* pName, Vec2 pAt, const char* pSprite,
                       const char* pCaption, std::function<void()> pClick, Vec2 pAnchor,
                       BtnSpineController** pLook = nullptr) {
    // pAt is measured from pAnchor: with the left anchor {0, 0.5}, {90, 165} is 90 in from the
    // left edge and 165 above the middle.
    ui::Button& button = b.button(pView, pName, pAt, SIDE_BUTTON, pSprite, "", std::move(pClick));
    ui::rectOf(button.gameObject()).setAnchors(pAnchor, pAnchor);
    // With pLook given, pSprite serves twice: as the button's sprite and as the skin name in the
    // "icon" skeleton, so both must exist under that name. The look is made before the caption,
    // which therefore stays on top.
    if (pLook != nullptr) *pLook = &look(b, button, "icon", pSprite);
    b.label(button.gameObject(), "caption", {SIDE_BUTTON.x / 2, 8}, {160, 34}, pCaption, 24);
    return button;
}

// Sends pEvent while the view lives.
std::function<void()> send(GameObject& pView, const char* pEvent) {
    // The view is held by a Ref, so a click after it is gone does nothing. pEvent is kept as a
    // plain pointer, not copied, so it must outlive the button; the callers pass string literals.
    return [ref = eng::Ref<GameObject>(&pView), pEvent] {
        if (GameObject* v = ref.get()) ui::UiEvents::of(v->engine()).send(pEvent);
    };
}

GameObject& missionBar(Builder& b, GameObject& pView) {
    // 54 * 10 + 20 = 560: ten steps and a margin of 10 at both ends. Step i is centred at 10 + 54
    // * (i + 0.5), so the first is at 37 and the last at 523, and cells 40 wide leave gaps of 14.
    const float width = STEP_SPACING * STEPS + 20;
    GameObject& bar = b.box("missionProgress", pView, {0, -166}, {width, 40}, {0.5f, 1});
    b.image(bar, "ui_bar_track").type = ui::ImageType::Sliced;
    MissionProgress& progress = bar.addComponent<MissionProgress>();
    for (int i = 0; i < STEPS; ++i) {
        const std::string name = "step" + std::to_string(i);
        GameObject& step = b.box(name.c_str(), bar, {10 + STEP_SPACING * (i + 0.5f), 20}, {40, 24});
        b.image(step, "ui_white").color = {0.12f, 0.16f, 0.29f, 0.8f};
        ui::Toggle& toggle = step.addComponent<ui::Toggle>();
        // The toggles show progress and must not react to taps.
        toggle.setInteractable(false);
        GameObject& on = b.stretched("on", step);
        toggle.graphic = &b.image(on, "ui_bar_fill");
        // Added from left to right, so the index in the list is the number of the step.
        progress._Toggles.push_back(&toggle);
    }
    // The marker starts on step 0 and is created after the steps, so its frame lies over them.
    GameObject& marker = b.box("currentMission", bar, {10 + STEP_SPACING * 0.5f, 20}, {54, 54});
    b.image(marker, "ui_frame").type = ui::ImageType::Sliced;
    progress._CurrentMission = &marker;
    GameObject& flag = b.box("bonusFlag", bar, {0, 52}, {56, 56});
    MissionBonusFlag& f = flag.addComponent<MissionBonusFlag>();
    f.iconDisplay = &b.image(flag, "mission_milestone_1");
    flag.setActive(false);
    progress.bonusFlag = &flag;
    return bar;
}

// Builds the bubble with a troop's name, level and two buttons. It starts hidden in the middle of
// the view, and the home view gets its rect as well as its component, so the bubble can be moved.
void troopBubble(Builder& b, GameObject& pView, MenuHome& pHome) {
    GameObject& o = b.box("UnitQuickCommand", pView, {640, 360}, {300, 190});
    b.image(o, "ui_panel", true).type = ui::ImageType::Sliced;
    UnitQuickCommand& popup = o.addComponent<UnitQuickCommand>();
    popup.unitNameView = &b.label(o, "name", {150, 160}, {280, 36}, "", 26, DARK_TEXT);
    popup.unitLevelView = &b.label(o, "level", {150, 124}, {280, 32}, "", 24, DARK_TEXT, ui::FontFace::Body);
    (void)b.button(o, "btnInfo", {75, 50}, {130, 64}, "b_normal_1", "INFO",
                   call(popup, &UnitQuickCommand::onClickInfo));
    (void)b.button(o, "btnBarrack", {225, 50}, {130, 64}, "b_normal_1", "BARRACK",
                   call(popup, &UnitQuickCommand::onClickMoveToBarrack));
    o.setActive(false);
    pHome.unitQuickCommand = &popup;
    pHome.unitQuickCommandRT = &ui::rectOf(o);
}

} // namespace

void buildHome(ScreenContext& pScreens) {
    Builder& b = pScreens.b;
    GameObject& view = pScreens.addView("MenuHome");
    MenuHome& home = view.addComponent<MenuHome>();
    home.myScene = &view;
    // The canvas component must already be on the object by now; buildGameScreens adds it before
    // calling here.
    home.canvas = pScreens.canvas.getComponent<ui::Canvas>();

    ui::Text& level = b.label(view, "levelView", {0, -112}, {360, 60}, "LEVEL 1", 50);
    ui::rectOf(level.gameObject()).setAnchors({0.5f, 1}, {0.5f, 1});
    home.levelView = &level;
    home.missionProgress = &missionBar(b, view);

    // Fight: the skeletal green button under its caption.
    GameObject& fightObject = b.box("btnFight", view, {0, 90}, {340, 120}, {0.5f, 0});
    // The image has to come before look(), which clears it and leaves it as the button's tap
    // surface.
    b.image(fightObject, "b_play_1", true);
    ui::Button& fight = fightObject.addComponent<ui::Button>();
    fight.onClick.addForever(call(home, &MenuHome::onClickFight));
    home.btnFightSpine = &look(b, fight, "button", "fight");
    b.label(fightObject, "label", {170, 64}, {340, 120}, "FIGHT", 56);
    home.btnFight = &fight;

    // The left column: the screens that spend; the right column: the ones that give.
    const Vec2 left{0, 0.5f}, right{1, 0.5f};
    // Shared by the calls below: each sideButton call that gets its address overwrites it, so the
    // value must be stored in its field before the next one.
    BtnSpineController* spine = nullptr;
    ui::Button& shop = sideButton(b, view, "btnShop", {90, 165}, "b_shop_1", "SHOP",
                                  call(home, &MenuHome::onClickShop), left, &spine);
    home.btnShop = &shop;
    home.btnShopSpine = spine;
    // Centred at {24, 110}, the flag covers x -11 to 59 and stays clear of the badge, which starts
    // at 84.
    GameObject& sale = b.box("shopSaleOffFlag", shop.gameObject(), {24, SIDE_BUTTON.y - 10}, {70, 34});
    b.image(sale, "ui_button_red").type = ui::ImageType::Sliced;
    b.label(sale, "label", {35, 17}, {70, 34}, "SALE", 20);
    sale.setActive(false);
    home.shopSaleOffFlag = &sale;
    home.notifShop = &badge(b, shop, SIDE_BUTTON);

    ui::Button& recruit = sideButton(b, view, "btnRecruitCamp", {90, 0}, "b_home_recruit", "RECRUIT",
                                     call(home, &MenuHome::onClickRecruitCamp), left, &spine);
    home.btnRecruitCamp = &recruit;
    home.btnRecruitSpine = spine;
    home.notifRecruit = &badge(b, recruit, SIDE_BUTTON);

    ui::Button& barrack = sideButton(b, view, "btnBarrack", {90, -165}, "b_unit_1", "BARRACK",
                                     send(view, "GoTo MenuBarrack"), left);
    home.btnBarrack = &barrack;
    home.notifBarrack = &badge(b, barrack, SIDE_BUTTON);

    // Stands in the same place as the barrack button, so the two must not be shown together. It is
    // switched off at once and is not in the list of gated buttons below.
    ui::Button& myTroop = sideButton(b, view, "btnMyTroop", {90, -165}, "b_unit_1", "TROOPS",
                                     call(home, &MenuHome::onClickTroopInfo), left);
    myTroop.gameObject().setActive(false);
    home.btnMyTroop = &myTroop;

    ui::Button& casino = sideButton(b, view, "btnCasino", {-90, 165}, "b_home_spin", "SPIN",
                                    send(view, "GoTo MenuCasino"), right, &spine);
    home.btnCasino = &casino;
    home.btnCasinoSpine = spine;
    home.freeSpinCountDown = &b.label(casino.gameObject(), "freeSpinCountDown", {SIDE_BUTTON.x / 2, -22},
                                      {200, 34}, "FREE SPIN", 24, GOLD_TEXT);
    home.notifCasino = &badge(b, casino, SIDE_BUTTON);

    ui::Button& daily = sideButton(b, view, "btnDailyGift", {-90, 0}, "b_daily_1", "DAILY",
                                   call(home, &MenuHome::onClickDailyGift), right);
    home.btnDailyGift = &daily;
    home.notifDaily = &badge(b, daily, SIDE_BUTTON);

    ui::Button& arena = sideButton(b, view, "btnArena", {-90, -165}, "b_home_arena", "ARENA",
                                   call(home, &MenuHome::onClickArena), right);
    home.btnArena = &arena;

    ui::Button& setting =
        b.button(view, "btnSetting", {60, -60}, {90, 90}, "b_setting_1", "", send(view, "GoTo MenuSetting"));
    ui::rectOf(setting.gameObject()).setAnchors({0, 1}, {0, 1});
    home.btnSetting = &setting;

    ui::Button& bundle = b.button(view, "btnBundlePack", {175, -60}, {100, 100}, "b_gem_1", "",
                                  call(home, &MenuHome::onClickBundlePack));
    ui::rectOf(bundle.gameObject()).setAnchors({0, 1}, {0, 1});
    // The button is built with a sprite, but the figure added below is its visible art. look() is
    // not used here because the view's field takes the figure itself, not a BtnSpineController.
    bundle.gameObject().getComponent<ui::Image>()->color = CLEAR;
    GameObject& icon = b.stretched("iconBundle", bundle.gameObject());
    ui::SkeletonGraphic& bundleFigure = icon.addComponent<ui::SkeletonGraphic>("bundle");
    bundleFigure.raycastTarget = false;
    (void)bundleFigure.setAnimation(0, "idle", true);
    home.iconBundle = &bundleFigure;
    home.bundlePackDescription =
        &b.label(bundle.gameObject(), "bundlePackDescription", {50, -14}, {200, 32}, "", 24, GOLD_TEXT);
    // Off from the start like the troops button, and so also left out of the list below.
    bundle.gameObject().setActive(false);
    home.btnBundlePack = &bundle;

    troopBubble(b, view, home);
    // Hidden until the home view's first gate check decides.
    for (ui::Button* gated : {&fight, &shop, &recruit, &barrack, &casino, &daily, &arena, &setting})
        gated->gameObject().setActive(false);
    home.missionProgress.get()->setActive(false);

    GameObject& deploy = pScreens.addView("MenuDeploy");
    deploy.addComponent<MenuDeploy>();
    ui::Text& hint = b.label(deploy, "message", {0, 150}, {900, 60}, "TAP A CELL TO DEPLOY THE TROOP", 36);
    // Anchored to the middle of the bottom edge, so the hint stands 150 above it.
    ui::rectOf(hint.gameObject()).setAnchors({0.5f, 0}, {0.5f, 0});
}

// Gives the home view the gold and gem buttons of the top bar, which are built outside that view.
// Either button may be null and is then skipped. Call it once: the click handlers are added, not
// replaced, so a second call would make one tap run them twice.
void wireHomeTopBar(ScreenContext& pScreens, const TopBar& pBar) {
    eng::Transform* view = pScreens.canvas.transform().find("MenuHome");
    MenuHome* home = view != nullptr ? view->gameObject().getComponent<MenuHome>() : nullptr;
    if (home == nullptr) return;
    if (pBar.btnGold != nullptr) {
        home->btnGold = pBar.btnGold;
        pBar.btnGold->onClick.addForever(call(*home, &MenuHome::onClickCoin));
    }
    if (pBar.btnGem != nullptr) {
        home->btnGem = pBar.btnGem;
        pBar.btnGem->onClick.addForever(call(*home, &MenuHome::onClickGem));
    }
    // The first gate check has not run yet (it waits for the tutorial overlay): hidden until it decides.
    for (eng::ui::Button* counter : {pBar.btnGold, pBar.btnGem})
        if (counter != nullptr) counter->gameObject().setActive(false);
}
