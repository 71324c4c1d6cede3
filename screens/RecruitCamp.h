// The recruit camp: a view selling troops for gold in three packs (PRIVATE, SERGEANT, GENERAL) of rising
// price and required mission; the cheapest pack can be taken by rewarded video a few times a day while
// the gold is short. Each purchase draws one unit from the pack's table, shows it in the chest popup
// (which offers the pack again) and counts toward today's milestone bar, whose three cumulative steps
// each give a bonus chest. At mission 3 the camp runs the recruit tutorial, which hands out unit 2.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/Events.h"
#include "screens/BaseView.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class GameReward;
class PopupChestReward;
class EventGoldChange;
class ShopRecruitItem;

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

class RecruitCamp final : public BaseView {
public:
    static constexpr const char* BONUS_STATUS = "RECRUIT {0}/{1} UNITS";
    static constexpr const char* BONUS_TOOLTIP = "1 {0} CARD";
    static constexpr float TOOLTIP_SECONDS = 1.25f;

    // Item i shows pack i.
    std::vector<eng::Ref<ShopRecruitItem>> pool;
    eng::Ref<eng::GameObject> btnClose;
    eng::Ref<eng::ui::Text> bonusStatus;
    eng::Ref<eng::ui::Image> bonusProgress;
    eng::Ref<eng::GameObject> bonusToolTip;
    eng::Ref<eng::GameObject> bonusFx;
    eng::Ref<eng::ui::Text> bonusValueViewer;
    std::string bonusProgressNormal;
    std::string bonusProgressReached;
    // The milestone that can be claimed now; -1 for none.
    int bonusIdx = -1;

    void refreshBonusStatus();
    // Claims the reachable milestone's chest, else shows the tooltip for 1.25 s.
    void onClickChest();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::Routine showTut();

    eng::Disposable mTooltipHide;
};

class ShopRecruitItem final : public eng::Component {
public:
    static constexpr const char* FREE_SOURCE = "recruit_camp";

    eng::Ref<RecruitCamp> recruitCamp;
    eng::Ref<eng::ui::Text> headerView;
    eng::Ref<eng::ui::Button> button;
    eng::Ref<eng::GameObject> coinHub;
    eng::Ref<eng::GameObject> freeHub;
    eng::Ref<eng::GameObject> noteHub;
    eng::Ref<eng::ui::Text> coinViewer;
    eng::Ref<eng::ui::Text> noteViewer;
    eng::Ref<eng::ui::Text> contentNoteViewer;
    // The pack price in tenths of a mission's gold.
    int cost = 0;
    std::span<const int> chestData;
    std::span<const int> chestDataLevel;
    int packIdx = 0;

    // Shows pack pPackIdx (0 to 2); true when its free-by-video offer is shown.
    bool setData(int pPackIdx);
    // The gold price: the mission's gold times 4, 8 or 16.
    [[nodiscard]] int goldPrice() const;
    [[nodiscard]] std::string getGoldCost() const;
    [[nodiscard]] bool canPurchaseByGold() const;
    [[nodiscard]] bool canGetByAd() const;
    void onClickBuy() { onClickBuy(nullptr); }
    // Buys the pack (by video while it is free, else for gold); the prize shows in pPopup when given,
    // else in a new chest popup bound to this item.
    void onClickBuy(PopupChestReward* pPopup);
    void onAcquired(PopupChestReward* pPopup);

protected:
    void start() override;

private:
    void handleGameEvent(const EventGoldChange& pEvent);
    // A video's grant: the pack counted and shown in pPopup when it and pItem still live, else in a new
    // chest popup without the re-buy.
    static void grantVideo(const eng::Ref<ShopRecruitItem>& pItem, const eng::Ref<PopupChestReward>& pPopup,
                           bool pHadPopup, int pPackIdx);
    // The pack's prize: unit 2 at level 1 during the tutorial (which it ends), else a draw; null when the
    // draw found nothing.
    static std::unique_ptr<GameReward> drawPack(int pPackIdx);

    EventSubscription mGoldChange;
};
