/*
 * Replaces the first move step toward a suitable target with a jump behind it. Until then target
 * choice goes by a score of its own; afterwards the common soldier's choice takes over. The dig
 * hides the soldier, fixes the point to come up at, starts the waiting routine and parks the body
 * far away; the routine brings it back in state MOVE. The digged flag, cleared at each spawn,
 * holds this to one dig a life.
 */
#include "battle/UnitMiner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <array>
#include <cmath>
#include <utility>

using eng::Vec3;

namespace {
const Vec3 FAR_AWAY{1000, 1000, 1000};
} // namespace

UnitMiner::UnitMiner(const UnitMiner& pOther)
    : Cloneable(pOther), fxDisappear(pOther.fxDisappear), fxAppear(pOther.fxAppear) {}

void UnitMiner::start() {
    Soldier::start();
    fetchFxPools();
}

void UnitMiner::fetchFxPools() {
    // Called from both start and addPoolDemand; a pool already fetched is kept, so either may come
    // first.
    if (!fxAppearPool && fxAppear) fxAppearPool = PoolManager::fetch(fxAppear.get(), 0);
    if (!fxDisappearPool && fxDisappear) fxDisappearPool = PoolManager::fetch(fxDisappear.get(), 0);
}

void UnitMiner::addPoolDemand(PoolDemand& pDemand) {
    Soldier::addPoolDemand(pDemand);
    fetchFxPools();
    // One dig a life: one effect of each kind.
    pDemand.add(fxAppearPool, 1);
    pDemand.add(fxDisappearPool, 1);
}

void UnitMiner::onSpawned() {
    Soldier::onSpawned();
    digged = false;
    idleDig = eng::logicRandom().range(0.0f, 0.5f);
}

void UnitMiner::onStateIdle(float pDt) {
    // The step that uses up the wait still returns, so the common idle begins one step later.
    if (idleDig > 0) {
        idleDig -= pDt;
        return;
    }
    Soldier::onStateIdle(pDt);
}

Soldier* UnitMiner::selectTarget(std::vector<Soldier*>& pList) {
    if (digged) return Soldier::selectTarget(pList);
    if (pList.empty()) return nullptr;
    // The best few by descending score, as the head of a stable sort would hold them.
    struct Scored {
        int score;
        Soldier* soldier;
    };
    std::array<Scored, CHOICES> head{};
    int n = 0;
    const Vec3 self = transform().position();
    for (Soldier* c : pList) {
        const Vec3 p = c->transform().position();
        // Distance counts for a target and sideways offset twice against it: 5 straight ahead
        // scores 500, while 3 ahead and 4 aside scores 100 x (5 - 8) = -300.
        const int score = c->unitData().id == AVOIDED_UNIT
                              ? -1000
                              : static_cast<int>(std::nearbyint(
                                    100.0f * (eng::distance(p, self) - 2.0f * std::fabs(p.x - self.x))));
        c->setDToTarget(score);
        // Once four are held, a tie with the last is dropped, so the earlier candidate stays.
        if (n == CHOICES && score <= head[CHOICES - 1].score) continue;
        int i = n < CHOICES ? n++ : CHOICES - 1;
        for (; i > 0 && head[static_cast<size_t>(i - 1)].score < score; --i)
            head[static_cast<size_t>(i)] = head[static_cast<size_t>(i - 1)];
        head[static_cast<size_t>(i)] = {score, c};
    }
    // One candidate: it is the choice.
    if (n == 1) return head[0].soldier;
    // Only candidates within 100 points of the best stay in the draw: for 900, 850, 790 and 700
    // the limit is 800, k becomes 2 and one of the first two is picked.
    int k = n;
    for (int i = 1; i < n; ++i)
        if (head[static_cast<size_t>(i)].score < head[0].score - 100) {
            k = i;
            break;
        }
    return head[static_cast<size_t>(eng::logicRandom().range(0, k))].soldier;
}

void UnitMiner::onStateMove(float pDt) {
    const Soldier* target = currentTarget();
    if (!digged && target != nullptr && target->canBeAttack() && target->unitData().id != AVOIDED_UNIT) {
        dig(*target);
        return;
    }
    Soldier::onStateMove(pDt);
}

void UnitMiner::dig(const Soldier& pTarget) {
    digged = true;
    const float r = eng::logicRandom().range(0.75f, 1.5f);
    const int a = eng::logicRandom().range(-45, 45);
    const Vec3 offset =
        eng::Quat::axisAngle(Vec3::up(), static_cast<float>(a)) * (pTarget.transform().forward() * r);
    soldierSetState(SoldierState::HIDE);
    // Turned while still on the field; after the jump the direction to the target would be a
    // different one.
    turnToTarget(pTarget.transform());
    // With r = 1 and a = 0 this is one unit behind the target. It is fixed now, so the target's
    // steps during the wait do not shift it.
    mAppearPoint = pTarget.transform().position() - offset;
    const float wait = eng::logicRandom().range(0.25f, 0.5f);
    mAppearStop = startOwnedRoutine(appearRoutine(wait));
    const Vec3 here = transform().position();
    if (fxDisappearPool) (void)fxDisappearPool->showFor({here.x, FX_HEIGHT, here.z}, FX_SECONDS);
    // The agent waits switched off while the miner is away, so the crowd does not pull it back.
    setAgentUpdatePosition(false);
    setAgentEnabled(false);
    transform().setPosition(FAR_AWAY);
}

eng::Routine UnitMiner::appearRoutine(float pSeconds) {
    co_await eng::seconds(pSeconds);
    // The dig ends with this step: its handle is spent, and the soldier's list may drop it.
    std::exchange(mAppearStop, {}).dispose();
    // A soldier whose state changed during the wait is left alone.
    if (soldierState() != SoldierState::HIDE) co_return;
    soldierSetState(SoldierState::MOVE);
    // Moved before the agent is switched on again, so the agent does not start from the far-off
    // parking place.
    transform().setPosition(mAppearPoint);
    setAgentEnabled(true);
    setAgentUpdatePosition(true);
    if (fxAppearPool) (void)fxAppearPool->showFor(mAppearPoint, FX_SECONDS);
}
