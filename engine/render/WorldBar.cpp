/*
 * Computes a bar's fill fraction on demand and keeps its registry entry between enable and
 * disable.
 */
#include "engine/render/WorldBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FieldRegistry.h"

#include <algorithm>

namespace eng::render {

float WorldBar::ratio() const {
    // Avoids dividing by zero; otherwise scale 0.5 over 2 gives 0.25.
    if (fullScale <= 0) return 0;
    return std::clamp(transform().localScale().x / fullScale, 0.0f, 1.0f);
}

void WorldBar::onEnable() {
    FieldRegistry::join(gameObject().engine(), &FieldRegistry::bars, this);
}

void WorldBar::onDisable() {
    FieldRegistry::leave(gameObject().engine(), &FieldRegistry::bars, this);
}

} // namespace eng::render
