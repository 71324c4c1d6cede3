/*
 * Advances an angle by speed times frame time and rebuilds root's local rotation from it; at 720,
 * half a second is one turn.
 */
#include "battle/UnitHeliPropeller.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void UnitHeliPropeller::lateUpdate() {
    if (root == nullptr) return;
    const float dt = gameObject().engine().time().deltaTime();
    if (axis.x != 0) {
        t += dt * speed;
        mEuler = {t, 0, 90};
    } else {
        mEuler = mEuler + axis * (speed * dt);
    }
    root->transform().setLocalRotation(eng::Quat::euler(mEuler.x, mEuler.y, mEuler.z));
}
