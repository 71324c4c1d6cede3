/*
 * Turns contact with an enemy into a blast while the jeep moves, and asks for one at its death if
 * none has gone off. A move step tests for contact first, then advances the waypoint, then runs
 * the common soldier step. The blast flag is kept by the attack component, not here.
 */
#include "battle/UnitJeep.h"

#include "battle/JeepAttack.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

UnitJeep::UnitJeep(const UnitJeep& pOther)
    : Cloneable(pOther), wayPoints(pOther.wayPoints), boxSize(pOther.boxSize) {}

JeepAttack* UnitJeep::jeepAttack() const {
    return dynamic_cast<JeepAttack*>(soldierAttack());
}

bool UnitJeep::isExplosed() const {
    const JeepAttack* attack = jeepAttack();
    return attack != nullptr && attack->isExplosed();
}

void UnitJeep::onSpawned() {
    // A flag left over from the previous life would make beKilled skip the death blast.
    if (JeepAttack* attack = jeepAttack()) attack->setExplosed(false);
    moveOutSide = false;
    wayPointIdx = 0;
    Soldier::onSpawned();
}

bool UnitJeep::checkCollisionWithTarget() {
    // The query takes half edges: 0.8 x 0.8 x 1.2 goes in as 0.4 x 0.4 x 0.6. The box stays
    // aligned to the world axes whichever way the jeep faces.
    const int n = eng::Physics::overlapBox(transform().position(), boxSize * 0.5f, eng::Quat::identity(),
                                           mHits, VantrelGameLayer::getTargetMask(gameObject()));
    if (n == 0) return false;
    if (SoldierAttack* attack = soldierAttack()) {
        (void)attack->startAttack();
        attack->fire();
    }
    return true;
}

void UnitJeep::onStateMove(float pDt) {
    if (checkCollisionWithTarget()) return;
    if (movingToPoint() && !wayPoints.empty()) {
        const int last = static_cast<int>(wayPoints.size()) - 1;
        // The index stops at the last waypoint, at 3 for four points; the common step finishes
        // that leg.
        if (wayPointIdx < last &&
            eng::distance(transform().position(), wayPoints[static_cast<size_t>(wayPointIdx)]) <=
                WAYPOINT_REACH) {
            ++wayPointIdx;
            moveToPoint(wayPoints[static_cast<size_t>(wayPointIdx)]);
        }
    }
    Soldier::onStateMove(pDt);
}

void UnitJeep::beKilled() {
    if (isKilled()) return;
    Soldier::beKilled();
    // A jeep destroyed before it reached the enemy still explodes where it dies.
    if (JeepAttack* attack = jeepAttack(); attack != nullptr && !attack->isExplosed())
        attack->explodeOnDeath();
}
