#include "battle/GravityForce.h"

#include "battle/BulletPhysics.h"
#include "battle/UnitBullet.h"
#include "engine/core/GameObject.h"

UnitBullet* GravityForce::rb() const { return gameObject().getComponent<UnitBullet>(); }

void GravityForce::setGravityScale(float pScale) {
    gravityScale = pScale;
    if (isActiveAndEnabled()) apply(true);
}

void GravityForce::onEnable() { apply(true); }
void GravityForce::onDisable() { apply(false); }

void GravityForce::apply(bool pOn) {
    BulletPhysics* physics = BulletPhysics::current();
    UnitBullet* bullet = rb();
    if (physics == nullptr || bullet == nullptr || !bullet->hasBody()) return;
    physics->setGravity(bullet->bodyId(), pOn, gravity());
}
