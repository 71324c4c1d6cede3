// GameUI: the static facade over the UI navigation services of the current engine: the back action and
// its switch (BackService), popups by registered name (Popups), and the openers of the shared popups.
// An opener answers its popup's component, or null (logged) when the popup did not open: an unknown
// name, a popup without the component, or a popup whose screen is not built yet. Main thread only.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Popups.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameReward;
class PopupInfo;
class PopupReward;
class PopupChestReward;
class PopupChestShopReward;
// The popups of screens still to come; their openers answer null until they exist.
class DailyVipPack;
class DailyGiftView;
class PopupMysteryChest;
class PopupUnitUnlock;
class PopupUnitLevelUp;
class PopupUnitNew;
class PopupBoosterUnlock;
class PopupBundlePack;
class PopupRateUs;
class PopupGemBonus;
class ShopRecruitItem;

class GameUI {
public:
    static void back();
    [[nodiscard]] static bool isBackBtnEnable();
    // true force-enables (clears every disable); false adds one disable.
    static void setBackBtnEnable(bool pEnable);

    // The popup registered as pName, at once, and its T component; null (logged) when the name is
    // unknown or the popup lacks T (the popup object is closed again then).
    template <class T> static T* showPopUp(std::string_view pName) {
        eng::ui::Popups& popups = eng::ui::Popups::current();
        eng::GameObject* popup = popups.show(pName);
        if (popup == nullptr) return nullptr;
        T* component = popup->getComponent<T>();
        if (component == nullptr) {
            eng::logError("GameUI: the popup \"" + std::string(pName) + "\" lacks its component");
            popups.close(*popup);
        }
        return component;
    }

    static PopupInfo* showPopupInfo(const std::string& header, const std::string& message,
                                    const std::string& btnCaption = {}, std::function<void()> btnClick = {},
                                    bool disableHardBack = false);
    static PopupReward* showPopupRewardSimple(const std::vector<GameReward*>& rewards);
    // Unit and common chests open the chest popup, every other reward the simple one.
    static void showPopupReward(GameReward& reward);
    static PopupChestReward* showPopupChestReward(GameReward& reward, bool ignoreOpenPhase,
                                                  std::function<void()> hideCallback);
    static PopupChestReward* showRecruitCampOpen(GameReward& reward, ShopRecruitItem* item);
    // The crate popup, opened empty: the caller sets its chest type and unit and calls bla (or setData).
    static PopupChestShopReward* showPopupChestShopReward();
    // Only for a subscriber who has not taken today's pack; true when the popup opened.
    static bool showDailyVipPack();
    static DailyGiftView* showDailyGift();
    static PopupMysteryChest* showMysteryChest();
    static PopupUnitUnlock* showUnitUnlock();
    // Disables the back action while the popup opens; enables it again when it did not open.
    static PopupUnitLevelUp* showUnitLevelUp(int unitId);
    static PopupUnitNew* showUnitNew(int unitId);
    static PopupBoosterUnlock* showPopupBoosterUnlock(GameReward& reward);
    static PopupBundlePack* showPopupBundlePack(int pack);
    static PopupRateUs* showPopupRateUs();
    static PopupGemBonus* showGemBonus(int packIdx);

private:
    // Logs that the popup pName has no screen yet; answers null.
    static std::nullptr_t notBuilt(std::string_view pName);
};
