#include "scenes/SoldierRig.h"

#include "battle/BulletPhysics.h"
#include "battle/Soldier.h"
#include "battle/SoldierAttack.h"
#include "engine/core/GameObject.h"

SoldierRig::~SoldierRig() = default;

void SoldierRig::awake() {
    Soldier* soldier = gameObject().getComponent<Soldier>();
    if (soldier == nullptr) return;
    if (!mAnimator && controller) mAnimator = std::make_unique<eng::anim::AnimatorState>(controller);
    // Clip events go to the weapon's object, where the attack component hears "fire".
    SoldierAttack* attack = gameObject().getComponentInChildren<SoldierAttack>(true);
    soldier->setAnimator(mAnimator.get(), attack != nullptr ? &attack->gameObject() : &gameObject());
    if (BulletPhysics* physics = BulletPhysics::current(); physics != nullptr && mBody.isNull())
        mBody = physics->addSoldier(*soldier, bodyShape, bodyCenterY);
}

void SoldierRig::onDestroy() {
    if (BulletPhysics* physics = BulletPhysics::current(); physics != nullptr && !mBody.isNull())
        physics->removeBody(mBody);
    mBody = {};
}
