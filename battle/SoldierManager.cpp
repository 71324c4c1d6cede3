// Battle set-up, the battle step, the result and retry / quit. Spawning and boosters live in
// SoldierManagerSpawn.cpp and SoldierManagerBoosters.cpp.
#include "battle/SoldierManager.h"

#include "battle/UnitEquippment.h"

#include "battle/BattleContext.h"
#include "battle/BomberBullet.h"
#include "battle/BoosterMedkitBullet.h"
#include "battle/UnitEquippment.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace {
bool decided(GAME_STATE pState) {
    return pState == GAME_STATE::VICTORY || pState == GAME_STATE::DEFEAT;
}

// Alive, active and not dying, counted from the last element to the first.
int countFighting(const std::vector<Soldier*>& pList) {
    int n = 0;
    for (size_t i = pList.size(); i-- > 0;) {
        const Soldier* s = pList[i];
        // A dying soldier can still be on the list when its death triggers a recount, so the state
        // is checked too.
        if (s != nullptr && s->gameObject().activeInHierarchy() && s->soldierState() != SoldierState::DIE)
            ++n;
    }
    return n;
}
} // namespace

SoldierManager::SoldierManager() = default;
SoldierManager::~SoldierManager() = default;

// Clearing first keeps a second awake from holding every subscription twice. The handlers capture
// this, so the subscriptions must not outlive the controller; onDestroy drops them. Deaths and
// EventPrepareForBattle lead to the same recount.
void SoldierManager::awake() {
    Events& bus = Events::instance();
    mSubscriptions.clear();
    mSubscriptions.push_back(
        bus.AddListener<EventPauseGame>([this](const EventPauseGame&) { handleGamePause(); }));
    mSubscriptions.push_back(
        bus.AddListener<EventResumeGame>([this](const EventResumeGame&) { handleGameResume(); }));
    mSubscriptions.push_back(
        bus.AddListener<EventStartBattle>([this](const EventStartBattle&) { startBattleNow(); }));
    mSubscriptions.push_back(
        bus.AddListener<EventUnitDie>([this](const EventUnitDie&) { updateBattleProgress(); }));
    mSubscriptions.push_back(bus.AddListener<EventPrepareForBattle>(
        [this](const EventPrepareForBattle&) { updateBattleProgress(); }));
    mSubscriptions.push_back(bus.AddListener<EventUseBooster>(
        [this](const EventUseBooster& pEvent) { useBooster(pEvent.booster); }));
}

void SoldierManager::onDestroy() {
    mSubscriptions.clear();
}

void SoldierManager::setGroups(eng::Transform* pBlueGroup, eng::Transform* pRedGroup) {
    mBlueGroup = pBlueGroup != nullptr ? &pBlueGroup->gameObject() : nullptr;
    mRedGroup = pRedGroup != nullptr ? &pRedGroup->gameObject() : nullptr;
}

void SoldierManager::setUnitTemplates(std::vector<Soldier*> pBlue, std::vector<Soldier*> pRed) {
    mBlueTemplates.assign(pBlue.begin(), pBlue.end());
    mRedTemplates.assign(pRed.begin(), pRed.end());
}

void SoldierManager::setPlaceFxTemplate(eng::GameObject* pTemplate) {
    mPoolPlaceFx = pTemplate != nullptr
                       ? std::make_unique<SimplePool<eng::GameObject>>(*pTemplate, &transform(), 0)
                       : nullptr;
}

void SoldierManager::setHomeBoard(UnitEquippment* pBoard) {
    mHomeBoard = pBoard;
}

void SoldierManager::setBloodFxTemplates(eng::GameObject* pBlue, eng::GameObject* pRed) {
    mFxBloodBlue = pBlue;
    mFxBloodRed = pRed;
}
void SoldierManager::setHomeView(eng::GameObject* pHomeView) {
    mHomeView = pHomeView;
}

void SoldierManager::gameEventListener(std::string_view pMessage) {
    if (pMessage == "GoTo GamePlay")
        startBattle();
    else if (pMessage == "EVENT_RETRY_GAME")
        retryGame();
    else if (pMessage == "EVENT_QUIT_GAME")
        quitGame();
}

int SoldierManager::unitStrength(int pUnitId, int pLevel) const {
    const BaseUnitData* card = mContext->catalogue().find(pUnitId);
    return mContext->unitStrength(card != nullptr ? card->rarity : 0, pLevel);
}

// Sets the battle up without starting it: the red army is stood and the strengths are summed,
// while the fight itself waits for startBattleNow. No blue soldier is spawned here, so the blue
// army must already be standing.
void SoldierManager::startBattle() {
    mGameAlreadyStart = false;
    // A new battle: the bars count from this army, and nothing of the last result carries over.
    mMaxLeftUnit = 0;
    mMaxRightUnit = 0;
    mSecondsToShowMenu = -1;
    mArmyRefused = false;
    if (mContext == nullptr) return;
    mContext->startGame();

    if (const LevelData* level = mContext->levelToFight()) {
        std::string error;
        // The check has to come before spawnRedArmy, which relies on a catalogue entry for each
        // troop when it raises levels.
        if (!validateArmy(*level, mContext->catalogue(), &error)) {
            // No battle is fought against an army that cannot be stood: nothing is won or lost, and the
            // game goes home as a quit does. The battle screen's events that follow find no battle.
            eng::logError("battle: enemy army refused: " + error);
            quitGame();
            mArmyRefused = true;
            return;
        }
        spawnRedArmy(*level);
        mLevelViewText = "LEVEL " + std::to_string(level->level);
    } else {
        mRedTeamStrength = 0;
    }

    mContext->switchCamToGame();
    if (eng::GameObject* home = mHomeView.get()) home->setActive(false);

    if (!mContext->playingFromEditor()) {
        mBlueTeamStrength = 0;
        for (const UnitGroupData& troop : mContext->equippedTroops())
            mBlueTeamStrength += unitStrength(troop.unitId, troop.level);
    }
    if (mContext->levelToPlay() == 1 && !mContext->playingFromEditor())
        mContext->showTutStartGame();
    else
        mContext->hideTut();

    for (Soldier* s : mBlueSoldiers)
        if (s != nullptr && s->gameObject().activeInHierarchy())
            s->setAnimBool(VantrelGameLayer::animHashIdleSpecial, false);
}

// Troops are spawned as listed unless normal mode asks for at least 1 point of extra strength.
// Then levels are raised in a local list before anything is spawned, so pLevel stays untouched.
void SoldierManager::spawnRedArmy(const LevelData& pLevel) {
    const int extra = mContext->normalMode() ? mContext->enemiesAdditionStrength() : 0;
    mRedTeamStrength = 0;
    if (!mContext->normalMode() || extra < 1) {
        for (const UnitGroupData& troop : pLevel.data) {
            (void)spawnUnit(troop, false, false);
            mRedTeamStrength += unitStrength(troop.unitId, troop.level);
        }
        return;
    }

    std::vector<UUU> list;
    list.reserve(pLevel.data.size());
    for (const UnitGroupData& troop : pLevel.data) {
        UUU u;
        u.baseData = mContext->catalogue().find(troop.unitId);
        u.level = troop.level;
        u.groupId = troop.groupId;
        u.strength = mContext->unitStrength(u.baseData->rarity, u.level);
        list.push_back(u);
    }
    // Raise troops one level at a time until the extra strength is met; an empty mission has none.
    int sum = 0;
    // Each pass adds one level and no troop goes above 9, so the loop ends even if a level adds no
    // strength. The last raise may overshoot: with extra 10 and raises worth 4 each, sum goes 4,
    // 8, 12 and stops.
    while (!list.empty() && sum < extra) {
        const UUU& first = list.front();
        UUU* taken = &list.front();
        // Takes the first troop below the front one in level, or equal in level and lower in
        // rarity; without one, the front troop itself is raised. With equal rarities, levels 2, 1,
        // 1 become 2, 2, 1, then 2, 2, 2, then 3, 2, 2.
        for (UUU& u : list) {
            if (u.level < first.level ||
                (u.level == first.level && u.baseData->rarity < first.baseData->rarity)) {
                taken = &u;
                break;
            }
        }
        // Level 9 is the highest allowed, as in validateArmy, so picking a troop already there
        // ends the raising even if the extra strength is only partly met.
        if (taken->level > 8) break;
        const int old = taken->strength;
        taken->level += 1;
        taken->strength = mContext->unitStrength(taken->baseData->rarity, taken->level);
        sum += taken->strength - old;
    }
    for (const UUU& u : list) {
        (void)spawnUnit(UnitGroupData{u.groupId, u.baseData->id, u.level}, false, false);
        mRedTeamStrength += u.strength;
    }
}

void SoldierManager::startBattleNow() {
    if (mArmyRefused) return;
    mSecondsToShowMenu = -1;
    mGameAlreadyStart = true;
    mMaxLeftUnit = static_cast<int>(mAliveBlueSoldiers.size());
    mMaxRightUnit = static_cast<int>(mAliveRedSoldiers.size());
    // A battle already decided at the start (an empty side) keeps its result.
    if (!decided(mGameState)) mGameState = GAME_STATE::RUN;
    if (mContext != nullptr) mContext->switchCamToGame();
    if (eng::GameObject* home = mHomeView.get()) home->setActive(false);
    warmPools();
    // Index walks: a soldier's start may spawn (a jeep's crew) and grow the lists.
    for (size_t i = 0; i < mAliveBlueSoldiers.size(); ++i)
        mAliveBlueSoldiers[i]->startBattle();
    for (size_t i = 0; i < mAliveRedSoldiers.size(); ++i)
        mAliveRedSoldiers[i]->startBattle();
    if (mContext != nullptr) mContext->hideTut();
}

void SoldierManager::fixedUpdate() {
    // PAUSE and IDLE stop here, which freezes the result countdown along with the soldiers.
    if (mGameState != GAME_STATE::RUN && !decided(mGameState)) return;
    const eng::Time& time = gameObject().engine().time();
    const float dt = time.fixedDeltaTime();
    // Last to first, the length read afresh: a soldier that leaves the lists while stepped does not
    // disturb the walk, and soldiers appended now are first stepped in the next walk.
    for (std::vector<Soldier*>* list : {&mBlueSoldiers, &mRedSoldiers}) {
        for (size_t i = list->size(); i-- > 0;) {
            // A single step may remove several soldiers: if the list is emptied while index 3 is
            // stepped, indexes 2, 1 and 0 are skipped instead of read.
            if (i >= list->size()) continue;
            Soldier* s = (*list)[i];
            if (s == nullptr || !s->gameObject().activeInHierarchy()) continue;
            // After the decision only dying soldiers are still stepped, so their deaths can finish
            // while the others get no more battle logic.
            if (mGameState == GAME_STATE::RUN || s->soldierState() == SoldierState::DIE)
                s->onManagedUpdate(dt);
        }
    }
    // The soldiers above may have decided the battle in this very step; mDecisionStep then equals
    // the current count and the countdown waits for the next step. Decided in step 500, it first
    // counts in step 501.
    if (decided(mGameState) && mSecondsToShowMenu > 0 && time.fixedStepCount() > mDecisionStep) {
        mSecondsToShowMenu = eng::Time::countDown(mSecondsToShowMenu, dt);
        if (mSecondsToShowMenu <= 0) {
            mSecondsToShowMenu = -1;
            if (mContext != nullptr) {
                mContext->setBackBtnEnable(false);
                mContext->sendUiEvent(mGameState == GAME_STATE::VICTORY ? "GoTo GameVictory"
                                                                        : "GoTo GameDefeat");
            }
        }
    }
}

// Works from a fresh count of both alive lists, not from the event received, so it can be called
// repeatedly: once the battle is decided, only the bars are reported again.
void SoldierManager::updateBattleProgress() {
    // A refused army leaves both sides empty, and counts of 0 and 0 would otherwise be decided as
    // a defeat.
    if (mArmyRefused) return;
    const int j = countFighting(mAliveBlueSoldiers);
    const int l = countFighting(mAliveRedSoldiers);
    mMaxLeftUnit = std::max(mMaxLeftUnit, j);
    mMaxRightUnit = std::max(mMaxRightUnit, l);
    // A decided battle stays decided: later deaths (the losers' last bullets, dying soldiers) only move
    // the bars.
    if ((j == 0 || l == 0) && !decided(mGameState) && mPausedResult == GAME_STATE::IDLE) {
        // Blue is tested first, so when both sides are gone at once the result is DEFEAT, not
        // VICTORY.
        std::vector<Soldier*>& winners = j == 0 ? mAliveRedSoldiers : mAliveBlueSoldiers;
        mGameState = j == 0 ? GAME_STATE::DEFEAT : GAME_STATE::VICTORY;
        for (size_t i = winners.size(); i-- > 0;) {
            if (i >= winners.size()) continue;
            Soldier* s = winners[i];
            if (s != nullptr && s->soldierState() != SoldierState::DIE) s->victory();
        }
        Events::instance().Raise(EventGameOver{});
        if (mSecondsToShowMenu < 0) {
            mSecondsToShowMenu = SECONDS_TO_SHOW_MENU;
            mDecisionStep = gameObject().engine().time().fixedStepCount();
        }
        if (mContext != nullptr) {
            mContext->setBackBtnEnable(false);
            mContext->hideTut();
        }
    }
    // The Hp fields carry head counts, not health: with 3 of 5 blue soldiers still fighting,
    // leftHpCurrent is 3 and leftHpMax is 5.
    EventUpdateLevelHp hp;
    hp.leftHpCurrent = j;
    hp.leftHpMax = mMaxLeftUnit;
    hp.rightHpCurrent = l;
    hp.rightHpMax = mMaxRightUnit;
    hp.leftStrength = mBlueTeamStrength;
    hp.rightStrength = mRedTeamStrength;
    Events::instance().Raise(hp);
}

// PAUSE makes fixedUpdate return early. A second pause in a row keeps the remembered result,
// because PAUSE itself is not a decided state.
void SoldierManager::handleGamePause() {
    // A pause during the end countdown remembers the result, so the resume brings the result screen back.
    if (decided(mGameState)) mPausedResult = mGameState;
    mGameState = GAME_STATE::PAUSE;
}

void SoldierManager::handleGameResume() {
    // The remembered result is looked at first: mGameAlreadyStart is still true after a decision,
    // so the other branch would set a finished battle running again.
    if (mPausedResult != GAME_STATE::IDLE) {
        mGameState = mPausedResult;
        mPausedResult = GAME_STATE::IDLE;
    } else if (mGameAlreadyStart) {
        mGameState = GAME_STATE::RUN;
    }
}

// A zero maximum returns before the division; 3 of 4 gives 0.75, and a count above the maximum is
// held at 1.
float SoldierManager::barFill(int pCurrent, int pMax) {
    if (pMax <= 0) return 0.0f;
    return std::clamp(static_cast<float>(pCurrent) / static_cast<float>(pMax), 0.0f, 1.0f);
}

void SoldierManager::onSoldierDied(Soldier& pSoldier) {
    (void)pSoldier;
    Events::instance().Raise(EventUnitDie{});
}

// Clears the field and stands only the blue army again; the closing "GoTo GamePlay" event is what
// brings the red one back through startBattle. Without a context both armies are freed and nothing
// is stood.
void SoldierManager::retryGame() {
    Events::instance().Raise(EventRestartNormalGame{});
    mGameState = GAME_STATE::IDLE;
    mPausedResult = GAME_STATE::IDLE;
    freeAll();
    if (mContext == nullptr) return;
    if (const LevelData* blue = mContext->editorBlueTeam()) {
        for (const UnitGroupData& troop : blue->data)
            (void)spawnUnit(troop, true, false);
    } else if (UnitEquippment* board = mHomeBoard.get()) {
        board->standUnits();
    } else {
        for (const UnitGroupData& troop : mContext->equippedTroops())
            (void)spawnUnit(troop, true, false);
    }
    mContext->sendUiEvent("GoTo GamePlay");
}

// Ends the battle without a result: clearing mPausedResult and the countdown keeps an old result
// from coming back later. The soldiers are freed even without a context; only the return to the
// home view needs one.
void SoldierManager::quitGame() {
    mGameState = GAME_STATE::IDLE;
    mPausedResult = GAME_STATE::IDLE;
    mSecondsToShowMenu = -1;
    freeAll();
    if (mContext == nullptr) return;
    mContext->hideTut();
    mContext->switchCamToHome();
    mContext->sendUiEvent("GoTo MenuHome");
    if (eng::GameObject* home = mHomeView.get()) home->setActive(true);
    mContext->setBackBtnEnable(true);
}

// Any tag other than BLUE is taken as red. The reference is to the live list, so a caller that
// spawns or kills while walking it must expect it to change.
const std::vector<Soldier*>& SoldierManager::getAllies(SoldierTag pTag) const {
    return pTag == SoldierTag::BLUE ? mAliveBlueSoldiers : mAliveRedSoldiers;
}

const std::vector<Soldier*>& SoldierManager::getOpponents(SoldierTag pTag) const {
    return pTag == SoldierTag::BLUE ? mAliveRedSoldiers : mAliveBlueSoldiers;
}

namespace {
// Erases the first pSoldier of pList; false when it is not there.
bool eraseFirst(std::vector<Soldier*>& pList, const Soldier* pSoldier) {
    auto it = std::find(pList.begin(), pList.end(), pSoldier);
    if (it == pList.end()) return false;
    pList.erase(it);
    return true;
}
} // namespace

// Leaves the soldier on the full list, so fixedUpdate can go on stepping it while it dies;
// removeUnit ends that. Blue is searched only when red did not hold it, and a soldier on neither
// list is ignored.
void SoldierManager::killUnit(Soldier* pSoldier) {
    if (!eraseFirst(mAliveRedSoldiers, pSoldier)) (void)eraseFirst(mAliveBlueSoldiers, pSoldier);
}

void SoldierManager::removeUnit(Soldier* pSoldier) {
    if (!eraseFirst(mRedSoldiers, pSoldier)) (void)eraseFirst(mBlueSoldiers, pSoldier);
    if (!eraseFirst(mAliveRedSoldiers, pSoldier)) (void)eraseFirst(mAliveBlueSoldiers, pSoldier);
}

// Stops at the first fault and counts troops from 1, so index 0 is reported as troop 1. An army
// without troops passes, and pError may be null.
bool SoldierManager::validateArmy(const LevelData& pArmy, const BaseUnitDataManager& pCatalogue,
                                  std::string* pError) {
    auto fail = [pError](std::string pText) {
        if (pError != nullptr) *pError = std::move(pText);
        return false;
    };
    if (pArmy.data.size() > static_cast<size_t>(MAX_TROOPS))
        return fail(std::to_string(pArmy.data.size()) + " troops, at most 25");
    for (size_t i = 0; i < pArmy.data.size(); ++i) {
        const UnitGroupData& t = pArmy.data[i];
        const std::string where = "troop " + std::to_string(i + 1) + ": ";
        if (pCatalogue.find(t.unitId) == nullptr)
            return fail(where + "unknown unit id " + std::to_string(t.unitId));
        if (t.level < 1 || t.level > 9)
            return fail(where + "level " + std::to_string(t.level) + " outside 1-9");
        if (t.groupId < 1 || t.groupId > 25)
            return fail(where + "cell " + std::to_string(t.groupId) + " outside 1-25");
    }
    return true;
}
