// Soldier life cycle: set-up, spawn reset, fight start, the step dispatch, damage, death, sinking, the
// win pose, the return to the pool and the home-board poses. Targeting, movement and the attack cycle
// live in SoldierTargeting.cpp, SoldierMovement.cpp and SoldierCombat.cpp.
#include "battle/Soldier.h"

#include "battle/DecalPainter.h"
#include "battle/HpBarController.h"
#include "battle/SoldierAttack.h"
#include "battle/SoldierColorController.h"
#include "battle/SoldierManager.h"
#include "battle/SoldierSkinController.h"
#include "battle/UnitSkill.h"
#include "data/GameEvents.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ModelRenderer.h"

#include <algorithm>

namespace {
// The blood effect of a death: above the soldier, for a moment.
constexpr float BLOOD_HEIGHT = 1.2f;
// A death leaves one splatter, a little smaller than the painter's range.
constexpr float DEATH_SPLATTER_SCALE = 0.6f;
constexpr float BLOOD_SECONDS = 1.5f;

template <class T> void remapPart(const eng::RefRemap& pMap, T*& pPart) {
    pMap.apply(pPart);
}
template <class T> void remapPart(const eng::RefRemap& pMap, std::vector<T*>& pParts) {
    pMap.applyAll(pParts);
}
} // namespace

Soldier::Soldier() = default;

// A clone keeps the template's parts and settings; run-time state starts fresh.
Soldier::Soldier(const Soldier& pOther)
    : eng::Cloneable<Soldier>(pOther), mLayerMask(pOther.mLayerMask), mSoldierTag(pOther.mSoldierTag),
      mDieClipLength(pOther.mDieClipLength) {
    std::apply([&](auto... pPart) { ((this->*pPart = pOther.*pPart), ...); }, ownParts());
}

Soldier::~Soldier() = default;

void Soldier::remapRefs(const eng::RefRemap& pMap) {
    std::apply([&](auto... pPart) { (remapPart(pMap, this->*pPart), ...); }, ownParts());
}

SoldierManager* Soldier::soldierManager() const {
    return mSoldierManager.get();
}

void Soldier::setSoldierManager(SoldierManager* pManager) {
    mSoldierManager = pManager;
}

void Soldier::fillReferences() {
    eng::GameObject& self = gameObject();
    if (!mAnimator) mAnimator = self.getComponent<eng::Animator>();
    if (!mMyBoxCollider) mMyBoxCollider = self.getComponent<eng::BoxCollider>();
    if (!mMyCollider) {
        // The team collider: the first collider that is not the height box (the box when it is alone).
        for (eng::Collider* c : self.getComponents<eng::Collider>())
            if (c != mMyBoxCollider) {
                mMyCollider = c;
                break;
            }
        if (!mMyCollider) mMyCollider = mMyBoxCollider;
    }
    if (!mRb) mRb = self.getComponent<eng::Rigidbody>();
    if (!mAgent) mAgent = self.getComponent<eng::NavAgent>();
    if (!mSoldierAttack) mSoldierAttack = self.getComponentInChildren<SoldierAttack>(true);
    if (mUnitSkills.empty()) mUnitSkills = self.getComponentsInChildren<UnitSkill>(true);
    if (!mSkinController) mSkinController = self.getComponentInChildren<SoldierSkinController>(true);
    if (!mSoldierColorController)
        mSoldierColorController = self.getComponentInChildren<SoldierColorController>(true);
    if (!mHpBarController) mHpBarController = self.getComponentInChildren<HpBarController>(true);
    for (UnitSkill* s : mUnitSkills)
        if (s && !s->unit) s->unit = this;
    if (mDieClipLength <= 0 && mAnimator && mAnimator->hasController()) {
        // The death clip: the last clip named "die", else the first named "idle".
        const std::vector<eng::anim::Clip>& clips = mAnimator->controller().clips;
        const eng::anim::Clip* chosen = nullptr;
        for (const eng::anim::Clip& c : clips)
            if (c.name.find("die") != std::string::npos) chosen = &c;
        if (!chosen)
            for (const eng::anim::Clip& c : clips)
                if (c.name.find("idle") != std::string::npos) {
                    chosen = &c;
                    break;
                }
        if (chosen) mDieClipLength = chosen->length;
    }
}

void Soldier::start() {
    if (mStartedUp) return;
    mStartedUp = true;
    mDisposables.reserve(4); // a life's moves and waits, kept across lives
    fillReferences();
    fetchBloodPool();
    mLastRepathTime = 0;
    mRepathWait = eng::logicRandom().range(0.25f, 0.5f);
}

void Soldier::fetchBloodPool() {
    if (mPoolBloodFx) return;
    if (SoldierManager* m = mSoldierManager.get()) {
        const bool blue = mLayerMask == static_cast<int>(VantrelGameLayer::MASK_BLUE_TEAM);
        mPoolBloodFx = PoolManager::fetch(blue ? m->fxBloodBlue() : m->fxBloodRed(), 0);
    }
}

void Soldier::addPoolDemand(PoolDemand& pDemand) {
    if (const DecalPainter* painter = DecalPainter::Instance()) painter->addPoolDemand(pDemand);
    fetchBloodPool();
    pDemand.add(mPoolBloodFx, 1);
    if (mSoldierAttack != nullptr) mSoldierAttack->addPoolDemand(pDemand);
    // The searches' scratch list holds at most a whole side: sized now, no search grows it in the fight.
    if (SoldierManager* m = mSoldierManager.get())
        mTempOpponents.reserve(
            std::max(m->getAllies(mSoldierTag).size(), m->getOpponents(mSoldierTag).size()));
}

float Soldier::now() const {
    return static_cast<float>(gameObject().engine().time().fixedTime());
}

Soldier& Soldier::setData(UnitData pData) {
    mUnitData = std::move(pData);
    mCurrentAttack = nullptr; // pointed into the old profiles
    if (mAgent) mAgent->setSpeed(unitSpeed());
    return *this;
}

void Soldier::updateSkin(int pLevel) {
    if (!mSkinController) return;
    (void)mSkinController->updateSkin(pLevel <= 0 ? mUnitData.level : pLevel);
}

void Soldier::addDisposable(eng::Disposable pHandle) {
    if (mDisposables.size() == mDisposables.capacity())
        std::erase_if(mDisposables, [](const eng::Disposable& pD) { return pD.isDisposed(); });
    mDisposables.push_back(std::move(pHandle));
}

eng::Disposable Soldier::startOwnedRoutine(eng::Routine pRoutine) {
    const eng::RoutineHandle handle = startRoutine(std::move(pRoutine));
    if (!handle.isValid()) return {};
    eng::Disposable stop = eng::Disposable::create([this, handle] { stopRoutine(handle); });
    addDisposable(stop);
    return stop;
}

void Soldier::cancelDisposables() {
    // An action may add to the list while it is disposed; take the list first.
    std::vector<eng::Disposable> pending;
    pending.swap(mDisposables);
    for (eng::Disposable& d : pending)
        d.dispose();
    pending.clear();
    if (mDisposables.empty()) mDisposables.swap(pending); // keep the storage
    mTossDisposable = {};
}

void Soldier::onSpawned() {
    // The first-run set-up must precede the reset even when the soldier is spawned in the frame it was
    // made (start() waits for the next frame's start phase).
    if (!mStartedUp) start();
    mSoldierState = SoldierState::IDLE;
    if (mShadow) mShadow->setActive(true);
    setAnimBool(VantrelGameLayer::animHashPickUp, false);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
    setAnimBool(VantrelGameLayer::animHashDie, false);
    setAnimBool(VantrelGameLayer::animHashWin, false);
    setAnimBool(VantrelGameLayer::animHashRelax, true);
    mCurHp = maxHp();
    if (mHpBarController) mHpBarController->updateHpBar(1);
    setColliderEnabled(false);
    mIdleFindTarget = 0;
    mIdleSecondsFirstAttack = eng::logicRandom().range(0.0f, 1.25f);
    mCurrentAttack = nullptr;
    mCurrentTarget = nullptr;
    mQueueForSkill = false;
    mAttackReloading = false;
    mMinAttackableRange = 0;
    if (!mUnitData.attackDatas.empty()) {
        mMinAttackableRange = mUnitData.attackDatas.front().minRange;
        for (const AttackData& a : mUnitData.attackDatas)
            mMinAttackableRange = std::min(mMinAttackableRange, a.minRange);
    }
    setAgentUpdatePosition(false);
    setAgentEnabled(false);
    setKinematic(true);
    setAnimSpeed(1);
    mDelayFirstAttack = true;
    for (UnitSkill* s : mUnitSkills)
        if (s) s->startGame();
    mSkillController.reset(mUnitData.baseData && mUnitData.baseData->mySkills ? &*mUnitData.baseData->mySkills
                                                                              : nullptr);
    mHasSkillController = true;
    mIsKilled = false;
    mSwingTimer = -1;
    mReloadTimer = -1;
    mFiring = false;
    mInvincibleTime = 0;
    cancelDisposables();
    // A soldier from the pool starts clean: a winner of the last battle must not come back stunned or
    // still walking to a point of that battle.
    mStunTime = 0;
    mMoving = false;
    mMovingToPoint = false;
    mEstimateMovingTime = 0;
}

void Soldier::startBattle() {
    setAgentEnabled(true);
    setAgentUpdatePosition(true);
    setColliderEnabled(true);
    if (mSoldierAttack) mSoldierAttack->startGame();
}

void Soldier::onManagedUpdate(float pDt) {
    // Battle timers count whole fixed steps (Time::countDown), so n steps' worth ends on the nth step.
    if (mInvincibleTime > 0) mInvincibleTime = eng::Time::countDown(mInvincibleTime, pDt);
    if (mIdleFindTarget > 0) mIdleFindTarget = eng::Time::countDown(mIdleFindTarget, pDt);
    if (mIdleSecondsFirstAttack > 0)
        mIdleSecondsFirstAttack = eng::Time::countDown(mIdleSecondsFirstAttack, pDt);
    for (UnitSkill* s : mUnitSkills)
        if (s) s->onManagedUpdate(pDt);
    mSkillController.onManagedUpdate(pDt);
    switch (mSoldierState) {
    case SoldierState::IDLE:
        onStateIdle(pDt);
        break;
    case SoldierState::MOVE:
        onStateMove(pDt);
        break;
    case SoldierState::ATTACK:
        onStateAttack(pDt);
        break;
    case SoldierState::DIE:
        onStateDie(pDt);
        break;
    case SoldierState::SKILL:
        onStateSkill(pDt);
        break;
    case SoldierState::VICTORY:
    case SoldierState::DEFEAT:
    case SoldierState::HIDE:
        break;
    }
    // After the logic, so a swing started in this step is timed from this step, and every clip event
    // crossed (the attack's "fire") reaches the attack component inside the physics step.
    if (gameObject().activeInHierarchy()) stepAnimator(pDt);
}

void Soldier::stepAnimator(float pDt) {
    // Clip events reach the components of the animator's object (the weapon hears "fire").
    if (mAnimator) mAnimator->update(pDt);
}

// --- Parts --------------------------------------------------------------------------------------------

void Soldier::setColliderEnabled(bool pEnabled) {
    if (mMyCollider) mMyCollider->setEnabled(pEnabled);
}

void Soldier::setKinematic(bool pKinematic) {
    if (mRb) mRb->setKinematic(pKinematic);
}

void Soldier::setBodyVelocity(eng::Vec3 pVelocity) {
    if (mRb) mRb->setVelocity(pVelocity);
}

bool Soldier::agentEnabled() const {
    return mAgent && mAgent->enabled();
}

void Soldier::setAgentEnabled(bool pEnabled) {
    if (mAgent) mAgent->setEnabled(pEnabled);
}

void Soldier::setAgentUpdatePosition(bool pUpdate) {
    if (mAgent) mAgent->setUpdatePosition(pUpdate);
}

void Soldier::setAgentStoppingDistance(float pDistance) {
    if (mAgent) mAgent->setStoppingDistance(pDistance);
}

void Soldier::soldierSetState(SoldierState pState) {
    mSoldierState = pState;
    if (pState == SoldierState::SKILL) cancelMoveToPoint();
    if (pState == SoldierState::DIE) cancelDisposables();
}

bool Soldier::canBeAttack() const {
    return gameObject().activeInHierarchy() && mSoldierState != SoldierState::DIE &&
           mSoldierState != SoldierState::HIDE;
}

int Soldier::atkDamage() const {
    if (mCurrentAttack) return mCurrentAttack->damage;
    return mUnitData.attackDatas.empty() ? 0 : mUnitData.attackDatas.front().damage;
}

float Soldier::damageRange() const {
    if (mCurrentAttack) return mCurrentAttack->damageRange;
    return mUnitData.attackDatas.empty() ? 0 : mUnitData.attackDatas.front().damageRange;
}

float Soldier::height() const {
    if (mAgent) return mAgent->height();
    return mMyBoxCollider ? mMyBoxCollider->size().y : 0.0f;
}

void Soldier::setAnimBool(int pId, bool pValue) {
    if (mAnimator) mAnimator->setBool(pId, pValue);
}
void Soldier::setAnimInt(int pId, int pValue) {
    if (mAnimator) mAnimator->setInt(pId, pValue);
}
void Soldier::setAnimFloat(int pId, float pValue) {
    if (mAnimator) mAnimator->setFloat(pId, pValue);
}
void Soldier::setAnimTrigger(int pId) {
    if (mAnimator) mAnimator->setTrigger(pId);
}
void Soldier::setAnimSpeed(float pSpeed) {
    if (mAnimator) mAnimator->setSpeed(pSpeed);
}

// --- Damage and death ---------------------------------------------------------------------------------

bool Soldier::addHp(int pHp) {
    if (mSoldierState == SoldierState::DIE || mSoldierState == SoldierState::VICTORY) return false;
    mCurHp = std::min(mCurHp + pHp, maxHp());
    if (mHpBarController) {
        const int mx = maxHp();
        mHpBarController->updateHpBar(
            mx > 0 ? std::max(0.0f, static_cast<float>(mCurHp) / static_cast<float>(mx)) : 0.0f);
    }
    return true;
}

bool Soldier::getHit(int pDmg) {
    if (mInvincibleTime > 0) return false;
    if (!addHp(-pDmg)) return false;
    if (auto* model = gameObject().getComponent<eng::render::ModelRenderer>()) model->hit();
    if (mCurHp > 0) return true;
    beKilled();
    if (mPoolBloodFx)
        (void)mPoolBloodFx->showFor(transform().position() + eng::Vec3::up() * BLOOD_HEIGHT, BLOOD_SECONDS);
    return true;
}

void Soldier::beKilled() {
    if (mIsKilled) return;
    mIsKilled = true;
    if (SoldierManager* m = mSoldierManager.get()) m->killUnit(this);
    if (DecalPainter* painter = DecalPainter::Instance()) {
        const GameColor c = mSoldierTag == SoldierTag::BLUE ? VantrelGameLayer::BLUE_TEAM_COLOR
                                                            : VantrelGameLayer::RED_TEAM_COLOR;
        painter->paint(transform().position(), {c.r, c.g, c.b, c.a}, 1, DEATH_SPLATTER_SCALE);
    }
    soldierSetState(SoldierState::DIE);
    if (mShadow) mShadow->setActive(false);
    setAnimBool(VantrelGameLayer::animHashRelax, false);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
    setAnimBool(VantrelGameLayer::animHashDie, true);
    removeAIstate();
    mTDie = (mDieClipLength > 0 ? mDieClipLength : 1.5f) + eng::logicRandom().range(1.0f, 2.0f);
    // The controller recounts the sides at once.
    Events::instance().Raise(EventUnitDie{});
}

void Soldier::removeAIstate() {
    if (agentEnabled()) {
        mAgent->setStoppingDistance(FLOAT_MAX);
        mAgent->setIsStopped(true);
        mAgent->setUpdatePosition(false);
        mAgent->setEnabled(false);
    }
    setColliderEnabled(false);
    mSwingTimer = -1;
    mReloadTimer = -1;
    mFiring = false;
    setAnimSpeed(1);
    mMovingToPoint = false;
    if (mSoldierAttack) mSoldierAttack->clearAttackState();
    mTossDisposable.dispose();
    setBodyVelocity({});
    setKinematic(false);
}

void Soldier::onStateDie(float pDt) {
    if (mTDie > 0) {
        mTDie = eng::Time::countDown(mTDie, pDt);
        if (mTDie <= 0) mSinkTimeLeft = 0.7f;
    }
    if (mSinkTimeLeft > 0) {
        eng::Transform& t = transform();
        t.setPosition(t.position() - eng::Vec3{0, 0.7f * pDt, 0});
        mSinkTimeLeft = eng::Time::countDown(mSinkTimeLeft, pDt);
        if (mSinkTimeLeft <= 0) {
            gameObject().setActive(false);
            if (SoldierManager* m = mSoldierManager.get()) m->removeUnit(this);
        }
    }
}

// --- End of battle and pool -----------------------------------------------------------------------------

void Soldier::victory() {
    // Whatever was pending (a side-step, a special move, a toss) belongs to the fight that just ended.
    cancelDisposables();
    removeAIstate();
    mSoldierState = SoldierState::VICTORY;
    setAnimBool(VantrelGameLayer::animHashRelax, true);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
    mWinPoseDelay = eng::logicRandom().range(0.0f, 0.75f);
    eng::Ref<Soldier> self(this);
    addDisposable(gameObject().engine().delays().after(mWinPoseDelay, [self] {
        if (Soldier* s = self.get()) s->setAnimBool(VantrelGameLayer::animHashWin, true);
    }));
}

void Soldier::onFree() {
    gameObject().setActive(false);
    transform().setPosition({-1000, -1000, -1000});
    setAgentEnabled(false);
    setAgentUpdatePosition(false);
}

// --- Home board ---------------------------------------------------------------------------------------

void Soldier::idleForView() {
    if (mShadow) mShadow->setActive(true);
    mSoldierState = SoldierState::IDLE;
    setAnimBool(VantrelGameLayer::animHashPickUp, false);
    setAnimBool(VantrelGameLayer::animHashRelax, true);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
    setAnimBool(VantrelGameLayer::animHashDie, false);
    setAnimBool(VantrelGameLayer::animHashWin, false);
    setAnimSpeed(1);
    setColliderEnabled(false);
    setAgentUpdatePosition(false);
    setAgentEnabled(false);
    setKinematic(true);
}

void Soldier::pickUpState() {
    idleForView();
    if (mShadow) mShadow->setActive(false);
    setAnimBool(VantrelGameLayer::animHashPickUp, true);
}

void Soldier::onMangedUpdateHome(float pDt) {
    // The home board steps the soldier every frame; the fidget waits for the idle clip's length. Home
    // poses are presentation: their draws use the fx stream.
    if (mIdleNormalDuration <= 0) {
        if (mAnimator && mAnimator->currentStateInfo().isName("Idle")) {
            mIdleNormalDuration = mAnimator->currentStateInfo().length;
            mHomeIdleTime = mIdleNormalDuration * static_cast<float>(eng::fxRandom().range(5, 21));
        }
    } else {
        mHomeIdleTime -= pDt;
        if (mHomeIdleTime <= 0) {
            mHomeIdleTime = mIdleNormalDuration * static_cast<float>(eng::fxRandom().range(5, 21));
            if (mShadow && mShadow->activeSelf() && eng::fxRandom().range(0, 2) == 0)
                setAnimTrigger(VantrelGameLayer::animHashIdleSpecialTrigger);
        }
    }
    stepAnimator(pDt);
}
