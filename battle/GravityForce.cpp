#include "battle/GravityForce.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

eng::Rigidbody* GravityForce::rb() const {
    return gameObject().getComponent<eng::Rigidbody>();
}

void GravityForce::setGravityScale(float pScale) {
    gravityScale = pScale;
    if (isActiveAndEnabled()) apply(true);
}

void GravityForce::onEnable() {
    apply(true);
}
void GravityForce::onDisable() {
    apply(false);
}

void GravityForce::apply(bool pOn) {
    eng::Rigidbody* body = rb();
    if (body == nullptr) return;
    // The body's own gravity is this force: an acceleration of every step, whatever the mass.
    body->setGravity(gravity());
    body->setUseGravity(pOn);
}
