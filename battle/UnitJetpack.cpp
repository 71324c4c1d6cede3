/*
 * Drives a soldier's height beside its normal states. Battle start begins the climb and makes the
 * fly-over due; the next idle step that finds a living opponent turns it into a move to a point,
 * and the move step that ends this walk starts the landing. Climb, landing and fall share one
 * tween handle, so starting one stops the one before. The flag flyToTarget is true while no
 * fly-over is due.
 */
#include "battle/UnitJetpack.h"

#include "battle/SoldierManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <cmath>
#include <utility>

UnitJetpack::UnitJetpack(const UnitJetpack& pOther)
    : Cloneable(pOther), shadownSprite(pOther.shadownSprite), jetSmoke(pOther.jetSmoke) {}

void UnitJetpack::remapRefs(const eng::RefRemap& pMap) {
    Soldier::remapRefs(pMap);
    pMap.apply(shadownSprite);
    pMap.apply(jetSmoke);
}

void UnitJetpack::stopTweens() {
    // The member is emptied before the old handle is disposed, so a second call meets an empty
    // handle.
    std::exchange(mHeightTweenStop, {}).dispose();
}

void UnitJetpack::onSpawned() {
    Soldier::onSpawned();
    setAnimFloat(VantrelGameLayer::animHashIdleBlend, 0);
    stopTweens();
    flyToTarget = true;
    mFlyingOver = false;
    speedMutiplier = 1;
    if (shadownSprite != nullptr) {
        const eng::Vec3 p = shadownSprite->transform().localPosition();
        shadownSprite->transform().setLocalPosition({p.x, 0, p.z});
    }
    shadowColor = {1, 1, 1, 1};
    if (jetSmoke != nullptr) jetSmoke->setActive(false);
}

void UnitJetpack::startBattle() {
    Soldier::startBattle();
    setAnimFloat(VantrelGameLayer::animHashIdleBlend, 1);
    if (jetSmoke != nullptr) jetSmoke->setActive(true);
    tweenHeight(FLY_HEIGHT);
    flyToTarget = false;
}

void UnitJetpack::tweenHeight(float pHeight) {
    stopTweens();
    // The old tween is already stopped here, so an inactive soldier keeps the height it has.
    if (!gameObject().activeInHierarchy()) return;
    // Victory and the next spawn end it with the soldier's other pending moves.
    mHeightTweenStop = startOwnedRoutine(heightTween(transform().position().y, pHeight));
}

// The start height is fixed, but x and z are read afresh each frame, so walking goes on during the
// climb. From 0 to 1.5, 0.175 s gives 0.75; the clamp makes an overlong last frame end exactly on
// pTo.
eng::Routine UnitJetpack::heightTween(float pFrom, float pTo) {
    float elapsed = 0;
    while (elapsed < CLIMB_SECONDS) {
        co_await eng::nextFrame();
        elapsed += gameObject().engine().time().deltaTime();
        eng::Transform& t = transform();
        const eng::Vec3 p = t.position();
        t.setPosition({p.x, eng::lerp(pFrom, pTo, eng::clamp01(elapsed / CLIMB_SECONDS)), p.z});
        placeShadow();
    }
    // The move ends with this step: its handle is spent, and the soldier's list may drop it.
    std::exchange(mHeightTweenStop, {}).dispose();
}

void UnitJetpack::placeShadow() {
    const float h = transform().position().y;
    if (shadownSprite != nullptr) {
        eng::Transform& s = shadownSprite->transform();
        const eng::Vec3 p = s.position();
        s.setPosition({p.x, SHADOW_HEIGHT, p.z});
    }
    // Alpha is 0.5 at height 1.5 and has risen to 1 at height 0.5.
    shadowColor = {1, 1, 1, 0.5f + (FLY_HEIGHT - h) * 0.5f};
}

void UnitJetpack::onStateIdle(float pDt) {
    if (flyToTarget) {
        Soldier::onStateIdle(pDt);
        return;
    }
    // The largest z distance to a living opponent; the first of equal ones is kept.
    const Soldier* rearmost = nullptr;
    float b = 0;
    if (SoldierManager* manager = soldierManager()) {
        const float z = transform().position().z;
        for (const Soldier* o : manager->getOpponents(soldierTag())) {
            if (o == nullptr || !o->isAlive()) continue;
            // The sign is dropped, so an opponent behind the trooper counts by its distance too.
            const float d = std::fabs(o->transform().position().z - z);
            if (rearmost == nullptr || d > b) {
                rearmost = o;
                b = d;
            }
        }
    }
    // Nobody to fly over: the common idle step, and the fly-over stays due.
    if (rearmost == nullptr) {
        Soldier::onStateIdle(pDt);
        return;
    }
    flyToTarget = true;
    const float r = eng::logicRandom().range(1.5f, 2.0f);
    const eng::Vec3 p = transform().position();
    // With b = 6 and r = 1.8 the point lies 7.8 ahead along the trooper's own facing.
    eng::Vec3 to = p + transform().forward() * (b + r);
    to.y = p.y;
    moveToPoint(to);
    mFlyingOver = true;
}

void UnitJetpack::onStateMove(float pDt) {
    // Taken before the common step, which may end the walk: arrival is seen as the change from
    // stepping to not stepping.
    const bool wasStepping = movingToPoint();
    Soldier::onStateMove(pDt);
    if (!wasStepping || movingToPoint()) return;
    speedMutiplier = 1;
    if (mFlyingOver) {
        // The end of the fly-over: the trooper lands behind the enemy line.
        mFlyingOver = false;
        tweenHeight(0);
    }
}

void UnitJetpack::beKilled() {
    if (isKilled()) return;
    Soldier::beKilled();
    // The fall depends on the state the common kill leaves behind.
    if (soldierState() == SoldierState::DIE) tweenHeight(0);
}
