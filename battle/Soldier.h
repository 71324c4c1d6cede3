// Soldier: one battle figure of a troop, as a state machine stepped by the battle controller once per
// physics step (onManagedUpdate). It searches a target among the living enemies, walks to it (on its
// navigation agent, flowing around the others, or in a straight line without one), attacks on a rhythm fitted
// to its attack clip, side-steps or backs off between attacks, takes damage, can be stunned and knocked back,
// runs timed special moves (UnitSkill), dies, sinks into the ground and is hidden for reuse by the
// controller's pool. The weapon (what happens at the hit frame of the attack clip) is the attack component,
// SoldierAttack. The engine components it drives sit on its own object and are found there: the team collider
// (on only while fighting), an optional box collider (height fallback), the rigid body (kinematic except
// while tossed, dying or winning), the optional navigation agent and the animator, which the soldier steps
// itself from its physics step (manualUpdate) so that no clip event is late.
//
// Cost per step: a few float updates; a target search walks the opponents' alive list once into a reused
// scratch list (no allocation), and re-paths are throttled to one per 0.25 to 0.5 s.
// Not here: no per-frame update of its own in battle, no drawing; special units (UnitJeep, UnitMiner, ...)
// replace the virtual operations marked below. All draws use eng::logicRandom().
#pragma once

#include "battle/PoolManager.h"
#include "battle/Skill.h"
#include "data/AttackData.h"
#include "data/BaseUnitData.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <limits>
#include <tuple>
#include <vector>

namespace eng {
class Animator;
class BoxCollider;
class Collider;
class GameObject;
class NavAgent;
class Rigidbody;
class Transform;
} // namespace eng

class SoldierManager;
class SoldierAttack;
class UnitSkill;
class SoldierSkinController;
class SoldierColorController;
class HpBarController;

enum class SoldierState {
    IDLE = 0,
    MOVE = 1,
    ATTACK = 2,
    DIE = 3,
    VICTORY = 4,
    DEFEAT = 5,
    SKILL = 6,
    HIDE = 7
};

// BLUE is the player's side, RED the enemy.
enum class SoldierTag { BLUE = 0, RED = 1 };

class Soldier : public eng::Cloneable<Soldier> {
public:
    static constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

    Soldier();
    Soldier(const Soldier& pOther);
    ~Soldier() override;
    void remapRefs(const eng::RefRemap& pMap) override;

    // --- Called by the battle controller ---------------------------------------------------------------
    // Sets the battle stats (and, with an agent, the agent speed to unitSpeed); returns the soldier.
    Soldier& setData(UnitData pData);
    // Shows the skin parts of pLevel; 0 or less means the unit's own level.
    void updateSkin(int pLevel);
    // Spawn reset after the soldier is taken from the pool and given its data.
    virtual void onSpawned();
    // Fight start (or at once for booster troops): agent and collider on, weapon reset.
    virtual void startBattle();
    // One physics step of pDt seconds.
    void onManagedUpdate(float pDt);
    // Win pose; cancels everything pending first.
    void victory();
    // Back to the pool: hidden and parked far away.
    void onFree();
    // Adds the pooled effects this soldier and its weapon may have out at once (its death's blood, once),
    // and sizes its search list for the sides standing.
    virtual void addPoolDemand(PoolDemand& pDemand);

    // --- Called by weapons, bullets and skills ----------------------------------------------------------
    // False (nothing changes) while immune or when addHp refuses; true when the damage was applied.
    bool getHit(int pDmg);
    void heal(int pHp) { (void)addHp(pHp); }
    // Refused in DIE and VICTORY; caps at max hp, no lower bound.
    bool addHp(int pHp);
    // Ignored in DIE and VICTORY; weapon stuns (not fromBooster) go through the resist-stun skill.
    void stun(float pSeconds, bool pFromBooster);
    // pVelocity: world velocity of the toss; its length goes through the resist-knock-back skill.
    void knockBack(eng::Vec3 pVelocity);
    // Has no effect in this game.
    void toss(eng::Vec3 pVelocity, float pSeconds) { (void)pVelocity, (void)pSeconds; }
    // Alive members of a side (own side when pAlly, the soldier itself included) within pRadius that can
    // be targeted. The returned list is the soldier's reused scratch list: valid until its next search.
    std::vector<Soldier*>& findTargetInRange(float pRadius, bool pAlly);
    void turnToTarget(const eng::Transform& pTarget);
    void turnToTarget(eng::Vec3 pPoint);
    // Each acts only when the soldier has an animator; pId is a parameter id (stringToHash of its name).
    void setAnimBool(int pId, bool pValue);
    void setAnimInt(int pId, int pValue);
    void setAnimFloat(int pId, float pValue);
    void setAnimTrigger(int pId);
    void setAnimSpeed(float pSpeed);
    // Entering SKILL cancels a step to a point; entering DIE cancels the disposables.
    void soldierSetState(SoldierState pState);
    virtual void beKilled();
    // Object active and state neither DIE nor HIDE.
    [[nodiscard]] bool canBeAttack() const;

    // --- Called by the home board ------------------------------------------------------------------------
    void idleForView();
    void pickUpState();
    void onMangedUpdateHome(float pDt);

    // --- Properties -----------------------------------------------------------------------------------
    [[nodiscard]] bool isAlive() const { return mSoldierState != SoldierState::DIE; }
    [[nodiscard]] bool isFullHp() const { return mCurHp >= maxHp(); }
    [[nodiscard]] int maxHp() const { return mUnitData.hp; }
    // Of currentAttack, else of the first profile (0 without profiles).
    [[nodiscard]] int atkDamage() const;
    [[nodiscard]] float damageRange() const;
    // Agent height, else the box collider's height, else 0.
    [[nodiscard]] float height() const;
    [[nodiscard]] virtual float unitSpeed() const { return mUnitData.speed; }

    [[nodiscard]] int curHp() const { return mCurHp; }
    [[nodiscard]] const UnitData& unitData() const { return mUnitData; }
    [[nodiscard]] SoldierTag soldierTag() const { return mSoldierTag; }
    void setSoldierTag(SoldierTag pTag) { mSoldierTag = pTag; }
    [[nodiscard]] SoldierState soldierState() const { return mSoldierState; }
    [[nodiscard]] int layerMask() const { return mLayerMask; }
    void setLayerMask(int pMask) { mLayerMask = pMask; }
    [[nodiscard]] SoldierManager* soldierManager() const;
    void setSoldierManager(SoldierManager* pManager);
    [[nodiscard]] Soldier* currentTarget() const { return mCurrentTarget.get(); }
    void setCurrentTarget(Soldier* pTarget) { mCurrentTarget = pTarget; }
    // The profile in use, or null.
    [[nodiscard]] const AttackData* currentAttack() const { return mCurrentAttack; }
    [[nodiscard]] SkillController* skillController() {
        return mHasSkillController ? &mSkillController : nullptr;
    }
    [[nodiscard]] const SkillController* skillController() const {
        return mHasSkillController ? &mSkillController : nullptr;
    }
    [[nodiscard]] float invincibleTime() const { return mInvincibleTime; }
    void setInvincibleTime(float pSeconds) { mInvincibleTime = pSeconds; }
    [[nodiscard]] int dToTarget() const { return mDToTarget; }
    void setDToTarget(int pScore) { mDToTarget = pScore; }
    [[nodiscard]] bool queueForSkill() const { return mQueueForSkill; }
    void setQueueForSkill(bool pQueued) { mQueueForSkill = pQueued; }
    [[nodiscard]] UnitSkill* activeSkill() const { return mActiveSkill; }
    void setActiveSkill(UnitSkill* pSkill) { mActiveSkill = pSkill; }
    [[nodiscard]] HpBarController* hpBarController() const { return mHpBarController; }
    void setHpBarController(HpBarController* pBar) { mHpBarController = pBar; }
    [[nodiscard]] float stunTime() const { return mStunTime; }
    [[nodiscard]] bool attackReloading() const { return mAttackReloading; }
    [[nodiscard]] bool firing() const { return mFiring; }
    [[nodiscard]] float swingTimer() const { return mSwingTimer; }
    [[nodiscard]] float reloadTimer() const { return mReloadTimer; }
    [[nodiscard]] bool movingToPoint() const { return mMovingToPoint; }
    [[nodiscard]] bool moving() const { return mMoving; }
    [[nodiscard]] eng::Vec3 targetPosition() const { return mTargetPosition; }
    [[nodiscard]] float tDie() const { return mTDie; }
    [[nodiscard]] bool isKilled() const { return mIsKilled; }
    [[nodiscard]] float idleSecondsFirstAttack() const { return mIdleSecondsFirstAttack; }
    void setIdleSecondsFirstAttack(float pSeconds) { mIdleSecondsFirstAttack = pSeconds; }
    [[nodiscard]] float minAttackableRange() const { return mMinAttackableRange; }
    [[nodiscard]] bool targetTooNear() const { return mTargetTooNear; }
    [[nodiscard]] float currentDistaneToTarget() const { return mCurrentDistaneToTarget; }
    [[nodiscard]] SoldierAttack* soldierAttack() const { return mSoldierAttack; }
    [[nodiscard]] eng::Animator* animator() const { return mAnimator; }
    [[nodiscard]] eng::Collider* myCollider() const { return mMyCollider; }
    [[nodiscard]] eng::Rigidbody* rb() const { return mRb; }
    [[nodiscard]] eng::NavAgent* agent() const { return mAgent; }
    [[nodiscard]] const std::vector<UnitSkill*>& unitSkills() const { return mUnitSkills; }
    // The side's blood effects, taken from the pool manager when the soldier first runs; empty without one.
    [[nodiscard]] const PoolRef<eng::GameObject>& poolBloodFx() const { return mPoolBloodFx; }
    // Delayed actions and routines owned by the soldier: cancelled at death, at the next spawn and by
    // victory(). Weapons and special units add theirs here. Handles already disposed are dropped before
    // the list would grow.
    void addDisposable(eng::Disposable pHandle);
    // Starts pRoutine on the soldier as one of its disposables; the answer stops it (empty when it did not
    // start). Dispose the answer when the routine ends, so the list can drop the spent handle.
    eng::Disposable startOwnedRoutine(eng::Routine pRoutine);
    // Cancels and forgets every disposable.
    void cancelDisposables();

    // --- Template wiring (scenes/) ----------------------------------------------------------------------
    // Parts the template gives; each may be missing. Own-tree parts: they live and die with the soldier.
    void setSoldierAttack(SoldierAttack* pAttack) { mSoldierAttack = pAttack; }
    void addUnitSkill(UnitSkill* pSkill) { mUnitSkills.push_back(pSkill); }
    void setSkinController(SoldierSkinController* pSkin) { mSkinController = pSkin; }
    void setColorController(SoldierColorController* pColor) { mSoldierColorController = pColor; }
    void setShadow(eng::GameObject* pShadow) { mShadow = pShadow; }
    // Seconds of the death clip; 0 or less: none (1.5 s is used).
    void setDieClipLength(float pSeconds) { mDieClipLength = pSeconds; }
    // Fills empty references from the soldier's own object (animator, colliders, rigid body, agent) and
    // children (attack component, unit skills, skin and colour controllers, hp bar) and the death clip
    // from the animator. Also run when the component first runs.
    void fillReferences();

protected:
    void start() override;

    // --- Virtual operations replaced by special units -------------------------------------------------
    virtual Soldier* selectTarget(std::vector<Soldier*>& pList);
    virtual void onStateIdle(float pDt);
    virtual void onStateMove(float pDt);
    virtual void fires();

    void onStateAttack(float pDt);
    void onStateDie(float pDt);
    void onStateSkill(float pDt);

    void findTarget(bool pInstantly);
    void onFindTargetComplete();
    // Takes the side's blood pool from the pool manager unless it is taken.
    void fetchBloodPool();
    [[nodiscard]] bool canSelectTarget(const Soldier& pOther) const;
    // The first profile whose shrunk range holds the target, or null; sets targetTooNear.
    const AttackData* getInRangeAttack();
    void setAiEnable(bool pEnable);
    void setDestination(eng::Vec3 pPoint, float pStoppingDistance);
    void setDestination(const eng::Transform& pTarget, float pStoppingDistance);
    [[nodiscard]] bool isStop() const;
    // A step of pDistance toward the target (negative: away from it).
    void moveToPoint(float pDistance);
    void moveToPoint(eng::Vec3 pPoint);
    void cancelMoveToPoint();
    bool randomMove();
    void updateFireAction(float pDt);
    void removeAIstate();
    void enterAttack(const AttackData* pProfile);
    [[nodiscard]] float now() const;
    void stepAnimator(float pDt);
    eng::Routine tossRoutine(float pSpeed, eng::Vec3 pDirection);
    // The parts each may be missing; these do nothing for a missing one.
    void setColliderEnabled(bool pEnabled);
    void setKinematic(bool pKinematic);
    void setBodyVelocity(eng::Vec3 pVelocity);
    [[nodiscard]] bool agentEnabled() const;
    void setAgentEnabled(bool pEnabled);
    void setAgentUpdatePosition(bool pUpdate);
    void setAgentStoppingDistance(float pDistance);

    // The parts of the soldier's own tree, listed once: a clone copies exactly these from its template and
    // remapRefs points each at the clone's own part, so none is left pointing into the template.
    static constexpr auto ownParts() {
        return std::tuple{&Soldier::mAnimator,   &Soldier::mMyCollider,     &Soldier::mMyBoxCollider,
                          &Soldier::mRb,         &Soldier::mAgent,          &Soldier::mSoldierAttack,
                          &Soldier::mUnitSkills, &Soldier::mSkinController, &Soldier::mSoldierColorController,
                          &Soldier::mShadow,     &Soldier::mHpBarController};
    }

    // Run-time state, in the order of the design.
    int mCurHp = 0;
    int mLayerMask = 0;
    const AttackData* mCurrentAttack = nullptr; // points into mUnitData.attackDatas
    UnitData mUnitData;
    SoldierTag mSoldierTag = SoldierTag::BLUE;
    SoldierState mSoldierState = SoldierState::IDLE;
    eng::Animator* mAnimator = nullptr;
    eng::Collider* mMyCollider = nullptr;
    eng::BoxCollider* mMyBoxCollider = nullptr;
    eng::Rigidbody* mRb = nullptr;
    eng::NavAgent* mAgent = nullptr;
    SoldierAttack* mSoldierAttack = nullptr;
    float mDieClipLength = 0;
    std::vector<UnitSkill*> mUnitSkills;
    SoldierSkinController* mSkinController = nullptr;
    SoldierColorController* mSoldierColorController = nullptr;
    eng::GameObject* mShadow = nullptr;
    std::vector<Soldier*> mTempOpponents;
    HpBarController* mHpBarController = nullptr;
    eng::Ref<SoldierManager> mSoldierManager;
    eng::Ref<Soldier> mCurrentTarget;
    float mIdleFindTarget = 0;
    float mIdleSecondsFirstAttack = 0;
    UnitSkill* mActiveSkill = nullptr;
    std::vector<eng::Disposable> mDisposables;
    float mStunTime = 0;
    int mDToTarget = 0;
    float mInvincibleTime = 0;
    float mHomeIdleTime = 0;
    float mIdleNormalDuration = 0;
    eng::Vec3 mManualPositionStart;
    eng::Vec3 mManualPositionEnd;
    float mManualMoveDistance = 0;
    float mManualMoveStartTime = 0;
    float mManualStoppingDistance = 0;
    bool mMoving = false;
    float mLastRepathTime = 0;
    float mRepathWait = 0; // seconds from the last re-path to the next allowed one
    bool mDelayFirstAttack = false;
    float mCurrentDistaneToTarget = 0;
    float mMinAttackableRange = 0;
    bool mTargetTooNear = false;
    bool mQueueForSkill = false;
    bool mAttackReloading = false;
    float mWinPoseDelay = 0;
    float mSwingTimer = -1; // seconds left; -1: off
    float mReloadTimer = -1;
    bool mFiring = false;
    float mEstimateMovingTime = 0;
    bool mMovingToPoint = false;
    eng::Vec3 mTargetPosition;
    PoolRef<eng::GameObject> mPoolBloodFx;
    float mTDie = 0;
    bool mIsKilled = false;
    float mSinkTimeLeft = 0;
    eng::Disposable mTossDisposable;
    SkillController mSkillController;
    bool mHasSkillController = false;
    bool mStartedUp = false;
};
