/*
 * Gives the other screens one place to open popups and to switch the back action, without holding
 * any state itself. Most openers follow one path: showPopUp finds the popup and its component,
 * then the opener hands over the data if there is a component. Openers without a screen go through
 * notBuilt, so callers must be ready for null from all of them.
 */
#include "screens/GameUI.h"

#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/InfoGroup.h"
#include "engine/ui/BackService.h"
#include "screens/BaseView.h"
#include "screens/ChestPopups.h"
#include "screens/PopupReward.h"
#include "screens/RecruitCamp.h"

void GameUI::back() {
    (void)eng::ui::BackService::current().back();
}

bool GameUI::isBackBtnEnable() {
    return eng::ui::BackService::current().isBackEnabled();
}

// The two directions are not symmetric: after two calls with false, a single call with true has
// back enabled again. Callers therefore cannot use it as a matched pair that restores an earlier
// state.
void GameUI::setBackBtnEnable(bool pEnable) {
    eng::ui::BackService& back = eng::ui::BackService::current();
    if (pEnable)
        back.forceEnable();
    else
        back.setBackEnable(false);
}

// Answering nullptr_t lets one helper serve every opener, as it converts to any popup pointer,
// even of a type that is merely declared.
std::nullptr_t GameUI::notBuilt(std::string_view pName) {
    eng::logError("GameUI: the popup \"" + std::string(pName) + "\" is not built yet");
    return nullptr;
}

PopupInfo* GameUI::showPopupInfo(const std::string& header, const std::string& message,
                                 const std::string& btnCaption, std::function<void()> btnClick,
                                 bool disableHardBack) {
    // The caption, the action and the hard-back flag are accepted and not used.
    (void)btnCaption;
    (void)btnClick;
    (void)disableHardBack;
    PopupInfo* popup = showPopUp<PopupInfo>("PopupInfo");
    // The data is set after the popup is already shown, so setData has to work on an open popup.
    if (popup != nullptr) popup->setData(header, message);
    return popup;
}

PopupReward* GameUI::showPopupRewardSimple(const std::vector<GameReward*>& rewards) {
    PopupReward* popup = showPopUp<PopupReward>("PopupReward");
    if (popup != nullptr) (void)popup->setReward(rewards);
    return popup;
}

void GameUI::showPopupReward(GameReward& reward) {
    // The type picks the popup, and the component is not handed back: a caller that needs it must
    // use one of the two specific openers.
    const int type = reward.rewardType();
    if (type == GameReward::UNIT_CHEST || type == GameReward::COMMON_CHEST)
        (void)showPopupChestReward(reward, false, {});
    else
        (void)showPopupRewardSimple({&reward});
}

PopupChestReward* GameUI::showPopupChestReward(GameReward& reward, bool ignoreOpenPhase,
                                               std::function<void()> hideCallback) {
    PopupChestReward* popup = showPopUp<PopupChestReward>("PopupChestReward");
    // When the popup does not open, hideCallback is discarded without being run, so the caller
    // must not wait for it in that case.
    if (popup != nullptr) popup->setData(reward, ignoreOpenPhase, std::move(hideCallback));
    return popup;
}

PopupChestReward* GameUI::showRecruitCampOpen(GameReward& reward, ShopRecruitItem* item) {
    // The same registered popup as for a chest reward; the setData overload taking the shop item
    // sets it up for the recruit camp.
    PopupChestReward* popup = showPopUp<PopupChestReward>("PopupChestReward");
    if (popup != nullptr) popup->setData(reward, item);
    return popup;
}

PopupChestShopReward* GameUI::showPopupChestShopReward() {
    return showPopUp<PopupChestShopReward>("PopupChestShopReward");
}

bool GameUI::showDailyVipPack() {
    GameData* data = GameData::instance();
    // The missing instance is tested first, as the two tests after it read through the pointer.
    if (data == nullptr || !data->info().isSubcribled().getValue() ||
        data->info().acquireDailyVipPack().getValue())
        return false;
    (void)notBuilt("PopupDailyVipPack");
    return false;
}

DailyGiftView* GameUI::showDailyGift() {
    return notBuilt("PopupDailyGift");
}

PopupMysteryChest* GameUI::showMysteryChest() {
    return notBuilt("PopupMysteryChest");
}

PopupUnitUnlock* GameUI::showUnitUnlock() {
    return notBuilt("PopupUnitUnlock");
}

PopupUnitLevelUp* GameUI::showUnitLevelUp(int unitId) {
    (void)unitId;
    setBackBtnEnable(false);
    PopupUnitLevelUp* popup = notBuilt("PopupUnitLevelUp");
    // The popup enables back a second after it shows; one that never showed must not leave it off.
    if (popup == nullptr) setBackBtnEnable(true);
    return popup;
}

PopupUnitNew* GameUI::showUnitNew(int unitId) {
    (void)unitId;
    // Null without a log entry, unlike the openers that go through notBuilt.
    return nullptr;
}

PopupBoosterUnlock* GameUI::showPopupBoosterUnlock(GameReward& reward) {
    (void)reward;
    return notBuilt("PopupBoosterUnlock");
}

PopupBundlePack* GameUI::showPopupBundlePack(int pack) {
    (void)pack;
    return notBuilt("PopupBundlePack");
}

PopupRateUs* GameUI::showPopupRateUs() {
    return notBuilt("PopupRateUs");
}

PopupGemBonus* GameUI::showGemBonus(int packIdx) {
    (void)packIdx;
    return notBuilt("PopupGemBonus");
}
