// The chest popups. Both open a chest figure ("openStart"; its "showOff" event reveals the result), grant
// the prize as it is revealed, pop its reward cell in (0.45 s) and then show their buttons.
// PopupChestReward resolves unit and common chests into a prize and, for a recruit pack, offers to buy
// the pack again in place. PopupChestShopReward shows a shop crate's unit and offers to open the same
// crate again at 10, 15 and then 25 percent off. A popup that closes before its reveal grants its prize
// then, once: the animation only presents it. The figure, layout and buttons are scene data.
#pragma once

#include "data/GameReward.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Subscription.h"
#include "engine/ui/Tween.h"
#include "framework/Protected.h"
#include "screens/BaseView.h"
#include "screens/NotCopied.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RewardViewer;
class ShopRecruitItem;

namespace eng {
class GameObject;
namespace ui {
class Button;
class SkeletonGraphic;
class Text;
} // namespace ui
} // namespace eng

// The opening stage both chest popups share.
class ChestOpeningPopup : public BasePopup {
public:
    eng::Ref<eng::GameObject> chestView;
    eng::Ref<eng::GameObject> resultView;
    eng::Ref<eng::ui::SkeletonGraphic> chestAnimation;
    eng::Ref<eng::ui::Text> headerView;
    eng::Ref<eng::ui::Text> rarityView;
    eng::Ref<RewardViewer> rewardViewer;
    eng::Ref<eng::GameObject> unitInfoHub;
    bool regEvent = false;
    // Buttons that close the popup (wired when it wakes: a cloned button starts without listeners).
    std::vector<eng::Ref<eng::ui::Button>> closeButtons;

    // The closed chest plays "openStart" once (retried each frame while the figure cannot play it);
    // its "showOff" event shows the result stage and reveals the prize.
    void bla();
    // Closes the popup.
    void onClickClose();
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    ChestOpeningPopup() = default;
    ChestOpeningPopup(const ChestOpeningPopup&) = default;
    void awake() override;
    // Adds pAction to the button on pButton (if any); for awake.
    void wire(const eng::Ref<eng::GameObject>& pButton, void (ChestOpeningPopup::*pAction)());

    [[nodiscard]] virtual const char* chestSkin() const = 0;
    // Before the figure plays: the stages and groups of a fresh opening.
    virtual void onOpening() {}
    // The reveal: grants the prize and shows it (then popCell).
    virtual void openChest() = 0;
    // The cell's pop-in ended.
    virtual void onCellShown() = 0;
    // Shows pReward in the cell, the unit's name and rarity for a unit, and pops the cell in.
    void showPrize(const GameReward& pReward);

private:
    eng::Routine retryBla();
    void onFigureEvent(std::string_view pName);

    // The figure's handlers; a clone starts without them (and registers its own).
    NotCopied<eng::ui::Subscription> mEvent, mComplete;
    eng::ui::TweenHandle mCellTween;
};

class PopupChestReward final : public eng::Cloneable<PopupChestReward, ChestOpeningPopup> {
public:
    eng::Ref<eng::GameObject> recruitHub;
    eng::Ref<eng::GameObject> chesttHub;
    eng::Ref<eng::GameObject> btnPurchaseRecruitPack;
    eng::Ref<eng::GameObject> btnRecruitGoldCostHub;
    eng::Ref<eng::GameObject> btnRecruitFreeHub;
    eng::Ref<eng::GameObject> btnRecruitCancel;
    eng::Ref<eng::GameObject> btnRecruitContinue;
    eng::Ref<eng::GameObject> recruitMessage;
    eng::Ref<eng::GameObject> hubCurrency;
    eng::Ref<eng::ui::Text> btnRecruitGoldCostViewer;
    // A copy of the prize handed in (a chest before it is resolved).
    std::shared_ptr<GameReward> rawReward;
    std::function<void()> hideCallback;
    eng::Ref<ShopRecruitItem> shopRecruitItem;

    // With the opening phase the chest opens first; without it the prize shows at once.
    void setData(const GameReward& pRawReward, bool pIgnoreOpenPhase, std::function<void()> pHideCallback);
    // A recruit pack's prize, at once, bound to the pack (null: none, no re-buy).
    void setData(const GameReward& pReward, ShopRecruitItem* pItem);
    void onClickPurchaseRecruitPack();
    // Runs hideCallback once.
    void onPopupHide();
    // The prize last granted (resolved from the chest); null before the reveal.
    [[nodiscard]] const GameReward* grantedReward() const { return mReward.get(); }
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void awake() override;
    void onDisable() override;
    [[nodiscard]] const char* chestSkin() const override;
    void openChest() override;
    void onCellShown() override;

private:
    // Resolves and grants rawReward once; true when it did now.
    bool grant();

    std::shared_ptr<GameReward> mReward;
    bool mGranted = true;
};

class PopupChestShopReward final : public eng::Cloneable<PopupChestShopReward, ChestOpeningPopup> {
public:
    static constexpr const char* MESSAGE = "WOULD YOU LIKE TO OPEN THIS CHEST AGAIN? (SAVE {0}%)";

    eng::Ref<eng::ui::Text> messageView;
    eng::Ref<eng::ui::Text> priceView;
    eng::Ref<eng::GameObject> noteView;
    eng::Ref<eng::GameObject> btnCancel;
    eng::Ref<eng::GameObject> btnBuy;
    eng::Ref<eng::GameObject> btnContinue;
    eng::Ref<eng::GameObject> navView;
    GameReward::CHEST chestType = GameReward::WOODEN;
    // The price of the next re-opening, in gems.
    ProtectedInteger gemCost;
    // The crate's unit (null: a draw that gave nothing).
    std::shared_ptr<GameReward> gameReward;
    int openCount = 0;

    // Stores both and opens the crate (the shop may set the two fields and call bla itself).
    void setData(GameReward::CHEST pChestType, const GameReward& pReward);
    // Buys the re-opening for gemCost gems: a new unit of the same crate, opened again.
    void onClickOpen();
    // 10, 15, 25 percent for the first, second, third and later re-openings; 0 otherwise.
    [[nodiscard]] static int discountPercent(int pOpenCount);
    // The price at pPercent off pBase, rounded to the nearest integer, halves to even.
    [[nodiscard]] static int discountedCost(int pBase, int pPercent);
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    [[nodiscard]] const char* chestSkin() const override;
    void onOpening() override;
    void openChest() override;
    void onCellShown() override;

private:
    // Grants gameReward unless it was granted.
    void grant();

    std::shared_ptr<GameReward> mGranted;
};
