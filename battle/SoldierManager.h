// SoldierManager: the one battle controller of the game scene. It owns both armies of a battle as lists of
// soldiers, stands troops on the two mirrored 5x5 grids (pooled soldiers per unit template), builds the
// enemy army of the mission (raising troop levels when the campaign asks for extra enemy strength), steps
// every soldier from its fixed step, decides victory and defeat, requests the result screen 2 s later,
// applies the three boosters and handles retry, quit, pause and resume.
//
// Cost per fixed step: one pass over both full lists (a virtual call per active soldier); no allocation
// once the pools are warm. Recounts walk the alive lists once.
// Not here: no per-frame update; nothing is saved (the result screens apply the result); what the battle
// reads from the player's data comes through BattleContext.
#pragma once

#include "battle/Soldier.h"
#include "data/GameEvents.h"
#include "data/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

class BattleContext;
class BaseUnitDataManager;
class BomberBullet;
class BoosterMedkitBullet;
class ProjectileAttack;
class UnitBullet;
class UnitEquippment;

enum class GAME_STATE { IDLE = 0, RUN = 1, DEFEAT = 2, VICTORY = 3, PAUSE = 4 };

class SoldierManager : public eng::Component {
public:
    static constexpr int BOOSTER_SUPORT = 0;
    static constexpr int BOOSTER_MED_KIT = 1;
    static constexpr int BOOSTER_BOMB = 2;
    // Seconds between the decision and the result screen.
    static constexpr float SECONDS_TO_SHOW_MENU = 2.0f;
    // Largest enemy army an outside text may bring.
    static constexpr int MAX_TROOPS = 25;

    SoldierManager();
    ~SoldierManager() override;

    // --- Scene wiring (scenes/) ----------------------------------------------------------------------
    // Borrowed; must outlive the controller's battles. Null: the controller does nothing on set-up.
    void setContext(BattleContext* pContext) { mContext = pContext; }
    [[nodiscard]] BattleContext* context() const { return mContext; }
    void setGroups(eng::Transform* pBlueGroup, eng::Transform* pRedGroup);
    // Soldier templates by unit id - 1 for each side (the asset collection's blue and red units).
    void setUnitTemplates(std::vector<Soldier*> pBlue, std::vector<Soldier*> pRed);
    void setBoosterRig(ProjectileAttack* pGunner, BomberBullet* pBombPrefab,
                       BoosterMedkitBullet* pMedkitPrefab);
    void setPlaceFxTemplate(eng::GameObject* pTemplate);
    // The blood effects of the two sides (the asset collection's fxBloodBlue and fxBloodRed); soldiers take
    // their side's pool of them from the pool manager.
    void setBloodFxTemplates(eng::GameObject* pBlue, eng::GameObject* pRed);
    [[nodiscard]] eng::GameObject* fxBloodBlue() const { return mFxBloodBlue.get(); }
    [[nodiscard]] eng::GameObject* fxBloodRed() const { return mFxBloodRed.get(); }
    void setHomeView(eng::GameObject* pHomeView);
    // The home board that stands the player's army (null: a retry stands the context's troops itself).
    void setHomeBoard(UnitEquippment* pBoard);

    // --- Named UI events and bus handlers -----------------------------------------------------------
    // "GoTo GamePlay", "EVENT_RETRY_GAME", "EVENT_QUIT_GAME"; other names are ignored. Must be subscribed
    // before the battle screen's listener.
    void gameEventListener(std::string_view pMessage);
    // Builds the red army and both strengths (on "GoTo GamePlay"). An enemy army that validateArmy refuses
    // is logged and fought by nobody: the controller goes home as on "EVENT_QUIT_GAME".
    void startBattle();
    // Starts the fight (on EventStartBattle).
    void startBattleNow();
    // Recounts, decides the end and raises EventUpdateLevelHp (on EventUnitDie, EventPrepareForBattle).
    void updateBattleProgress();
    void handleGamePause();
    void handleGameResume();
    // pBooster: BOOSTER_SUPORT, BOOSTER_MED_KIT or BOOSTER_BOMB; anything else is ignored.
    void useBooster(int pBooster);
    // Raises EventUnitDie for a soldier that just died (the recount follows at once).
    void onSoldierDied(Soldier& pSoldier);
    void cheatResult(bool pWin) { (void)pWin; }
    // Fill of a side bar, 0..1; a bar whose maximum is 0 shows empty.
    [[nodiscard]] static float barFill(int pCurrent, int pMax);

    // --- Spawning ------------------------------------------------------------------------------------
    // A troop on its grid cell (groupId 1..25, or further back for reinforcements).
    std::vector<Soldier*> spawnUnit(const UnitGroupData& pGroupData, bool pBlueTeam, bool pHasPlaceFx);
    // The soldiers of one troop in formation around pBasePosition (local to the side's group), pW apart.
    std::vector<Soldier*> spawnUnit(int pUId, int pULevel, eng::Vec3 pBasePosition, float pW, bool pBlueTeam);
    // One soldier of unit pId at pLevel, registered on its side; null when the unit or its template is
    // unknown.
    Soldier* spawnUnit(int pId, int pLevel, bool pBlue);
    Soldier* spawnUnitBlue(int pId);
    Soldier* spawnUnitRed(int pId);

    // Frees every pooled object and soldier and clears the four lists.
    void freeAll();
    // Off the alive list (red first, then blue).
    void killUnit(Soldier* pSoldier);
    // Off the full list and the alive list.
    void removeUnit(Soldier* pSoldier);

    // The alive list of the side / of the other side. Valid until the next spawn or removal.
    [[nodiscard]] const std::vector<Soldier*>& getAllies(SoldierTag pTag) const;
    [[nodiscard]] const std::vector<Soldier*>& getAllies(const Soldier& pSoldier) const {
        return getAllies(pSoldier.soldierTag());
    }
    [[nodiscard]] const std::vector<Soldier*>& getOpponents(SoldierTag pTag) const;
    [[nodiscard]] const std::vector<Soldier*>& getOpponents(const Soldier& pSoldier) const {
        return getOpponents(pSoldier.soldierTag());
    }

    // Booster targets; both reorder pList (stable, by |x|). Null for an empty list.
    Soldier* selecTargetToDestroy(std::vector<Soldier*>& pList);
    Soldier* selecTargetToHeal(std::vector<Soldier*>& pList);

    // --- Helpers -------------------------------------------------------------------------------------
    // Base position of a grid cell under the side's group.
    [[nodiscard]] static eng::Vec3 cellPosition(int pGroupId, bool pBlueTeam);
    // Formation offsets (dx, dz) for a troop of pCount soldiers, pW apart; pCount values other than
    // 1, 2, 3, 4 and 9 get none (empty).
    [[nodiscard]] static std::vector<eng::Vec3> formationOffsets(int pCount, float pW);
    // An enemy army from outside the authored tables: known unit ids, levels 1..9, cells 1..25, at most
    // MAX_TROOPS troops. False (pError says which troop) otherwise.
    [[nodiscard]] static bool validateArmy(const LevelData& pArmy, const BaseUnitDataManager& pCatalogue,
                                           std::string* pError);

    // --- State ---------------------------------------------------------------------------------------
    [[nodiscard]] GAME_STATE gameState() const { return mGameState; }
    void setGameState(GAME_STATE pState) { mGameState = pState; }
    [[nodiscard]] int blueTeamStrength() const { return mBlueTeamStrength; }
    void setBlueTeamStrength(int pStrength) { mBlueTeamStrength = pStrength; }
    [[nodiscard]] int redTeamStrength() const { return mRedTeamStrength; }
    [[nodiscard]] float secondsToShowMenu() const { return mSecondsToShowMenu; }
    [[nodiscard]] int maxLeftUnit() const { return mMaxLeftUnit; }
    [[nodiscard]] int maxRightUnit() const { return mMaxRightUnit; }
    [[nodiscard]] bool gameAlreadyStart() const { return mGameAlreadyStart; }
    [[nodiscard]] const std::string& levelViewText() const { return mLevelViewText; }
    [[nodiscard]] const std::vector<Soldier*>& blueSoldiers() const { return mBlueSoldiers; }
    [[nodiscard]] const std::vector<Soldier*>& redSoldiers() const { return mRedSoldiers; }
    [[nodiscard]] const std::vector<Soldier*>& aliveBlueSoldiers() const { return mAliveBlueSoldiers; }
    [[nodiscard]] const std::vector<Soldier*>& aliveRedSoldiers() const { return mAliveRedSoldiers; }
    [[nodiscard]] ProjectileAttack* boosterBombGunner() const;

protected:
    void awake() override;
    void onDestroy() override;
    // The battle step: every soldier logic of the battle runs here.
    void fixedUpdate() override;

private:
    struct UUU {
        const BaseUnitData* baseData = nullptr;
        int level = 0;
        int strength = 0;
        int groupId = 0;
    };
    using SoldierPool = std::map<uint64_t, std::unique_ptr<SimplePool<Soldier>>>;

    void retryGame();
    void quitGame();
    void spawnRedArmy(const LevelData& pLevel);
    void throwBooster(UnitBullet& pBullet, const Soldier* pTarget, eng::Vec3 pGravity);
    // Warms the engine's routine, delay and handle storage for a fight of pSoldiers, so that the steps
    // of the battle need not allocate it.
    void reserveForFight(int pSoldiers);
    // Grows the engine's storage (reserveForFight) and the pools of shots and effects to what the soldiers
    // standing may have out at once: when the fight starts and when a troop joins it.
    void warmPools();
    Soldier* spawnUnitFrom(SoldierPool& pPool, const std::vector<eng::Ref<Soldier>>& pTemplates, int pId,
                           eng::Transform* pParent);
    void showPlaceFx(eng::Vec3 pWorldPosition);
    [[nodiscard]] int unitStrength(int pUnitId, int pLevel) const;

    BattleContext* mContext = nullptr;
    eng::Ref<eng::GameObject> mBlueGroup;
    eng::Ref<eng::GameObject> mRedGroup;
    std::vector<Soldier*> mBlueSoldiers;
    std::vector<Soldier*> mRedSoldiers;
    std::vector<Soldier*> mAliveBlueSoldiers;
    std::vector<Soldier*> mAliveRedSoldiers;
    // Copies under the controller's own object (not the pool manager's): freeAll hides them.
    std::unique_ptr<SimplePool<BomberBullet>> mPoolBoosterBomb;
    std::unique_ptr<SimplePool<BoosterMedkitBullet>> mPoolBoosterMedkit;
    std::unique_ptr<SimplePool<eng::GameObject>> mPoolPlaceFx;
    eng::Ref<eng::GameObject> mFxBloodBlue;
    eng::Ref<eng::GameObject> mFxBloodRed;
    eng::Ref<eng::GameObject> mHomeView;
    eng::Ref<UnitEquippment> mHomeBoard;
    eng::Ref<ProjectileAttack> mBoosterBombGunner;
    int mBlueTeamStrength = 0;
    int mRedTeamStrength = 0;
    GAME_STATE mGameState = GAME_STATE::IDLE;
    // The result a pause interrupted (IDLE: none); a resume restores it so the result screen follows.
    GAME_STATE mPausedResult = GAME_STATE::IDLE;
    SoldierPool mPoolBlue;
    SoldierPool mPoolRed;
    std::vector<eng::Ref<Soldier>> mBlueTemplates;
    std::vector<eng::Ref<Soldier>> mRedTemplates;
    std::string mLevelViewText;
    // The end countdown (-1: not counting), in whole fixed steps, and the step of the decision, which
    // does not count: the result comes on the 100th step after it wherever in its step the decision fell.
    float mSecondsToShowMenu = -1;
    int64_t mDecisionStep = 0;
    int mMaxLeftUnit = 0;
    int mMaxRightUnit = 0;
    bool mGameAlreadyStart = false;
    // The enemy army of the last set-up was refused: no battle until the next set-up.
    bool mArmyRefused = false;
    std::vector<Soldier*> mBoosterScratch;
    PoolDemand mPoolDemand;
    std::vector<EventSubscription> mSubscriptions;
};
