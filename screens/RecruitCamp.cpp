/*
 * Runs a shop screen of recruit packs and their shared milestone bar. Opening the camp fills its
 * items through setData, starts the tutorial check and redraws the bar. A purchase enters at
 * onClickBuy and is paid by gold or by a rewarded video; both normally meet in onAcquired, which
 * counts the pack, refreshes the bar, draws the prize and hands it to a chest popup. If the item
 * or its popup is no longer showing when the video pays out, grantVideo does the counting and
 * granting by itself.
 */
#include "screens/RecruitCamp.h"

#include "data/AssetCollection.h"
#include "data/Constants.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "data/ShopGroup.h"
#include "data/SlotManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/RxUtils.h"
#include "online/AdManager.h"
#include "online/KFirebaseManager.h"
#include "screens/ChestPopups.h"
#include "screens/GameUI.h"
#include "screens/TutorialView.h"

#include <array>
#include <string>

namespace {

constexpr int TUTORIAL_MISSION = 3;
constexpr int TUTORIAL_UNIT = 2;
// The recruit table of each pack and its unit levels.
const std::array<std::span<const int>, 3> RATIOS{
    Constants::RECRUIT_PACK_0_RATIO, Constants::RECRUIT_PACK_1_RATIO, Constants::RECRUIT_PACK_2_RATIO};
const std::array<std::span<const int>, 3> LEVELS{
    Constants::RECRUIT_PACK_0_LEVEL, Constants::RECRUIT_PACK_1_LEVEL, Constants::RECRUIT_PACK_2_LEVEL};

void show(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}

// Both placeholders must be present, because replacing at npos throws std::out_of_range. "RECRUIT
// {0}/{1} UNITS" with 3 and 10 gives "RECRUIT 3/10 UNITS".
std::string format2(std::string pText, int p0, int p1) {
    pText.replace(pText.find("{0}"), 3, std::to_string(p0));
    pText.replace(pText.find("{1}"), 3, std::to_string(p1));
    return pText;
}

// True while mission 3 is the one to play and unit 2 is not yet owned, so granting that unit is
// what ends the tutorial.
bool inTutorial() {
    GameData* data = GameData::instance();
    const SlotManager* roster = data != nullptr ? data->slotManager() : nullptr;
    return LogicGeneral::levelToPlay() == TUTORIAL_MISSION && roster != nullptr &&
           !roster->hasUnit(TUTORIAL_UNIT);
}

// A negative index would wrap to a huge value, so range checks on the int must come before this
// conversion.
size_t at(int pPackIdx) {
    return static_cast<size_t>(pPackIdx);
}

} // namespace

// --- The camp ------------------------------------------------------------------------------------------

void RecruitCamp::onEnable() {
    // Items are refilled on each opening because lock, price and video offer depend on the current
    // mission and gold. The analytics event is sent just for packs whose video offer is showing.
    for (int pack = 0; pack < static_cast<int>(Constants::RECRUIT_PACK_COUNT); ++pack) {
        ShopRecruitItem* item = at(pack) < pool.size() ? pool[at(pack)].get() : nullptr;
        if (item != nullptr && item->setData(pack)) KFirebaseManager::recruit_unit_show();
    }
    (void)startRoutine(showTut());
    show(bonusToolTip, false);
    refreshBonusStatus();
}

// Cancels the pending hide; a tooltip that was still up is hidden by the next onEnable.
void RecruitCamp::onDisable() {
    mTooltipHide.dispose();
}

eng::Routine RecruitCamp::showTut() {
    co_await eng::nextFrame();
    if (!inTutorial()) {
        show(btnClose, true);
        co_return;
    }
    // Back stays locked until onAcquired unlocks it after the tutorial purchase.
    GameUI::setBackBtnEnable(false);
    ShopRecruitItem* first = pool.empty() ? nullptr : pool.front().get();
    TutorialView* tutorial = TutorialView::getInstance();
    if (first == nullptr || tutorial == nullptr) co_return;
    eng::ui::Button* button = first->button.get();
    tutorial->showTutGetTroopPurchase(first->gameObject(),
                                      button != nullptr ? button->gameObject() : first->gameObject());
}

// Spends the unit total step by step and stops at the first step that is unfinished or unclaimed.
// If the steps were 5, 10 and 15, a total of 8 shows 5/5 and sets bonusIdx to 0 while the first is
// unclaimed; once it is claimed, 8 - 5 = 3 shows 3/10 and bonusIdx stays -1. With all three
// claimed, a total of 37 leaves 7 and shows 7/15. Without player data the bar is left as it was
// and nothing can be claimed.
void RecruitCamp::refreshBonusStatus() {
    bonusIdx = -1;
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    const ShopGroup& shop = data->shop();
    const auto& steps = Constants::RECRUIT_MILESTONE;
    int t = shop.recruitPackTotalUnitsValue();
    int value = 0, goal = steps.back();
    bool reached = false, walked = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (t < steps[i]) {
            value = t;
            goal = steps[i];
            walked = true;
            break;
        }
        t -= steps[i];
        if (!shop.isRecruitMilestoneClaimed(static_cast<int>(i))) {
            bonusIdx = static_cast<int>(i);
            value = goal = steps[i];
            reached = walked = true;
            break;
        }
    }
    // Every step claimed: the bar goes round the last step.
    if (!walked) value = t % goal;
    if (eng::ui::Image* bar = bonusProgress.get()) {
        bar->setFillAmount(static_cast<float>(value) / static_cast<float>(goal));
        bar->setSprite(reached ? bonusProgressReached : bonusProgressNormal);
    }
    if (eng::ui::Text* text = bonusStatus.get()) text->setText(format2(BONUS_STATUS, value, goal));
    show(bonusFx, reached);
}

void RecruitCamp::onClickChest() {
    if (bonusIdx >= 0) {
        GameData* data = GameData::instance();
        if (data == nullptr) return;
        data->shop().claimRecruitMilestone();
        const auto& ratio = Constants::RECRUIT_PACK_BONUS_RATIO;
        const auto& level = Constants::RECRUIT_PACK_BONUS_LEVEL;
        std::unique_ptr<GameReward> reward =
            GameReward::createUnitChest({ratio.begin(), ratio.end()}, {level.begin(), level.end()});
        reward->setChestThemeId(2);
        (void)GameUI::showPopupChestReward(*reward, false, {});
        // The total may already cover the next step too, so claiming one can make another
        // claimable at once.
        refreshBonusStatus();
        return;
    }
    eng::GameObject* tip = bonusToolTip.get();
    // A tooltip that is already up keeps its running timer; further clicks do not extend it.
    if (tip == nullptr || tip->activeSelf()) return;
    if (eng::ui::Text* t = bonusValueViewer.get())
        if (const AssetCollection* assets = AssetCollection::instance()) {
            std::string text = BONUS_TOOLTIP;
            text.replace(text.find("{0}"), 3,
                         assets->formatRarityTextColor(bonusIdx <= 0 ? 2 : 3).value_or(""));
            t->setText(text);
        }
    tip->setActive(true);
    // The delayed call holds a handle, since the tooltip may be destroyed before the time is up.
    const eng::Ref<eng::GameObject> ref(tip);
    mTooltipHide = RxUtils::actionDelay(TOOLTIP_SECONDS, [ref](int64_t) {
        if (eng::GameObject* o = ref.get()) o->setActive(false);
    });
}

// --- A pack --------------------------------------------------------------------------------------------

void ShopRecruitItem::start() {
    mGoldChange = Events::instance().AddListener<EventGoldChange>(this, &ShopRecruitItem::handleGameEvent);
}

// A change of gold can flip canGetByAd as well as the price colour, so the whole item is set
// again.
void ShopRecruitItem::handleGameEvent(const EventGoldChange&) {
    (void)setData(packIdx);
}

// The order matters: canGetByAd reads packIdx and, through goldPrice, cost, so both must be stored
// before it is asked. An index out of range leaves the item unchanged.
bool ShopRecruitItem::setData(int pPackIdx) {
    static const char* const HEADERS[] = {"PRIVATE PACK", "SERGEANT PACK", "GENERAL PACK"};
    if (pPackIdx < 0 || pPackIdx >= static_cast<int>(Constants::RECRUIT_PACK_COUNT)) return false;
    packIdx = pPackIdx;
    if (eng::ui::Text* t = headerView.get()) t->setText(HEADERS[packIdx]);
    chestData = RATIOS[at(packIdx)];
    chestDataLevel = LEVELS[at(packIdx)];
    // Kept in tenths, so a price of 4 missions' gold is stored as 40.
    cost = Constants::RECRUIT_CAMP_COST[at(packIdx)] * 10;

    eng::ui::Button* b = button.get();
    const int required = Constants::RECRUIT_LEVEL_REQUIREMENT[at(packIdx)];
    // A locked pack returns before the video check, so it shows neither a price nor a free offer.
    if (LogicGeneral::levelToPlay() < required) {
        show(coinHub, false);
        show(freeHub, false);
        show(noteHub, true);
        if (eng::ui::Text* t = noteViewer.get()) t->setText("REQ. LEVEL " + std::to_string(required));
        if (b != nullptr) b->setInteractable(false);
        return false;
    }
    if (b != nullptr) b->setInteractable(true);
    show(noteHub, false);
    const bool free = canGetByAd();
    show(coinHub, !free);
    show(freeHub, free);
    if (free) return true;
    if (eng::ui::Text* t = coinViewer.get()) {
        t->setText(getGoldCost());
        GameUtils::formatCostColor(*t, goldPrice(), 0);
    }
    return false;
}

int ShopRecruitItem::goldPrice() const {
    return GameReward::createGoldLevel(cost)->realQuantity();
}

std::string ShopRecruitItem::getGoldCost() const {
    return GameUtils::formatDollarNumber(goldPrice());
}

bool ShopRecruitItem::canPurchaseByGold() const {
    const GameData* data = GameData::instance();
    return data != nullptr && data->canPurchase(goldPrice(), 0);
}

// Three conditions must hold: today's videos for the pack are not used up, no video was taken for
// it at this mission, and the gold is short. A video taken at mission 5 stores 5, and 5 < 5 fails,
// so the offer returns at mission 6 at the earliest.
bool ShopRecruitItem::canGetByAd() const {
    GameData* data = GameData::instance();
    if (data == nullptr || packIdx < 0 || packIdx >= static_cast<int>(Constants::RECRUIT_PACK_COUNT))
        return false;
    ShopGroup& shop = data->shop();
    return shop.getRecruitPackAdCount(packIdx) < Constants::RECRUIT_ADS_PER_DAY[at(packIdx)] &&
           shop.recruitPackLevelWatchAd()[at(packIdx)] < LogicGeneral::levelToPlay() && !canPurchaseByGold();
}

void ShopRecruitItem::onClickBuy(PopupChestReward* pPopup) {
    if (canGetByAd()) {
        KFirebaseManager::recruit_unit_request();
        AdManager* ads = AdManager::getInstance();
        // Nothing falls through to the gold path here, because a free offer already means the gold
        // does not suffice.
        if (ads == nullptr || !ads->hasRewardVideo()) return;
        const eng::Ref<ShopRecruitItem> item(this);
        const eng::Ref<PopupChestReward> popup(pPopup);
        // A null popup handle could later mean that none was given or that it was destroyed; this
        // flag tells the two apart. The pack index is copied for the same reason: the item may be
        // gone when the reward arrives.
        const bool hadPopup = pPopup != nullptr;
        const int pack = packIdx;
        ads->offerRewardVideo([item, popup, hadPopup, pack] { grantVideo(item, popup, hadPopup, pack); },
                              FREE_SOURCE);
        return;
    }
    GameData* data = GameData::instance();
    if (data != nullptr && data->purchase(goldPrice(), 0)) onAcquired(pPopup);
}

// Static, so that it can run without the item. The pack is taken from pPackIdx and counted as a
// watched video before either branch.
void ShopRecruitItem::grantVideo(const eng::Ref<ShopRecruitItem>& pItem,
                                 const eng::Ref<PopupChestReward>& pPopup, bool pHadPopup, int pPackIdx) {
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    KFirebaseManager::recruit_unit_rewarded();
    ShopGroup& shop = data->shop();
    shop.onWatchAdToGetRecruitPack(pPackIdx);
    ShopRecruitItem* item = pItem.get();
    PopupChestReward* popup = pPopup.get();
    const bool itemShown = item != nullptr && item->gameObject().activeInHierarchy();
    const bool popupShown = popup != nullptr && popup->gameObject().activeInHierarchy();
    if (itemShown && (!pHadPopup || popupShown)) {
        item->onAcquired(pHadPopup ? popup : nullptr);
        // Recorded before setData runs again, so that the refreshed item no longer offers a video
        // for this mission.
        shop.recruitPackLevelWatchAd()[at(pPackIdx)] = LogicGeneral::levelToPlay();
        (void)item->setData(pPackIdx);
        return;
    }
    // The camp or its popup is gone: the pack is still granted, in a new popup without the re-buy.
    shop.recruitPackAcquired(pPackIdx);
    shop.recruitPackLevelWatchAd()[at(pPackIdx)] = LogicGeneral::levelToPlay();
    std::unique_ptr<GameReward> reward = drawPack(pPackIdx);
    if (!reward) reward = std::make_unique<GameReward>();
    // A popup that opens takes over the grant; acquiring here as well would pay the prize twice.
    if (GameUI::showRecruitCampOpen(*reward, nullptr) == nullptr) reward->acquire();
}

// The index must be 0 to 2, as it is not checked here. Draw before granting: once unit 2 is owned,
// inTutorial turns false and a normal draw is made instead.
std::unique_ptr<GameReward> ShopRecruitItem::drawPack(int pPackIdx) {
    if (inTutorial()) return GameReward::createUnit(TUTORIAL_UNIT, 1);
    return LogicGeneral::openRecruitChest(RATIOS[at(pPackIdx)], LEVELS[at(pPackIdx)]);
}

void ShopRecruitItem::onAcquired(PopupChestReward* pPopup) {
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    data->shop().recruitPackAcquired(packIdx);
    if (RecruitCamp* camp = recruitCamp.get()) camp->refreshBonusStatus();
    // Read before the prize is granted, since the grant of unit 2 would make it false and the
    // tutorial would not be closed below.
    const bool tutorial = inTutorial();
    std::unique_ptr<GameReward> reward = drawPack(packIdx);
    // A draw that found nothing shows and grants nothing.
    if (!reward) reward = std::make_unique<GameReward>();
    // Undoes the back lock set by showTut, removes the hint and leaves the camp before the prize
    // is shown.
    if (tutorial) {
        GameUI::setBackBtnEnable(true);
        if (TutorialView* view = TutorialView::getInstance()) view->hideTut();
        GameUI::back();
    }
    if (pPopup != nullptr)
        pPopup->setData(*reward, this);
    else if (GameUI::showRecruitCampOpen(*reward, this) == nullptr)
        reward->acquire(); // no popup to grant it: paid for, so granted here
}
