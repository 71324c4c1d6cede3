// MenuHome: the home screen over the army board: the level label, Fight, the buttons of the other screens
// gated by level and tutorial progress, their badges, the free-spin and bundle countdowns, and the troop
// bubble of a tapped cell. MissionProgress draws the block of ten levels with its milestone flags;
// MenuDeploy cancels a pending deploy when the deploy view hides; MenuLeftbar is a marker.
// Reads the player data directly; main thread only.
#pragma once

#include "framework/Events.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Subscription.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;
class Toggle;
} // namespace ui
} // namespace eng

class BtnSpineController;
class UnitEquippment;
class UnitQuickCommand;
class EventHomeAppear;
class EventTutComplete;
class EventShowArena;

// What the home screen asks of the home-appear popup sequence, built apart from it; empty until it exists.
struct HomeHooks {
    // The bundle pack on offer (0 or 1), or below 0 for none.
    static inline std::function<int()> currentBundlePack;
    static inline std::function<void()> showBundlePack;
    // Set by the sequence once it runs the gate check on every re-showing of the home view itself.
    static inline bool checksButtonsOnReshow = false;
};

class MenuHome final : public eng::Component {
public:
    eng::Ref<UnitQuickCommand> unitQuickCommand;
    eng::Ref<eng::ui::RectTransform> unitQuickCommandRT;
    eng::Ref<eng::ui::Canvas> canvas;
    eng::Ref<eng::ui::Text> levelView;
    eng::Ref<UnitEquippment> unitEquippment;
    eng::Ref<eng::ui::Button> btnGold, btnGem, btnCasino, btnDailyGift, btnBarrack, btnMyTroop, btnShop,
        btnRecruitCamp, btnSetting, btnFight, btnArena;
    eng::Ref<eng::GameObject> missionProgress;
    eng::Ref<BtnSpineController> btnFightSpine, btnRecruitSpine, btnShopSpine, btnCasinoSpine;
    eng::Ref<eng::GameObject> myScene;
    eng::Ref<eng::GameObject> notifCasino, notifRecruit, notifShop, notifDaily, notifBarrack;
    eng::Ref<eng::GameObject> shopSaleOffFlag;
    eng::Ref<eng::ui::Text> freeSpinCountDown;
    eng::Ref<eng::ui::Button> btnBundlePack;
    eng::Ref<eng::ui::SkeletonGraphic> iconBundle;
    bool countingDownFreeSpin = false;
    float tUpdateSpinText = 0;
    bool countingDownPromotion = false;
    float countingDownPromotionSecondsElapesd = 0;
    eng::Ref<eng::ui::Text> bundlePackDescription;

    void checkButtonShow();
    // True when the first three levels' rules decided the buttons.
    bool checkButtonShowByTut();
    void checkBarrackUnlock();
    void refreshNotifications();
    void updateSpinText();
    void updatePromotionState();
    void updateBunldeIcon();

    void onClickFight();
    void onClickRecruitCamp();
    void onClickShop();
    void onClickCoin();
    void onClickGem();
    void onClickDailyGift();
    void onClickBundlePack();
    void onClickArena();
    void onMousePressed();
    void onMouseReleased();
    void onClickTroopInfo() {}
    void onClickSendTroopToBarrack() {}
    void onSceneShow() {}

    // The arena entries that nothing triggers: the checked button, and the delayed open after a request.
    void onClickArenaChecked();
    void openArenaAfter(float pDelaySeconds);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    eng::Routine showLevel();
    eng::Routine openArenaRoutine(float pDelaySeconds);
    void onUiEvent(std::string_view pName, eng::GameObject* pSource);
    void onHomeAppear(const EventHomeAppear& pEvent);
    void onTutComplete(const EventTutComplete& pEvent);
    void goToShop(int pTab);

    std::vector<EventSubscription> mViewEvents;
    EventSubscription mBarrackEvent;
    eng::ui::Subscription mUiEvents;
    bool mShownBefore = false;
};

// The ten steps of the current block of levels, the current-level marker and the milestone flags.
class MissionProgress final : public eng::Component {
public:
    std::vector<eng::Ref<eng::ui::Toggle>> _Toggles;
    eng::Ref<eng::GameObject> _CurrentMission;
    eng::Ref<eng::GameObject> bonusFlag;
    std::vector<eng::Ref<eng::GameObject>> mBonusFlag;

    // The flag sprite a level's payout shows, or empty for none.
    [[nodiscard]] static std::string flagSprite(int pLevel);

protected:
    void onEnable() override;

private:
    void placeFlag(size_t pIndex, size_t pStep, const std::string& pSprite);
};

class MissionBonusFlag final : public eng::Cloneable<MissionBonusFlag> {
public:
    eng::Ref<eng::ui::Image> iconDisplay;

    void remapRefs(const eng::RefRemap& pMap) override;
};

// On the deploy view: hiding it cancels a deploy in progress on the board.
class MenuDeploy final : public eng::Component {
protected:
    void onDisable() override;
};

class MenuLeftbar final : public eng::Component {
protected:
    void onEnable() override {}
    void onDisable() override {}
};
