/*
 * Runs the player's arena season: it asks the server for an opponent, starts and ends the battle
 * against them, and posts the outcome. Requests go out through fetch tasks whose replies come back
 * to the handle methods, which update the state and then call the screen's callbacks. An accepted
 * opponent is kept in mOpponent; startPlayBattle copies it to mBattleOpponent and sets mInBattle,
 * and endPlayBattle or forceQuit clears both. The counters and the quest track are children of the
 * group's data, reached through raw pointers taken in the constructor.
 */
#include "online/PvpBattleGroup.h"

#include "battle/SoldierManager.h"
#include "data/DailyGroup.h"
#include "data/GameReward.h"
#include "data/LogicGeneral.h"
#include "data/PurchasePackData.h"
#include "framework/FetchTask.h"
#include "framework/KConfig.h"
#include "framework/KGame.h"
#include "framework/KNative.h"
#include "framework/TimeManager.h"
#include "framework/TimerTask.h"
#include "framework/internal/TextParse.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

using vt_text::split;

// A decimal int with an optional sign and blanks around it.
std::optional<int> readTroopValue(std::string_view pText) {
    while (!pText.empty() && (pText.front() == ' ' || pText.front() == '\t'))
        pText.remove_prefix(1);
    while (!pText.empty() && (pText.back() == ' ' || pText.back() == '\t'))
        pText.remove_suffix(1);
    // std::from_chars accepts a minus sign but neither a plus sign nor leading blanks, so these
    // are stripped first.
    if (!pText.empty() && pText.front() == '+') pText.remove_prefix(1);
    if (pText.empty()) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(pText.data(), pText.data() + pText.size(), value);
    // The error code catches text without digits and numbers too large for an int; the pointer
    // test catches trailing text such as "12a".
    if (ec != std::errc() || ptr != pText.data() + pText.size()) return std::nullopt;
    return value;
}

// Without player data there is no unit manager to check against, so the army counts as refused and
// BattleInfo takes the fallback. The error text is not used.
bool armyStands(const LevelData& pArmy) {
    GameData* data = GameData::instance();
    if (data == nullptr) return false;
    std::string error;
    return SoldierManager::validateArmy(pArmy, data->unitManager(), &error);
}

// Gives a default-constructed date when the game or its time manager does not exist.
LocalDateTime localToday() {
    KGame* game = KGame::existingInstance();
    if (game != nullptr && game->getTimeManager() != nullptr) return game->getTimeManager()->getNowLocal();
    return {};
}

} // namespace

// --- BattleInfo ------------------------------------------------------------------------------------------

BattleInfo::BattleInfo(const GameBattleEventOpponentResult& pInfo) {
    Id = pInfo.opponent.idValue;
    OpponentName = pInfo.opponent.name.value_or("");
    Rank = pInfo.opponent.rankValue;
    Score = pInfo.opponent.scoreValue;
    Data = pInfo.victory_point;
    // The army check runs only if at least one troop was read. parseUnit clears levelData first,
    // so the fallback replaces a refused army instead of being added to it.
    if (!parseUnit(pInfo.opponent.data) || !armyStands(levelData))
        (void)parseUnit(std::string(FALLBACK_ARMY));
}

bool BattleInfo::parseUnit(const std::optional<std::string>& pRawData) {
    levelData = LevelData{};
    if (!pRawData || pRawData->empty()) return false;
    for (const std::string_view piece : split(*pRawData, '|')) {
        const std::vector<std::string_view> parts = split(piece, ',');
        // With a known unit 3, "3,2,17|x,1,4|5,1" gives one troop: unit 3, level 2, cell 17. The
        // second piece has no readable unit and the third has only two parts.
        if (parts.size() != 3) continue;
        const auto unitId = readTroopValue(parts[0]);
        const auto level = readTroopValue(parts[1]);
        if (!unitId || !level) continue;
        const auto cell = readTroopValue(parts[2]);
        // The sign tests come before the card lookup, so getCard is not asked for a negative id.
        if (!cell || *unitId < 0 || *level < 0 || LogicGeneral::getCard(*unitId) == nullptr) continue;
        // The text puts the cell last, but the troop record takes it first.
        levelData.data.push_back({*cell, *unitId, *level});
    }
    return !levelData.data.empty();
}

std::string BattleInfo::OpponentShortName(int pMaxLength) const {
    // Lengths are in bytes, and only a name shorter than the limit comes back whole. With a limit
    // of 10, a 12-byte name becomes its first 7 bytes plus three dots. A limit below 3 gives just
    // the dots.
    if (static_cast<int>(OpponentName.size()) < pMaxLength) return OpponentName;
    return OpponentName.substr(0, static_cast<size_t>(std::max(pMaxLength - 3, 0))) + "...";
}

// --- The group -------------------------------------------------------------------------------------------

std::unique_ptr<PvpBattleGroup> PvpBattleGroup::createData(int pId) {
    PvpBattleEventDataConfig config;
    config.apiGetEvent = KConfig::API_PVP_GET_EVENT();
    config.apiGetLeaderBoard = KConfig::API_PVP_GET_LEADERBOARD();
    config.apiPostScore = KConfig::API_PVP_POST_SCORE();
    config.apiCheckReward = KConfig::API_PVP_CLAIM_REWARD();
    config.apiGetTopRank = KConfig::API_PVP_GET_TOPRANK();
    config.apiLogBattle = KConfig::API_PVP_GET_LOG();
    config.apiFindOpponent = KConfig::API_PVP_FIND_OPPONENT();
    config.resetChance = -1;
    config.costResetChanceBase = 0;
    config.costResetChanceIncrease = 0;
    config.fightingChance = 25;
    config.updateEventInterval = 600;
    // Also the shortest gap between two battle log requests, see executeGetLogBattle.
    config.updateLeaderboardInterval = 20;
    config.featureName = "pvp";
    GameData* data = GameData::instance();
    // The table is copied, so the group does not depend on the player data's copy; without player
    // data it is empty.
    ChestReward table = data != nullptr ? data->tables().pvpQuestReward : ChestReward{};
    return std::make_unique<PvpBattleGroup>(pId, std::move(config), std::move(table));
}

PvpBattleGroup::PvpBattleGroup(int pId, PvpBattleEventDataConfig pConfig, ChestReward pPassTable)
    // The pass track does not exist while the season group builds its ticket default: 20.
    : BHBattleEvent(pId, BATTLE_EVENT_PVP, BattleEventData::TYPE_VALUE, pConfig, true, -1, MAX_TICKETS),
      mPvpConfig(std::move(pConfig)) {
    // addData takes the new objects and returns plain pointers. The members keep those pointers
    // for quick access and must not delete them.
    DataGroup& custom = customData();
    mTodayWinCount = custom.addData(IntegerData::create(ID_TODAY_WIN_COUNT, 0));
    mRefreshCooldown = custom.addData(std::make_unique<TimerTask>(ID_REFRESH_COOLDOWN, nullptr, false));
    mLastOpponentId = custom.addData(IntegerData::create(ID_LAST_OPPONENT_ID, 0));
    extraPlayCount = custom.addData(IntegerData::create(ID_EXTRA_PLAY_COUNT, 0));
    questGroup = custom.addData(std::make_unique<DailyGroup>(ID_QUEST_GROUP));

    // The callbacks capture this, so the group must stay at one address while its tasks exist.
    mFindOpponentTask = FetchTask::create([this](const auto& r) { handleFindOpponentResult(r); });
    mFindOpponentTask->setAddress(mPvpConfig.apiFindOpponent);
    mGetLogTask = FetchTask::create([this](const auto& r) { handleLogBattleResult(r); });
    mGetLogTask->setAddress(mPvpConfig.apiLogBattle);
    // onCooldownFinished is read when the timer ends, so a screen may set or replace it at any
    // time before that.
    mRefreshCooldown->setTaskFinishListener([this](TimerTask&, int64_t) {
        if (onCooldownFinished) onCooldownFinished();
    });
    // Copied before the next statement moves the table away; postLoad compares the stored quests
    // with this copy.
    questRewardInfo = pPassTable;
    eventQuestsGroup =
        addData(std::make_unique<EventQuestsGroup>(ID_EVENT_QUESTS_GROUP, std::move(pPassTable), false));
    // The pack grant reaches the arena group that holds the player data now.
    PackGrantHooks hooks = PurchasePackData::grantHooks();
    // Only this hook of the current set is replaced, and the others are written back as they were.
    // The lambda captures nothing and finds the group at the time of the grant, so it holds no
    // pointer that could go stale; with no arena group it does nothing.
    hooks.purchaseArenaPass = [] {
        GameData* data = GameData::instance();
        if (auto* group = data ? dynamic_cast<PvpBattleGroup*>(data->pvpBattleGroup()) : nullptr)
            group->onPurchaseBattlePass();
    };
    PurchasePackData::setGrantHooks(std::move(hooks));
}

PvpBattleGroup::~PvpBattleGroup() {
    // Without an arena group the pass is not on sale again.
    PackGrantHooks hooks = PurchasePackData::grantHooks();
    hooks.purchaseArenaPass = nullptr;
    PurchasePackData::setGrantHooks(std::move(hooks));
}

// eventQuestsGroup is null until late in the constructor; until then the limit is the one without
// the pass.
int PvpBattleGroup::getMaxTickets() const {
    return eventQuestsGroup != nullptr && eventQuestsGroup->isBattlePassPurchased() ? MAX_TICKETS_WITH_PASS
                                                                                    : MAX_TICKETS;
}

// The price follows the number of extra plays already counted. If a level gives 100 gold, counts 0
// to 5 cost 33, counts 6 to 10 cost 67, and from 11 on the price is 100.
int PvpBattleGroup::getPlayGoldCost() const {
    const double g = GameReward::createGoldLevel(10)->realQuantity();
    const int n = getExtraPlayCount();
    // nearbyint rounds halves to even under the default rounding mode.
    if (n <= 5) return static_cast<int>(std::nearbyint(g / 3));
    if (n <= 10) return static_cast<int>(std::nearbyint(2 * g / 3));
    return static_cast<int>(g);
}

void PvpBattleGroup::onPurchaseBattlePass() {
    eventQuestsGroup->onPurchaseBattlePass();
    // Brings the price of an extra play back to the lowest step.
    extraPlayCount->setValue(0);
    save();
}

// Does not save. handleGetEventData saves right after calling it; postLoad does not.
void PvpBattleGroup::createPvpQuestReward() {
    eventQuestsGroup->createQuestReward(localToday());
    extraPlayCount->setValue(0);
}

// --- Opponents -------------------------------------------------------------------------------------------

void PvpBattleGroup::executeFindOpponent(bool pRefreshOpp, bool pUseAd) {
    // A refused call leaves the present opponent in place.
    if (!hasAccount() || mInBattle) return;
    // The old offer goes before the reply arrives, so getCurrentBattleInfo is null during the
    // search and stays null if it fails. A refresh sends 0 in place of the last opponent's id.
    mOpponent.reset();
    (void)mFindOpponentTask->sendData(
        {arena::joinData({getAccountId(), getBattleEventData().getEventId(),
                          pRefreshOpp ? 0 : getLastOpponentId(), pUseAd ? 1 : 0})});
}

bool PvpBattleGroup::isSearchingForOpponent() const {
    return mFindOpponentTask->isLoading();
}

void PvpBattleGroup::handleFindOpponentResult(const std::optional<std::string>& pResult) {
    std::optional<BattleInfo> found;
    if (pResult && !pResult->empty()) {
        const auto reply = Utils::parserJson<GameBattleEventFindOpponentResult>(pResult);
        // A reply counts only with a success code, a result, and a version code from 0 up to this
        // app's own: at app version 120, a reply marked 121 is ignored.
        if (reply && reply->codeValue == EVENT_CODE_SUCCESSED && reply->verCodeValue >= 0 &&
            reply->verCodeValue <= KNative::getVersionCode() && reply->result)
            found.emplace(*reply->result);
    }
    // An id of 0 stands for no last opponent in mLastOpponentId, so only positive ids are
    // accepted.
    if (found && found->Id > 0) {
        mLastOpponentId->setValue(found->Id);
        mOpponent = std::move(found);
        mLastOpponentId->save();
    }
    // Called after failures too, with null if no opponent is held. The pointer leads into
    // mOpponent, so it must not be kept past the next search or the end of the battle.
    if (onFindOpponentResult) onFindOpponentResult(getCurrentBattleInfo());
}

bool PvpBattleGroup::canRefreshOpponent() const {
    return !mRefreshCooldown->isRunning();
}

int64_t PvpBattleGroup::getRefreshRemainSeconds() const {
    return mRefreshCooldown->getRemainSeconds();
}

bool PvpBattleGroup::executeGetLogBattle() {
    if (!hasAccount()) return false;
    // After a request at time 100 with an interval of 20, a call at 119 is refused and one at 120
    // goes out. A stored time of 0 lifts the wait. The time is noted when sending, so a failed
    // request also starts the interval.
    const double now = gameTime();
    if (mLastTimeGetBattleLog > 0 && now - mLastTimeGetBattleLog < dataConfig().updateLeaderboardInterval)
        return false;
    mLastTimeGetBattleLog = now;
    (void)mGetLogTask->sendData({arena::joinData({getAccountId(), getBattleEventData().getEventId()})});
    return true;
}

void PvpBattleGroup::handleLogBattleResult(const std::optional<std::string>& pResult) {
    // An empty reply calls nobody. A reply that does not parse or reports an error still calls the
    // listener, with the logs from before.
    if (!pResult || pResult->empty()) return;
    const auto reply = Utils::parserJson<PvPBattleLog>(pResult);
    if (reply && reply->codeValue == EVENT_CODE_SUCCESSED) battleLogs = reply->logs;
    if (onBattleLogFetched) onBattleLogFetched(battleLogs);
}

// --- Life cycle ------------------------------------------------------------------------------------------

void PvpBattleGroup::postLoad() {
    BHBattleEvent::postLoad();
    // Fewer stored quests than reward rows, say 3 against 5, means the track must be built anew.
    // That also resets the extra play count.
    if (eventQuestsGroup->getTotalQuests() < static_cast<int>(questRewardInfo.rewards().size()))
        createPvpQuestReward();
}

void PvpBattleGroup::handleGetEventResult(const std::optional<std::string>& pResult) {
    // Read before the base class handles the reply, so that a change of season shows in the
    // comparison below.
    const int before = getBattleEventData().getEventId();
    BHBattleEvent::handleGetEventResult(pResult);
    const int after = getBattleEventData().getEventId();
    if (canFight() && (before != after || !mOpponent)) executeFindOpponent(false, false);
}

void PvpBattleGroup::handleGetEventData(const GameBattleEventResult& pData, bool pNewEvent) {
    // A record without milestone rows has no target.
    getBattleEventData().setEventTarget(
        pData.milestone_rewards.empty() ? 0 : pData.milestone_rewards.back().milestoneValue);
    // A new season starts with a fresh quest track and no extra plays, and is saved at once.
    if (pNewEvent) {
        createPvpQuestReward();
        save();
    }
}

void PvpBattleGroup::startPlayBattle() {
    // A log reply that arrives after this still updates battleLogs but no longer calls the
    // listener.
    onBattleLogFetched = nullptr;
    BHBattleEvent::startPlayBattle();
    // A play without tickets raises the count that getPlayGoldCost prices by.
    if (getTotalTickets() <= 0) extraPlayCount->addValue(1);
    extraPlayCount->save();
    // Copied, not moved: the offer must survive a forceQuit.
    mBattleOpponent = mOpponent;
    mInBattle = true;
}

void PvpBattleGroup::refreshUpdateEventFlag() {
    BHBattleEvent::refreshUpdateEventFlag();
    // Lets the next battle log request go out without waiting for the interval.
    mLastTimeGetBattleLog = 0;
}

void PvpBattleGroup::endPlayBattle(GameData::GameState pState) {
    refreshUpdateEventFlag();
    // Only a battle begun here has a result to post, and it is posted once.
    if (!mInBattle) return;
    // Cleared before any reward or post, so a repeated call stops at the check above.
    mInBattle = false;
    BattleEventData& season = getBattleEventData();
    if (season.getEnemiesKilled() > 0) season.endPlayBattle(season.getEnemiesKilled());
    std::optional<BattleInfo> opponent = std::move(mBattleOpponent);
    // Moving from an optional leaves it holding a moved-from value, so it has to be emptied
    // explicitly.
    mBattleOpponent.reset();
    int result = RESULT_OTHER;
    if (pState == GameData::GameState::VICTORY) {
        mTodayWinCount->addValue(1);
        // One victory is one step on the pass track; getWinCount reads the same progress.
        eventQuestsGroup->collect(1);
        if (opponent && opponent->reward) opponent->reward->onAcquired(1);
        save();
        result = RESULT_VICTORY;
    } else if (pState == GameData::GameState::DRAW) {
        result = RESULT_DRAW;
    }
    if (opponent) {
        const GameBattleEventVPInfo& vp = opponent->Data;
        // A draw posts its own result code but the same points as a defeat: atkLostValue for the
        // player and defWinValue for the opponent. Only a victory uses the other pair.
        const bool won = result == RESULT_VICTORY;
        (void)mPostScoreTask->sendData({arena::joinData({getAccountId(), season.getEventId(), opponent->Id,
                                                         result, won ? vp.atkWinValue : vp.atkLostValue,
                                                         won ? vp.defLostValue : vp.defWinValue})});
    }
    // With the id at 0 and no offer held, the next search does not name the opponent just fought.
    mLastOpponentId->setValue(0);
    mOpponent.reset();
    save();
}

// Posts no result: with mInBattle false, a later endPlayBattle returns before it counts or sends
// anything.
void PvpBattleGroup::forceQuit() {
    BHBattleEvent::forceQuit();
    // The opponent stays: it can be fought again.
    mInBattle = false;
    mBattleOpponent.reset();
}

void PvpBattleGroup::onNewDay() {
    BHBattleEvent::onNewDay();
    mTodayWinCount->setValue(0);
    // Only the remembered id is cleared; an opponent already on offer stays.
    mLastOpponentId->setValue(0);
    save();
}
