/*
 * Drives the pause, victory and defeat views of a battle from their enable and disable callbacks.
 * Pausing stops game time and raises an event; closing restores time and raises the resume event
 * unless quit or retry was chosen. The result views compare GamePlayView::battleEntries with the
 * entry they last handled, then either pay a normal battle or pass an arena result to the arena
 * group. Their buttons send named UI events, so leaving or restarting the battle is done by
 * whoever listens.
 */
#include "screens/ResultViews.h"

#include "data/BHBattleEvent.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/LogicGeneral.h"
#include "data/PlayerGroups.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "online/AdManager.h"
#include "online/KFirebaseManager.h"
#include "screens/GamePlayView.h"
#include "screens/TutorialView.h"

namespace {
void setActive(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}

void setText(const eng::Ref<eng::ui::Text>& pLabel, std::string pText) {
    if (eng::ui::Text* t = pLabel.get()) t->setText(std::move(pText));
}

void appear(const eng::Ref<eng::ui::SkeletonGraphic>& pHeader) {
    if (eng::ui::SkeletonGraphic* h = pHeader.get()) (void)h->setAnimation(0, "appear", false);
}

void send(eng::Component& pFrom, std::string_view pName) {
    eng::ui::UiEvents::of(pFrom.gameObject().engine()).send(pName);
}

GameData::GAME_MODE mode(const GameData& pData) {
    return pData.currentGameMode();
}

// The arena group, when the player data holds one.
BHBattleEvent* arenaGroup() {
    GameData* data = GameData::instance();
    return data != nullptr ? data->pvpBattleGroup() : nullptr;
}

void acquireGold(int pGold) {
    GameReward::createGold(pGold)->acquire();
}
} // namespace

// --- Pause ---------------------------------------------------------------------------------------------

void GamePauseView::onEnable() {
    if (TutorialView* tutorial = TutorialView::getInstance()) tutorial->hideTut();
    gameObject().engine().time().setTimeScale(0);
    // Cleared on each opening, as a quit or retry from an earlier pause leaves it set.
    disableResumeGame = false;
    mPaused = true;
    Events::instance().Raise(EventPauseGame{});
    const GameData* data = GameData::instance();
    if (data != nullptr && mode(*data) == GameData::GAME_MODE::PVP) {
        setActive(btnRetry, false);
        setText(levelView, "");
    } else {
        setActive(btnRetry, true);
        setText(levelView, "LEVEL " + std::to_string(data != nullptr ? LogicGeneral::levelToPlay() : 1));
    }
}

void GamePauseView::onDisable() {
    // Pairs with onEnable: a disable without a pause must not touch the time scale or raise a
    // resume.
    if (!mPaused) return;
    mPaused = false;
    // Time is restored on quit and retry too; only the resume event is held back.
    gameObject().engine().time().setTimeScale(1);
    if (!disableResumeGame) Events::instance().Raise(EventResumeGame{});
}

void GamePauseView::onClickQuit() {
    // Set before the event is sent, because handling it can disable this view, and onDisable must
    // already see the flag.
    disableResumeGame = true;
    const GameData* data = GameData::instance();
    if (data != nullptr && mode(*data) == GameData::GAME_MODE::PVP)
        if (BHBattleEvent* group = arenaGroup()) group->forceQuit();
    send(*this, "EVENT_QUIT_GAME");
}

void GamePauseView::onClickRetry() {
    disableResumeGame = true;
    send(*this, "EVENT_RETRY_GAME");
}

// --- Victory -------------------------------------------------------------------------------------------

void GameVictoryView::onEnable() {
    const GameData* data = GameData::instance();
    if (data == nullptr) return;
    // A second showing in the same battle pays nothing again.
    if (mPaidEntry == GamePlayView::battleEntries()) return;
    // Marked before anything is paid. The missing-data return above comes earlier, so such a
    // showing does not use up the battle's payment.
    mPaidEntry = GamePlayView::battleEntries();
    if (mode(*data) == GameData::GAME_MODE::NORMAL)
        showNormalGameResult();
    else if (mode(*data) == GameData::GAME_MODE::PVP)
        showArenaResult();
}

void GameVictoryView::showNormalGameResult() {
    GameData& data = *GameData::instance();
    // Read once, before onWin, so that title, analytics and reward all refer to the mission just
    // won.
    const int level = LogicGeneral::levelToPlay();
    KFirebaseManager::on_win_x3_show();
    KFirebaseManager::on_level_completed(level);

    setActive(x2Flag, false);
    setActive(btnClaim, true);
    appear(headerAnimation);
    setText(levelView, "LEVEL " + std::to_string(level) + " COMPLETED!");
    setActive(rewardGoldHub, true);
    setActive(rewardGemHub, false);
    setActive(rewardMilestoneChestHub, false);

    int gold = LogicGeneral::calcLevelReward(level);
    int gem = 0;
    // Only adds to the stored count of that chest kind, index 0 or 1; the chest is not opened
    // here.
    auto showChest = [&](const char* pSprite, int pCounter) {
        setActive(rewardMilestoneChestHub, true);
        if (eng::ui::Image* image = rewardMilestoneView.get()) image->setSprite(pSprite, true);
        data.chest().milestoneChests()[static_cast<size_t>(pCounter)] += 1;
    };
    switch (LogicGeneral::calcMilestoneReward(level)) {
    case LogicGeneral::MILESTONE_REWARD::GOLD:
        // Doubled before baseGoldValue is set, so the x3 offer builds on the doubled sum: a reward
        // of 200 becomes 400, and the video then adds 1200.
        gold *= 2;
        setActive(x2Flag, true);
        break;
    case LogicGeneral::MILESTONE_REWARD::GEM:
        gem = MILESTONE_GEMS;
        break;
    case LogicGeneral::MILESTONE_REWARD::GOLDEN_CHEST:
        showChest("i_chest_2", 1);
        break;
    case LogicGeneral::MILESTONE_REWARD::WOODEN_CHEST:
        showChest("i_chest_1", 0);
        break;
    case LogicGeneral::MILESTONE_REWARD::NONE:
        break;
    }
    baseGoldValue.setValue(gold);
    // Re-arms the x3 grant for this result; the flag may still be set from an earlier battle.
    mX3Granted = false;

    setText(rewardGoldView, "x" + GameUtils::formatDollarNumber(gold));
    if (gold > 0) acquireGold(gold);
    if (gem > 0) {
        GameReward::createGem(gem)->acquire();
        setActive(rewardGemHub, true);
        setText(rewardGemView, "x" + GameUtils::formatDollarNumber(gem));
        data.justGetGemReward() = gem;
    }
    data.justPlayBattle() = true;
    data.onWin();
    setActive(btnRetry, GameData::playingFromEditor);
}

void GameVictoryView::showArenaResult() {
    // The arena group records the win and posts it; nothing is paid here.
    if (BHBattleEvent* group = arenaGroup()) group->endPlayBattle(GameData::GameState::VICTORY);
    setText(levelView, "YOU GOT");
    setActive(x2Flag, false);
    setActive(rewardGemHub, false);
    setActive(rewardMilestoneChestHub, false);
    // The x3 offer is hidden because this path does not set baseGoldValue, which may still hold an
    // earlier battle's gold.
    setActive(btnClaim, false);
}

void GameVictoryView::onClickClaim() {
    AdManager* ads = AdManager::getInstance();
    // Counts the click as a request even when no video is ready.
    KFirebaseManager::on_win_x3_request();
    if (ads == nullptr || !ads->hasRewardVideo()) return;
    // The grant keeps the amount of this offer and reaches the view through a handle: the view may be
    // left, or its battle over, before the video's reward arrives.
    const eng::Ref<GameVictoryView> view(this);
    const int entry = mPaidEntry;
    const int gold = baseGoldValue.getValue();
    ads->offerRewardVideo([view, entry, gold] { grantX3Offered(view, entry, gold); }, "win_x3");
}

// Settles an offer in one of three ways. If the view still shows that battle, grantX3 pays and
// goes home. If the view holds the same result but is hidden or its battle is over, the flag is
// checked and set here and only gold is paid. If the view is destroyed or already shows a later
// battle, the gold is paid without touching the flag, which then belongs to another result.
void GameVictoryView::grantX3Offered(const eng::Ref<GameVictoryView>& pView, int pEntry, int pGold) {
    GameVictoryView* v = pView.get();
    if (v != nullptr && v->gameObject().activeInHierarchy() && v->mPaidEntry == pEntry &&
        pEntry == GamePlayView::battleEntries()) {
        v->grantX3();
        return;
    }
    // The view is gone: the offer is still paid, once, without touching any screen.
    if (v != nullptr && v->mPaidEntry == pEntry) {
        if (v->mX3Granted) return;
        v->mX3Granted = true;
    }
    if (GameData::instance() == nullptr) return;
    KFirebaseManager::on_win_x3_rewarded();
    // Uses the amount captured with the offer, as baseGoldValue may by now belong to a later
    // battle.
    acquireGold(3 * pGold);
}

void GameVictoryView::grantX3() {
    GameData* data = GameData::instance();
    if (data == nullptr || mX3Granted || mPaidEntry != GamePlayView::battleEntries()) return;
    // Set before paying, so that a second call for the same result returns at the check above.
    mX3Granted = true;
    KFirebaseManager::on_win_x3_rewarded();
    const int gold = baseGoldValue.getValue();
    acquireGold(3 * gold);
    // The whole win for the home screen: with 400 already paid, the video adds 1200 and this holds
    // 1600.
    data->justGetX3Victory() = 4 * gold;
    send(*this, "EVENT_QUIT_GAME");
}

void GameVictoryView::onClickQuit() {
    send(*this, "EVENT_QUIT_GAME");
}

void GameVictoryView::onClickRetry() {
    send(*this, "EVENT_RETRY_GAME");
}

// --- Defeat --------------------------------------------------------------------------------------------

void GameDefeatView::onEnable() {
    const GameData* data = GameData::instance();
    if (data == nullptr || mPaidEntry == GamePlayView::battleEntries()) return;
    // Same once-per-battle mark as in the victory view, set before either mode is handled.
    mPaidEntry = GamePlayView::battleEntries();
    if (mode(*data) == GameData::GAME_MODE::NORMAL) {
        showNormalGameResult();
    } else if (mode(*data) == GameData::GAME_MODE::PVP) {
        if (BHBattleEvent* group = arenaGroup()) group->endPlayBattle(GameData::GameState::DEFEAT);
        setText(levelView, "YOU LOST");
        setActive(btnRetry, false);
    }
}

// Pays the smaller path of a lost battle: no milestone, no doubling and no call to onWin. Player
// data must exist, which onEnable has checked.
void GameDefeatView::showNormalGameResult() {
    GameData& data = *GameData::instance();
    const int level = LogicGeneral::levelToPlay();
    appear(headerAnimation);
    setText(levelView, "LEVEL " + std::to_string(level) + " FAILED!");
    const int gold = LogicGeneral::calcLevelRewardForDefeat(level);
    setText(goldRewardView, "x" + GameUtils::formatDollarNumber(gold));
    acquireGold(gold);
    data.justPlayBattle() = true;
    KFirebaseManager::on_level_failed(level);
    // Shown again explicitly, because an arena defeat hides the button on this same view.
    setActive(btnRetry, true);
}

void GameDefeatView::onClickQuit() {
    send(*this, "EVENT_QUIT_GAME");
}

void GameDefeatView::onClickRetry() {
    send(*this, "EVENT_RETRY_GAME");
}
