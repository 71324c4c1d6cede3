/*
 * Keeps a decal listed in its engine's registry while enabled, and counts its fade from the first
 * opacityAt call after enabling, splatting or restarting.
 */
#include "engine/render/Decal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FieldRegistry.h"

#include <algorithm>

namespace eng::render {

void Decal::onEnable() {
    mStart = -1;
    FieldRegistry::join(gameObject().engine(), &FieldRegistry::decals, this);
}

void Decal::onDisable() {
    FieldRegistry::leave(gameObject().engine(), &FieldRegistry::decals, this);
}

void Decal::splat(Vec3 pAt, Color pColor, float pFadeDelay, float pFadeSeconds) {
    transform().setPosition(pAt);
    color = pColor;
    fadeDelay = std::max(0.0f, pFadeDelay);
    fadeSeconds = std::max(0.0f, pFadeSeconds);
    restartFade();
}

float Decal::opacityAt(float pTime) {
    if (mStart < 0) mStart = pTime;
    if (fadeSeconds <= 0) return 1;
    // With a delay of 2 and a fade of 4, a call 4 seconds after the start gives t = 0.5, so
    // opacity 0.5.
    const float t = (pTime - mStart - fadeDelay) / fadeSeconds;
    return 1.0f - std::clamp(t, 0.0f, 1.0f);
}

} // namespace eng::render
