// BulletTrailController: restarts a bullet's trail on reuse, so a pooled bullet never draws a streak
// from where its previous life ended. When enabled the trail is switched off; it is switched on again
// (its points cleared) at once, or delayShowTrail seconds of game time later when showFirstTime.
// It keeps the trail's state for the renderer; headless builds draw nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"

class BulletTrailController : public eng::Cloneable<BulletTrailController> {
public:
    BulletTrailController() = default;
    BulletTrailController(const BulletTrailController& pOther)
        : Cloneable(pOther), delayShowTrail(pOther.delayShowTrail), showFirstTime(pOther.showFirstTime) {}

    // Clears the trail's points and switches it on.
    void showTrail();
    [[nodiscard]] bool trailEmitting() const { return mEmitting; }
    // Times the points were cleared (each reuse clears them once).
    [[nodiscard]] int clearCount() const { return mClears; }

    float delayShowTrail = 1;
    bool showFirstTime = false;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool mEmitting = false;
    int mClears = 0;
    eng::Disposable mShowTask;
};
