/*
 * Re-rolls the time of skeleton track 0 whenever the component is enabled.
 */
#include "screens/RandomAnimStart.h"

#include "engine/core/Random.h"

void RandomAnimStart::onEnable() {
    if (eng::ui::SkeletonGraphic* skeleton = skeletonGraphic.get())
        skeleton->setTrackTime(0, eng::fxRandom().range(0.0f, MAX_START));
}
