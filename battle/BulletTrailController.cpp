/*
 * Restarts the trail whenever its component is enabled, either immediately or through a delayed
 * task.
 */
#include "battle/BulletTrailController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void BulletTrailController::onEnable() {
    mEmitting = false;
    // A task left from an earlier enable must not switch the trail on early in this one.
    mShowTask.dispose();
    if (!showFirstTime) {
        showTrail();
        return;
    }
    eng::Ref<BulletTrailController> self(this);
    mShowTask = gameObject().engine().delays().after(delayShowTrail, [self] {
        if (BulletTrailController* trail = self.get())
            if (trail->isActiveAndEnabled()) trail->showTrail();
    });
}

void BulletTrailController::onDisable() {
    mShowTask.dispose();
}

void BulletTrailController::showTrail() {
    ++mClears;
    mEmitting = true;
}
