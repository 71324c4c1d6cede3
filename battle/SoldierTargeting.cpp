// Target search and choice, the range test, and what a soldier does once a search has ended.
#include "battle/Soldier.h"

#include "battle/SoldierManager.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Nearest integer, halves to the even neighbour (the default rounding mode).
int roundToInt(float pValue) {
    return static_cast<int>(std::nearbyint(pValue));
}

} // namespace

// A missing baseData on either side allows the target. Only when both soldiers have it does the
// unit data decide whether this kind may attack the other.
bool Soldier::canSelectTarget(const Soldier& pOther) const {
    if (!pOther.canBeAttack()) return false; // an inactive soldier cannot be attacked
    if (mUnitData.baseData && pOther.mUnitData.baseData)
        return mUnitData.baseData->canSelectTarget(*pOther.mUnitData.baseData);
    return true;
}

// Picks mCurrentTarget from the manager's opponents, or clears it when there is no manager or
// nobody selectable. Opponents at or beyond mMinAttackableRange go to selectTarget. The nearest
// soldier inside that range is used only when no such opponent exists, so a soldier crowded on all
// sides still gets a target.
void Soldier::findTarget(bool pInstantly) {
    // The wait set after a failed search holds back ordinary calls, while pInstantly goes past it.
    if (mIdleFindTarget > 0 && !pInstantly) return;
    SoldierManager* manager = mSoldierManager.get();
    Soldier* target = nullptr;
    if (manager) {
        const std::vector<Soldier*>& opponents = manager->getOpponents(mSoldierTag);
        if (!opponents.empty()) {
            mTempOpponents.clear();
            const eng::Vec3 self = transform().position();
            Soldier* nearestTooClose = nullptr;
            float nearestDistance = FLOAT_MAX;
            for (Soldier* o : opponents) {
                if (!o || !canSelectTarget(*o)) continue;
                const float d = eng::distance(o->transform().position(), self);
                if (d >= mMinAttackableRange) {
                    mTempOpponents.push_back(o);
                } else if (d < nearestDistance) {
                    nearestDistance = d;
                    nearestTooClose = o;
                }
            }
            target = mTempOpponents.empty() ? nearestTooClose : selectTarget(mTempOpponents);
        }
    }
    mCurrentTarget = target;
    // A random wait keeps soldiers that found nothing from all searching again in the same frame.
    if (!target) mIdleFindTarget = eng::logicRandom().range(0.75f, 1.5f);
}

// Draws at random among the near-best candidates. The entries of pList must not be null, and each
// one gets its score stored in mDToTarget, whether or not it reaches the head.
Soldier* Soldier::selectTarget(std::vector<Soldier*>& pList) {
    if (pList.empty()) return nullptr;
    // The best few by score, as the head of a stable sort would hold them: equal scores keep the
    // list's order, so a seed gives one battle. Only the head is ever read, so nothing is sorted.
    constexpr int HEAD = 6;
    struct Scored {
        int score;
        Soldier* soldier;
    };
    std::array<Scored, HEAD> head{};
    int n = 0;
    const eng::Vec3 self = transform().position();
    for (Soldier* c : pList) {
        // A soldier 4 ahead and 3 to the side scores 100 * (5 + 3) = 800, while one 5 straight
        // ahead scores 500.
        const eng::Vec3 p = c->transform().position();
        // The side-to-side offset counts twice: soldiers prefer what lies straight ahead.
        const int score = roundToInt(100.0f * (eng::distance(p, self) + std::fabs(p.x - self.x)));
        c->mDToTarget = score;
        // With the head full, an equal score is turned away too, so the earlier soldier in the
        // list keeps its place.
        if (n == HEAD && score >= head[HEAD - 1].score) continue;
        // Insertion from the back: a free place is used while there is one, otherwise the worst
        // entry is overwritten. Larger scores then move back one place until the new score fits.
        int i = n < HEAD ? n++ : HEAD - 1;
        for (; i > 0 && head[static_cast<size_t>(i - 1)].score > score; --i)
            head[static_cast<size_t>(i)] = head[static_cast<size_t>(i - 1)];
        head[static_cast<size_t>(i)] = {score, c};
    }
    int k = n;
    if (n >= 2) {
        const float s0 = static_cast<float>(head[0].score);
        // The tolerance is an eighth of the best score, at most 250. A best of 800 admits scores
        // up to 900; a best of 4000 admits up to 4250, not 4500.
        const float threshold = s0 + std::min(s0 * 0.125f, 250.0f);
        for (int i = 1; i < n; ++i) {
            if (static_cast<float>(head[static_cast<size_t>(i)].score) > threshold) {
                k = i;
                break;
            }
        }
    }
    // The list was not empty, so k is at least 1. The draw must stay below k, because head[k] may
    // be unfilled or past the tolerance.
    return head[static_cast<size_t>(eng::logicRandom().range(0, k))].soldier;
}

// Returns the first profile in list order whose range fits, or null. The pointer refers to an
// entry of mUnitData.attackDatas and may be kept in mCurrentAttack, so those entries must stay in
// place meanwhile. The call also refreshes the stored distance and mTargetTooNear.
const AttackData* Soldier::getInRangeAttack() {
    Soldier* target = mCurrentTarget.get();
    if (!target) return nullptr;
    const float d = eng::distance(target->transform().position(), transform().position());
    mCurrentDistaneToTarget = d;
    mTargetTooNear = true;
    const AttackData* chosen = nullptr;
    for (const AttackData& a : mUnitData.attackDatas) {
        if (!chosen) {
            // A fresh shrink per examined profile: soldiers close in past their nominal range.
            const float r = eng::logicRandom().range(0.65f, 0.95f);
            if (d <= a.maxRange * r && d >= a.minRange) chosen = &a;
        }
        // One examined profile with a minimum range below the distance is enough to clear the
        // flag. The comparison is strict, so at exactly minRange a profile can be chosen while the
        // search goes on for this flag.
        if (d > a.minRange) mTargetTooNear = false;
        if (chosen && !mTargetTooNear) break;
    }
    return chosen;
}

void Soldier::enterAttack(const AttackData* pProfile) {
    mCurrentAttack = pProfile;
    setAiEnable(false);
    mSoldierState = SoldierState::ATTACK;
    // A soldier still reloading stands relaxed instead of playing the attack; otherwise the
    // animation flags are left as they are.
    if (mAttackReloading) {
        setAnimBool(VantrelGameLayer::animHashRelax, true);
        setAnimBool(VantrelGameLayer::animHashAttack, false);
    }
}

// Turns the search result into a state: ATTACK with a profile in range, MOVE with a target out of
// reach, IDLE with none. Pathing through setAiEnable is switched on here only for MOVE.
void Soldier::onFindTargetComplete() {
    if (mCurrentTarget.get()) {
        const AttackData* p = getInRangeAttack();
        if (p) {
            if (mDelayFirstAttack) {
                // The profile is stored before randomMove, so it is already set if the soldier
                // moves off first. The delay is used up either way; without a move the attack
                // starts at once.
                mCurrentAttack = p;
                const bool moved = randomMove();
                mDelayFirstAttack = false;
                if (moved) return;
            }
            enterAttack(p);
        } else {
            mSoldierState = SoldierState::MOVE;
            mCurrentAttack = nullptr;
            setAiEnable(true);
            setAnimBool(VantrelGameLayer::animHashRelax, false);
            setAnimBool(VantrelGameLayer::animHashAttack, false);
        }
        return;
    }
    setAiEnable(false);
    mSoldierState = SoldierState::IDLE;
    setAnimBool(VantrelGameLayer::animHashRelax, true);
    setAnimBool(VantrelGameLayer::animHashAttack, false);
}

// The result is the shared mTempOpponents buffer, which findTarget and the next call here
// overwrite. Copy it if it must outlive them.
std::vector<Soldier*>& Soldier::findTargetInRange(float pRadius, bool pAlly) {
    mTempOpponents.clear();
    SoldierManager* manager = mSoldierManager.get();
    if (!manager) return mTempOpponents;
    const std::vector<Soldier*>& list =
        pAlly ? manager->getAllies(mSoldierTag) : manager->getOpponents(mSoldierTag);
    const eng::Vec3 self = transform().position();
    for (Soldier* s : list) {
        if (!s || !canSelectTarget(*s)) continue;
        if (eng::distance(s->transform().position(), self) <= pRadius) mTempOpponents.push_back(s);
    }
    return mTempOpponents;
}

void Soldier::turnToTarget(const eng::Transform& pTarget) {
    turnToTarget(pTarget.position());
}

void Soldier::turnToTarget(eng::Vec3 pPoint) {
    if (mUnitData.id == IDs::UNIT_JEEP) return;
    eng::Transform& t = transform();
    const eng::Vec3 p = t.position();
    // Dropping the height difference turns the soldier about the vertical axis only, so it does
    // not tilt towards higher or lower targets.
    const eng::Vec3 dir{pPoint.x - p.x, 0, pPoint.z - p.z};
    // A point closer than about 1e-6 on the ground gives no usable direction, so the old rotation
    // stays.
    if (dir.sqrLength() < 1e-12f) return;
    t.setRotation(eng::Quat::lookRotation(dir));
}
