/*
 * Gives the Soldier on the same object a body in the current BulletPhysics when it wakes and
 * removes it on destruction; without a current physics neither step touches a body.
 */
#include "scenes/SoldierRig.h"

#include "battle/BulletPhysics.h"
#include "battle/Soldier.h"
#include "engine/core/GameObject.h"

SoldierRig::~SoldierRig() = default;

void SoldierRig::awake() {
    Soldier* soldier = gameObject().getComponent<Soldier>();
    if (soldier == nullptr) return;
    soldier->fillReferences();
    // The null check keeps a repeated wake from adding a second body.
    if (BulletPhysics* physics = BulletPhysics::current(); physics != nullptr && mBody.isNull())
        mBody = physics->addSoldier(*soldier, bodyShape, bodyCenterY);
}

void SoldierRig::onDestroy() {
    if (BulletPhysics* physics = BulletPhysics::current(); physics != nullptr && !mBody.isNull())
        physics->removeBody(mBody);
    mBody = {};
}
